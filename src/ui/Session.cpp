/*
 * Derives a login's rights from its server groups and a few named office logins. session() returns
 * one Session for the whole process, and every caller shares it.
 */
#include "ui/Session.h"

namespace ui {

namespace {

bool isClerk(const QString& login)
{
    return login == QLatin1String("clerk_a") || login == QLatin1String("clerk_b") || login == QLatin1String("clerk_c");
}

bool isEconom(const QString& login)
{
    return login == QLatin1String("econom");
}

} // namespace

bool Session::administrator() const
{
    return groups.contains(QLatin1String("veltro_administrator"));
}

bool Session::plantWork() const
{
    return administrator() || groups.contains(QLatin1String("veltro_master"));
}

bool Session::economist() const
{
    // The "econom" login is always an economist; for anyone else, the economist group counts only
    // without administrator or master rights.
    return isEconom(login) || (!plantWork() && groups.contains(QLatin1String("veltro_economist")));
}

bool Session::fullRights() const
{
    // The clerk and economist logins never get full rights, whatever their groups.
    return !isClerk(login) && !isEconom(login) && plantWork();
}

Session& session()
{
    static Session theSession;
    return theSession;
}

} // namespace ui

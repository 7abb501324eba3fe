// The login of this workstation: who works (user, person, login name and password), in which
// shift, and what the login may do. Written by the login window, read by whoever needs it.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

struct Session {
    QString login;
    QString password;
    int userId = 0;   // the user's row, 0 when the login has none
    int personId = 0; // the person of the user's row, 0 when none
    int shift = 1;    // the shift the journal shows: 1 to 3, 4 for overtime
    // The group roles the login is a member of (veltro_administrator, veltro_master, ...), read
    // once at login: the server's rights, which the program follows.
    QStringList groups;

    // What the login may do. The named office logins (clerks, the economist) keep the narrower
    // rights the plant has always given them, on top of the server's groups.
    bool administrator() const;
    bool plantWork() const;    // work records and the cleaning of works: administrators and masters
    bool economist() const;    // sees the journal but does not move through it
    bool fullRights() const;   // the reference data and the records of the journal
};

Session& session();

} // namespace ui

#include "app/VersionGate.h"

#include "app/BuildStamp.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/db/Command.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handler.h"
#include "platform/ui/LiveLists.h"
#include "platform/ui/Prompter.h"

#include <QCoreApplication>
#include <utility>

namespace app {

namespace {

std::optional<platform::db::Result> readAtOpen;

} // namespace

void readVersionAtOpen(std::optional<platform::db::Result> rows)
{
    readAtOpen = std::move(rows);
}

void checkVersion()
{
    const BuildStamp build = currentBuildStamp();
    auto& ver = dataModule->versions;
    ver.close();
    if (std::optional<platform::db::Result> rows = std::exchange(readAtOpen, std::nullopt))
        ver.openWith(*rows);
    else
        ver.open();
    ver.first();
    dataModule->decimalSeparator = ver.field("delim").asString();
    int d = ver.field("d").asInt();
    int t = ver.field("t").asInt();
    if (d < build.date || (d == build.date && t < build.time)) {
        // Raise the stamp; the condition keeps a newer stamp another workstation wrote meanwhile.
        platform::db::execute(dataModule->connection,
                              "update ver set d = :d, t = :t where d < :d or (d = :d and t < :t)",
                              {{"d", build.date}, {"t", build.time}});
        ver.close();
        ver.open();
        d = ver.field("d").asInt();
        t = ver.field("t").asInt();
    }
    if (d > build.date || (d == build.date && t > build.time)) {
        endProgramSoon();
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        platform::ui::Application::terminate();
    }
    ver.close();
}

QTimer& versionTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp);
        t->setInterval(30000);
        platform::ui::connectHandler(t, &QTimer::timeout, t, [] { checkVersion(); });
        return t;
    }();
    return *timer;
}

namespace {

QMetaObject::Connection stampWritten;

} // namespace

void followVersion()
{
    versionTimer().start();
    QObject::disconnect(stampWritten);
    stampWritten = platform::ui::connectHandler(&platform::ui::LiveLists::instance(),
                                                &platform::ui::LiveLists::familiesChanged, &versionTimer(),
                                                [](const QStringList& families) {
                                                    if (families.contains(QLatin1String("ver")))
                                                        checkVersion();
                                                });
}

void stopFollowingVersion()
{
    versionTimer().stop();
    QObject::disconnect(stampWritten);
}

} // namespace app

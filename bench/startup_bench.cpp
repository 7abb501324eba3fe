// Start-up to the login window: the program's start (the font configuration read and the
// design-time connection opened in the background from before Qt starts, the style, the login
// window made, shown and activated, and the version gate run once the connection is open; no
// other screen is made) against an empty Qt program that shows one dialog. Each run is one
// process, ended as the program ends (screens are not destroyed one by one); bench/startup.sh
// runs both several times and reports medians.
//   bench_startup empty | full       prints the microseconds to the end of the start
//   bench_startup link MS            the program's start over a link that holds every chunk of
//                                    bytes MS milliseconds each way (a proxy in front of the
//                                    socket directory in VELTRO_PGHOST): prints the microseconds
//                                    to the login window on screen and to the end of the start
#include "DelayProxy.h"
#include "app/LoginWindow.h"
#include "app/Startup.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool overLink = mode == "link";
    const bool full = mode == "full" || overLink;
    std::unique_ptr<bench::DelayProxy> proxy;
    QTemporaryDir home;
    if (overLink) {
        proxy = std::make_unique<bench::DelayProxy>(qgetenv("VELTRO_PGHOST").toStdString() + "/.s.PGSQL.5432",
                                                    std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 10));
        QFile service(home.filePath("pg_service.conf"));
        if (!service.open(QIODevice::WriteOnly))
            return 2;
        const QByteArray database = qEnvironmentVariable("VELTRO_BENCH_DB", "veltro_erp_dev").toUtf8();
        service.write(QStringLiteral("[veltro_erp_dev]\nhost=127.0.0.1\nport=%1\ndbname=%2\n")
                          .arg(proxy->port())
                          .arg(QString::fromUtf8(database))
                          .toUtf8());
        service.close();
        qputenv("PGSERVICEFILE", service.fileName().toUtf8());
        clock.restart();
    }
    if (full)
        beginStart(); // as the program does, before the application object
    QApplication app(argc, argv);
    QDialog emptyWindow;
    if (full) {
        platform::ui::Application::setTerminateHandler([] {});
        startProgram();
    }
    // The login window is on screen once the event queue is first drained; the start ends once
    // the version gate has run and the queue is drained again.
    qint64 windowShown = 0;
    QTimer::singleShot(0, [&] { windowShown = clock.nsecsElapsed() / 1000; });
    const auto done = [&] {
        QTimer::singleShot(0, [&] {
            const qint64 ended = clock.nsecsElapsed() / 1000;
            if (overLink)
                std::printf("%lld %lld\n", static_cast<long long>(windowShown), static_cast<long long>(ended));
            else
                std::printf("%lld\n", static_cast<long long>(ended));
            QApplication::quit();
        });
    };
    if (full) {
        loginWindowScreen->activateForm(); // the offscreen platform does not activate windows by itself
        whenDesignTimeConnectionOpen(done);
    } else {
        emptyWindow.show();
        done();
    }
    const int code = QApplication::exec();
    endStart();
    return code;
}

// Start-up to the login window: the program's start (the design-time connection opening from before
// Qt starts, the style, the login window made, shown and activated: its first activation runs the
// version gate; no other screen is made)
// against an empty Qt program that shows one dialog. Each run is one process, ended as the
// program ends (screens are not destroyed one by one); bench/startup.sh runs both several times
// and reports medians.
//   bench_startup empty | full
#include "app/Startup.h"
#include "app/LoginWindow.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const bool full = argc > 1 && QByteArray(argv[1]) == "full";
    if (full)
        beginStart(); // as the program does, before the application object
    QApplication app(argc, argv);
    QDialog emptyWindow;
    if (full) {
        platform::ui::Application::setTerminateHandler([] {});
        if (!startProgram())
            return 1;
        loginWindowScreen->activateForm(); // the offscreen platform does not activate windows by itself
    } else {
        emptyWindow.show();
    }
    // Done once the first window is on screen and the event queue is drained.
    QTimer::singleShot(0, [&] {
        std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed() / 1000));
        QApplication::quit();
    });
    return QApplication::exec();
}

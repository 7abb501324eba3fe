// VELTRO.ERP: the desktop client of the plant's operational database.
#include "app/Startup.h"
#include "app/LoginWindow.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Russian.h"

#include <QApplication>

int main(int argc, char** argv)
{
    beginStart();
    QApplication app(argc, argv);
    platform::ui::installRussian(app);
    QApplication::setApplicationName(QStringLiteral("VELTRO.ERP"));
    QApplication::setQuitOnLastWindowClosed(false); // the login window ends the program itself
    app::setArguments(QApplication::arguments().mid(1));
    bool started = false;
    platform::ui::runGuarded([&] {
        startProgram();
        started = true;
    });
    const int code = started ? QApplication::exec() : 1;
    endStart();
    return designTimeConnectionFailed() ? 1 : code;
}

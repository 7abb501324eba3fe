#include "platform/ui/OutputDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace platform::ui {

namespace {
OutputDialogs* g_installed = nullptr;
} // namespace

OutputDialogs& OutputDialogs::current()
{
    static QtOutputDialogs production;
    return g_installed ? *g_installed : production;
}

OutputDialogs* OutputDialogs::install(OutputDialogs* dialogs)
{
    OutputDialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

QString QtOutputDialogs::saveFileName(const SaveRequest& request)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title,
                                        QDir(folder).filePath(request.suggestedName), request.filter);
}

bool QtOutputDialogs::choosePrinter(QPrinter& printer, const QString& title)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::ui

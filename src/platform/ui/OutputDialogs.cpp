/*
 * Routes every save and print question through one replaceable object. current() gives the
 * installed object, or else a QtOutputDialogs built on first use; install swaps the pointer and
 * hands back the old one so a Scope can restore it. The production save dialog is Qt's own, with a
 * proxy over its file list that rewrites the type and modified columns.
 */
#include "platform/ui/OutputDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace platform::ui {

namespace {
// Null means nothing is installed. The pointer is not owned, so an installed object must outlive
// its installation.
OutputDialogs* g_installed = nullptr;

// The file list of the save dialog with its types in Russian and its dates in the program's
// format (the file system model writes them in the desktop's language and locale).
class ProgramDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // QFileSystemModel's columns are name, size, type and date modified, in that order.
        constexpr int kTypeColumn = 2;
        constexpr int kModifiedColumn = 3;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Only the displayed text changes; sorting and the other roles still come from the source
        // model.
        if (files && role == Qt::DisplayRole && index.column() == kModifiedColumn)
            return files->lastModified(mapToSource(index)).toString(QStringLiteral("dd.MM.yyyy H:mm"));
        if (files && role == Qt::DisplayRole && index.column() == kTypeColumn) {
            const QModelIndex source = mapToSource(index);
            if (files->isDir(source))
                return QStringLiteral("Папка");
            const QString suffix = files->fileInfo(source).suffix();
            return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix;
        }
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

OutputDialogs& OutputDialogs::current()
{
    // Built on first use and then kept for the whole process.
    static QtOutputDialogs production;
    return g_installed ? *g_installed : production;
}

OutputDialogs* OutputDialogs::install(OutputDialogs* dialogs)
{
    OutputDialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

std::unique_ptr<QFileDialog> QtOutputDialogs::makeSaveDialog(const SaveRequest& request, QWidget* parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, QDir(folder).filePath(request.suggestedName),
                                                request.filter);
    // Qt applies a proxy model only to its own widget-based dialog, never to a native one, so the
    // proxy set below depends on this option.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setProxyModel(new ProgramDates(dialog.get()));
    // Fills the file name field with the bare suggested name, while the path given to the
    // constructor picks the starting folder.
    dialog->selectFile(request.suggestedName);
    return dialog;
}

QString QtOutputDialogs::saveFileName(const SaveRequest& request)
{
    const auto dialog = makeSaveDialog(request, QApplication::activeWindow());
    // Cancelling and accepting with no file selected both give an empty path.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

bool QtOutputDialogs::choosePrinter(QPrinter& printer, const QString& title)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform::ui

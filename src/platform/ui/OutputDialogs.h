// The one place that asks where to save a file and on which printer to print. Production shows
// Qt's save and print dialogs over the active window; tests install scripted answers.
#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QPrinter;
class QWidget;

namespace platform::ui {

struct SaveRequest {
    QString title;         // the dialog's caption, e.g. "Экспорт в Excel"
    QString suggestedName; // a file name without folder, e.g. "Должности.xlsx"
    QString filter;        // e.g. "Книга Excel (*.xlsx)"
};

class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;

    // The path chosen to save to; empty when the user cancelled.
    virtual QString saveFileName(const SaveRequest& request) = 0;
    // Lets the user choose the printer and its settings for the printer object (its page layout
    // is already the document's); false when the user cancelled.
    virtual bool choosePrinter(QPrinter& printer, const QString& title) = 0;

    // The process-wide dialogs: the installed ones, else Qt's.
    static OutputDialogs& current();
    // Installs dialogs (nullptr: back to Qt's) and returns the previous installed ones.
    static OutputDialogs* install(OutputDialogs* dialogs);

    class Scope {
    public:
        explicit Scope(OutputDialogs& dialogs) : previous_(install(&dialogs)) {}
        ~Scope() { install(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        OutputDialogs* previous_;
    };
};

// Production: QFileDialog (asks before overwriting, starts in the documents folder) and QPrintDialog.
class QtOutputDialogs : public OutputDialogs {
public:
    QString saveFileName(const SaveRequest& request) override;
    bool choosePrinter(QPrinter& printer, const QString& title) override;

    // The save dialog saveFileName runs: Qt's own dialog (not the desktop's), so it speaks Russian
    // on any desktop, its file dates written dd.MM.yyyy H:mm whatever the system locale.
    static std::unique_ptr<QFileDialog> makeSaveDialog(const SaveRequest& request, QWidget* parent = nullptr);
};

} // namespace platform::ui

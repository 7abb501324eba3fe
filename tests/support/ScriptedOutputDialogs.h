// Test answers for the save and print dialogs: scripted in order, every request recorded.
//
//   ui.dialogs.saveTo(dir.filePath("list.xlsx"));   // the next save dialog answers this path
//   ui.dialogs.printToPdf(dir.filePath("out.pdf")); // the next print dialog "prints" into a PDF file
//   ui.dialogs.cancelNext();                         // the next dialog of either kind is cancelled
//
// A dialog with no scripted answer fails the test and is cancelled.
#pragma once

#include "platform/ui/OutputDialogs.h"

#include <QString>
#include <deque>
#include <vector>

namespace testsupport {

class ScriptedOutputDialogs : public platform::ui::OutputDialogs {
public:
    ScriptedOutputDialogs() = default;
    // Fails the test for scripted answers that no dialog used.
    ~ScriptedOutputDialogs() override;

    QString saveFileName(const platform::ui::SaveRequest& request) override;
    bool choosePrinter(QPrinter& printer, const QString& title) override;

    void saveTo(const QString& path) { answers_.push_back({Kind::Save, path}); }
    void printToPdf(const QString& path) { answers_.push_back({Kind::Print, path}); }
    void cancelNext() { answers_.push_back({Kind::Cancel, {}}); }

    const std::vector<platform::ui::SaveRequest>& saveRequests() const { return saves_; }
    int printRequests() const { return prints_; }

private:
    enum class Kind { Save, Print, Cancel };
    struct ScriptedAnswer {
        Kind kind;
        QString path;
    };
    // The next answer when it is of the kind (or a cancel); an empty path otherwise.
    QString take(Kind kind, const char* dialog);

    std::deque<ScriptedAnswer> answers_;
    std::vector<platform::ui::SaveRequest> saves_;
    int prints_ = 0;
};

} // namespace testsupport

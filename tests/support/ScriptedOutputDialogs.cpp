/*
 * Answers a program's save and print dialogs from a queue of scripted answers, oldest first, while
 * saveFileName records each request and choosePrinter counts each call. A missing answer, an
 * answer of the other kind or a cancel gives an empty path. A save returns that empty path as it
 * is, and a print turns it into false.
 */
#include "support/ScriptedOutputDialogs.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace testsupport {

ScriptedOutputDialogs::~ScriptedOutputDialogs()
{
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted save or print answer(s) were never asked for";
}

QString ScriptedOutputDialogs::take(Kind kind, const char* dialog)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected " << dialog << " dialog (cancelled)";
        return {};
    }
    const ScriptedAnswer answer = answers_.front();
    answers_.pop_front();
    // A cancel matches either kind of dialog and gives back its empty path.
    if (answer.kind != kind && answer.kind != Kind::Cancel) {
        ADD_FAILURE() << "A " << dialog << " dialog came where another was scripted (cancelled)";
        return {};
    }
    return answer.path;
}

QString ScriptedOutputDialogs::saveFileName(const platform::ui::SaveRequest& request)
{
    saves_.push_back(request);
    return take(Kind::Save, "save");
}

bool ScriptedOutputDialogs::choosePrinter(QPrinter& printer, const QString&)
{
    ++prints_;
    const QString path = take(Kind::Print, "print");
    if (path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

} // namespace testsupport

/*
 * Plays the user for the program's messages. show records each message, then answers a question
 * from the scripted queue, then from the standing Yes texts, and otherwise with No and a test
 * failure. Every other kind of message gets Ok. The lastIs checks read only the recorded messages
 * and return gtest assertion results that describe both messages on failure.
 */
#include "support/ScriptedPrompter.h"

#include <algorithm>

namespace testsupport {

using platform::ui::Answer;
using platform::ui::Message;
using platform::ui::MessageKind;

// Builds the one-line form used in failure text: the kind's name, the title in guillemets, then
// the text.
std::string describeMessage(const Message& message)
{
    return (platform::ui::kindName(message.kind) + QStringLiteral(" «") + message.title + QStringLiteral("»: ")
            + message.text)
        .toStdString();
}

ScriptedPrompter::~ScriptedPrompter()
{
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted answer(s) were never asked for";
}

Answer ScriptedPrompter::show(const Message& message)
{
    messages_.push_back(message);
    Answer answer = Answer::Ok;
    // Only questions take a scripted answer, so an error or warning shown in between leaves the
    // queue as it is.
    if (platform::ui::isQuestion(message.kind)) {
        // A queued answer wins over a standing one, because the standing Yes list is read only
        // once the queue is empty.
        if (answers_.empty() && std::find(standingYes_.begin(), standingYes_.end(), message.text) != standingYes_.end()) {
            answer = Answer::Yes;
        } else if (answers_.empty()) {
            ADD_FAILURE() << "Unexpected question (answered No): " << describeMessage(message);
            answer = Answer::No;
        } else {
            const ScriptedAnswer scripted = answers_.front();
            answers_.pop_front();
            // An empty expectedText accepts any question. A mismatch fails the test, but the
            // scripted reply is still used.
            if (!scripted.expectedText.isEmpty() && scripted.expectedText != message.text)
                ADD_FAILURE() << "Question text differs: expected \"" << scripted.expectedText.toStdString()
                              << "\", asked " << describeMessage(message);
            switch (scripted.reply) {
            case Reply::Yes: answer = Answer::Yes; break;
            case Reply::No: answer = Answer::No; break;
            case Reply::Enter: answer = platform::ui::defaultAnswer(message); break;
            }
        }
    }
    // The hook runs after the message is recorded and its answer chosen, so inside it last() is
    // this message.
    if (hook_)
        hook_(message);
    return answer;
}

const Message& ScriptedPrompter::last() const
{
    // With nothing shown, last() gives this placeholder error instead of reading an empty vector.
    static const Message none{MessageKind::Error, QStringLiteral("<none>"), QStringLiteral("<no message>"), {}};
    return messages_.empty() ? none : messages_.back();
}

::testing::AssertionResult ScriptedPrompter::lastIs(MessageKind kind, const QString& title, const QString& text) const
{
    if (messages_.empty())
        return ::testing::AssertionFailure() << "no message was shown; expected "
                                             << describeMessage({kind, title, text, {}});
    const Message& m = messages_.back();
    if (m.kind == kind && m.title == title && m.text == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "last message was " << describeMessage(m) << "; expected "
                                         << describeMessage({kind, title, text, {}});
}

::testing::AssertionResult ScriptedPrompter::lastIsError(const QString& text, const QString& title) const
{
    return lastIs(MessageKind::Error, title, text);
}

::testing::AssertionResult ScriptedPrompter::lastIsWarning(const QString& text, const QString& title) const
{
    return lastIs(MessageKind::Warning, title, text);
}

::testing::AssertionResult ScriptedPrompter::lastIsRefusal(const QString& sentence, const QString& serverWords) const
{
    // Checks the kind and the text, under the default error title, first. Then it looks only at
    // the details up to the first newline.
    if (const auto error = lastIsError(sentence); !error)
        return error;
    const QString serverText = messages_.back().details.section(u'\n', 0, 0);
    if (serverText.contains(serverWords))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the details do not open with the server's text containing \""
                                         << serverWords.toStdString() << "\":\n"
                                         << messages_.back().details.toStdString();
}

::testing::AssertionResult ScriptedPrompter::noMessages() const
{
    if (messages_.empty())
        return ::testing::AssertionSuccess();
    // Lists the count, then every recorded message on a line of its own.
    auto failure = ::testing::AssertionFailure() << messages_.size() << " message(s) shown:";
    for (const Message& m : messages_)
        failure << "\n  " << describeMessage(m);
    return failure;
}

} // namespace testsupport

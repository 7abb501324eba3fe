// Test prompter: records every message in order and answers questions from a script.
//
//   prompter.answerYes();            // the next question is answered Yes
//   ... act ...
//   EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
//
// A question with no scripted answer fails the test and is answered No.
#pragma once

#include "platform/ui/Prompter.h"

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

class ScriptedPrompter : public platform::ui::Prompter {
public:
    using Message = platform::ui::Message;
    using MessageKind = platform::ui::MessageKind;

    ScriptedPrompter() = default;
    // Fails the test for scripted answers that no question used.
    ~ScriptedPrompter() override;

    platform::ui::Answer show(const Message& message) override;

    // Scripted answers for the next questions, in order. With expectedText set, the question's
    // text must equal it.
    void answerYes(const QString& expectedText = {}) { answers_.push_back({Reply::Yes, expectedText}); }
    void answerNo(const QString& expectedText = {}) { answers_.push_back({Reply::No, expectedText}); }
    // The user presses Enter: the question gets the answer of its default button.
    void answerEnter(const QString& expectedText = {}) { answers_.push_back({Reply::Enter, expectedText}); }
    int pendingAnswers() const { return int(answers_.size()); }
    // A standing answer: every question with this text that has no scripted answer waiting is
    // answered Yes (a question asked only on some paths of a screen driven many times over).
    void alwaysAnswerYes(const QString& questionText) { standingYes_.push_back(questionText); }

    // Called for every message after it is recorded (e.g. to act while a message is up).
    void onMessage(std::function<void(const Message&)> hook) { hook_ = std::move(hook); }

    const std::vector<Message>& messages() const { return messages_; }
    int count() const { return int(messages_.size()); }
    bool empty() const { return messages_.empty(); }
    const Message& last() const;
    // The answer the last message's default button gives (what Enter does there).
    platform::ui::Answer lastDefault() const { return platform::ui::defaultAnswer(last()); }
    void clear() { messages_.clear(); }

    // Assertions on the last message (or on all of them).
    ::testing::AssertionResult lastIs(MessageKind kind, const QString& title, const QString& text) const;
    ::testing::AssertionResult lastIsError(const QString& text,
                                           const QString& title = platform::ui::kErrorTitle) const;
    ::testing::AssertionResult lastIsWarning(const QString& text,
                                             const QString& title = platform::ui::kWarningTitle) const;
    ::testing::AssertionResult noMessages() const;
    // The last message is the standard error of a refusal of the server: the plain sentence as its
    // text, and details that open with the server's own text, which contains serverWords.
    ::testing::AssertionResult lastIsRefusal(const QString& sentence, const QString& serverWords) const;

private:
    enum class Reply { Yes, No, Enter };
    struct ScriptedAnswer {
        Reply reply;
        QString expectedText;
    };
    std::deque<ScriptedAnswer> answers_;
    std::vector<QString> standingYes_;
    std::vector<Message> messages_;
    std::function<void(const Message&)> hook_;
};

// What a delete refused because other rows still use the record shows.
inline const QString kRecordInUse =
    QStringLiteral("Запись используется в других данных и не может быть удалена или изменена.");

// "error «Ошибка»: text" — for failure messages.
std::string describeMessage(const platform::ui::Message& message);

} // namespace testsupport

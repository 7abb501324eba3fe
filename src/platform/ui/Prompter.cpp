/*
 * Sends every message and question through Prompter::current(): the installed prompter when one is
 * set, or else a MessageBoxPrompter built on first use. The static helpers build a Message, call
 * show and read the Answer back. defaultAnswer is a free function holding the one rule for the
 * answer a message defaults to, and makeBox uses it to pick the default button.
 */
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {
// Not owned; null means the message boxes are used.
Prompter* g_installed = nullptr;

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Question: return QMessageBox::Question;
    // A warning question gets the same icon as a warning; only its buttons differ.
    case MessageKind::QuestionWarning: return QMessageBox::Warning;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoIcon;
}
} // namespace

Prompter& Prompter::current()
{
    // Built on first use and then kept for the whole process.
    static MessageBoxPrompter production;
    return g_installed ? *g_installed : production;
}

Prompter* Prompter::install(Prompter* prompter)
{
    Prompter* previous = g_installed;
    g_installed = prompter;
    return previous;
}

void Prompter::error(const QString& title, const QString& text, const QString& details)
{
    current().show({MessageKind::Error, title, text, details});
}

void Prompter::warning(const QString& title, const QString& text)
{
    current().show({MessageKind::Warning, title, text, {}});
}

bool Prompter::question(const QString& title, const QString& text)
{
    return current().show({MessageKind::Question, title, text, {}}) == Answer::Yes;
}

bool Prompter::questionWarning(const QString& title, const QString& text)
{
    return current().show({MessageKind::QuestionWarning, title, text, {}}) == Answer::Yes;
}

bool Prompter::confirmDestructive(const QString& title, const QString& text, MessageKind kind)
{
    // Kinds that are not questions become QuestionWarning, so this always asks Yes or No, and the
    // destructive flag makes No the default.
    Message message{isQuestion(kind) ? kind : MessageKind::QuestionWarning, title, text, {}};
    message.destructive = true;
    return current().show(message) == Answer::Yes;
}

Answer defaultAnswer(const Message& message)
{
    if (!isQuestion(message.kind))
        return Answer::Ok;
    // Example: a Question titled kDeleteTitle, or any destructive question, defaults to No; a
    // plain Question defaults to Yes.
    return message.destructive || message.title == kDeleteTitle ? Answer::No : Answer::Yes;
}

bool isQuestion(MessageKind kind)
{
    return kind == MessageKind::Question || kind == MessageKind::QuestionWarning;
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("error");
    case MessageKind::Warning: return QStringLiteral("warning");
    case MessageKind::Question: return QStringLiteral("question");
    case MessageKind::QuestionWarning: return QStringLiteral("question-warning");
    }
    return {};
}

std::unique_ptr<QMessageBox> MessageBoxPrompter::makeBox(const Message& message, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(iconOf(message.kind), message.title, message.text,
                                             QMessageBox::NoButton, parent);
    if (!message.details.isEmpty())
        box->setDetailedText(message.details);
    if (isQuestion(message.kind)) {
        QPushButton* yes = box->addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        QPushButton* no = box->addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box->setDefaultButton(defaultAnswer(message) == Answer::No ? no : yes);
        // Esc and closing the window both answer No.
        box->setEscapeButton(no);
    } else {
        QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        // With a single button, Enter and Esc both give OK.
        box->setEscapeButton(ok);
    }
    return box;
}

Answer MessageBoxPrompter::show(const Message& message)
{
    const auto box = makeBox(message, QApplication::activeWindow());
    box->exec();
    // Non-questions answer Ok however the box was closed.
    if (!isQuestion(message.kind))
        return Answer::Ok;
    QAbstractButton* clicked = box->clickedButton();
    // When no button was clicked (clickedButton is null), the answer is No as well.
    return clicked && box->buttonRole(clicked) == QMessageBox::YesRole ? Answer::Yes : Answer::No;
}

} // namespace platform::ui

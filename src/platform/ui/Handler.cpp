/*
 * Turns an exception into the text the user sees and shows it, so a failing handler never lets the
 * exception reach Qt. describe rethrows the exception_ptr and lets the first matching catch decide
 * the text. A database error whose SQLSTATE plainRefusal knows gets a plain sentence, and the
 * server's message moves into the details. showError hands the result to Prompter::error and
 * swallows anything thrown on the way. runGuarded wraps a call with showError, and BusyCursor ties
 * Qt's override cursor to a scope.
 */
#include "platform/ui/Handler.h"

#include "platform/db/Error.h"
#include "platform/ui/Prompter.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {

// What a refusal of the server means to the user, by its SQLSTATE; "" when the server's own text is shown.
QString plainRefusal(const QString& sqlState)
{
    struct Refusal {
        const char* states; // SQLSTATEs separated by blanks; "08" stands for its whole class
        const char* text;
    };
    static const Refusal refusals[] = {
        {"23503", "Запись используется в других данных и не может быть удалена или изменена."},
        {"23505", "Такая запись уже есть."},
        {"23502 23514", "Не заполнено обязательное поле или значение недопустимо."},
        {"22003", "Число слишком велико для этого поля."},
        {"22001", "Текст слишком длинный для этого поля."},
        {"22P02 22007 22008", "Неверный формат числа или даты."},
        {"08 57P01 57P02 57P03", "Соединение с сервером базы данных потеряно. Действие не выполнено, ничего из него не сохранено: повторите его, программа подключится снова."},
        {"57014", "Операция прервана, ничего из неё не сохранено."},
        {"40P01 40001", "Операция не выполнена из-за одновременной работы другого пользователя. Повторите действие."},
        {"42501", "Недостаточно прав для этого действия."},
        {"55P03", "Запись занята другим пользователем. Повторите действие позже."},
    };
    // Only a full five-character SQLSTATE is looked up; an empty or shorter one yields "", so the
    // server's own text is shown.
    if (sqlState.size() != 5)
        return {};
    for (const Refusal& refusal : refusals) {
        // Entries are tried in table order and the first hit wins. A two-character entry matches
        // its class by prefix, so "08006" matches "08", while any other entry must be equal.
        for (const QString& state : QString::fromLatin1(refusal.states).split(u' ')) {
            if (state.size() == 2 ? sqlState.startsWith(state) : sqlState == state)
                return QString::fromUtf8(refusal.text);
        }
    }
    return {};
}

} // namespace

ErrorText describe(std::exception_ptr error)
{
    try {
        // Rethrowing recovers the exception's dynamic type; a handler lower in the list is never
        // reached for a type an earlier one catches.
        std::rethrow_exception(error);
    } catch (const db::DbError& e) {
        // A refusal with a plain sentence keeps the server's own text at the top of the details.
        const QString plain = plainRefusal(e.sqlState());
        QStringList details;
        // When there is no plain sentence, the server's message is already the main text, so it is
        // not repeated in the details.
        if (!plain.isEmpty())
            details << e.message();
        if (!e.detail().isEmpty())
            details << e.detail();
        if (!e.statement().isEmpty())
            details << QStringLiteral("Запрос: ") + e.statement();
        if (!e.values().isEmpty())
            details << QStringLiteral("Значения: ") + e.values().join(QStringLiteral(", "));
        if (!e.sqlState().isEmpty())
            details << QStringLiteral("SQLSTATE: ") + e.sqlState();
        // For SQLSTATE "23505" the message is "Такая запись уже есть.", and the details run from
        // the server's message to "SQLSTATE: 23505".
        return {plain.isEmpty() ? e.message() : plain, details.join(u'\n').trimmed()};
    } catch (const platform::Error& e) {
        return {e.message(), {}};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), {}};
    } catch (...) {
        return {QStringLiteral("Неизвестная ошибка"), {}};
    }
}

void showError(std::exception_ptr error) noexcept
{
    // Building or showing the text can itself throw; the function is noexcept, so everything is
    // caught here.
    try {
        const ErrorText text = describe(error);
        Prompter::error(kErrorTitle, text.message, text.details);
    } catch (...) {
        // Showing the error failed as well; nothing more can be done without reaching Qt.
    }
}

bool runGuarded(const std::function<void()>& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        showError(std::current_exception());
        // False tells the caller that fn did not run to its end.
        return false;
    }
}

BusyCursor::BusyCursor()
{
    // Qt stacks override cursors, so nested BusyCursors each push one here and pop one in the
    // destructor, restoring in reverse order; copying is deleted to keep one pop per push.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::ui

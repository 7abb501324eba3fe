// Messages through the prompter, and the handler boundary that shows every exception.
#include "platform/db/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Handler.h"
#include "support/ScreenTest.h"

#include <gtest/gtest-spi.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

using namespace platform::ui;
using testsupport::ScreenTest;
using testsupport::ScriptedPrompter;

namespace {

using HandlerBoundaryTest = ScreenTest;

// Questions take their answers from a script queued before anything is asked. The yes is tied to
// the text of the first question, and the no answers the question asked after it. Every call,
// question or not, is recorded in call order.
TEST_F(HandlerBoundaryTest, RecordsEveryMessageAndAnswersQuestionsFromTheScript)
{
    ui.prompter.answerYes("Удалить строку?");
    ui.prompter.answerNo();

    Prompter::warning(kWarningTitle, "Остаток меньше нуля");
    EXPECT_TRUE(Prompter::question(kDeleteTitle, "Удалить строку?"));
    EXPECT_FALSE(Prompter::questionWarning(kRequestTitle, "Очистить базу?"));
    Prompter::error(kErrorTitle, "Все поля должны быть заполнены!");

    // Four records: the warning at index 0, the question at 1, the questionWarning at 2 and the
    // error at 3.
    ASSERT_EQ(ui.prompter.count(), 4);
    EXPECT_EQ(ui.prompter.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui.prompter.messages()[1].title, kDeleteTitle);
    EXPECT_EQ(ui.prompter.messages()[2].kind, MessageKind::QuestionWarning);
    EXPECT_TRUE(ui.prompter.lastIsError("Все поля должны быть заполнены!"));
    EXPECT_FALSE(ui.prompter.lastIsError("другой текст"));
    // lastIs compares the kind as well as the title and text, so the final error does not match
    // when asked for as a Warning.
    EXPECT_FALSE(ui.prompter.lastIs(MessageKind::Warning, kErrorTitle, "Все поля должны быть заполнены!"));
}

// No screen fixture here. A bare ScriptedPrompter is installed through Scope, so an unscripted
// question is reported as a nonfatal gtest failure and answered false.
TEST(ScriptedPrompterTest, UnexpectedQuestionFailsAndAnswersNo)
{
    ScriptedPrompter prompter;
    Prompter::Scope scope(prompter);
    // Starts true so that the EXPECT_FALSE below proves the call returned false, and not that the
    // variable was left untouched.
    bool yes = true;
    EXPECT_NONFATAL_FAILURE(yes = Prompter::question(kRequestTitle, "Принять цену?"), "Unexpected question");
    EXPECT_FALSE(yes);
    // An answer queued but never used is reported when its prompter is destroyed at the end of
    // this block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter unused;
            unused.answerYes();
        },
        "never asked for");
}

// A screen with a button whose handler throws what the test asks it to.
class ThrowingForm : public Form {
    Q_OBJECT
public:
    // The three connections show that connectHandler accepts a slot taking none of the signal's
    // arguments, a member function and a lambda that takes the text. The widgets are parented to
    // the form, so Qt deletes them with it.
    ThrowingForm()
    {
        auto* layout = new QVBoxLayout(this);
        saveButton = new QPushButton("Записать", this);
        textBox = new QLineEdit(this);
        layout->addWidget(saveButton);
        layout->addWidget(textBox);
        // Clicks run through connectHandler, the boundary under test. Whatever action throws is
        // shown as an error instead of leaving click().
        connectHandler(saveButton, &QPushButton::clicked, this, &ThrowingForm::save);
        connectHandler(textBox, &QLineEdit::textChanged, this, &ThrowingForm::countChange);
        connectHandler(textBox, &QLineEdit::textEdited, this, [this](const QString& text) { edited = text; });
    }
    QPushButton* saveButton;
    QLineEdit* textBox;
    // Must be set before save runs, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> action;
    int clicks = 0;
    int changes = 0;
    QString edited;

    void save()
    {
        ++clicks;
        action();
    }
    void countChange() { ++changes; } // takes none of the signal's arguments
};

// Each case throws a different kind of value from the save handler: a database error, a platform
// error, a standard exception and a bare int. The int gets the fixed fallback text. After every
// throw the error must be the last message and the form must still be visible, so the exception
// stopped at the handler boundary instead of closing the modal loop.
TEST_F(HandlerBoundaryTest, ExceptionInAHandlerIsShownAsTheStandardErrorAndTheScreenStaysOpen)
{
    struct Case {
        std::function<void()> raise;
        QString shown;
    };
    const std::vector<Case> cases = {
        {[] { throw platform::db::DbError("relation \"nowhere\" does not exist", "42P01", "select * from nowhere"); },
         "relation \"nowhere\" does not exist"},
        {[] { throw platform::Error("'abc' не является числом"); }, "'abc' не является числом"},
        {[] { throw std::runtime_error("деление на ноль"); }, "деление на ноль"},
        {[] { throw 42; }, "Неизвестная ошибка"},
    };

    ThrowingForm form;
    // The callback runs once the host has the form open inside showModal. That is why isVisible
    // can be checked and why closeModal below ends the showModal call.
    ui.host.once<ThrowingForm>([&](ThrowingForm& f) {
        for (const Case& c : cases) {
            f.action = c.raise;
            f.saveButton->click();
            EXPECT_TRUE(ui.prompter.lastIsError(c.shown));
            EXPECT_TRUE(f.isVisible());
        }
        // The fifth click closes with mrOk and throws nothing. That makes clicks 5 while the
        // message count stays at the four errors.
        f.action = [&f] { f.closeModal(mrOk); };
        f.saveButton->click();
    });

    EXPECT_EQ(form.showModal(), mrOk);
    EXPECT_EQ(form.clicks, 5);
    EXPECT_EQ(ui.prompter.count(), 4);
    // The failing statement of the DbError shows up in the first message's details and not in its
    // main text.
    EXPECT_EQ(ui.prompter.messages()[0].details.contains("select * from nowhere"), true);

    // textEdited fires only for edits made by the user, so setText leaves the lambda that stores
    // edited uncalled.
    form.textBox->setText("ab"); // textChanged only
    EXPECT_EQ(form.changes, 1);
    EXPECT_TRUE(form.edited.isEmpty());
}

// describe turns each listed SQLSTATE into a fixed sentence and moves the server's text to the
// first line of the details. Any code not listed keeps the server's text as the message and does
// not repeat it in the details. The statement and its values are in the details either way.
TEST(DescribeTest, ServerRefusalReadsAsAPlainSentenceChosenByItsSqlState)
{
    const QString inUse = "Запись используется в других данных и не может быть удалена или изменена.";
    const QString invalid = "Не заполнено обязательное поле или значение недопустимо.";
    const QString badText = "Неверный формат числа или даты.";
    const QString lost = "Соединение с сервером базы данных потеряно. Действие не выполнено, ничего из него не сохранено: повторите его, программа подключится снова.";
    const QString clash = "Операция не выполнена из-за одновременной работы другого пользователя. Повторите действие.";
    struct Case {
        const char* sqlState;
        QString sentence; // empty: the server's own text is shown
    };
    const Case cases[] = {
        {"23503", inUse},
        {"23505", "Такая запись уже есть."},
        {"23502", invalid},
        {"23514", invalid},
        {"22003", "Число слишком велико для этого поля."},
        {"22001", "Текст слишком длинный для этого поля."},
        {"22P02", badText},
        {"22007", badText},
        {"22008", badText},
        {"08000", lost},
        {"08006", lost},
        {"08P01", lost},
        {"57P01", lost},
        {"57P02", lost},
        {"57P03", lost},
        {"57014", "Операция прервана, ничего из неё не сохранено."},
        {"40P01", clash},
        {"40001", clash},
        {"42501", "Недостаточно прав для этого действия."},
        {"55P03", "Запись занята другим пользователем. Повторите действие позже."},
        // anything else keeps the server's text
        {"42P01", {}},
        {"23000", {}},
        {"22012", {}},
        {"57P04", {}},
        {"40000", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Putting the code into the server text makes each case's message distinct, so a mapping
        // that returns the wrong case's text fails.
        const QString server = QStringLiteral("server text of %1").arg(c.sqlState);
        const ErrorText text = describe(std::make_exception_ptr(
            platform::db::DbError(server, c.sqlState, "delete from t where id=$1", {"6"})));
        if (c.sentence.isEmpty()) {
            EXPECT_EQ(text.message, server) << c.sqlState;
            EXPECT_FALSE(text.details.contains(server)) << c.sqlState << ": said once is enough";
        } else {
            EXPECT_EQ(text.message, c.sentence) << c.sqlState;
            EXPECT_TRUE(text.details.startsWith(server + "\n")) << c.sqlState << ": " << text.details.toStdString();
        }
        // The statement and its values sit on consecutive lines of the details, one after the
        // other.
        EXPECT_TRUE(text.details.contains("Запрос: delete from t where id=$1\nЗначения: 6")) << c.sqlState;
    }
}

// This pins the exact layout of the details. The server text, the server's detail, the statement,
// the values and the SQLSTATE each get their own line, and any part the error lacks is left out
// with its line. Without a statement only the text and the SQLSTATE remain. Without an SQLSTATE
// the details are empty.
TEST(DescribeTest, DetailsHoldTheServersTextItsDetailTheStatementItsValuesAndTheSqlState)
{
    struct Case {
        const char* name;
        // Built with the arguments in the order message, SQLSTATE, statement, values, detail.
        // Later arguments may be omitted, as the shorter cases do.
        platform::db::DbError error;
        QString message;
        QString details;
    };
    const Case cases[] = {
        {"a refusal with a plain sentence",
         platform::db::DbError(R"(update or delete on table "jur_person" violates foreign key constraint "app_doc_fk")",
                               "23503", "delete from cmn_contractor.jur_person where id=$1", {"6"},
                               R"(Key (id)=(6) is still referenced from table "app_doc".)"),
         "Запись используется в других данных и не может быть удалена или изменена.",
         "update or delete on table \"jur_person\" violates foreign key constraint \"app_doc_fk\"\n"
         "Key (id)=(6) is still referenced from table \"app_doc\".\n"
         "Запрос: delete from cmn_contractor.jur_person where id=$1\n"
         "Значения: 6\n"
         "SQLSTATE: 23503"},
        {"a lost connection outside a statement",
         platform::db::DbError("terminating connection due to administrator command", "57P01"),
         "Соединение с сервером базы данных потеряно. Действие не выполнено, ничего из него не сохранено: повторите его, программа подключится снова.",
         "terminating connection due to administrator command\nSQLSTATE: 57P01"},
        {"any other refusal",
         platform::db::DbError("division by zero", "22012", "select 1/$1", {"0"}),
         "division by zero",
         "Запрос: select 1/$1\nЗначения: 0\nSQLSTATE: 22012"},
        {"no SQLSTATE at all",
         platform::db::DbError("Нет подключения к базе данных"),
         "Нет подключения к базе данных",
         ""},
    };
    for (const Case& c : cases) {
        const ErrorText text = describe(std::make_exception_ptr(c.error));
        EXPECT_EQ(text.message, c.message) << c.name;
        EXPECT_EQ(text.details, c.details) << c.name;
    }
}

class FailingActivationForm : public Form {
    Q_OBJECT
public:
    // An exception from activation goes through the same boundary as a click handler.
    void FormActivate() override { throw platform::Error("Версия устарела"); }
};

TEST_F(HandlerBoundaryTest, ExceptionInFormActivateIsShown)
{
    FailingActivationForm form;
    // The form is closed with mrOk once it is shown. The error thrown during activation neither
    // replaces that result nor prevents the close.
    ui.host.closeWith<FailingActivationForm>(mrOk);
    EXPECT_EQ(form.showModal(), mrOk);
    EXPECT_TRUE(ui.prompter.lastIsError("Версия устарела"));
}

// runGuarded returns true when the callable finishes and false after showing what it threw as an
// error. Success leaves no message at all.
TEST_F(HandlerBoundaryTest, RunGuardedReportsWhetherItSucceeded)
{
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_TRUE(ui.prompter.noMessages());
    EXPECT_FALSE(runGuarded([] { throw std::logic_error("x"); }));
    EXPECT_TRUE(ui.prompter.lastIsError("x"));
}

} // namespace

#include "HandlerTest.moc"

// Qt's own parts of the screens speak Russian: the calendar of a date picker and the buttons of
// the message box the prompter shows.
#include "platform/ui/DatePicker.h"
#include "platform/ui/Prompter.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace platform::ui;

namespace {

using RussianTest = testsupport::ScreenTest;

// The calendar a click on the arrow of a date box drops down names the months and days in Russian,
// the week from Monday.
TEST_F(RussianTest, DatePickerCalendarShowsRussianMonthAndDayNamesFromMonday)
{
    DatePicker picker;
    picker.setDate(QDate(2023, 10, 18));
    picker.show();
    QApplication::processEvents();
    const QPointF arrow(picker.width() - 6, picker.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, picker.mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picker, &press);
    QApplication::processEvents();
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->window()->isVisible()) << "a click on the arrow did not open the calendar";

    const auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "октябрь");

    const auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    QStringList titles;
    for (int column = 0; column < 7; ++column)
        titles << days->model()->index(0, column).data().toString();
    EXPECT_EQ(titles, QStringList({"пн", "вт", "ср", "чт", "пт", "сб", "вс"}));
    EXPECT_EQ(picker.text(), "18.10.2023");
}

TEST_F(RussianTest, ErrorBoxOffersItsDetailsInRussian)
{
    const auto box = MessageBoxPrompter::makeBox(
        {MessageKind::Error, kErrorTitle, "Такая запись уже есть.", "duplicate key value violates unique constraint"});
    EXPECT_EQ(box->windowTitle(), "Ошибка");
    EXPECT_EQ(box->detailedText(), "duplicate key value violates unique constraint");
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    EXPECT_EQ(texts, QStringList({"OK", "Показать подробности..."}));

    // Qt's standard buttons read in Russian too.
    EXPECT_EQ(box->addButton(QMessageBox::Cancel)->text(), "Отмена");
}

// A question that deletes or empties has "Нет" as its default button (Enter); any other "Да".
TEST_F(RussianTest, QuestionBoxAnswersWithYesAndNo)
{
    Message emptying{MessageKind::QuestionWarning, kRequestTitle, "Очистить работы?", {}};
    emptying.destructive = true;
    const struct {
        Message message;
        const char* defaultButton;
    } cases[] = {
        {{MessageKind::Question, kDeleteTitle, "Удалить строку?", {}}, "Нет"},
        {emptying, "Нет"},
        {{MessageKind::Question, kRequestTitle, "Цена ниже себестоимости. Продолжить?", {}}, "Да"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.text.toStdString());
        const auto box = MessageBoxPrompter::makeBox(c.message);
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        texts.sort();
        EXPECT_EQ(texts, QStringList({"Да", "Нет"}));
        EXPECT_EQ(box->defaultButton()->text(), c.defaultButton);
        EXPECT_EQ(box->escapeButton()->text(), "Нет");
    }
}

} // namespace

// Qt's own parts of the screens speak Russian: the calendar of a date picker and the buttons of
// the message box the prompter shows.
#include "platform/ui/DatePicker.h"
#include "platform/ui/OutputDialogs.h"
#include "platform/ui/Prompter.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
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

// The save dialog is Qt's own and speaks Russian on any desktop: its buttons, a folder's type,
// and the files' dates in the program's format (the system locale here is not Russian).
TEST_F(RussianTest, SaveDialogSpeaksRussianWithTheProgramsDates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("Отчёты"));
    QFile file(dir.filePath("Табель.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();

    const auto dialog = QtOutputDialogs::makeSaveDialog({"Экспорт в Excel", "Табель.xlsx", "Книга Excel (*.xlsx)"});
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setDirectory(dir.path());
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
    QStringList rows;
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c : {0, 2, 3})
            cells << view->model()->index(r, c, view->rootIndex()).data().toString();
        rows << cells.join('|');
    }
    rows.sort();
    EXPECT_EQ(rows.join(" / "), "Отчёты|Папка|" + QFileInfo(dir.filePath("Отчёты")).lastModified().toString("dd.MM.yyyy H:mm") +
                                    " / Табель.xlsx|Файл xlsx|13.12.2026 9:05")
        << rows.join(" / ").toStdString();
    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text().remove('&'), "Сохранить");
    dialog->reject();
}

} // namespace

// Every list of the program has the context menu "Экспорт в Excel" and "Копировать"; a list
// exported from its screen holds the titles and the rows in the order the screen shows them.
#include "support/AppFixture.h"
#include "support/Documents.h"
#include "support/DropDown.h"
#include "support/EveryScreen.h"
#include "support/UserActions.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "orders/OrderList.h"
#include "production/ProductionJournal.h"
#include "production/TimeSheet.h"
#include "production/PieceRatePay.h"
#include "production/WorkerMonthRecords.h"
#include "reference/PositionList.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace testsupport;

namespace {

// An empty subclass, so these tests run under their own name on the demo application that
// DemoAppTest sets up.
class ExportMenuTest : public DemoAppTest {};

// Keeps the actions in the order the widget holds them, so the exact comparison below fails on a
// missing, extra or reordered menu item.
QStringList actionTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QAction* action : widget->actions())
        texts.append(action->text());
    return texts;
}

TEST_F(ExportMenuTest, EveryListOfEveryScreenHasExportAndCopy)
{
    // Only forms found among QApplication's top-level widgets are checked, so the screens must
    // exist before the loop; the set records every grid seen, for the cross-check at the end.
    testsupport::makeEveryScreen();
    std::set<const platform::ui::Grid*> checked;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // qobject_cast gives null for top-level widgets that are not platform::ui::Form, and those
        // are skipped.
        auto* screen = qobject_cast<platform::ui::Form*>(window);
        if (!screen)
            continue;
        for (const platform::ui::Grid* grid : screen->findChildren<platform::ui::Grid*>()) {
            checked.insert(grid);
            EXPECT_EQ(actionTexts(grid), QStringList({"Экспорт в Excel", "Копировать"})) << screen->metaObject()->className();
            // With Qt::ActionsContextMenu, Qt shows the widget's own actions as its right-click
            // menu; with any other policy the two actions would exist but would not appear on a
            // right click.
            EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu) << screen->metaObject()->className();
        }
    }
    // Six lists that are known to exist must all have been seen, so a search that found too few
    // screens fails instead of passing with little or nothing checked.
    for (const platform::ui::Grid* grid : {positionList->positionsGrid, orderList->ordersGrid, productionJournal->recordsGrid, timeSheet->sheetGrid,
                                           pieceRatePay->payGrid, workerMonthRecords->recordsGrid})
        EXPECT_TRUE(checked.count(grid)) << "a list of a screen was not found among the screens";
}

TEST_F(ExportMenuTest, OrderListExportsAsItIsSortedWithNumbersAndDates)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("orders.xlsx");
    QStringList shownIds;
    // The handler is registered before the orders command is triggered below, and it runs while
    // that screen is open. It records column 0 of every row in the order the grid shows them, then
    // exports through the menu action.
    host.once<OrderList>([&](OrderList& list) {
        for (int row = 0; row < list.ordersGrid->model()->rowCount(); ++row)
            shownIds.append(cell(list.ordersGrid, row, 0));
        // The export's save dialog is answered with the temporary file, and the request is
        // recorded for the checks after the screen closes.
        ui.dialogs.saveTo(file);
        for (QAction* action : list.ordersGrid->actions())
            if (action->text() == "Экспорт в Excel")
                action->trigger();
    });
    mainWindowScreen->ordersCommand->trigger(); // sorted by "d_date DESC, s_person_caption ASC"
    // Exactly one save request shows that the action asked for a file once.
    ASSERT_EQ(ui.dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(ui.dialogs.saveRequests()[0].suggestedName, "Заявки в производство.xlsx") << "named for what it holds";

    const XlsxSheet sheet = readXlsx(file);
    EXPECT_EQ(sheet.name, "Заявки в производство");
    // One title row plus one row for each row the grid showed.
    ASSERT_EQ(int(sheet.rows.size()), shownIds.size() + 1);
    QStringList titles;
    for (const auto& c : sheet.rows[0])
        titles.append(c->value);
    EXPECT_EQ(titles, QStringList({"№ заявки", "Исполнитель", "Контрагент", "Дата пр-ва", "Дата отгруз.", "Дата заведения"}));
    QStringList ids;
    // Rows start at 1 to skip the title row. The order number must be a cell of kind "n" and "Дата
    // пр-ва" (column 3) of kind "d", so Excel gets numbers and dates rather than text.
    for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
        const auto& id = sheet.rows[r][0];
        ASSERT_TRUE(id);
        EXPECT_EQ(id->kind, "n");
        ids.append(id->value);
        EXPECT_EQ(sheet.rows[r][3]->kind, "d") << "the production date";
    }
    EXPECT_EQ(ids, shownIds) << "newest first, as the list shows them";
    // Ascending ids 1 to 7 would be the rows without the list's sort; this guards against an
    // export that reads the query instead of the grid.
    EXPECT_NE(ids, QStringList({"1", "2", "3", "4", "5", "6", "7"})) << "the list's own sort, not the statement's order";
}

// The time sheet of the month chosen exports into a workbook and a sheet named for it and the month.
TEST_F(ExportMenuTest, TimeSheetExportIsNamedForTheSheetAndItsMonth)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tabel.xlsx");
    host.once<TimeSheet>([&](TimeSheet& sheet) {
        // Item 10 of the month list, which the names expected below show as ноябрь.
        chooseInDropDownWithKeys(sheet.periodBar->month, 10);
        sheet.periodBar->year->setFocus();
        // Ctrl+A selects the year already shown, so the typed "2025" replaces it instead of being
        // appended; yearNo confirms the result.
        QTest::keyClick(sheet.periodBar->year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheet.periodBar->year, "2025");
        ASSERT_EQ(sheet.periodBar->yearNo(), 2025);
        ui.dialogs.saveTo(file);
        for (QAction* action : sheet.sheetGrid->actions())
            if (action->text() == "Экспорт в Excel")
                action->trigger();
    });
    mainWindowScreen->timeSheetCommand->trigger();
    ASSERT_EQ(ui.dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(ui.dialogs.saveRequests()[0].suggestedName, "Табель учёта рабочего времени, ноябрь 2025.xlsx");
    // The sheet name is shorter than the workbook's: "Табель учёта рабочего времени, ноябрь 2025"
    // has 42 characters, over Excel's limit of 31 for sheet names, while "Табель учёта, ноябрь
    // 2025" has 25.
    EXPECT_EQ(readXlsx(file).name, "Табель учёта, ноябрь 2025");
}

} // namespace

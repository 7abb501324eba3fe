// The material demand list and the store chooser on the demo plant: every issue line listed, the
// store of each line chosen against its reserve, a production line issued once its paint has a
// store, and the list's own rules.
#include "DemandScreens.h"

#include "support/AppFixture.h"
#include "support/QtPrinters.h"

#include <QTest>

using namespace demandtest;

namespace {

// Demo issue lines: 9 (blank 9, store 6, 15) and 10 (paint 5, no store, 5.25) of line 5; 11 (sheet
// 2, no store, 30) and 12 (paint 8, no store, 2.5) of line 6; 13 (product 12, store 7) and 14
// (paint 5, store 5) of line 7.
class DemandTest : public testsupport::DemoAppTest {
protected:
    QString issued() const
    {
        return value("select string_agg(concat(id, ':', id_stock_out, ':', accept::text), ' ' order by id) "
                     "from stk_stocks.spec_out where id >= 9");
    }
    QString progress(int line) const
    {
        return value(QStringLiteral("select coalesce(string_agg(concat(operation_id, ':', cnt, ':', done, ':', orderby), ' ' "
                                    "order by orderby), '') from mnf_proc_tech.tp_operation where app_spec_id = %1")
                         .arg(line));
    }
    QString lineState(int line) const
    {
        return value(QStringLiteral("select concat_ws(':', state, trim_scale(gds_price)) from mnf_app.app_spec where id = %1")
                         .arg(line));
    }
};

// At the keyboard: F2 or Space on a line opens the store chooser (its "..."), where Down picks the
// store and Enter chooses it; Enter on the blank's line issues the production line.
TEST_F(DemandTest, StoreIsChosenAndTheLineIssuedAtTheKeyboard)
{
    withDemandList(host, [&](MaterialIssue& list) {
        list.issueLinesGrid->setFocus();
        selectIssueLine(10);
        host.once<IssueStorePicker>([](IssueStorePicker& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); });
        QTest::keyClick(list.issueLinesGrid, Qt::Key_F2);
        EXPECT_EQ(host.shows<IssueStorePicker>(), 1);
        EXPECT_EQ(shown(list, 10, "s_caption"), "");

        selectIssueLine(10);
        host.once<IssueStorePicker>([](IssueStorePicker& chooser) {
            QTest::keyClick(chooser.storeBox, Qt::Key_Down);
            QTest::keyClick(chooser.storeBox, Qt::Key_Return);
            EXPECT_FALSE(chooser.isVisible());
        });
        QTest::keyClick(list.issueLinesGrid, Qt::Key_Space);
        EXPECT_EQ(host.shows<IssueStorePicker>(), 2);
        EXPECT_EQ(shown(list, 10, "s_caption"), "Склад сырья");

        selectIssueLine(9);
        QTest::keyClick(list.issueLinesGrid, Qt::Key_Return);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(shown(list, 9, "yesno"), "Да");
    });
    EXPECT_EQ(issued(), "9:6:true 10:5:true 11:0:false 12:0:false 13:7:false 14:5:false");
}

TEST_F(DemandTest, ProductionLineIsIssuedOnceItsPaintHasAStore)
{
    withDemandList(host, [&](MaterialIssue& list) {
        EXPECT_EQ(list.windowTitle(), "Потребность ТМЦ (47)");
        const QStringList titles{"Марка", "Склад отгрузки", "Количество", "Ед. изм.", "Дата", "Заявка", "Стр. спец.", "Отпущено"};
        ASSERT_EQ(list.issueLinesGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.issueLinesGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(dataModule->issueLines.recordCount(), 14) << "lines without a store are listed";
        EXPECT_EQ(shown(list, 10, "s_caption"), "");
        EXPECT_EQ(shown(list, 10, "yesno"), "Нет");

        // A paint goes out only with its line: nothing happens, store or not.
        selectIssueLine(10);
        list.issueButton->click();
        EXPECT_TRUE(prompter.noMessages());

        selectIssueLine(9);
        list.issueButton->click();
        EXPECT_TRUE(prompter.lastIsError("Необходимо указать склад отгрузки для краски!"));

        withStoreChooser(host, list, 10, [&](IssueStorePicker& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Выбор склада отгрузки (57)");
            ASSERT_EQ(chooser.storesWithItem.recordCount(), 1);
            EXPECT_EQ(chooser.storeBox->itemText(0), "Склад сырья - RAL 9016 - 10.33 кг");
            EXPECT_FALSE(chooser.storeBox->hasValue());
            chooseStore(chooser, 5);
            EXPECT_FALSE(chooser.isVisible());
        });
        EXPECT_FALSE(issueStorePicker->storesWithItem.active());
        EXPECT_EQ(dataModule->issueLines.field("id").asInt(), 10) << "back on the line";
        EXPECT_EQ(shown(list, 10, "s_caption"), "Склад сырья");

        // Double click on the blank's line: issued.
        list.issueLinesGrid->doubleClickRow(selectIssueLine(9));
        EXPECT_EQ(prompter.count(), 1);
        EXPECT_EQ(dataModule->issueLines.field("id").asInt(), 9);
        EXPECT_EQ(shown(list, 9, "yesno"), "Да");
        EXPECT_EQ(shown(list, 10, "yesno"), "Да");
    });
    EXPECT_EQ(issued(), "9:6:true 10:5:true 11:0:false 12:0:false 13:7:false 14:5:false");
    EXPECT_EQ(progress(5), "7:15:0:1 8:15:0:2 9:15:0:3 10:15:0:4");
    EXPECT_EQ(lineState(5), "2:8505") << "15 x 420 + 5.25 x 420";
}

// The sheet line of 30: a store reserving 29.999 is refused and the chooser stays; at exactly 30
// (read again when "Выбрать" is pressed) the store is set. "Выбрать" with nothing chosen in the box
// takes the first store of the list. An item held nowhere offers no store and is refused.
TEST_F(DemandTest, StoreIsRefusedWhenItsReserveIsShortAndEqualIsAccepted)
{
    sql("update stk_stocks.stock set reserve = 29.999 where id_ii = 2 and id_stock = 5; "
        "delete from stk_stocks.stock where id_ii = 8");
    withDemandList(host, [&](MaterialIssue& list) {
        withStoreChooser(host, list, 11, [&](IssueStorePicker& chooser) {
            EXPECT_EQ(chooser.storeBox->itemText(0), "Склад сырья - Лист 08пс 2,0 мм - 29.999 кг");
            chooser.chooseButton->click();
            EXPECT_TRUE(prompter.lastIsError("Недостаточно ТМЦ на складе!"));
            EXPECT_TRUE(chooser.isVisible());
            sql("update stk_stocks.stock set reserve = 30 where id_ii = 2 and id_stock = 5");
            chooser.chooseButton->click();
            EXPECT_FALSE(chooser.isVisible());
        });
        EXPECT_EQ(shown(list, 11, "s_caption"), "Склад сырья");

        withStoreChooser(host, list, 12, [&](IssueStorePicker& chooser) {
            EXPECT_EQ(chooser.storesWithItem.recordCount(), 0);
            chooser.chooseButton->click();
            EXPECT_TRUE(prompter.lastIsError("Недостаточно ТМЦ на складе!"));
            chooser.exitButton->click();
        });
    });
    EXPECT_EQ(prompter.count(), 2);
    EXPECT_EQ(issued(), "9:6:false 10:0:false 11:5:false 12:0:false 13:7:false 14:5:false");
}

// Line 7 has both stores chosen, but its product's process has no operations left: nothing is
// issued. An issued line offers no store chooser.
TEST_F(DemandTest, LineWithoutOperationsIsNotIssued)
{
    sql("delete from mnf_operation.operation where id_proc_tech = 9");
    withDemandList(host, [&](MaterialIssue& list) {
        list.issueLinesGrid->doubleClickRow(selectIssueLine(13));
        EXPECT_TRUE(prompter.lastIsError("Нет опреаций!"));
        sql("update stk_stocks.spec_out set accept = true where id = 13");
        dataModule->issueLines.close();
        dataModule->issueLines.open();
        list.issueLinesGrid->clickEllipsis(selectIssueLine(13), list.issueLinesGrid->columnOfField("s_caption"));
    });
    EXPECT_EQ(host.shows<IssueStorePicker>(), 0);
    EXPECT_EQ(progress(7), "");
    EXPECT_EQ(lineState(7), "1:0");
}

TEST_F(DemandTest, ClosingTheListSwitchesItsFilterOffAndClosesIt)
{
    withDemandList(host, [&](MaterialIssue& list) {
        dataModule->issueLines.setFilter("marka like 'RAL%'");
        dataModule->issueLines.setFiltered(true);
        EXPECT_EQ(dataModule->issueLines.recordCount(), 7);
        list.exitButton->click();
        EXPECT_FALSE(list.isVisible());
    });
    EXPECT_FALSE(dataModule->issueLines.filtered());
    EXPECT_FALSE(dataModule->issueLines.active());
}

} // namespace

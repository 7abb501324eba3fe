// Current production and the reserve of a product's lines on the demo plant, from the main menu.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "support/AppFixture.h"
#include "support/QtPrinters.h"
#include "support/Screenshot.h"
#include "support/UserActions.h"
#include "warehouse/CurrentProduction.h"
#include "warehouse/ProductReserve.h"

#include <QDir>
#include <functional>

namespace {

constexpr int kBracket = 13; // Кронштейн КР-40: lines 1, 4, 6, 12 (x40, can be reserved), 13
constexpr int kRack = 14;    // Стеллаж СТ-2000: line 8 (x10) needs 120 of the tube, 60 on stock
constexpr int kShelf = 15;   // Полка ПЛ-800: made of the galvanised sheet

// Each helper registers its handler with host.once first and only then fires the command or double
// click that opens the screen, so the handler is already waiting when that screen appears.
class ReserveTest : public testsupport::DemoAppTest {
protected:
    // "Производство" / "Номенклатура", driven by drive.
    void withCurrentProduction(const std::function<void(CurrentProduction&)>& drive)
    {
        // drive is captured by value, so the handler holds its own copy of the function instead of
        // a reference to the parameter.
        host.once<CurrentProduction>([drive](CurrentProduction& list) { drive(list); });
        mainWindowScreen->currentProductionCommand->trigger();
    }
    // A double click on the product's row (its first); drive sees the reserve of its lines.
    void withReserve(CurrentProduction& list, int product, const std::function<void(ProductReserve&)>& drive)
    {
        // An ASSERT in a void helper returns from the helper only; on failure no handler is
        // registered and no row is double-clicked, while the calling test carries on.
        ASSERT_TRUE(list.products.locate("id_ii", product));
        host.once<ProductReserve>([drive](ProductReserve& reserve) { drive(reserve); });
        // recNo counts from 1 and grid rows from 0, so record 3 is grid row 2.
        list.productsGrid->doubleClickRow(list.products.recNo() - 1);
    }
    static QString screenshot(const QString& name)
    {
        return QDir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
    }
    // Moves the order lines' current record to the line with this id and returns its grid row; an
    // EXPECT rather than an ASSERT, so a missing id is reported and the current record stays where
    // it was.
    static int selectLine(int id)
    {
        EXPECT_TRUE(dataModule->orderLines.locate("id", id));
        return dataModule->orderLines.recNo() - 1;
    }
    static QString shownReserve(ProductReserve& reserve, int line)
    {
        // Reading the cell also moves the current line to this one, through selectLine.
        return testsupport::cell(reserve.linesGrid, selectLine(line), reserve.linesGrid->columnOfField("yesno"));
    }
};

// The bracket's line 12 (40 x 0.6 = 24 of the sheet, 40 x 0.05 = 2 of RAL 3005) is reserved and
// reads "Да"; the second time it is refused. The list stays on the line.
TEST_F(ReserveTest, LineIsReservedOnceFromTheProductsLines)
{
    withCurrentProduction([&](CurrentProduction& list) {
        EXPECT_EQ(list.windowTitle(), "Текущее производство (46)");
        const QStringList titles{"Продукция", "ТМЦ", "Всего", "Готово", "Сделать", "Ед. изм.", "Потребность", "Склад"};
        // Checked first so the header loop never asks for a column the model lacks.
        ASSERT_EQ(list.productsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.productsGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_TRUE(list.paintButton->isDefault());
        EXPECT_EQ(list.paintButton->text(), "Краска");
        EXPECT_TRUE(testsupport::saveScreenshot(&list, screenshot("current-production.png")));

        withReserve(list, kBracket, [&](ProductReserve& reserve) {
            EXPECT_EQ(reserve.windowTitle(), "Резерв ТМЦ (48)");
            EXPECT_EQ(reserve.productText->text(), "Кронштейн КР-40 окрашенный");
            EXPECT_EQ(reserve.materialText->text(), "Лист 08пс 2,0 мм");
            EXPECT_EQ(dataModule->orderLines.recordCount(), 5);
            EXPECT_EQ(shownReserve(reserve, 12), "Нет");
            selectLine(12);
            reserve.reserveButton->click();
            EXPECT_TRUE(prompter.noMessages());
            EXPECT_EQ(dataModule->orderLines.field("id").asInt(), 12);
            EXPECT_EQ(shownReserve(reserve, 12), "Да");
            EXPECT_TRUE(testsupport::saveScreenshot(&reserve, screenshot("reserve.png")));

            // The second attempt goes through a double click on the row, which refuses the line
            // that is already accepted.
            reserve.linesGrid->doubleClickRow(selectLine(12));
            EXPECT_TRUE(prompter.lastIsError("Позиция уже в работе!"));
        });
        EXPECT_FALSE(dataModule->orderLines.active());
    });
    EXPECT_FALSE(currentProduction->products.active());
    EXPECT_EQ(value("select string_agg(concat_ws(':', id_gds, id_stock_out, trim_scale(cnt_gds), accept::text), ' ' order by id) "
                    "from stk_stocks.spec_out where id_app_spec = 12"),
              "2:0:24:false 7:0:2:false");
    // The reserves grow from the demo's 150 and 16 by those needs: 150 + 24 = 174 and 16 + 2 = 18.
    EXPECT_EQ(value("select string_agg(trim_scale(reserve)::text, ' ' order by id_ii) from stk_stocks.stock where id_ii in (2, 7)"),
              "174 18");
    EXPECT_EQ(value("select concat_ws(':', accept::text, state) from mnf_app.app_spec where id = 12"), "true:1");
}

// The bracket's line 12, its checks in their order, each refusal with its message and nothing written.
TEST_F(ReserveTest, ChecksInTheirOrder)
{
    // change breaks the data for one check, undo puts it back, and message is the refusal
    // expected.
    struct Case {
        const char* change;
        const char* undo;
        const char* message;
    };
    // Each case also breaks a later check, so the message shows which check runs first: case 1
    // leaves 1 of item 7 against a need of 2 yet gets "already in work"; case 2 zeroes the sheet
    // need yet gets the resource refusal; case 3 zeroes both needs and gets the item message
    // before the paint one.
    const Case cases[] = {
        {"update mnf_app.app_spec set accept = true where id = 12; update stk_stocks.stock set count = 1 where id_ii = 7",
         "update mnf_app.app_spec set accept = false where id = 12; update stk_stocks.stock set count = 30 where id_ii = 7",
         "Позиция уже в работе!"},
        {"update stk_stocks.stock set count = 1.999 where id_ii = 7; update cmn_inventory_items.inventory_items set massa = 0 where id = 13",
         "update stk_stocks.stock set count = 30 where id_ii = 7; update cmn_inventory_items.inventory_items set massa = 0.6 where id = 13",
         "Не хватает ресурсов для производства!"},
        {"update cmn_inventory_items.inventory_items set massa = 0, ral_cons = 0 where id = 13",
         "update cmn_inventory_items.inventory_items set massa = 0.6, ral_cons = 0.05 where id = 13",
         "Потребность ТМЦ не может быть 0!"},
        {"update cmn_inventory_items.inventory_items set ral_cons = 0 where id = 13",
         "update cmn_inventory_items.inventory_items set ral_cons = 0.05 where id = 13", "Потребность краски не может быть 0!"},
    };
    withCurrentProduction([&](CurrentProduction& list) {
        withReserve(list, kBracket, [&](ProductReserve& reserve) {
            for (const Case& c : cases) {
                // Failures inside the loop are labelled with the case's message.
                SCOPED_TRACE(c.message);
                sql(QString::fromUtf8(c.change));
                reserve.linesGrid->doubleClickRow(selectLine(12));
                EXPECT_TRUE(prompter.lastIsError(QString::fromUtf8(c.message)));
                // Undone before the next case, so each case starts from the demo data plus its own
                // change.
                sql(QString::fromUtf8(c.undo));
            }
        });
    });
    // Exactly one message per case.
    EXPECT_EQ(prompter.count(), 4);
    EXPECT_EQ(value("select count(*) from stk_stocks.spec_out where id_app_spec = 12"), "0");
    // Every refusal left the reserves at the demo's 150 and 16.
    EXPECT_EQ(value("select string_agg(trim_scale(reserve)::text, ' ' order by id_ii) from stk_stocks.stock where id_ii in (2, 7)"),
              "150 16");
}

TEST_F(ReserveTest, ShortLineAndMaterialOffStockAreRefused)
{
    sql("update stk_stocks.stock set count = 0 where id_ii = 4");
    withCurrentProduction([&](CurrentProduction& list) {
        withReserve(list, kRack, [&](ProductReserve& reserve) {
            reserve.linesGrid->doubleClickRow(selectLine(8));
            EXPECT_TRUE(prompter.lastIsError("Не хватает ресурсов для производства!"));
        });
        ASSERT_TRUE(list.products.locate("id_ii", kShelf));
        EXPECT_EQ(list.products.field("stk_gds").asString(), "0");
        // Double-clicked directly rather than through withReserve, since no reserve screen should
        // open and none is registered.
        list.productsGrid->doubleClickRow(list.products.recNo() - 1);
        EXPECT_TRUE(prompter.lastIsError("Нет ТМЦ на складе!"));
    });
    // Only the rack's reserve screen was shown; the shelf was refused before any opened.
    EXPECT_EQ(host.shows<ProductReserve>(), 1);
    EXPECT_EQ(value("select count(*) from stk_stocks.spec_out where id_app_spec = 8"), "0");
}

} // namespace

// A customer order's line the whole way into production, on the offscreen platform as the users do
// it: entered in the order screens, launched from the production orders list, its stores chosen in
// the material demand list (a short reserve refused, an equal one accepted) and issued; each list
// shows each step. Screenshots of the production orders and the material demand lists are written
// to $VELTRO_SCREENSHOT_DIR (or a temporary folder).
#include "orders/OrdersFixture.h"
#include "production/Unit55.h"
#include "support/Screenshot.h"
#include "support/UserActions.h"
#include "warehouse/DemandScreens.h"

#include <QDir>
#include <QImage>

using namespace demandtest;

namespace {

class LaunchFlowTest : public orderstest::OrdersTest {
protected:
    static QString path(const QString& name)
    {
        return QDir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
    }
    static QString inList(TForm55& list, int line, const char* field)
    {
        EXPECT_TRUE(list.app_spec.locate("id", line));
        return testsupport::cell(list.DBGridEh1, list.app_spec.recNo() - 1,
                                 list.DBGridEh1->columnOfField(QString::fromLatin1(field)));
    }
    qint64 issueLine(int line, int item) const
    {
        return value(QStringLiteral("select id from stk_stocks.spec_out where id_app_spec = %1 and id_gds = %2").arg(line).arg(item))
            .toLongLong();
    }
};

// 40 brackets in RAL 3005 for order 7: 40 x 0.6 = 24 of the sheet (740 on stock, 150 reserved,
// at 95) and 40 x 0.05 = 2 of the paint (30 on stock, 16 reserved, at 450).
TEST_F(LaunchFlowTest, CustomerOrderLineIsLaunchedGivenItsStoresAndIssued)
{
    withOrderList([&](TForm41& list) {
        withLines(list, 7, [&](TForm42& lines) { addLine(lines, {orderstest::kBracket, "40", "120", orderstest::kRal3005}); });
    });
    const int line = value("select id from mnf_app.app_spec where id_app_doc = 7").toInt();

    // Launched from the production orders list: reserved, "Да".
    host.once<TForm55>([&](TForm55& list) {
        EXPECT_EQ(list.app_spec.field("id").asInt(), line) << "the newest order comes first";
        EXPECT_EQ(inList(list, line, "yesno"), "Нет");
        EXPECT_EQ(inList(list, line, "gds_need"), "24");
        EXPECT_EQ(inList(list, line, "ral_need"), "2");
        list.DBGridEh1->doubleClickRow(list.app_spec.recNo() - 1);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(inList(list, line, "yesno"), "Да");
        EXPECT_TRUE(testsupport::saveScreenshot(&list, path("production-orders.png")));
    });
    Form1->N26->trigger();
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', accept::text, state) from mnf_app.app_spec where id = %1").arg(line)),
              "true:1");
    const qint64 sheet = issueLine(line, 2);
    const qint64 paint = issueLine(line, orderstest::kRal3005);

    // The storekeeper: both issue lines without a store; the sheet from the raw-material store;
    // the paint refused while the store reserves 1.999 of it, accepted at exactly 2.
    withDemandList(host, [&](TForm47& list) {
        EXPECT_EQ(shown(list, sheet, "s_caption"), "");
        EXPECT_EQ(shown(list, sheet, "cnt_gds"), "24");
        EXPECT_EQ(shown(list, paint, "s_caption"), "");
        EXPECT_EQ(shown(list, paint, "yesno"), "Нет");

        selectIssueLine(sheet);
        list.Button1->click();
        EXPECT_TRUE(prompter.lastIsError("Необходимо указать склад отгрузки ТМЦ!"));

        withStoreChooser(host, list, sheet, [&](TForm57& chooser) {
            EXPECT_EQ(chooser.LCB_id_stk->itemText(0), "Склад сырья - Лист 08пс 2,0 мм - 174 кг");
            EXPECT_TRUE(testsupport::saveScreenshot(&chooser, path("issuing-store.png")));
            chooseStore(chooser, 5);
        });
        EXPECT_EQ(shown(list, sheet, "s_caption"), "Склад сырья");

        sql("update stk_stocks.stock set reserve = 1.999 where id_ii = 7");
        withStoreChooser(host, list, paint, [&](TForm57& chooser) {
            chooseStore(chooser, 5);
            EXPECT_TRUE(prompter.lastIsError("Недостаточно ТМЦ на складе!"));
            EXPECT_TRUE(chooser.isVisible());
            sql("update stk_stocks.stock set reserve = 2 where id_ii = 7");
            chooser.Button1->click();
            EXPECT_FALSE(chooser.isVisible());
        });
        EXPECT_EQ(shown(list, paint, "s_caption"), "Склад сырья");
        selectIssueLine(sheet);
        EXPECT_TRUE(testsupport::saveScreenshot(&list, path("material-demand.png")));

        list.Button1->click();
        EXPECT_EQ(prompter.count(), 2) << "issued without a word";
        EXPECT_EQ(shown(list, sheet, "yesno"), "Да");
        EXPECT_EQ(shown(list, paint, "yesno"), "Да");
    });
    EXPECT_FALSE(DataModule6->spec_out.active());
    // One progress row per operation of the bracket's process, for the line's 40.
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat(operation_id, ':', cnt, ':', done), ' ' order by orderby) "
                                   "from mnf_proc_tech.tp_operation where app_spec_id = %1").arg(line)),
              "11:40:0 12:40:0 13:40:0 14:40:0");
    // In state 2 with its material cost: 24 x 95 + 2 x 450.
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', state, trim_scale(gds_price)) from mnf_app.app_spec where id = %1").arg(line)),
              "2:3180");

    // The production orders list shows it reserved, not yet received.
    host.once<TForm55>([&](TForm55& list) {
        EXPECT_EQ(inList(list, line, "yesno"), "Да");
        EXPECT_EQ(inList(list, line, "yesno_stk"), "Нет");
    });
    Form1->N26->trigger();
    EXPECT_FALSE(QImage(path("production-orders.png")).isNull());
    EXPECT_FALSE(QImage(path("material-demand.png")).isNull());
}

} // namespace

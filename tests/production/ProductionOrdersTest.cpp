// The production orders list on the demo plant, from the main menu: launching lines (reserved, or
// an order for blanks or a purchase request for what is short, once), its refusals in their order,
// and the in-house order of "На склад".
#include "ui/Session.h"
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "platform/db/Command.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "support/AppFixture.h"
#include "support/QtPrinters.h"
#include "support/UserActions.h"
#include "ui/Pickers.h"

#include <QDate>
#include <QTest>
#include <functional>

namespace {

// Demo lines: 5 accepted; 8 the rack, tube short (120 of 60), bought; 9 the cabinet, its blank
// short (60 of 30), made by process 1; 11 the rack with a purchase request already raised; 12 the
// bracket, everything on stock; 13 the bracket in RAL 9016.
class ProductionOrdersTest : public testsupport::DemoAppTest {
protected:
    // "Производство" / "Заявки", driven by drive.
    void withProductionOrders(const std::function<void(ProductionOrderLines&)>& drive)
    {
        host.once<ProductionOrderLines>([drive](ProductionOrderLines& list) { drive(list); });
        mainWindowScreen->productionOrdersCommand->trigger();
    }
    static int selectLine(ProductionOrderLines& list, int id)
    {
        EXPECT_TRUE(list.orderLines.locate("id", id)) << "line " << id << " not listed";
        return list.orderLines.recNo() - 1;
    }
    static void launch(ProductionOrderLines& list, int id) { list.linesGrid->doubleClickRow(selectLine(list, id)); }
    static QString shown(ProductionOrderLines& list, int id, const char* field)
    {
        return testsupport::cell(list.linesGrid, selectLine(list, id), list.linesGrid->columnOfField(QString::fromLatin1(field)));
    }

    QString created() const
    {
        return value("select concat((select count(*) from mnf_app.app_doc), ' orders, ', "
                     "(select count(*) from stk_purchase.purchase_doc), ' requests, ', "
                     "(select count(*) from stk_stocks.spec_out), ' issue lines')");
    }
};

TEST_F(ProductionOrdersTest, LineCoveredByStockIsLaunchedAndShowsItsReserve)
{
    withProductionOrders([&](ProductionOrderLines& list) {
        EXPECT_EQ(list.windowTitle(), "Заявки в производство (55)");
        const QStringList titles{"Изделие", "Заявка", "Основание", "Готово", "Сделать", "Ед. изм.", "Резерв",
                                 "Краска", "Потреб. краски", "Склад краска", "ТМЦ", "Потреб. ТМЦ", "Склад ТМЦ", "Принято"};
        ASSERT_EQ(list.linesGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.linesGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(list.orderLines.recordCount(), 13) << "every line, the unpainted one too";
        EXPECT_EQ(list.orderLines.field("id").asInt(), 13) << "newest order first";
        EXPECT_TRUE(list.toStockButton->isDefault());
        EXPECT_TRUE(list.clearWorksButton->isHidden()) << "\"Очистить работы\" is the journal's";
        EXPECT_EQ(list.clearWorksButton->text(), "Очистить работы");

        EXPECT_EQ(shown(list, 12, "gds_need"), "24");
        EXPECT_EQ(shown(list, 12, "stk_gds"), "740");
        EXPECT_EQ(shown(list, 12, "ral_need"), "2");
        EXPECT_EQ(shown(list, 12, "stk_ral"), "30");
        EXPECT_EQ(shown(list, 12, "yesno"), "Нет");
        launch(list, 12);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(list.orderLines.field("id").asInt(), 12) << "back on the line";
        EXPECT_EQ(shown(list, 12, "yesno"), "Да");
    });
    EXPECT_FALSE(productionOrderLines->orderLines.active());
    EXPECT_EQ(value("select string_agg(concat_ws(':', id_gds, id_stock_out, trim_scale(cnt_gds), trim_scale(price), "
                    "accept::text, id_app_doc), ' ' order by id) from stk_stocks.spec_out where id_app_spec = 12"),
              "2:0:24:95:false:5 7:0:2:450:false:5");
    EXPECT_EQ(value("select string_agg(trim_scale(reserve)::text, ' ' order by id_ii) from stk_stocks.stock where id_ii in (2, 7)"),
              "174 18");
}

// At the keyboard: Down moves to the next line and Enter launches it, as a double click does;
// "На склад", the default button, never sees the Enter (no in-house order).
TEST_F(ProductionOrdersTest, EnterLaunchesTheLineNotTheDefaultButton)
{
    const QString before = created();
    withProductionOrders([&](ProductionOrderLines& list) {
        ui::session().personId = 2; // "На склад" would write an order for this login
        list.linesGrid->setFocus();
        selectLine(list, 13);
        QTest::keyClick(list.linesGrid, Qt::Key_Down);
        const int id = list.orderLines.field("id").asInt();
        ASSERT_EQ(id, 12) << "the line after 13";
        QTest::keyClick(list.linesGrid, Qt::Key_Return);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(shown(list, 12, "yesno"), "Да");
    });
    EXPECT_EQ(value("select count(*) from mnf_app.app_doc").toInt(), QString(before).section(' ', 0, 0).toInt());
    EXPECT_EQ(value("select count(*) from stk_stocks.spec_out where id_app_spec = 12"), "2");
}

// An accepted line is refused before any stock figure is looked at.
TEST_F(ProductionOrdersTest, AcceptedLineIsRefusedFirst)
{
    sql("update stk_stocks.stock set count = 0");
    const QString before = created();
    withProductionOrders([&](ProductionOrderLines& list) { launch(list, 5); });
    EXPECT_TRUE(prompter.lastIsError("Позиция уже в работе!"));
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(created(), before);
}

// The cabinet's blank is short by 30: an order for 30 blanks (for line 9 of order 4, with its
// counterparty, person and dates); the second time "уже создана". The rack's tube is short by 60
// for line 8: a purchase request, the purchase request list told, and the list closes; line 11
// has its request already.
TEST_F(ProductionOrdersTest, ShortLinesRaiseOneOrderForBlanksOrOnePurchaseRequest)
{
    int told = 0;
    const auto listTold = ui::pickers().purchaseRequestsChanged;
    ui::pickers().purchaseRequestsChanged = [&told, listTold] {
        ++told;
        if (listTold)
            listTold();
    };
    withProductionOrders([&](ProductionOrderLines& list) {
        launch(list, 9);
        EXPECT_TRUE(prompter.lastIs(platform::ui::MessageKind::Information, "Информация",
                                    "Создана заявка на производство заготовок № " +
                                        value("select id from mnf_app.app_doc where id_app_spec = 9") + ": " +
                                        value("select trim(ii.marka) || ' — 30 ' || trim(m.s_identification) from "
                                              "cmn_inventory_items.inventory_items ii join cmn_msm.msm m on m.id = ii.id_msm "
                                              "where ii.id = 9") + "."));
        EXPECT_EQ(prompter.count(), 1) << "one line says what was raised";
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(list.orderLines.field("id").asInt(), 9);
        launch(list, 9);
        EXPECT_TRUE(prompter.lastIsError("Заявка на производство заготовок уже создана!"));

        launch(list, 11);
        EXPECT_TRUE(prompter.lastIsError("Заявка на закупку МТР уже создана!"));
        EXPECT_EQ(told, 0);

        launch(list, 8);
        EXPECT_EQ(prompter.count(), 4);
        EXPECT_TRUE(prompter.lastIs(platform::ui::MessageKind::Information, "Информация",
                                    value("select 'Создана заявка на закупку № ' || pd.id || ': ' || trim(ii.marka) || ' — ' || "
                                          "trim_scale(ps.cnt) || ' ' || trim(m.s_identification) || '.' from "
                                          "stk_purchase.purchase_doc pd join stk_purchase.purchase_spec ps on "
                                          "ps.id_purchase_doc = pd.id join cmn_inventory_items.inventory_items ii on "
                                          "ii.id = ps.id_gds join cmn_msm.msm m on m.id = ii.id_msm where pd.id_app_spec = 8")));
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(list.isVisible()) << "the list closes after a purchase request";
    });
    ui::pickers().purchaseRequestsChanged = listTold;
    EXPECT_EQ(value("select string_agg(concat_ws(':', ad.id_jur_person, ad.id_person, ad.d_mnf = o.d_mnf, ad.d_out = o.d_out, "
                    "ad.id_app_doc, ad.id_app_spec, s.id_ii, trim_scale(s.cnt), s.id_ral, s.id_gds, trim_scale(s.price), "
                    "trim_scale(s.cost_price)), ' ') from mnf_app.app_doc ad join mnf_app.app_spec s on s.id_app_doc = ad.id "
                    "join mnf_app.app_doc o on o.id = 4 where ad.id_app_spec is not null"),
              "7:15:t:t:4:9:9:30:0:1:0:420");
    EXPECT_EQ(value("select string_agg(concat_ws(':', pd.id_person, pd.d_in = (select d_mnf from mnf_app.app_doc where id = 4), "
                    "pd.id_app_doc, pd.id_app_spec, ps.id_gds, trim_scale(ps.cnt)), ' ') from stk_purchase.purchase_doc pd "
                    "join stk_purchase.purchase_spec ps on ps.id_purchase_doc = pd.id where pd.id_app_spec = 8"),
              "15:t:4:8:3:60");
    EXPECT_EQ(value("select count(*) from stk_stocks.spec_out where id_app_spec in (8, 9)"), "0");
}

// Only the paint is short (4.99 of RAL 9016 for a need of 5): its message, and nothing created.
// With the blank short as well, the order for blanks is raised and the paint message follows.
TEST_F(ProductionOrdersTest, PaintShortfallIsToldAndRaisesNothing)
{
    sql("update stk_stocks.stock set count = 4.99 where id_ii = 5");
    const QString before = created();
    withProductionOrders([&](ProductionOrderLines& list) {
        launch(list, 13);
        EXPECT_TRUE(prompter.lastIsError("Не хватает краски для производства! Создать заявку на закупку?"));
        EXPECT_EQ(created(), before);
        launch(list, 9);
        EXPECT_EQ(prompter.count(), 3) << "the order for blanks told, then the paint";
        EXPECT_TRUE(prompter.lastIsError("Не хватает краски для производства! Создать заявку на закупку?"));
    });
    EXPECT_EQ(value("select count(*) from mnf_app.app_doc where id_app_spec = 9"), "1");
    EXPECT_EQ(value("select accept::text from mnf_app.app_spec where id = 13"), "false");
}

// "На склад": a login without a person is warned and nothing is written; otherwise an in-house
// order of counterparty 1, made and shipped today (a date, whatever the server's date order).
TEST_F(ProductionOrdersTest, InHouseOrderNeedsThePersonOfTheLogin)
{
    platform::db::execute(dataModule->connection, "set datestyle to 'ISO, MDY'");
    const int orders = value("select count(*) from mnf_app.app_doc").toInt();
    withProductionOrders([&](ProductionOrderLines& list) {
        ui::session().personId = 0;
        list.toStockButton->click();
        EXPECT_TRUE(prompter.lastIsWarning("Нет данных о работнике!"));
        EXPECT_EQ(value("select count(*) from mnf_app.app_doc").toInt(), orders);

        ui::session().personId = 2;
        ui::session().userId = 1;
        list.toStockButton->click();
        EXPECT_EQ(prompter.count(), 1);
    });
    EXPECT_EQ(value("select concat_ws(':', id_jur_person, id_person, d_mnf = current_date, d_out = current_date, m_id) "
                    "from mnf_app.app_doc order by id desc limit 1"),
              "1:2:t:t:1");
}

} // namespace

// A small plant for the launch and issue of production lines: a product made of a bought sheet and
// one made of a blank, both of mass 2.5 and painted at 0.3 per piece, one line of 40 of each, the
// sheet exactly 100 on stock at 3.2, the blank 100 at 7.25, the paint exactly 12 at 150.
#pragma once

#include "data/DataModule.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"
#include "support/Workstation.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

namespace launchtest {

// Items: 1 sheet (bought), 2 blank (made of the sheet by process 3), 3 paint, 4 bracket (made of
// the sheet, process 1: cutting, painting), 5 housing (made of the blank, process 2), 6 a blank
// without process and 7 a housing made of it. Stores: 1 and 2 raw materials, 3 blanks.
// Order 1 of counterparty 2 and person 15, lines 1 (bracket), 2 (housing), 3 (housing of the
// blank without process), each 40 in paint 3.
inline const char* const kPlant = R"(
insert into cmn_msm.msm (id, s_code, s_caption, s_identification) values (1, '166', 'Килограмм', 'кг');
insert into cmn_department.department (id, s_caption, type, s_type) values
  (1, 'Склад сырья А', 2, 'Склад сырья'), (2, 'Склад сырья Б', 2, 'Склад сырья'), (3, 'Склад заготовок', 1, 'Склад заготовок');
insert into cmn_contractor.jur_person (id, s_caption, s_full_caption) values (2, 'ООО «Заказчик»', 'ООО «Заказчик»');
insert into cmn_inventory_items.inventory_items (id, marka, id_nom, id_type, id_msm, massa, ral_cons, cost_price) values
  (1, 'Лист 08пс 2,0 мм', 0, 0, 1, 0, 0, 3.2),
  (2, 'Заготовка корпуса', 0, 1, 4, 1.5, 0, 7.25),
  (3, 'RAL 9016', 7, 3, 1, 0, 0, 150),
  (4, 'Кронштейн', 0, 2, 4, 2.5, 0.3, 0),
  (5, 'Корпус', 0, 2, 4, 2.5, 0.3, 0),
  (6, 'Заготовка без ТП', 0, 1, 4, 0, 0, 0),
  (7, 'Корпус из заготовки без ТП', 0, 2, 4, 2.5, 0.3, 0);
insert into mnf_operation.operation_type (id, s_caption) values (1, 'Резка'), (2, 'Покраска');
insert into mnf_proc_tech.proc_tech (id, s_caption, id_inventory_items, id_gds) values
  (1, 'Кронштейн', 4, 1), (2, 'Корпус', 5, 2), (3, 'Заготовка корпуса', 2, 1), (4, 'Корпус без ТП заготовки', 7, 6);
insert into mnf_operation.operation (id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values
  (11, 1, 4, 1, 1, 4.5, 1), (12, 1, 4, 2, 0, 5, 2), (21, 2, 5, 1, 1, 6, 1), (22, 2, 5, 2, 0, 7, 2);
insert into mnf_app.app_doc (id, id_jur_person, id_person, d_mnf, d_out) values (1, 2, 15, '2031-03-05', '2031-04-09');
insert into mnf_app.app_spec (id, id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price) values
  (1, 1, 4, 40, 3, 1, 120, 0), (2, 1, 5, 40, 3, 2, 300, 0), (3, 1, 7, 40, 3, 6, 300, 0);
insert into stk_stocks.stock (id_stock, id_ii, count, price) values (1, 1, 100, 3.2), (1, 3, 12, 150), (3, 2, 100, 7.25);
select setval('mnf_app.app_doc_id_seq', 100), setval('mnf_app.app_spec_id_seq', 100);
)";

inline constexpr qint64 kBracketLine = 1; // made of the bought sheet
inline constexpr qint64 kHousingLine = 2; // made of the blank
inline constexpr qint64 kNoBlankProcessLine = 3;

class LaunchTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db->admin(kPlant);
        // The workstation: the shared data module on its own connection, with its lists.
        dm = std::make_unique<DataModule>();
        dm->connection.open(db->settings());
    }
    void TearDown() override
    {
        dm.reset();
        DbTest::TearDown();
    }

    // Another workstation's connection.
    std::unique_ptr<platform::db::Connection> workstation() const
    {
        auto c = std::make_unique<platform::db::Connection>();
        c->open(db->settings());
        return c;
    }

    // The action run by this workstation and another at the same moment: both wait for a third
    // that holds the production line until both are under way. Their two outcomes.
    template <typename Outcome>
    std::pair<Outcome, Outcome> atTheSameMoment(qint64 lineId, const std::function<Outcome(platform::db::Connection&)>& action)
    {
        testsupport::OtherWorkstation holder(*db);
        holder.hold(QStringLiteral("select id from mnf_app.app_spec where id = %1 for update").arg(lineId));
        holder.commitWhenSomeoneWaits(2);
        Outcome a{}, b{};
        std::thread other([&] { b = action(*workstation()); });
        a = action(dm->connection);
        other.join();
        EXPECT_EQ(holder.finish(), "");
        return {a, b};
    }
    // One of the two outcomes is `once`, the other `then`.
    template <typename Outcome>
    static ::testing::AssertionResult oneThenTheOther(const std::pair<Outcome, Outcome>& outcomes, Outcome once, Outcome then)
    {
        if ((outcomes.first == once && outcomes.second == then) || (outcomes.second == once && outcomes.first == then))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "outcomes " << int(outcomes.first) << " and " << int(outcomes.second);
    }

    QString value(const QString& sql) const { return db->adminScalar(sql); }
    // "item:store:count" of every issue line.
    QString issueLines() const
    {
        return value("select coalesce(string_agg(concat_ws(':', id_gds, id_stock_out, trim_scale(cnt_gds), trim_scale(price), "
                     "accept::text, id_app_doc, id_app_spec), ' ' order by id), '') from stk_stocks.spec_out");
    }
    // "store/item:count:reserve" of every stock row.
    QString stock() const
    {
        return value("select string_agg(concat(id_stock, '/', id_ii, ':', trim_scale(count), ':', trim_scale(reserve)), ' ' "
                     "order by id_ii, id_stock) from stk_stocks.stock");
    }
    // "accept:state" of a line.
    QString line(qint64 id) const
    {
        return value(QStringLiteral("select concat_ws(':', accept::text, state) from mnf_app.app_spec where id = %1").arg(id));
    }

    std::unique_ptr<DataModule> dm;
};

} // namespace launchtest

// The shared data module: toDbDecimal, and every shared dataset opening on the demo plant.
#include "support/AppFixture.h"

#include "data/DataModule.h"

#include <QDate>

using namespace testsupport;

namespace {

// toDbDecimal swaps the first "." or "," for the database's separator, which is "." when none is
// set, for example "1,2,3" with "." gives "1.2,3". An empty text becomes "0".
TEST(ToDbDecimalTest, ReplacesOnlyTheFirstSeparator)
{
    struct Case {
        const char* delim;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {".", "12,5", "12.5"}, {".", "12.5", "12.5"}, {".", "7", "7"},       {".", "", "0"},
        {".", "1,2,3", "1.2,3"}, {",", "12.5", "12,5"}, {",", "12,5", "12,5"}, {"", "12,5", "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toDbDecimal(c.text, c.delim), c.expected) << c.delim << " " << c.text;
}

class DataModuleTest : public DemoAppTest {};

TEST_F(DataModuleTest, EverySharedDatasetOpensOnTheDemoPlant)
{
    DataModule& dm = *dataModule;
    // Parameters are set before the loop opens the datasets, so their queries select demo rows.
    dm.loginUser.setParam("s_name", "master");
    dm.operations.setParam("id_proc_tech", value("select min(id) from mnf_proc_tech.proc_tech").toInt());
    dm.orderLines.setParam("ii_id", value("select id_ii from mnf_app.app_spec where state = 1 limit 1").toInt());
    // The latest day in smena, so the shift lists have records to show.
    const QDate workday = QDate::fromString(value("select max(data)::text from accounts_dep.smena"), Qt::ISODate);
    for (auto* smena : {&dm.shift1Records, &dm.shift2Records, &dm.shift3Records, &dm.overtimeRecords}) {
        smena->setParam("data", workday);
        smena->setParam("OK", "ta");
    }
    struct Case {
        const char* name;
        platform::db::Dataset& dataset;
        const char* field; // a field the screens read
    };
    const Case cases[] = {
        {"workers", dm.workers, "s_staffpos"},     {"department", dm.departments, "s_parent"},
        {"staffpos", dm.positions, "s_dep"},        {"role", dm.roles, "yesno"},
        {"nomenclature", dm.nomenclature, "s_department"}, {"jur_person", dm.counterparties, "s_full_caption"},
        {"operation_type", dm.operationTypes, "s_caption"}, {"msm", dm.units, "s_identification"},
        {"user", dm.loginUser, "id_person"},            {"ver", dm.versions, "delim"},
        {"inventory_items", dm.items, "tp_cnt"}, {"proc_tech", dm.processes, "full_price"},
        {"operation", dm.operations, "s_state"},    {"app_doc", dm.orders, "s_jp_caption"},
        {"app_spec", dm.orderLines, "stk_gds"},      {"stock", dm.stock, "balance"},
        {"stock_in", dm.receiptOrders, "cnt_accept"},   {"spec_out", dm.issueLines, "all_price_gds"},
        {"Smena1", dm.shift1Records, "summa"},            {"Smena2", dm.shift2Records, "nmn"},
        {"Smena3", dm.shift3Records, "s_caption_color"},  {"Smena4", dm.overtimeRecords, "id_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first makes open run the query again with the parameters just set.
        c.dataset.close();
        ASSERT_NO_THROW(c.dataset.open());
        // A non-negative index shows that the query returns the field the screens read.
        EXPECT_GE(c.dataset.fieldIndex(c.field), 0);
        // A shift on the chosen day may have no records, so only the non-Smena datasets must have
        // rows.
        const bool mayBeEmpty = QByteArray(c.name).startsWith("Smena");
        if (!mayBeEmpty) {
            EXPECT_GT(c.dataset.recordCount(), 0);
        }
        c.dataset.close();
    }
}

TEST_F(DataModuleTest, EachShiftListShowsOnlyItsShift)
{
    DataModule& dm = *dataModule;
    const QDate day = QDate::fromString(value("select max(data)::text from accounts_dep.smena"), Qt::ISODate);
    // Moves one record of the day to shift 4, so the overtime list is known to have at least one
    // row.
    sql(QString("update accounts_dep.smena set smena = 4 where id = (select min(id) from accounts_dep.smena where data = '%1')")
            .arg(day.toString(Qt::ISODate)));
    // The list for shift n sits at index n-1.
    platform::db::Dataset* lists[] = {&dm.shift1Records, &dm.shift2Records, &dm.shift3Records, &dm.overtimeRecords};
    int total = 0;
    for (int shift = 1; shift <= 4; ++shift) {
        platform::db::Dataset& list = *lists[shift - 1];
        list.setParam("data", day);
        list.setParam("OK", "ta");
        list.open();
        for (int row = 0; row < list.recordCount(); ++row)
            EXPECT_EQ(list.fieldAt(row, "smena").asInt(), shift);
        total += list.recordCount();
        if (shift == 4) {
            EXPECT_GE(list.recordCount(), 1);
        }
        list.close();
    }
    // Every record of the day is in exactly one list (the joins drop none of the demo's records).
    EXPECT_EQ(QString::number(total), value(QString("select count(*) from accounts_dep.smena where data = '%1'")
                                                .arg(day.toString(Qt::ISODate))));
}

} // namespace

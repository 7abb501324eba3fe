// The dataset: named parameters, typed fields, client-side sort and filter, record numbers.
#include "platform/db/Command.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetLoan.h"
#include "platform/db/Error.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform::db;

namespace {

// Eight items whose orders by text, by number and by date all differ; Cyrillic in both cases,
// Latin, ё, nulls, and ties (10 twice, 18.10.2023 three times, "мебель"/"Мебель").
const char* const kItems = R"(
create domain dom_money as numeric(15,4);
create table items (id int primary key, marka text, s_nom varchar(40), massa numeric(28,6), price dom_money,
                    ral boolean, d_date date, d_time timestamp, tp_cnt bigint, id_nom int, rate float8);
insert into items values
 (1, 'Стол',        'мебель', 12.5, 100.12345, true,  '2023-10-18', '2023-10-18 16:33:58', 2, 7, 0.25),
 (2, 'стул',        'мебель', 9,    null,      false, '2023-01-05', null,                  0, 7, null),
 (3, 'Кресло-стол', 'Мебель', 100,  0,         true,  '2022-12-31', '2022-12-31 23:59:59', 1, 3, 1e10),
 (4, 'Apple',       'фрукт',  10,   -2.5,      null,  null,         null,                  0, 5, -1),
 (5, null,          'лист',   null, 1,         false, '2024-02-29', '2024-02-29 00:00:00', 3, 7, 2),
 (6, 'ёлка',        'дерево', 10,   3,         true,  '2023-10-18', '2023-10-18 08:00:00', 0, 2, 3),
 (7, 'Ель',         'дерево', 0.5,  4,         false, '2023-10-18', '2023-10-18 09:00:00', 1, 2, 4),
 (8, 'O''Neil',     'фрукт',  -3,   5,         true,  '2021-06-01', '2021-06-01 12:00:00', 0, 5, 5);
)";

class DatasetTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base fixture's setup failed fatally, db and conn cannot be relied on, so the
        // fixture returns before creating the table or the dataset.
        if (HasFatalFailure())
            return;
        db->adminTables(kItems);
        ds = std::make_unique<Dataset>(*conn);
        ds->setSql("select * from items order by id");
    }
    void TearDown() override
    {
        // The dataset built over *conn is destroyed first, before the base fixture tears down,
        // which is the reverse of SetUp.
        ds.reset();
        DbTest::TearDown();
    }

    // Ids of the visible rows in their order.
    std::vector<int> ids() const
    {
        // Reads by position through fieldAt, so the order follows the current sort and only rows
        // passing an active filter appear; an empty dataset gives an empty vector.
        std::vector<int> out;
        for (int i = 0; i < ds->recordCount(); ++i)
            out.push_back(ds->fieldAt(i, "id").asInt());
        return out;
    }

    std::unique_ptr<Dataset> ds;
};

using Ids = std::vector<int>;

} // namespace

TEST_F(DatasetTest, NamedParametersBesideCastsQuotesAndComments)
{
    struct Case {
        const char* sql;
        std::vector<std::pair<QString, Value>> params;
        QStringList names;
        QString result;
    };
    // Parameter names are matched without regard to case and listed once in lowercase, so :a and
    // :A are one parameter bound to 2, giving 4. A "::" cast is not a parameter. Colons inside
    // quoted strings, E-strings with an escaped quote, line and nested block comments, quoted
    // identifiers and dollar quotes are skipped. In the third case only :Y counts: ':x' || 'q' ||
    // '''' || E'\':z' gives :xq'':z.
    const Case cases[] = {
        {"select :a::int + :A::int as v", {{"a", 2}}, {"a"}, "4"},
        {"select to_char(:d::timestamp, 'DD.MM.YYYY HH24:MI:SS') as v",
         {{"D", QDateTime(QDate(2023, 10, 18), QTime(16, 33, 58))}}, {"d"}, "18.10.2023 16:33:58"},
        {"select ':x' || :Y || '''' || E'\\':z' as v -- :c\n", {{"y", "q"}}, {"y"}, ":xq'':z"},
        {"select \"a:b\".v from (select :p::text || $$ :no $$ as v) \"a:b\" /* :c /* :d */ */", {{"p", "P"}}, {"p"}, "P :no "},
        {"select count(*) as v from items where s_nom = :nom or s_nom = upper(:NOM) or id = :id_1",
         {{"Nom", "дерево"}, {"id_1", 1}}, {"nom", "id_1"}, "3"},
        {"select coalesce(:missing::text, 'null') as v", {}, {"missing"}, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ds->setSql(c.sql);
        // The names come from setSql alone, before any value is bound; the fifth case lists nom
        // once although :nom and :NOM both occur.
        EXPECT_EQ(ds->paramNames(), c.names);
        for (const auto& [name, value] : c.params)
            ds->setParam(name, value);
        ds->open();
        // In the fifth case s_nom = 'дерево' matches ids 6 and 7 and id = 1 adds one more, so the
        // count is 3. In the last case :missing is never set and reaches the server as null.
        EXPECT_EQ(ds->field("v").asString(), c.result);
        ds->close();
    }
    // After the loop the statement is the last case, which has only the parameter missing, so an
    // unknown name throws rather than being ignored.
    EXPECT_THROW(ds->setParam("nope", 1), platform::Error);
}

TEST_F(DatasetTest, FieldsAreTypedFromTheirColumns)
{
    // The join yields a second id column, which the test expects under the name id_1.
    ds->setSql("select i.*, j.id, i.ral::int as ral_int from items i join items j on j.id = i.id where i.id in (1, 5) "
               "order by i.id");
    ds->open();
    ASSERT_EQ(ds->recordCount(), 2);
    // The numeric column and the dom_money domain over numeric both map to Decimal, bigint to
    // Integer, float8 to Double and timestamp to DateTime.
    const std::pair<const char*, Field::Type> types[] = {
        {"id", Field::Type::Integer},     {"marka", Field::Type::Text},     {"s_nom", Field::Type::Text},
        {"massa", Field::Type::Decimal},  {"price", Field::Type::Decimal},  {"ral", Field::Type::Boolean},
        {"d_date", Field::Type::Date},    {"d_time", Field::Type::DateTime}, {"tp_cnt", Field::Type::Integer},
        {"rate", Field::Type::Double},    {"id_1", Field::Type::Integer},
    };
    for (const auto& [name, type] : types)
        EXPECT_EQ(ds->field(name).type(), type) << name;

    // Field names are looked up without regard to case.
    EXPECT_EQ(ds->field("MARKA").asString(), "Стол");
    EXPECT_EQ(ds->field("ral").asString(), "1");
    EXPECT_TRUE(ds->field("ral").asBool());
    EXPECT_EQ(ds->field("massa").asString(), "12.500000");
    EXPECT_EQ(ds->field("massa").asDecimal(2), "12.50");
    // price has the domain's scale of 4, so the server stores 100.12345 as 100.1235, and
    // asDecimal(4) shows it unchanged.
    EXPECT_EQ(ds->field("price").asDecimal(4), "100.1235");
    EXPECT_EQ(ds->field("price").asDecimal(2), "100.12");
    EXPECT_EQ(ds->field("massa").asNumber().toString(), "12.5");
    // asInt of 12.5 gives 12, and asNumber drops the column's trailing zeros.
    EXPECT_EQ(ds->field("massa").asInt(), 12);
    EXPECT_EQ(ds->field("d_date").asDate(), QDate(2023, 10, 18));
    EXPECT_EQ(ds->field("d_date").asString(), "18.10.2023");
    EXPECT_EQ(ds->field("d_time").asDateTime(), QDateTime(QDate(2023, 10, 18), QTime(16, 33, 58)));
    EXPECT_EQ(ds->field("d_time").asString(), "18.10.2023 16:33:58");
    EXPECT_EQ(ds->field("rate").asNumber().toString(), "0.25");
    EXPECT_EQ(ds->field("id_1").asInt(), 1);
    EXPECT_EQ(ds->field("ral_int").asInt(), 1);

    ds->next();
    EXPECT_EQ(ds->field("ral").asString(), "0");
    EXPECT_TRUE(ds->field("marka").isNull());
    // A null field reads as an empty string, 0 from asInt and an empty string from asDecimal
    // rather than 0.00.
    EXPECT_EQ(ds->field("marka").asString(), "");
    EXPECT_EQ(ds->field("massa").asInt(), 0);
    EXPECT_EQ(ds->field("massa").asDecimal(2), "");
    // A timestamp at exactly midnight is written as the date alone.
    EXPECT_EQ(ds->field("d_time").asString(), "29.02.2024");
    EXPECT_THROW(ds->field("nope"), platform::Error);
}

TEST_F(DatasetTest, SortsNumbersDatesAndCyrillicTextStablyWithNullsFirst)
{
    struct Case {
        const char* sort;
        Ids expected;
    };
    // Nulls sort below every value: first ascending, last descending, as id 5 in marka and marka
    // DESC shows. Ties keep fetched order in both directions, as ids 4 and 6 at massa 10 show.
    // Trace of ral, rate desc: null ral (id 4) first; then false rows by falling rate, with null
    // last: 7 (4), 5 (2), 2 (null); then true rows 3 (1e10), 8 (5), 6 (3), 1 (0.25).
    const Case cases[] = {
        // Russian collation: Cyrillic before Latin, ё beside е, case ignored.
        {"marka", {5, 6, 7, 3, 1, 2, 4, 8}},
        {"marka DESC, s_nom ASC", {8, 4, 2, 1, 3, 7, 6, 5}},
        {"s_nom", {6, 7, 5, 1, 2, 3, 4, 8}},          // мебель = Мебель: fetched order kept
        {"s_nom DESC", {4, 8, 1, 2, 3, 5, 6, 7}},     // stable in descending order too
        {"massa", {5, 8, 7, 2, 4, 6, 1, 3}},          // as numbers: 9 before 10 before 100
        {"massa desc", {3, 1, 4, 6, 2, 7, 8, 5}},
        {"d_date DESC, marka ASC", {5, 6, 7, 1, 2, 3, 8, 4}},
        {"d_time", {2, 4, 8, 3, 6, 7, 1, 5}},
        {"tp_cnt, id DESC", {8, 6, 4, 2, 7, 3, 1, 5}},
        {"ral, rate desc", {4, 7, 5, 2, 3, 8, 6, 1}},
    };
    ds->open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        ds->setSort(c.sort);
        // sort returns the text exactly as given, including desc in lowercase.
        EXPECT_EQ(ds->sort(), c.sort);
        EXPECT_EQ(ids(), c.expected);
    }
    ds->setSort("");
    EXPECT_EQ(ids(), (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DatasetTest, SortIsStableOverManyEqualKeys)
{
    // Each key repeats 100 times in every order of the 300 rows: g % 3 picks б, А or в, and n
    // alternates 1 and 0.
    ds->setSql("select g as id, (array['б', 'А', 'в'])[1 + g % 3] as k, (g % 2)::numeric as n "
               "from generate_series(1, 300) g order by g");
    ds->open();
    for (const char* sort : {"k", "k DESC", "n DESC, k"}) {
        SCOPED_TRACE(sort);
        ds->setSort(sort);
        // Every adjacent pair with equal k and n must keep ascending id, which is the fetched
        // order.
        for (int i = 1; i < ds->recordCount(); ++i) {
            const bool tie = ds->fieldAt(i, "k").asString() == ds->fieldAt(i - 1, "k").asString()
                && ds->fieldAt(i, "n").asInt() == ds->fieldAt(i - 1, "n").asInt();
            if (tie) {
                ASSERT_LT(ds->fieldAt(i - 1, "id").asInt(), ds->fieldAt(i, "id").asInt()) << "row " << i;
            }
        }
    }
    ds->setSort("k DESC");
    // Under the collation А < б < в, so descending starts with в and ends with А.
    EXPECT_EQ(ds->fieldAt(0, "k").asString(), "в");
    EXPECT_EQ(ds->fieldAt(299, "k").asString(), "А");
}

TEST_F(DatasetTest, SortKeepsTheCurrentRowAndOnlyLivesWhileOpen)
{
    ds->open();
    ASSERT_TRUE(ds->locate("id", 3));
    ds->setSort("massa DESC");
    // locate made id 3, massa 100, current. The sort keeps that row current: it is first by
    // falling massa and last (8) by rising massa, after id 5's null.
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->field("id").asInt(), 3);
    ds->setSort("massa ASC");
    EXPECT_EQ(ds->recNo(), 8);
    EXPECT_EQ(ds->field("id").asInt(), 3);

    // An unknown field and a direction other than ASC or DESC both throw, and the sort in force
    // stays unchanged.
    EXPECT_THROW(ds->setSort("nosuch DESC"), platform::Error);
    EXPECT_THROW(ds->setSort("marka DOWN"), platform::Error);
    EXPECT_EQ(ds->sort(), "massa ASC");

    ds->close();
    EXPECT_EQ(ds->sort(), "");
    // Close drops the sort, and setting one on a closed dataset throws, so a reopen shows fetched
    // order.
    EXPECT_THROW(ds->setSort("marka"), platform::Error);
    ds->open();
    EXPECT_EQ(ds->sort(), "");
    EXPECT_EQ(ids(), (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DatasetTest, FiltersCompareCaseInsensitivelyAndNumbersAsNumbers)
{
    struct Case {
        QString filter;
        Ids expected;
    };
    // Comparisons ignore case. Latin sorts after Cyrillic, so Apple and O'Neil pass marka > 'ель'.
    // ёлка is below ель (к before ь), and Ель equals it. In LIKE, ё does not match е and Latin e
    // does not match Cyrillic е, so ids 6, 4 and 8 pass not like '%е%'. A null marka passes
    // neither LIKE nor its negation. A null ral fails ral = 0, but id 4 passes not ral = 1. Dates
    // are accepted as dd.mm.yyyy and as ISO text.
    const Case cases[] = {
        {"marka like 'ст%'", {1, 2}},
        {"marka like 'СТ%'", {1, 2}},
        {"marka like '%стол%'", {1, 3}},
        {"marka like '%то_'", {1, 3}},
        {"marka not like '%е%'", {1, 2, 4, 6, 8}},
        {"marka = 'стол'", {1}},
        {"marka <> 'стол'", {2, 3, 4, 6, 7, 8}},
        {"marka > 'ель'", {3, 1, 2, 4, 8}},
        {"marka is null", {5}},
        {"tp_cnt>0", {1, 3, 5, 7}},
        {"id_nom=7", {1, 2, 5}},
        {"id<2", {1}},
        {"id != 1 and id <= 3", {2, 3}},
        {"massa < 0.75", {7, 8}},
        {"massa >= 10 and not ral = 1", {4}},
        {"ral = 0", {2, 5, 7}},
        {"(id_nom = 7 or id_nom = 2) and marka like 'е%'", {7}},
        {"marka like 'ст%' or id_nom = 5", {1, 2, 4, 8}},
        {"d_date < '01.01.2023'", {3, 8}},
        {"d_date = '2023-10-18'", {1, 6, 7}},
        {"s_nom = 'МЕБЕЛЬ'", {1, 2, 3}},
        {"[s_nom] like 'д%' AND rate > 3.5", {7}},
    };
    ds->open();
    ds->setFiltered(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        ds->setFilter(c.filter);
        std::vector<int> got = ids();
        std::vector<int> want = c.expected;
        // Both lists are sorted so the comparison ignores order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // Each new filter moves to the first visible row, or to 0 when none is visible.
        EXPECT_EQ(ds->recNo(), want.empty() ? 0 : 1);
    }
    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 8);
}

TEST_F(DatasetTest, SearchBoxFilterOverCaptions)
{
    db->adminTables("create table staffpos (id int, s_caption text);"
                    "insert into staffpos values (1, 'Столяр'), (2, 'Слесарь'), (3, 'старший мастер'), (4, 'Мастер')");
    ds->setSql("select * from staffpos order by id");
    ds->open();
    // filterLiteral prepares user text for use inside a quoted pattern. The filter takes effect
    // once filtering is switched on: Ст matches Столяр and старший but not Слесарь.
    ds->setFilter("s_caption like '" + filterLiteral("Ст") + "%'");
    ds->setFiltered(true);
    EXPECT_EQ(ids(), (Ids{1, 3}));
    // Changing the filter while filtering is on applies at once.
    ds->setFilter("s_caption like '%" + filterLiteral("МАСТ") + "%'");
    EXPECT_EQ(ids(), (Ids{3, 4}));
    ds->setFiltered(false);
    EXPECT_EQ(ids(), (Ids{1, 2, 3, 4}));
}

TEST_F(DatasetTest, TypedQuoteIsTakenLiterallyAndInvalidExpressionsAreErrors)
{
    ds->open();
    ds->setFiltered(true);
    // Passed through filterLiteral, the quote in o'n is matched literally, and case is ignored, so
    // only O'Neil passes.
    ds->setFilter("marka like '%" + filterLiteral("o'n") + "%'");
    EXPECT_EQ(ids(), (Ids{8}));

    ds->setFilter("id<2");
    // Each expression is malformed or ill-typed: a stray or unclosed quote, an unknown operator,
    // an unbalanced parenthesis, a missing operand or field, an unknown column, text where a
    // number or date is needed, or two comparisons with nothing joining them.
    const char* const invalid[] = {
        "marka like '%o'n%'", "marka like 'ст", "marka ~ 'x'", "(id = 1", "id = ", "id = 1 and", "= 1",
        "nosuch = 1", "id = 'abc'", "d_date = 'вчера'", "id = 1 id = 2",
    };
    for (const char* expression : invalid) {
        SCOPED_TRACE(expression);
        try {
            ds->setFilter(expression);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Error& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(ds->filter(), "id<2"); // the previous filter stays in force
        EXPECT_EQ(ids(), (Ids{1}));
    }
}

TEST_F(DatasetTest, FilterSurvivesCloseAndOpenWhileSortDoesNot)
{
    // Filter and flag are set while closed and apply when the dataset opens.
    ds->setFilter("id_nom = 7");
    ds->setFiltered(true);
    ds->open();
    EXPECT_EQ(ids(), (Ids{1, 2, 5}));
    ds->setSort("id DESC");
    EXPECT_EQ(ids(), (Ids{5, 2, 1}));
    ds->close();
    // A closed dataset shows no rows.
    EXPECT_EQ(ds->recordCount(), 0);
    ds->open();
    EXPECT_EQ(ds->filter(), "id_nom = 7");
    EXPECT_TRUE(ds->filtered());
    EXPECT_EQ(ids(), (Ids{1, 2, 5}));

    // A sort set again after a reopen applies within the filter.
    ds->setSort("marka DESC");
    // Within the filter, id 5's null marka sorts last descending, after стул and Стол.
    EXPECT_EQ(ids(), (Ids{2, 1, 5}));
    ds->setFilter("id_nom <> 7");
    // The sort stays in force under a new filter. Latin comes after Cyrillic, so descending puts
    // O'Neil and Apple first, and Ель precedes ёлка.
    EXPECT_EQ(ids(), (Ids{8, 4, 3, 7, 6}));
}

TEST_F(DatasetTest, RecordNumbersClampAfterReopenAndAfterTheLastRowGoes)
{
    ds->open();
    EXPECT_EQ(ds->recNo(), 1);
    // Record numbers are 1-based and clamped to 1..recordCount: 100 becomes 8 and -5 becomes 1.
    ds->setRecNo(100);
    EXPECT_EQ(ds->recNo(), 8);
    ds->setRecNo(-5);
    EXPECT_EQ(ds->recNo(), 1);

    ds->last();
    const int remembered = ds->recNo();
    execute(*conn, "delete from items where id = :id", {{"id", ds->field("id").asInt()}});
    ds->close();
    ds->open();
    ds->setRecNo(remembered);
    // After the last row was deleted and the dataset reopened, the remembered 8 clamps to the new
    // last row, 7.
    EXPECT_EQ(ds->recNo(), 7);
    EXPECT_EQ(ds->field("id").asInt(), 7);

    ds->setRecNo(3); // a middle row deleted: the next row takes its place
    execute(*conn, "delete from items where id = :id", {{"id", ds->field("id").asInt()}});
    ds->close();
    ds->open();
    ds->setRecNo(3);
    EXPECT_EQ(ds->field("id").asInt(), 4);

    ds->setFilter("id > 100");
    ds->setFiltered(true);
    // With no visible row, recNo is 0, eof and bof are both set, setRecNo cannot leave 0, and
    // fields read as null.
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_TRUE(ds->eof());
    EXPECT_TRUE(ds->bof());
    ds->setRecNo(3);
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_TRUE(ds->field("id").isNull());
}

TEST_F(DatasetTest, WalkingAndLocating)
{
    ds->open();
    std::vector<int> walked;
    for (ds->first(); !ds->eof(); ds->next())
        walked.push_back(ds->field("id").asInt());
    EXPECT_EQ(walked, (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
    // Stepping past the last row sets eof but leaves the last row current.
    EXPECT_EQ(ds->recNo(), 8);
    walked.clear();
    for (ds->last(); !ds->bof(); ds->prior())
        walked.push_back(ds->field("id").asInt());
    EXPECT_EQ(walked, (Ids{8, 7, 6, 5, 4, 3, 2, 1}));

    struct Case {
        const char* field;
        QVariant value;
        int id; // 0: not found
    };
    // Text values are compared with case, unlike filters and sorts, while field names ignore case.
    // Text such as "0.5" is compared with the decimal column, and an empty QVariant finds the null
    // marka.
    const Case cases[] = {
        {"marka", "Ель", 7},
        {"marka", "ель", 0}, // case-sensitive
        {"MARKA", "стул", 2},
        {"massa", 10, 4},
        {"massa", "0.5", 7},
        {"d_date", QDate(2023, 10, 18), 1},
        {"ral", true, 1},
        {"marka", QVariant(), 5},
        {"id", 99, 0},
    };
    // The search is expected to start at the first row rather than at the current one: from row 6
    // (massa 10), locating massa 10 finds id 4.
    ds->setRecNo(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int before = ds->field("id").asInt();
        EXPECT_EQ(ds->locate(c.field, c.value), c.id != 0);
        // A failed locate leaves the current row where it was.
        EXPECT_EQ(ds->field("id").asInt(), c.id != 0 ? c.id : before);
    }
    EXPECT_THROW(ds->locate("nosuch", 1), platform::Error);
}

TEST_F(DatasetTest, TellsTheGridWhenRowsChangeAndWhenTheCurrentRowMoves)
{
    int resets = 0;
    std::vector<int> moves;
    QObject::connect(ds.get(), &Dataset::reset, [&resets] { ++resets; });
    QObject::connect(ds.get(), &Dataset::recNoChanged, [&moves](int n) { moves.push_back(n); });

    ds->open();
    EXPECT_EQ(resets, 1);
    ds->next();
    ds->setRecNo(5);
    ds->setRecNo(5);
    // open emits 1. A setRecNo to the number already current emits nothing.
    EXPECT_EQ(moves, (Ids{1, 2, 5}));
    ds->setSort("marka");
    EXPECT_EQ(resets, 2);
    ds->setFilter("id < 3");
    EXPECT_EQ(resets, 2); // not filtered yet: nothing visible changed
    ds->setFiltered(true);
    EXPECT_EQ(resets, 3);
    ds->close();
    EXPECT_EQ(resets, 4);
    // reset fires for open, a sort change, a change of the filtered flag and close; close ends
    // with a move to 0.
    EXPECT_EQ(moves.back(), 0);
}

TEST_F(DatasetTest, ReportsServerErrorsAndMemoryHeld)
{
    ds->setSql("select * from no_such_table");
    // A failed open throws DbError and leaves the dataset inactive.
    EXPECT_THROW(ds->open(), DbError);
    EXPECT_FALSE(ds->active());

    ds->setSql("select * from items");
    ds->setFilter("marka like 'с%'");
    ds->setFiltered(true);
    ds->open();
    const std::size_t used = ds->memoryUsage();
    // Only Стол and стул pass the filter, yet the lower bound counts all 8 fetched rows times 11
    // columns.
    EXPECT_GT(used, 8u * 11u * 16u); // at least one cell descriptor per fetched cell
    EXPECT_LT(used, 64u * 1024u);

    ds->close();
    ds->setSql("select id from items");
    EXPECT_THROW(ds->open(), platform::Error); // the kept filter names a field the result lacks
    EXPECT_FALSE(ds->active());
}

// A borrower changes everything about a shared dataset and fails: the loan puts back the
// statement, the parameter values, the filter, the sort and the row, and the dataset is open again.
TEST_F(DatasetTest, LoanPutsEverythingBackOnEveryExit)
{
    ds->setSql("select * from items where s_nom <> :kind order by id");
    ds->setParam("kind", "лист");
    ds->setFilter("massa > 0");
    ds->setFiltered(true);
    ds->open();
    ds->setSort("marka DESC");
    ds->setRecNo(2);
    const Ids before = ids();
    const int row = ds->field("id").asInt();
    try {
        // The loan is taken while the dataset is open, filtered, sorted and on row 2; loan->
        // reaches the same dataset.
        platform::db::DatasetLoan loan(*ds);
        loan->close();
        loan->setFiltered(false);
        loan->setSql("select id from items where id = :only");
        loan->setParam("only", 7);
        loan->open();
        ASSERT_EQ(loan->recordCount(), 1);
        // The loan's destructor runs during unwinding, before the catch, so the checks below see
        // what it restored.
        throw std::runtime_error("the borrower failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ds->sql(), "select * from items where s_nom <> :kind order by id");
    EXPECT_EQ(ds->param("kind").toDisplay(), "лист");
    EXPECT_EQ(ds->filter(), "massa > 0");
    EXPECT_TRUE(ds->filtered());
    EXPECT_EQ(ds->sort(), "marka DESC");
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(ds->field("id").asInt(), row);

    ds->close();
    { // A closed dataset stays closed.
        platform::db::DatasetLoan loan(*ds);
        loan->setFiltered(false);
        loan->open();
    }
    EXPECT_FALSE(ds->active());
    // On a closed dataset, the loan restores the filtered flag but does not reopen.
    EXPECT_TRUE(ds->filtered());
}

// The material demand worked out by hand on a small plant, its colours, and a picture of it.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "platform/ui/DatasetModel.h"
#include "purchasing/MaterialDemand.h"
#include "support/AppFixture.h"
#include "support/Screenshot.h"
#include "support/UserActions.h"

#include <QBrush>
#include <QDir>
#include <QImage>
#include <optional>

namespace {

// Raw materials 1 to 8, a blank (9) and products of masses 2.5, 1.25, 0.5 and 0.1. Every line
// names the material it needs; the need is the ordered count times the product's mass.
//   1 Лист А       lines in states 0, 2, 3: 4 x 2.5 + 2 x 2.5 + 6 x 2.5 = 30; stock 7 + 8.5 in two stores
//   2 Труба Б      8 x 1.25 = 10; no stock
//   3 Лист В       10 x 0.5 = 5; stock 12
//   4..8 Пруток    0.4, 0.5, 0.5 (stock 1: -0.5), 1.5 and 2.5 to buy
//   9 Заготовка    a blank: not bought, not listed
constexpr const char* kPlant = R"sql(
insert into cmn_inventory_items.inventory_items (id, marka, id_type, massa) values
  (1, 'Лист А', 0, 0), (2, 'Труба Б', 0, 0), (3, 'Лист В', 0, 0),
  (4, 'Пруток 0,4', 0, 0), (5, 'Пруток 0,5', 0, 0), (6, 'Пруток -0,5', 0, 0), (7, 'Пруток 1,5', 0, 0),
  (8, 'Пруток 2,5', 0, 0), (9, 'Заготовка', 1, 0),
  (20, 'Изделие 2,5', 2, 2.5), (21, 'Изделие 1,25', 2, 1.25), (22, 'Изделие 0,5', 2, 0.5), (23, 'Изделие 0,1', 2, 0.1);
insert into mnf_app.app_doc (id, id_jur_person, id_person) values (1, 1, 0), (2, 1, 0), (3, 1, 0);
insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, id_gds, state) values
  (1, 20, 4, 1, 0), (2, 20, 2, 1, 2), (3, 20, 6, 1, 3),
  (1, 21, 8, 2, 0),
  (1, 22, 10, 3, 1),
  (1, 23, 4, 4, 0), (2, 23, 5, 5, 0), (3, 23, 5, 6, 0), (2, 22, 3, 7, 0), (3, 22, 5, 8, 0),
  (2, 21, 4, 9, 0);
insert into stk_stocks.stock (id_stock, id_ii, count) values (5, 1, 7), (6, 1, 8.5), (5, 3, 12), (5, 6, 1);
)sql";

enum class Colour { None, ToBuy, Spare };

class DemandTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        sql(kPlant);
    }

    // Opens "Снабжение" / "Потребность" and drives the demand screen.
    void withDemand(const std::function<void(MaterialDemand&)>& drive)
    {
        host.once<MaterialDemand>([drive](MaterialDemand& screen) { drive(screen); });
        mainWindowScreen->demandCommand->trigger();
    }

    static Colour colourOf(MaterialDemand& screen, int row)
    {
        const QModelIndex index = screen.demandGrid->model()->index(row, 0);
        const QVariant background = index.data(Qt::BackgroundRole);
        const QVariant text = index.data(Qt::ForegroundRole);
        if (!background.isValid())
            return Colour::None;
        const QColor paper = background.value<QBrush>().color();
        const QColor ink = text.value<QBrush>().color();
        if (paper == platform::ui::kPaleRed && ink == MaterialDemand::kToBuyText)
            return Colour::ToBuy;
        if (paper == platform::ui::kPaleGreen && ink == MaterialDemand::kSpareText)
            return Colour::Spare;
        ADD_FAILURE() << "row " << row << " painted " << paper.name().toStdString() << " with "
                      << ink.name().toStdString();
        return Colour::None;
    }
};

TEST_F(DemandTest, EveryOrderLineCountsStockOfEveryStoreIsSubtractedAndRowsAreColouredByTheRoundedRest)
{
    struct Row {
        const char* material;
        const char* need;
        const char* stock;
        const char* toBuy;
        Colour colour;
    };
    const Row expected[] = {
        {"Лист А", "30", "15,5", "14,5", Colour::ToBuy},
        {"Труба Б", "10", "0", "10", Colour::ToBuy},
        {"Лист В", "5", "12", "-7", Colour::Spare},
        {"Пруток 0,4", "0,4", "0", "0,4", Colour::None},
        {"Пруток 0,5", "0,5", "0", "0,5", Colour::None},   // 0.5 rounds to 0 (halves to even)
        {"Пруток -0,5", "0,5", "1", "-0,5", Colour::None}, // -0.5 rounds to 0
        {"Пруток 1,5", "1,5", "0", "1,5", Colour::ToBuy},  // 1.5 rounds to 2
        {"Пруток 2,5", "2,5", "0", "2,5", Colour::ToBuy},  // 2.5 rounds to 2
    };
    withDemand([&](MaterialDemand& screen) {
        EXPECT_EQ(screen.windowTitle(), "Потребность ТМЦ (59)");
        EXPECT_EQ(screen.newRequestButton->text(), "Новая заявка");
        EXPECT_TRUE(screen.newRequestButton->isDefault());
        const QStringList titles{"ТМЦ", "Общая потреб.", "На складах", "Купить"};
        ASSERT_EQ(screen.demandGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(screen.demandGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);

        auto& demand = screen.demand;
        ASSERT_EQ(demand.recordCount(), int(std::size(expected))) << "the blank is not listed";
        for (const Row& r : expected) {
            SCOPED_TRACE(r.material);
            ASSERT_TRUE(demand.locate("marka", QString::fromUtf8(r.material)));
            const int row = demand.recNo() - 1;
            EXPECT_EQ(testsupport::cell(screen.demandGrid, row, 1), QString::fromUtf8(r.need));
            EXPECT_EQ(testsupport::cell(screen.demandGrid, row, 2), QString::fromUtf8(r.stock));
            EXPECT_EQ(testsupport::cell(screen.demandGrid, row, 3).replace(QChar(0x2212), QLatin1Char('-')),
                      QString::fromUtf8(r.toBuy));
            EXPECT_EQ(colourOf(screen, row), r.colour);
        }
        // "Новая заявка" and a double click change nothing.
        screen.newRequestButton->click();
        screen.demandGrid->doubleClickRow(0);
        EXPECT_TRUE(prompter.noMessages());
        screen.exitButton->click();
    });
    EXPECT_FALSE(materialDemand->demand.active());
}

// For a person to look at ($VELTRO_SCREENSHOT_DIR): the demand with rows to buy, rows to spare
// and plain rows.
TEST_F(DemandTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath());
    const QString path = QDir(dir).filePath("purchase_demand.png");
    withDemand([&](MaterialDemand& screen) {
        screen.demand.locate("marka", QStringLiteral("Пруток 0,5"));
        ASSERT_TRUE(testsupport::saveScreenshot(&screen, path));
    });
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace

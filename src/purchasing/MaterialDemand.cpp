/*
 * Lists, for each inventory item of type 0 used as id_gds on any order line, three figures: the
 * total mass all order lines need (count times the line item's massa), the sum of its stock
 * counts, and the difference shown as "Купить". A row is tinted red when the rounded difference is
 * above zero and green when it is below zero. showDemand opens the query, shows the screen modally
 * and closes the query again.
 */
#include "purchasing/MaterialDemand.h"

#include "data/DataModule.h"
#include "platform/db/Decimal.h"
#include "platform/ui/DatasetModel.h"
#include "ui/ListScreen.h"

#include <optional>

// The one instance that purchasing::showDemand uses.
ui::OnFirstUse<MaterialDemand> materialDemand;

namespace {

// Every order line counts, in every state, produced ones included.
constexpr const char* kDemand =
    R"sql(select sum(as2.cnt*ii.massa) as all_gds_need, sum(as2.cnt*ii.massa)- (case (select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) end) as gds_need, ii2.marka, as2.id_gds,
case (select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull when true then 0 else (select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) end as gds_stk
from mnf_app.app_spec as2, cmn_inventory_items.inventory_items ii, cmn_inventory_items.inventory_items ii2
where ii.id=as2.id_ii and ii2.id=as2.id_gds and ii2.id_type = 0
group by ii2.marka, as2.id_gds )sql";

// The sign of "Купить" rounded to whole units, halves to even: 0.5 and -0.5 are 0, 1.5 and 2.5 are 2.
int toBuySign(const platform::db::Dataset& demand, int row)
{
    using platform::db::Decimal;
    return demand.fieldAt(row, QStringLiteral("gds_need")).asNumber().rounded(0, Decimal::Rounding::HalfEven).sign();
}

} // namespace

MaterialDemand::MaterialDemand(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), demand(dataModule->connection)
{
    setObjectName(QStringLiteral("Form59"));
    setWindowTitle(QStringLiteral("Потребность ТМЦ (59)"));
    demand.setSql(QString::fromUtf8(kDemand));

    // "Купить" is the total need minus the stock, and a missing stock sum counts as 0. Example: a
    // need of 120 with 150 in stock gives -30, so the row is green.
    demandGrid = new platform::ui::Grid(&demand, {
        {"marka", "ТМЦ", 330},
        {"all_gds_need", "Общая потреб.", 120},
        {"gds_stk", "На складах", 120},
        {"gds_need", "Купить", 120}});
    // Both colour callbacks compute the sign again from the row's gds_need each time they are
    // called. A row whose value rounds to 0, such as -0.4, keeps the grid's default colours.
    demandGrid->setRowBackground([this](int row) -> std::optional<QColor> {
        const int sign = toBuySign(demand, row);
        if (sign == 0)
            return std::nullopt;
        return sign > 0 ? platform::ui::kPaleRed : platform::ui::kPaleGreen;
    });
    demandGrid->setRowForeground([this](int row) -> std::optional<QColor> {
        const int sign = toBuySign(demand, row);
        if (sign == 0)
            return std::nullopt;
        return sign > 0 ? kToBuyText : kSpareText;
    });

    // The standard list panel supplies add, search and exit. Its add button is relabelled as
    // "Новая заявка", and no handler is connected to it here.
    const ui::ListPanel panel = ui::buildListScreen(*this, demandGrid, QSize(720, 480));
    newRequestButton = panel.add;
    newRequestButton->setText(QStringLiteral("Новая заявка"));
    searchBox = panel.search;
    exitButton = panel.exit;
    // Only "Новая заявка" and "Выход": nothing here changes the demand.
    ui::dropChangeButton(panel, demandGrid);
    panel.remove->hide();
}

namespace purchasing {

void showDemand()
{
    // The demand is read fresh on each opening and closed once the screen closes.
    materialDemand->demand.open();
    materialDemand->showModal();
    materialDemand->demand.close();
}

} // namespace purchasing

/*
 * Shows, for each goods item, the total demand from order lines against stock and the amount left
 * to buy, colouring rows by the sign of that balance. The query is read when showDemand opens it
 * and dropped when the modal screen closes. The add button is relabelled "Новая заявка", and the
 * change and delete buttons are removed or hidden.
 */
#include "purchasing/Unit59.h"

#include "data/DataModule.h"
#include "platform/db/Decimal.h"
#include "platform/ui/DatasetModel.h"
#include "ui/ListScreen.h"

#include <optional>

ui::OnFirstUse<TForm59> Form59;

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

TForm59::TForm59(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), gds_needed(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Потребность ТМЦ (59)"));
    // all_gds_need is the sum of count × massa over the order lines for each goods item. gds_stk
    // is that item's stock summed over stk_stocks.stock, or 0 when there is none, and gds_need is
    // the difference. For example, a demand of 13.2 against a stock of 10 gives 3.2 to buy.
    gds_needed.setSql(QString::fromUtf8(kDemand));

    DBGridEh1 = new platform::ui::Grid(&gds_needed, {
        {"marka", "ТМЦ", 330},
        {"all_gds_need", "Общая потреб.", 120},
        {"gds_stk", "На складах", 120},
        {"gds_need", "Купить", 120}});
    // A positive balance gets pale red with kToBuyText, a negative one pale green with kSpareText,
    // and a rounded zero the default colours. For example, 3.2 rounds to 3 and is red, -1.2 rounds
    // to -1 and is green, and 0.4 rounds to 0 and stays plain.
    DBGridEh1->setRowBackground([this](int row) -> std::optional<QColor> {
        const int sign = toBuySign(gds_needed, row);
        if (sign == 0)
            return std::nullopt;
        return sign > 0 ? platform::ui::kPaleRed : platform::ui::kPaleGreen;
    });
    DBGridEh1->setRowForeground([this](int row) -> std::optional<QColor> {
        const int sign = toBuySign(gds_needed, row);
        if (sign == 0)
            return std::nullopt;
        return sign > 0 ? kToBuyText : kSpareText;
    });

    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(720, 480));
    Button1 = panel.add;
    Button1->setText(QStringLiteral("Новая заявка"));
    Edit2 = panel.search;
    Button4 = panel.exit;
    // Only "Новая заявка" and "Выход": nothing here changes the demand.
    ui::dropChangeButton(panel, DBGridEh1);
    panel.remove->hide();
}

namespace purchasing {

void showDemand()
{
    // The dataset is opened before the show and closed after it, so each show reads the demand
    // afresh.
    Form59->gds_needed.open();
    Form59->showModal();
    Form59->gds_needed.close();
}

} // namespace purchasing

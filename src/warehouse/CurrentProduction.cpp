/*
 * Shows one grid row per product and paint with ordered, done and outstanding counts, the material
 * need and the stock, all from one grouped query. The screen is made on first use through
 * currentProduction. showCurrentProduction() opens the dataset, shows the screen modally and
 * closes the dataset once the dialog ends, so the rows are queried afresh each time. A double
 * click on a row opens that product's reserve, unless its stock figure is 0.
 */
#include "warehouse/CurrentProduction.h"

#include "data/DataModule.h"
#include "movements/LineCover.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "warehouse/ProductReserve.h"

using platform::ui::connectHandler;

ui::OnFirstUse<CurrentProduction> currentProduction;

namespace {

// Per product and paint: ordered, done, to do, the material need (mass times quantity, summed)
// and the distinct stock counts of the product's process materials added up (0 when none). The
// stock sums are worked out once per product and joined: the same figures at a cost that grows
// with the lines alone.
const QString kProducts = QString::fromUtf8(R"sql(SELECT sum(as1.cnt-as1.done) as cnt_done, sum(as1.cnt) as sum_all, sum(as1.done) as done, as1.id_ii, ii.marka ii_s_caption, m.s_identification as msm_s_caption, ii2.marka as gds_s_caption,
sum(%1) as gds_need, case when gs.stk_gds isnull then 0 else gs.stk_gds end as stk_gds, as1.id_ral
FROM mnf_app.app_spec as1
join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id
join cmn_msm.msm m on m.id = ii.id_msm
join mnf_proc_tech.proc_tech pt2 on pt2.id_inventory_items = ii.id
left join cmn_inventory_items.inventory_items ii2 on pt2.id_gds = ii2.id
left join %2 gs on gs.id_inventory_items = ii.id
group by ii.id, as1.id_ii, ii.marka, m.s_identification, ii2.marka, as1.id_ral, gs.stk_gds)sql")
    .arg(movements::linecover::materialNeed("ii", "as1"), movements::linecover::materialCover());

const QString kNoMaterial = QStringLiteral("Нет ТМЦ на складе!");

} // namespace

CurrentProduction::CurrentProduction(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), products(dataModule->connection)
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("Текущее производство (46)"));
    products.setSql(kProducts);

    platform::ui::GridColumn product{"ii_s_caption", "Продукция", 260};
    // The product names are left-aligned and the unit is centred; the other columns are given no
    // alignment here.
    product.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    platform::ui::GridColumn unit{"msm_s_caption", "Ед. изм.", 60};
    unit.alignment = Qt::AlignCenter;
    productsGrid = new platform::ui::Grid(&products, {
        product,
        {"gds_s_caption", "ТМЦ", 220},
        {"sum_all", "Всего", 70},
        {"done", "Готово", 70},
        {"cnt_done", "Сделать", 70},
        unit,
        {"gds_need", "Потребность", 95},
        {"stk_gds", "Склад", 85}});

    paintButton = new QPushButton(QStringLiteral("Краска"));
    ui::buildWorkListScreen(*this, productsGrid, QSize(960, 520), {paintButton}, {searchBox, exitButton});

    // A double click on a row is the only way this screen opens a reserve.
    connectHandler(productsGrid, &platform::ui::Grid::rowDoubleClicked, this, &CurrentProduction::openProductReserve);
}

void CurrentProduction::openProductReserve()
{
    // Nothing happens when the list is closed or has no rows.
    if (!products.active() || products.isEmpty())
        return;
    // A stock figure of 0, which the query also gives when the product has no stock row, shows an
    // error box instead of the reserve.
    if (products.field("stk_gds").asInt() == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoMaterial);
        return;
    }
    // The reserve opens for the product's item id, read from the id_ii column.
    warehouse::showProductReserve(products.field("id_ii").asInt64());
}

namespace warehouse {

void showCurrentProduction()
{
    CurrentProduction& production = *currentProduction;
    production.products.open();
    production.showModal();
    // Closing the dataset after the dialog returns means the next showing reads current figures.
    production.products.close();
}

} // namespace warehouse

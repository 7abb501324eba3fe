/*
 * Shows one purchase request read-only above a grid of its lines, and adds, deletes, reprices and
 * moves those lines between states. showRequestLines points the screen at the request list,
 * reopens lines for the request's id and shows the screen modally, and FormActivate then fills the
 * header from the list's current row. Each change runs in a unit of work through the ui helpers
 * and the movements or purchasing functions, and the lines are read again afterwards. Deleting
 * also rereads the request list in the same unit, so its sum follows.
 */
#include "purchasing/PurchaseRequestLines.h"

#include "data/DataModule.h"
#include "movements/PurchaseLines.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "purchasing/PurchaseLineEditor.h"
#include "purchasing/PurchaseLinePriceEditor.h"

using platform::ui::connectHandler;

ui::OnFirstUse<PurchaseRequestLines> purchaseRequestLines;

namespace {

// The left joins keep a line whose item or unit is missing, with empty captions. %1 takes
// movements::kPurchaseLineStateCaption as one more select expression.
const QString kLines = QStringLiteral(R"sql(SELECT ps.id, id_item as id_ii, ii.marka ii_s_caption, ii.id_msm, 
m.s_identification as msm_s_caption, cnt, id_purchase_doc, ps.state, ps.gds_price,
%1
FROM stk_purchase.purchase_spec ps 
left join cmn_inventory_items.inventory_items ii on ps.id_gds = ii.id
left join cmn_msm.msm m on m.id = ii.id_msm
where ps.id_purchase_doc = :id_purchase_doc
order by ii_s_caption)sql").arg(QString::fromUtf8(movements::kPurchaseLineStateCaption));


const QString kNoPrice = QStringLiteral("Цена не может быть 0!");
const QString kLineBought = QStringLiteral("Невозможно удалить принятую строку спецификации!");

} // namespace

PurchaseRequestLines::PurchaseRequestLines(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), lines(dataModule->connection)
{
    setObjectName(QStringLiteral("Form62"));
    setWindowTitle(QStringLiteral("Заявка на закупку (62)"));
    lines.setSql(kLines);

    // The header fields are columns of the request list's query (id, d_in, s_jp_caption,
    // s_person_caption) and are shown from its current row.
    numberBox = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    deliveryDateBox = header_.add(0, 1, QStringLiteral("Дата отгр.:"), QStringLiteral("d_in"));
    supplierBox = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("s_jp_caption"));
    personBox = header_.add(2, 0, QStringLiteral("Исполнитель:"), QStringLiteral("s_person_caption"));
    headerGroup = header_.group();

    linesGrid = new platform::ui::Grid(&lines, {
        {"ii_s_caption", "МТР", 340},
        {"cnt", "Количество", 100},
        {"msm_s_caption", "Ед. изм.", 65}});
    platform::ui::GridColumn price;
    price.field = QStringLiteral("gds_price");
    price.title = QStringLiteral("Цена");
    price.width = 110;
    price.ellipsis = true;
    // The index is kept so that the ellipsis handler below reacts to the price cell only.
    priceColumn_ = linesGrid->addColumn(price);
    linesGrid->addColumn(QStringLiteral("s_state"), QStringLiteral("Состояние"), 110);

    const ui::ListPanel panel = ui::buildListScreen(*this, linesGrid, QSize(760, 480));
    addButton = panel.add;
    deleteButton = panel.remove;
    searchBox = panel.search;
    exitButton = panel.exit;
    ui::dropChangeButton(panel, linesGrid);
    linesLabel = header_.placeAbove(*this, QStringLiteral("Спецификация:"));

    connectHandler(linesGrid, &platform::ui::Grid::rowDoubleClicked, this, &PurchaseRequestLines::moveLine);
    connectHandler(linesGrid, &platform::ui::Grid::ellipsisClicked, this, [this](int, int column) {
        if (column == priceColumn_)
            editPrice();
    });
    connectHandler(addButton, &QPushButton::clicked, this, &PurchaseRequestLines::addLine);
    connectHandler(deleteButton, &QPushButton::clicked, this, &PurchaseRequestLines::deleteLine);
}

void PurchaseRequestLines::FormActivate()
{
    // This runs on each activation, so the header follows the current request. requests must
    // already be set, which showRequestLines does before showing.
    header_.show(*requests);
}

void PurchaseRequestLines::moveLine()
{
    if (!lines.active() || lines.isEmpty())
        return;
    // A line needs a nonzero price before it can move. The price is checked before the state, so
    // an on-stock line with no price also gets the message.
    if (lines.field("gds_price").asNumber().sign() == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPrice);
        return;
    }
    // The state as displayed goes to movePurchaseLine, so the move is worked out from what the
    // user saw. Lines on stock do not move.
    const int shown = lines.field("state").asInt();
    if (shown == movements::kOnStock)
        return;
    const int id = lines.field("id").asInt();
    // The id is read before writeAndReopen, because that call rereads lines.
    ui::writeAndReopen(lines, [&](platform::db::UnitOfWork& work) { movements::movePurchaseLine(work, id, shown); });
}

void PurchaseRequestLines::deleteLine()
{
    if (!lines.active() || lines.isEmpty())
        return;
    const int state = lines.field("state").asInt();
    if (state == movements::kOnStock)
        return;
    // Only lines still being drawn up can be deleted. On-stock lines are skipped silently, and any
    // other state is refused with a message.
    if (state != movements::kDrawingUp) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineBought);
        return;
    }
    const int id = lines.field("id").asInt();
    std::shared_ptr<const platform::db::Result> deleted;
    // The request list is reread in the same unit when it is open, so its sum follows the deleted
    // line.
    const bool yes = ui::deleteRow(lines, [&](platform::db::UnitOfWork& work) {
        deleted = movements::deletePurchaseLine(work, id);
        if (requests->active())
            work.reopen(*requests);
    });
    // Moved on meanwhile: the line stays, and says why when it is being bought.
    if (yes && deleted->empty() && lines.locate(QStringLiteral("id"), id)
        && lines.field("state").asInt() == movements::kBuying)
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineBought);
}

void PurchaseRequestLines::editPrice()
{
    // Lines on stock keep their price.
    if (!lines.active() || lines.isEmpty() || lines.field("state").asInt() == movements::kOnStock)
        return;
    purchasing::editLinePrice(lines, *requests);
}

void PurchaseRequestLines::addLine()
{
    purchasing::addRequestLine(requestId, lines, *requests);
}

namespace purchasing {

// Closing before setParam makes open read the new request's lines. Closing after the modal show
// leaves nothing open until the next call.
void showRequestLines(int requestId, platform::db::Dataset& requests)
{
    purchaseRequestLines->requests = &requests;
    purchaseRequestLines->Tag = 1;
    purchaseRequestLines->requestId = requestId;
    purchaseRequestLines->lines.close();
    purchaseRequestLines->lines.setParam(QStringLiteral("id_purchase_doc"), requestId);
    purchaseRequestLines->lines.open();
    purchaseRequestLines->showModal();
    purchaseRequestLines->lines.close();
}

} // namespace purchasing

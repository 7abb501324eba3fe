/*
 * Shows the lines of one purchase request under a read-only header taken from the current row of
 * the request list. showRequestLines binds the request id into the lines query, opens it for the
 * modal run and closes it afterwards. A double click moves a line through
 * movements::movePurchaseLine, and the delete button removes only lines still being drawn up. The
 * price cell and the add button hand the lines and the request list to the price editor and the
 * line editor. Every change rereads the lines; the delete also rereads the request list in the
 * same unit of work.
 */
#include "purchasing/Unit62.h"

#include "data/DataModule.h"
#include "movements/PurchaseLines.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "purchasing/Unit63.h"
#include "purchasing/Unit66.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm62> Form62;

namespace {

// The %1 slot takes the state caption expression from movements; the grid's Состояние column reads
// s_state.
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

TForm62::TForm62(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), purchase_spec(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Заявка на закупку (62)"));
    purchase_spec.setSql(kLines);

    DBEdit1 = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    DBEdit4 = header_.add(0, 1, QStringLiteral("Дата отгр.:"), QStringLiteral("d_in"));
    DBEdit2 = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("s_jp_caption"));
    DBEdit3 = header_.add(2, 0, QStringLiteral("Исполнитель:"), QStringLiteral("s_person_caption"));
    GroupBox1 = header_.group();

    DBGridEh1 = new platform::ui::Grid(&purchase_spec, {
        {"ii_s_caption", "МТР", 340},
        {"cnt", "Количество", 100},
        {"msm_s_caption", "Ед. изм.", 65}});
    platform::ui::GridColumn price;
    price.field = QStringLiteral("gds_price");
    price.title = QStringLiteral("Цена");
    price.width = 110;
    price.ellipsis = true;
    // The column index is kept so the ellipsis handler reacts only to the button in the price
    // column.
    priceColumn_ = DBGridEh1->addColumn(price);
    DBGridEh1->addColumn(QStringLiteral("s_state"), QStringLiteral("Состояние"), 110);

    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(760, 480));
    Button1 = panel.add;
    Button3 = panel.remove;
    Edit2 = panel.search;
    Button4 = panel.exit;
    ui::dropChangeButton(panel, DBGridEh1);
    Label6 = header_.placeAbove(*this, QStringLiteral("Спецификация:"));

    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm62::DBGridEh1DblClick);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, [this](int, int column) {
        if (column == priceColumn_)
            PriceClick();
    });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm62::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm62::Button3Click);
}

void TForm62::FormActivate()
{
    // The header is refilled on each activation from whatever row is current in the request list.
    header_.show(*Requests);
}

void TForm62::DBGridEh1DblClick()
{
    // There is nothing to act on when the lines are closed or the request has none.
    if (!purchase_spec.active() || purchase_spec.isEmpty())
        return;
    // A line without a price cannot move on; sign() catches a price of exactly 0.
    if (purchase_spec.field("gds_price").asNumber().sign() == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPrice);
        return;
    }
    // The state as shown is passed to the move, so the move starts from what the user saw. A line
    // on stock is left untouched.
    const int shown = purchase_spec.field("state").asInt();
    if (shown == movements::kOnStock)
        return;
    const int id = purchase_spec.field("id").asInt();
    ui::writeAndReopen(purchase_spec, [&](platform::db::UnitOfWork& work) { movements::movePurchaseLine(work, id, shown); });
}

void TForm62::Button3Click()
{
    if (!purchase_spec.active() || purchase_spec.isEmpty())
        return;
    // A line on stock is ignored without a word, and any state other than drawing up is refused
    // with a message.
    const int state = purchase_spec.field("state").asInt();
    if (state == movements::kOnStock)
        return;
    if (state != movements::kDrawingUp) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineBought);
        return;
    }
    const int id = purchase_spec.field("id").asInt();
    std::shared_ptr<const platform::db::Result> deleted;
    // The delete and the reread of the request list share one unit of work, so the request's sum
    // shows the line gone. deleted keeps what the delete statement returned.
    const bool yes = ui::deleteRow(purchase_spec, [&](platform::db::UnitOfWork& work) {
        deleted = movements::deletePurchaseLine(work, id);
        if (Requests->active())
            work.reopen(*Requests);
    });
    // Moved on meanwhile: the line stays, and says why when it is being bought.
    if (yes && deleted->empty() && purchase_spec.locate(QStringLiteral("id"), id)
        && purchase_spec.field("state").asInt() == movements::kBuying)
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineBought);
}

void TForm62::PriceClick()
{
    // A line on stock keeps its price, so the editor is not opened for it.
    if (!purchase_spec.active() || purchase_spec.isEmpty() || purchase_spec.field("state").asInt() == movements::kOnStock)
        return;
    purchasing::editLinePrice(purchase_spec, *Requests);
}

void TForm62::Button1Click()
{
    purchasing::addRequestLine(HeldRequestId, purchase_spec, *Requests);
}

namespace purchasing {

void showRequestLines(int requestId, platform::db::Dataset& requests)
{
    Form62->Requests = &requests;
    Form62->Tag = 1;
    Form62->HeldRequestId = requestId;
    // The lines are closed before the new parameter is set, so the reopen reads this request. They
    // are closed again once the window is dismissed.
    Form62->purchase_spec.close();
    Form62->purchase_spec.setParam(QStringLiteral("id_purchase_doc"), requestId);
    Form62->purchase_spec.open();
    Form62->showModal();
    Form62->purchase_spec.close();
}

} // namespace purchasing

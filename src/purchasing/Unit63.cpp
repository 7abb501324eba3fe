/*
 * Adds one line to a purchase request: a material chosen through the item picker, a quantity and a
 * unit price. addRequestLine resets the form for the given request, keeps the line and request
 * datasets, and opens the units dataset for the modal run. The save checks that all three boxes
 * are filled, refuses a material already on the request and parses the numbers. It then inserts
 * the line and rereads the request list in the same unit of work. When the insert returns nothing,
 * counting the request afterwards tells a deleted request apart from a duplicate material.
 */
#include "purchasing/Unit63.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm63> Form63;

namespace {

constexpr const char* kCountSameMaterial =
    R"sql(SELECT count(ps.*) as cnt FROM stk_purchase.purchase_spec ps  where ps.id_gds =:id_gds and ps.id_purchase_doc = :id_purchase_doc)sql";

// One material once per request: the unique index refuses a second line, also one written by
// another workstation after the check above. The request is locked against its delete meanwhile,
// so no line is written for a request deleted at this very moment.
constexpr const char* kInsertLine = R"sql(INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, gds_price)
SELECT cast(:id_gds as t_id), cast(:cnt as numeric), pd.id, cast(:gds_price as t_money)
FROM stk_purchase.purchase_doc pd WHERE pd.id = :id_purchase_doc FOR KEY SHARE
on conflict (id_purchase_doc, id_gds) do nothing returning id)sql";
constexpr const char* kRequestExists =
    R"sql(select count(*) as cnt from stk_purchase.purchase_doc where id = :id_purchase_doc)sql";

const QString kSameMaterial = QStringLiteral("Такая позиция есть в спецификации!");
const QString kGroupCaption = QStringLiteral("Заявка на закупку № ");
const QString kRequestGone = QStringLiteral("Заявка удалена другим пользователем.");

} // namespace

TForm63::TForm63(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), cnt_ii(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Закупка (63)"));
    // ui::countOf binds both parameters of this query at save time.
    cnt_ii.setSql(QString::fromLatin1(kCountSameMaterial));

    ui::CardBuilder card(*this, QStringLiteral("Заявка на закупку № "));
    GroupBox1 = card.group();
    Label2 = new QLabel;
    Label2->setMinimumWidth(40);
    // The unit label sits next to the picked name and is filled by the pick.
    Edit2 = card.addPick(QStringLiteral("МТР:"), Button5, Label2);
    Edit3 = card.addEdit(QStringLiteral("Количество:"));
    Edit1 = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 130));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Both boxes take decimal numbers written with a comma.
    ui::installNumberFilter(Edit3, ui::NumberEntry::DecimalComma);
    ui::installNumberFilter(Edit1, ui::NumberEntry::DecimalComma);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm63::Button1Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm63::Button5Click);
}

void TForm63::Button5Click()
{
    const std::optional<ui::PickedItem> material = ui::pickers().itemForLine(63);
    // A cancelled pick keeps the previous material, name and unit.
    if (!material)
        return;
    Edit2->setText(material->name);
    Label2->setText(material->unit);
    MaterialId = material->id;
}

void TForm63::Button1Click()
{
    if (!ui::requireFilled({Edit2, Edit3, Edit1}))
        return;
    // The request id is copied once, so the check, the insert and the existence query all use the
    // same request.
    const int requestId = HeldRequestId;
    // This early check gives the duplicate message before any parsing. The insert's conflict
    // clause still catches a line added after it.
    if (ui::countOf(cnt_ii, {{QStringLiteral("id_purchase_doc"), requestId}, {QStringLiteral("id_gds"), MaterialId}}) >= 1) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kSameMaterial);
        return;
    }
    // Each failed parse returns without closing, so the form stays open.
    const auto quantity = ui::readNumber(Edit3);
    if (!quantity)
        return;
    const auto price = ui::readMoney(Edit1);
    if (!price)
        return;
    if (price->sign() <= 0)
        return; // a price of 0 is not taken, without a word

    const platform::db::Params params{{QStringLiteral("id_gds"), MaterialId},
                                      {QStringLiteral("cnt"), *quantity},
                                      {QStringLiteral("id_purchase_doc"), requestId},
                                      {QStringLiteral("gds_price"), *price}};
    std::shared_ptr<const platform::db::Result> inserted;
    std::shared_ptr<const platform::db::Result> request;
    // The line and the request's new sum show at once.
    ui::writeAndReopen(
        *Lines,
        [&](platform::db::UnitOfWork& work) {
            inserted = work.query(QString::fromLatin1(kInsertLine), params);
            // The count runs in the same unit as the insert and after it, so an empty insert can
            // be explained: a count of 0 means the request is gone.
            request = work.query(QString::fromLatin1(kRequestExists), {{QStringLiteral("id_purchase_doc"), requestId}});
            if (Requests->active())
                work.reopen(*Requests);
        },
        false);
    // For example, if request 42 was deleted elsewhere, no row is selected, nothing is returned
    // and the count is 0, so kRequestGone is shown. If the request exists but already has the
    // material, the conflict returns nothing and the count is 1, so kSameMaterial is shown.
    if (inserted->empty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      request->integer(0, QStringLiteral("cnt")) == 0 ? kRequestGone : kSameMaterial);
        return;
    }
    closeModal(platform::ui::mrOk);
}

namespace purchasing {

bool addRequestLine(int requestId, platform::db::Dataset& lines, platform::db::Dataset& requests)
{
    Form63->HeldRequestId = requestId;
    Form63->Lines = &lines;
    Form63->Requests = &requests;
    Form63->Edit1->clear();
    Form63->Edit2->clear();
    Form63->Edit3->clear();
    // MaterialId stays 0 until a pick. requireFilled guards against that through the empty name
    // box.
    Form63->MaterialId = 0;
    // For example, request 42 gives the title "Заявка на закупку № 42".
    Form63->GroupBox1->setTitle(kGroupCaption + QString::number(requestId));
    Form63->Label2->clear();
    Form63->Tag = 1;
    // The units dataset is open only while the editor is shown.
    dataModule->units.open();
    const int result = Form63->showModal();
    dataModule->units.close();
    return result == platform::ui::mrOk;
}

} // namespace purchasing

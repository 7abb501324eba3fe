/*
 * Lists purchase requests newest first with their supplier, person, dates, line sum and order, and
 * lets the user act on the current one. The user can add or change its header through the header
 * editor, delete it after a question, open its lines, or pick its supplier in the grid.
 * purchase_doc is open only during showRequests, and the editor and lines screens get it to write
 * into or reread. The supplier picked in the grid is written only when the row version still
 * matches the one shown, and offerHooks gives production a way to refresh the open list.
 */
#include "purchasing/Unit60.h"

#include "data/DataModule.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "purchasing/Unit61.h"
#include "purchasing/Unit62.h"
#include "ui/ListScreen.h"

using platform::ui::connectHandler;

// The one list instance; the hook below checks made() before touching it.
ui::OnFirstUse<TForm60> Form60;

namespace {

// Because of the left joins, requests missing a supplier or person still appear. all_price is the
// sum of gds_price × cnt over the lines, for example one line of 4 × 25 gives 100, and it is NULL
// for a request without lines.
constexpr const char* kRequests = R"sql(SELECT distinct pd.*, jp.s_full_caption s_jp_caption, p.s_caption s_person_caption,
(select sum(ps.gds_price*ps.cnt) from stk_purchase.purchase_spec ps  where ps.id_purchase_doc = pd.id) as all_price
FROM stk_purchase.purchase_doc pd
left join cmn_contractor.jur_person jp on pd.id_jur_person = jp.id
left join cmn_contractor.person p on pd.id_person = p.id
order by d_date desc)sql";

// The request's lines go with it (the database deletes them).
constexpr const char* kDeleteRequest = R"sql(delete from stk_purchase.purchase_doc where id=:id)sql";

// The supplier picked in the "Контрагент" cell becomes the supplier of the current request at once.
constexpr const char* kSetRequestSupplier =
    R"sql(UPDATE stk_purchase.purchase_doc SET id_jur_person=:id_jur_person where id=:id)sql";

const QString kDeleteQuestion = QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?");

} // namespace

TForm60::TForm60(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), purchase_doc(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Завки на закупку (60)"));
    purchase_doc.setSql(QString::fromUtf8(kRequests));

    DBGridEh1 = new platform::ui::Grid(&purchase_doc, {
        {"id", "№ заявки", 80},
        {"s_person_caption", "Исполнитель", 210}});
    platform::ui::GridColumn supplier;
    supplier.field = QStringLiteral("s_jp_caption");
    supplier.title = QStringLiteral("Контрагент");
    supplier.width = 440;
    supplier.ellipsis = true;
    // The column indexes are saved for the ellipsis lambda below.
    supplierColumn_ = DBGridEh1->addColumn(supplier);
    DBGridEh1->addColumn(QStringLiteral("d_in"), QStringLiteral("Дата поставки"), 115);
    DBGridEh1->addColumn(QStringLiteral("d_date"), QStringLiteral("Дата заведения"), 140);
    platform::ui::GridColumn sum;
    sum.field = QStringLiteral("all_price");
    sum.title = QStringLiteral("Сумма");
    sum.width = 110;
    sum.numberFormat = platform::ui::NumberFormat::Money;
    DBGridEh1->addColumn(sum);
    DBGridEh1->addColumn(QStringLiteral("id_app_doc"), QStringLiteral("Заявка"), 70);
    linesColumn_ = DBGridEh1->addEllipsisColumn();

    ui::buildListScreen(*this, DBGridEh1, QSize(1215, 520), {Button1, Button2, Button3, Edit1, Button4});

    // A double click opens the request's lines here, not the header editor.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm60::DBGridEh1DblClick);
    // Buttons in other columns are ignored.
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, [this](int, int column) {
        if (column == supplierColumn_)
            SupplierClick();
        else if (column == linesColumn_)
            DBGridEh1DblClick();
    });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm60::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm60::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm60::Button3Click);
}

void TForm60::Button1Click()
{
    purchasing::editNewRequestHeader(purchase_doc);
}

void TForm60::Button2Click()
{
    // Like the other row actions, this does nothing on a closed or empty list.
    if (!purchase_doc.active() || purchase_doc.isEmpty())
        return;
    // The ids travel with the trimmed names, so saving without a new pick writes the same person
    // and supplier back.
    purchasing::editRequestHeader(purchase_doc, {purchase_doc.field("d_in").asDate(),
                                                 purchase_doc.field("id_person").asInt(),
                                                 purchase_doc.field("s_person_caption").asString().trimmed(),
                                                 purchase_doc.field("id_jur_person").asInt(),
                                                 purchase_doc.field("s_jp_caption").asString().trimmed()});
}

void TForm60::Button3Click()
{
    if (!purchase_doc.active() || purchase_doc.isEmpty())
        return;
    ui::deleteCurrentRow(purchase_doc, QString::fromLatin1(kDeleteRequest), kDeleteQuestion);
}

void TForm60::DBGridEh1DblClick()
{
    if (!purchase_doc.active() || purchase_doc.isEmpty())
        return;
    // showRequestLines returns only after the modal lines screen closes, and then the refresh
    // runs.
    purchasing::showRequestLines(purchase_doc.field("id").asInt(), purchase_doc);
    // What others changed meanwhile shows too; the list stays on its row.
    ui::refresh(purchase_doc);
}

void TForm60::SupplierClick()
{
    if (!purchase_doc.active() || purchase_doc.isEmpty())
        return;
    // The request as the list showed it before the pick: its supplier is written only while it is so.
    const int id = purchase_doc.field("id").asInt();
    // The version is captured before the picker, so a change by someone else while picking stops
    // the write.
    const platform::db::RowVersion shown = platform::db::rowVersion(purchase_doc);
    const std::optional<int> supplier = ui::pickers().supplierOfRequest();
    if (!supplier)
        return;
    platform::db::Params params{{QStringLiteral("id_jur_person"), *supplier}, {QStringLiteral("id"), id}};
    // The guarded statement carries the version check, and params go with it to the query.
    const QString sql = platform::db::guardedWrite(QString::fromLatin1(kSetRequestSupplier), shown, params);
    std::shared_ptr<const platform::db::Result> written;
    ui::writeAndReopen(purchase_doc, [&](platform::db::UnitOfWork& work) { written = work.query(sql, params); });
    // Zero rows with the request still present means it changed since it was shown, so the user is
    // warned. Zero rows because it was deleted means it is not located, so there is no warning.
    if (written && written->affectedRows() == 0 && purchase_doc.locate(QStringLiteral("id"), id))
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, ui::kRowChangedNotWritten);
}

namespace purchasing {

// The hook rereads only when the list was made and its dataset is open, so it neither creates the
// screen nor opens a closed list.
void offerHooks()
{
    // Production raises requests: the list, when open, shows them at once and stays on its row.
    ui::pickers().purchaseRequestsChanged = [] {
        if (Form60.made() && Form60->purchase_doc.active())
            ui::refresh(Form60->purchase_doc);
    };
}

void showRequests()
{
    // The dataset lives for one show: it is opened here and closed after the modal screen returns.
    Form60->purchase_doc.open();
    Form60->showModal();
    Form60->purchase_doc.close();
}

} // namespace purchasing

/*
 * Lists all purchase requests, newest first, with supplier, person, dates, line sum and order, and
 * routes each action on the current row. Adding and changing go to the header editor; the other
 * actions are a confirmed delete, the lines screen and a supplier pick in the grid. The requests
 * dataset is open only while showRequests shows the screen, and the other screens receive it to
 * write into or reread. The supplier pick writes under a row-version guard, and offerHooks lets
 * another area refresh the list while it is open.
 */
#include "purchasing/PurchaseRequestList.h"

#include "data/DataModule.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "purchasing/PurchaseRequestHeaderEditor.h"
#include "purchasing/PurchaseRequestLines.h"
#include "ui/ListScreen.h"

using platform::ui::connectHandler;

// The single list screen; offerHooks checks made() so that a refresh does not create it just to
// reread it.
ui::OnFirstUse<PurchaseRequestList> purchaseRequestList;

namespace {

// all_price sums price times count over the request's lines, for example 2 × 150 and 3 × 10 give
// 330; with no lines it is NULL. The left joins keep requests with no supplier or person.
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

PurchaseRequestList::PurchaseRequestList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), requests(dataModule->connection)
{
    setObjectName(QStringLiteral("Form60"));
    setWindowTitle(QStringLiteral("Завки на закупку (60)"));
    requests.setSql(QString::fromUtf8(kRequests));

    requestsGrid = new platform::ui::Grid(&requests, {
        {"id", "№ заявки", 80},
        {"s_person_caption", "Исполнитель", 210}});
    platform::ui::GridColumn supplier;
    supplier.field = QStringLiteral("s_jp_caption");
    supplier.title = QStringLiteral("Контрагент");
    supplier.width = 440;
    supplier.ellipsis = true;
    // The column indexes are kept so that the ellipsis handler can tell the supplier cell from the
    // lines button.
    supplierColumn_ = requestsGrid->addColumn(supplier);
    requestsGrid->addColumn(QStringLiteral("d_in"), QStringLiteral("Дата поставки"), 115);
    requestsGrid->addColumn(QStringLiteral("d_date"), QStringLiteral("Дата заведения"), 140);
    platform::ui::GridColumn sum;
    sum.field = QStringLiteral("all_price");
    sum.title = QStringLiteral("Сумма");
    sum.width = 110;
    sum.numberFormat = platform::ui::NumberFormat::Money;
    requestsGrid->addColumn(sum);
    requestsGrid->addColumn(QStringLiteral("id_app_doc"), QStringLiteral("Заявка"), 70);
    linesColumn_ = requestsGrid->addEllipsisColumn();

    ui::buildListScreen(*this, requestsGrid, QSize(1215, 520), {addButton, changeButton, deleteButton, searchBox, exitButton});

    // A double click opens the request's lines here, not the header editor.
    QObject::disconnect(requestsGrid, &platform::ui::Grid::rowDoubleClicked, changeButton, nullptr);
    connectHandler(requestsGrid, &platform::ui::Grid::rowDoubleClicked, this, &PurchaseRequestList::openLines);
    // Ellipsis clicks in any other column do nothing.
    connectHandler(requestsGrid, &platform::ui::Grid::ellipsisClicked, this, [this](int, int column) {
        if (column == supplierColumn_)
            pickSupplier();
        else if (column == linesColumn_)
            openLines();
    });
    connectHandler(addButton, &QPushButton::clicked, this, &PurchaseRequestList::addRequest);
    connectHandler(changeButton, &QPushButton::clicked, this, &PurchaseRequestList::changeRequest);
    connectHandler(deleteButton, &QPushButton::clicked, this, &PurchaseRequestList::deleteRequest);
}

void PurchaseRequestList::addRequest()
{
    purchasing::editNewRequestHeader(requests);
}

void PurchaseRequestList::changeRequest()
{
    // Each action on the current row returns at once when the list is closed or empty.
    if (!requests.active() || requests.isEmpty())
        return;
    // The names are trimmed before they reach the editor's boxes. The ids go along, so a save
    // without a new pick keeps them.
    purchasing::editRequestHeader(requests, {requests.field("d_in").asDate(),
                                                 requests.field("id_person").asInt(),
                                                 requests.field("s_person_caption").asString().trimmed(),
                                                 requests.field("id_jur_person").asInt(),
                                                 requests.field("s_jp_caption").asString().trimmed()});
}

void PurchaseRequestList::deleteRequest()
{
    if (!requests.active() || requests.isEmpty())
        return;
    ui::deleteCurrentRow(requests, QString::fromLatin1(kDeleteRequest), kDeleteQuestion);
}

void PurchaseRequestList::openLines()
{
    if (!requests.active() || requests.isEmpty())
        return;
    // The lines screen is modal, so the refresh below runs only after it closes.
    purchasing::showRequestLines(requests.field("id").asInt(), requests);
    // What others changed meanwhile shows too; the list stays on its row.
    ui::refresh(requests);
}

void PurchaseRequestList::pickSupplier()
{
    if (!requests.active() || requests.isEmpty())
        return;
    // The request as the list showed it before the pick: its supplier is written only while it is so.
    const int id = requests.field("id").asInt();
    // The version is taken before the pick, so a change to the row while the picker is open can be
    // noticed.
    const platform::db::RowVersion shown = platform::db::rowVersion(requests);
    const std::optional<int> supplier = ui::pickers().supplierOfRequest();
    if (!supplier)
        return;
    platform::db::Params params{{QStringLiteral("id_jur_person"), *supplier}, {QStringLiteral("id"), id}};
    // guardedWrite ties the update to the shown row version, and the same params then go with it
    // to the query.
    const QString sql = platform::db::guardedWrite(QString::fromLatin1(kSetRequestSupplier), shown, params);
    std::shared_ptr<const platform::db::Result> written;
    ui::writeAndReopen(requests, [&](platform::db::UnitOfWork& work) { written = work.query(sql, params); });
    // No row written while the request still exists means it changed meanwhile, so the user is
    // warned. A request deleted meanwhile is not located, so there is no warning, and no result at
    // all skips the check.
    if (written && written->affectedRows() == 0 && requests.locate(QStringLiteral("id"), id))
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, ui::kRowChangedNotWritten);
}

namespace purchasing {

// Installs the hook other areas call. It rereads only when the list exists and its dataset is
// open, that is, while showRequests shows it.
void offerHooks()
{
    // Production raises requests: the list, when open, shows them at once and stays on its row.
    ui::pickers().purchaseRequestsChanged = [] {
        if (purchaseRequestList.made() && purchaseRequestList->requests.active())
            ui::refresh(purchaseRequestList->requests);
    };
}

// The dataset is opened before the modal show and closed after it, so each show reads the requests
// afresh.
void showRequests()
{
    purchaseRequestList->requests.open();
    purchaseRequestList->showModal();
    purchaseRequestList->requests.close();
}

} // namespace purchasing

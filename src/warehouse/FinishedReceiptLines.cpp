/*
 * Fills an empty finished-goods receipt order with produced lines, or shows the lines of an order
 * that already has them. showFinishedReceipt points the shared screen at the current row of a
 * receipt order list. On activation, showOrder reads that order's lines and switches to entry mode
 * only when there are none. In entry mode the accept buttons set or clear each line's receipt mark
 * through movements, which reopens readyLines. "Сохранить" collects the marked rows and posts them
 * in one call. Its commit rereads the order list, every registered finished-goods stock list that
 * is open, and the data module's stock; stock screens register and unregister their datasets
 * through addFinishedStockList and removeFinishedStockList.
 */
#include "warehouse/FinishedReceiptLines.h"

#include "data/DataModule.h"
#include "movements/FinishedReceipt.h"
#include "movements/WorkPay.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

using platform::ui::connectHandler;
using movements::FinishedPosting;

// One instance shared by every call of showFinishedReceipt, which sets orders_ before showing it;
// showOrder reads orders_ on each activation.
ui::OnFirstUse<FinishedReceiptLines> finishedReceiptLines;

namespace {

// job_price_s: the labour of the line summed from its work records; one_price: the line's whole
// cost (labour and material), not a unit price. An unpainted line (id_ral 0) is listed with no paint;
// a line whose paint is no item, not at all.
const QString kReadyLines = QString::fromUtf8(R"sql(select as2.*, ii.marka, ii2.marka as ral_s_caption, 
%1::t_money as job_price_s, 
(as2.job_price + as2.gds_price)::t_money as one_price, case when as2.accept_stock=1 then '+' else '-' end as plus
from mnf_app.app_spec as2 left join cmn_inventory_items.inventory_items ii2 on ii2.id = as2.id_ral, cmn_inventory_items.inventory_items ii where as2.state = 3 and ii.id=as2.id_ii and accept_stock<>2 and (as2.id_ral = 0 or ii2.id is not null) 
order by ii.marka, id_app_doc)sql").arg(movements::workpay::lineLabour("as2"));

// A line of no quantity shows no unit price (rather than the whole order failing to open).
constexpr const char* kOrderLines = R"sql(select ii.marka, si.*, (si.price/nullif(si.cnt_gds, 0))::t_money as one_price, m.s_identification as msm_caption, as2.id_app_doc, 
case when si.accept then 'ok' else 'no' end as plus 
from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, mnf_app.app_spec as2 
where si.id_gds = ii.id and si.id_msm = m.id and as2.id = si.id_app_spec and si.id_stock_in = :id_stock_in order by ii.marka)sql";

// Shown when the posting reports the order deleted; the screen still closes with mrOk afterwards.
const QString kOrderGone = QStringLiteral("Приходный ордер удалён на другом рабочем месте. Строки не приняты.");
// %1 takes the marka of the product the posting names; this is the only outcome that keeps the
// screen open so the marks can be changed.
const QString kZeroTotal = QStringLiteral("Количество «%1» на складе вместе с принимаемым равно нулю: себестоимость не "
                                          "вычислить. Строки не приняты.");
// %1 takes posting.skipped; for example, 2 skipped lines end the warning with ": 2.".
const QString kSkipped = QStringLiteral("Строки, уже принятые или изменённые на другом рабочем месте, пропущены: %1.");

// The finished-goods stock lists of the screens made (warehouse::addFinishedStockList).
std::vector<platform::db::Dataset*>& finishedStockLists()
{
    // Allocated on first call and never deleted. A list added twice is held twice;
    // removeFinishedStockList erases every copy.
    static auto* lists = new std::vector<platform::db::Dataset*>; // outlives every screen
    return *lists;
}

// The lists the posting changes that are on screen, read again with its commit.
platform::db::Reopens openListsOf(const std::vector<platform::db::Dataset*>& lists)
{
    // A closed list is left out, so only the lists currently active are read again with the
    // commit.
    platform::db::Reopens reopen;
    for (platform::db::Dataset* list : lists)
        if (list->active())
            reopen.push_back({list, true, true});
    return reopen;
}

} // namespace

// Both datasets use the data module's connection, the same one handed to the movements calls
// below.
FinishedReceiptLines::FinishedReceiptLines(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), readyLines(dataModule->connection), orderLines(dataModule->connection),
      header_(QStringLiteral("Приходный ордер"))
{
    setObjectName(QStringLiteral("Form53"));
    setWindowTitle(QStringLiteral("Приход готовой продукци (53)"));
    readyLines.setSql(kReadyLines);
    orderLines.setSql(QString::fromUtf8(kOrderLines));

    // The field names jp_caption, dep_caption and date_in are columns of the order list's row that
    // header_.show copies, so they must match the order list's query.
    orderGroup = header_.group();
    departmentBox = header_.add(0, 0, QStringLiteral("Подразделение:"), QStringLiteral("jp_caption"));
    storeBox = header_.add(1, 0, QStringLiteral("Склад отгрузки:"), QStringLiteral("dep_caption"));
    dateBox = header_.add(0, 1, QStringLiteral("Дата:"), QStringLiteral("date_in"));

    readyLinesGrid = new platform::ui::Grid(&readyLines, {
        {"marka", "Продукция", 270},
        {"done", "Кол-во", 70},
        {"ral_s_caption", "Краска", 110},
        {"job_price_s", "Работа (р.)", 100},
        {"id_app_doc", "Заявка", 70},
        {"plus", "", 30, Qt::AlignCenter}});
    orderLinesGrid = new platform::ui::Grid(&orderLines, {
        {"marka", "Продукция", 270},
        {"cnt_gds", "Кол-во", 70},
        {"msm_caption", "Ед. изм.", 65},
        {"one_price", "Цена", 90},
        {"price", "Сумма", 100},
        {"id_app_doc", "Заявка", 70}});

    // Being the default button, Enter marks or unmarks the current ready line.
    acceptButton = new QPushButton(QStringLiteral("Принять"));
    acceptButton->setDefault(true);
    acceptAllButton = new QPushButton(QStringLiteral("Принять все"));
    searchBox = new QLineEdit;
    saveButton = new QPushButton(QStringLiteral("Сохранить"));
    cancelButton = new QPushButton(QStringLiteral("Отмена"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(acceptButton);
    bottom->addWidget(acceptAllButton);
    bottom->addSpacing(12);
    bottom->addWidget(searchBox, 1);
    bottom->addSpacing(12);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(orderGroup);
    layout->addWidget(readyLinesGrid, 1);
    layout->addWidget(orderLinesGrid, 1);
    layout->addLayout(bottom);
    resize(760, 460);
    // Starts in entry mode; showOrder picks the mode again for each order it shows.
    showEntry(true);

    connectHandler(acceptButton, &QPushButton::clicked, this, &FinishedReceiptLines::toggleLineMark);
    connectHandler(readyLinesGrid, &platform::ui::Grid::rowDoubleClicked, this, &FinishedReceiptLines::toggleLineMark);
    connectHandler(acceptAllButton, &QPushButton::clicked, this, &FinishedReceiptLines::markAll);
    connectHandler(saveButton, &QPushButton::clicked, this, &FinishedReceiptLines::postMarkedLines);
    // Cancel closes with mrCancel; marks already set stay on the lines.
    connectHandler(cancelButton, &QPushButton::clicked, this, [this] { closeModal(platform::ui::mrCancel); });
}

// searchBox and cancelButton stay visible in both modes; showsFilledOrder reads the visibility of
// orderLinesGrid set here.
void FinishedReceiptLines::showEntry(bool entry)
{
    readyLinesGrid->setVisible(entry);
    acceptButton->setVisible(entry);
    acceptAllButton->setVisible(entry);
    saveButton->setVisible(entry);
    orderLinesGrid->setVisible(!entry);
}

void FinishedReceiptLines::FormActivate()
{
    showOrder();
}

void FinishedReceiptLines::showOrder()
{
    // orderLines is closed before the parameter is set so the new order id applies when it opens.
    const auto& orders = *orders_;
    header_.show(orders);
    orderLines.close();
    orderLines.setParam(QStringLiteral("id_stock_in"), orders.field("id").asInt64());
    orderLines.open();
    const bool filled = !orderLines.isEmpty();
    showEntry(!filled);
    // Only an empty order reads the ready lines; a filled order leaves readyLines as it was.
    if (!filled) {
        readyLines.close();
        readyLines.open();
    }
}

// Both datasets are opened again by showOrder on the next activation.
void FinishedReceiptLines::FormClose()
{
    orderLines.close();
    readyLines.close();
}

// A row with accept_stock 0 is marked; any other value (1, since the query excludes 2) is
// unmarked, so a '-' row becomes '+' and back.
void FinishedReceiptLines::toggleLineMark()
{
    if (!readyLines.active() || readyLines.isEmpty())
        return;
    const qint64 line = readyLines.field("id").asInt64();
    // The call reopens readyLines with its change, so the grid shows the new mark.
    const platform::db::Reopens list{{&readyLines}};
    if (readyLines.field("accept_stock").asInt() == 0)
        movements::markForReceipt(dataModule->connection, {line}, list);
    else
        movements::unmarkForReceipt(dataModule->connection, line, list);
}

// Every listed id goes in, including lines already marked; an empty list passes an empty vector.
void FinishedReceiptLines::markAll()
{
    if (!readyLines.active())
        return;
    std::vector<qint64> listed;
    for (int row = 0; row < readyLines.recordCount(); ++row)
        listed.push_back(readyLines.fieldAt(row, "id").asInt64());
    movements::markForReceipt(dataModule->connection, listed, {{&readyLines}});
}

// With no marked rows, or readyLines closed, nothing is posted and the screen just closes with
// mrOk.
void FinishedReceiptLines::postMarkedLines()
{
    std::vector<qint64> marked;
    if (readyLines.active()) {
        for (int row = 0; row < readyLines.recordCount(); ++row)
            if (readyLines.fieldAt(row, "accept_stock").asInt() == 1)
                marked.push_back(readyLines.fieldAt(row, "id").asInt64());
    }
    if (!marked.empty()) {
        const qint64 order = orders_->field("id").asInt64();
        // The order list comes first, then the registered stock lists, then the data module's
        // stock; openListsOf drops those not open.
        std::vector<platform::db::Dataset*> lists{orders_};
        lists.insert(lists.end(), finishedStockLists().begin(), finishedStockLists().end());
        lists.push_back(&dataModule->stock);
        FinishedPosting posting;
        {
            // The busy cursor is scoped to the call so it is gone before any message box.
            platform::ui::BusyCursor busy;
            posting = movements::postFinishedReceipt(dataModule->connection, order, marked, openListsOf(lists));
        }
        switch (posting.outcome) {
        case FinishedPosting::Outcome::ZeroTotal:
            // The ready line of the product the posting names becomes current so the message shows
            // its marka.
            readyLines.locate(QStringLiteral("id_ii"), posting.product);
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kZeroTotal.arg(readyLines.field("marka").asString()));
            return;
        case FinishedPosting::Outcome::OrderGone:
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kOrderGone);
            break;
        case FinishedPosting::Outcome::Posted:
            if (posting.skipped > 0)
                platform::ui::Prompter::warning(platform::ui::kWarningTitle, kSkipped.arg(posting.skipped));
            break;
        }
    }
    // Reached on OrderGone, on Posted and when nothing was marked.
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

void showFinishedReceipt(platform::db::Dataset& orders)
{
    // The posting screen reads the order from the current row of orders while it is shown.
    FinishedReceiptLines& receipt = *finishedReceiptLines;
    receipt.orders_ = &orders;
    receipt.Tag = 1;
    receipt.showModal();
}

void addFinishedStockList(platform::db::Dataset& list)
{
    // No check for duplicates; each screen adds its list once, in its constructor.
    finishedStockLists().push_back(&list);
}

void removeFinishedStockList(platform::db::Dataset& list)
{
    // std::erase removes every entry equal to the pointer.
    std::erase(finishedStockLists(), &list);
}

} // namespace warehouse

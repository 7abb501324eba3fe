/*
 * Fills or shows one finished-goods receipt order: the current row of the order list it is given.
 * An order that already has lines opens read-only with those lines. Otherwise the ready production
 * lines are listed, "Принять" and "Принять все" mark them, and "Сохранить" posts the marked ones
 * through movements::postFinishedReceipt. The posting rereads every affected list that is open:
 * the order list, the stock lists other screens register here, and the data module's stock.
 */
#include "warehouse/Unit53.h"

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

ui::OnFirstUse<TForm53> Form53;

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

// Shown when the posting finds the order gone; the screen still closes with mrOk afterwards.
const QString kOrderGone = QStringLiteral("Приходный ордер удалён на другом рабочем месте. Строки не приняты.");
// Filled with the marka of the product the posting reports; the screen stays open on that
// product's row.
const QString kZeroTotal = QStringLiteral("Количество «%1» на складе вместе с принимаемым равно нулю: себестоимость не "
                                          "вычислить. Строки не приняты.");
// %1 is the posting's count of skipped lines, e.g. 2 when two of the marked lines were left out.
const QString kSkipped = QStringLiteral("Строки, уже принятые или изменённые на другом рабочем месте, пропущены: %1.");

// The finished-goods stock lists of the screens made (warehouse::addFinishedStockList).
std::vector<platform::db::Dataset*>& finishedStockLists()
{
    // Never freed, so a screen can unregister however late it is destroyed; a list added twice is
    // held twice.
    static auto* lists = new std::vector<platform::db::Dataset*>; // outlives every screen
    return *lists;
}

// The lists the posting changes that are on screen, read again with its commit.
platform::db::Reopens openListsOf(const std::vector<platform::db::Dataset*>& lists)
{
    platform::db::Reopens reopen;
    // Closed lists are left out, so the posting rereads only what is open.
    for (platform::db::Dataset* list : lists)
        if (list->active())
            reopen.push_back({list, true, true});
    return reopen;
}

} // namespace

TForm53::TForm53(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), app_spec_in(dataModule->connection), spec_in(dataModule->connection),
      header_(QStringLiteral("Приходный ордер"))
{
    setWindowTitle(QStringLiteral("Приход готовой продукци (53)"));
    app_spec_in.setSql(kReadyLines);
    spec_in.setSql(QString::fromUtf8(kOrderLines));

    GroupBox1 = header_.group();
    DBEdit1 = header_.add(0, 0, QStringLiteral("Подразделение:"), QStringLiteral("jp_caption"));
    DBEdit2 = header_.add(1, 0, QStringLiteral("Склад отгрузки:"), QStringLiteral("dep_caption"));
    DBEdit3 = header_.add(0, 1, QStringLiteral("Дата:"), QStringLiteral("date_in"));

    // The plus column shows '+' for a line marked for receipt (accept_stock 1) and '-' otherwise.
    DBGridEh1 = new platform::ui::Grid(&app_spec_in, {
        {"marka", "Продукция", 270},
        {"done", "Кол-во", 70},
        {"ral_s_caption", "Краска", 110},
        {"job_price_s", "Работа (р.)", 100},
        {"id_app_doc", "Заявка", 70},
        {"plus", "", 30, Qt::AlignCenter}});
    // Цена is Сумма over Кол-во, e.g. 1000 over 4 gives 250; it is empty when Кол-во is 0.
    DBGridEh2 = new platform::ui::Grid(&spec_in, {
        {"marka", "Продукция", 270},
        {"cnt_gds", "Кол-во", 70},
        {"msm_caption", "Ед. изм.", 65},
        {"one_price", "Цена", 90},
        {"price", "Сумма", 100},
        {"id_app_doc", "Заявка", 70}});

    Button1 = new QPushButton(QStringLiteral("Принять"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Принять все"));
    Edit1 = new QLineEdit;
    Button3 = new QPushButton(QStringLiteral("Сохранить"));
    Button4 = new QPushButton(QStringLiteral("Отмена"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addSpacing(12);
    bottom->addWidget(Edit1, 1);
    bottom->addSpacing(12);
    bottom->addWidget(Button3);
    bottom->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(GroupBox1);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(DBGridEh2, 1);
    layout->addLayout(bottom);
    resize(760, 460);
    showEntry(true);

    connectHandler(Button1, &QPushButton::clicked, this, &TForm53::Button1Click);
    // A double click on a ready line toggles its mark, as "Принять" does.
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm53::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm53::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm53::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, [this] { closeModal(platform::ui::mrCancel); });
}

// Entry mode shows the ready lines with Принять, Принять все and Сохранить; view mode shows the
// order's lines instead. Edit1 and Отмена show in both modes.
void TForm53::showEntry(bool entry)
{
    DBGridEh1->setVisible(entry);
    Button1->setVisible(entry);
    Button2->setVisible(entry);
    Button3->setVisible(entry);
    DBGridEh2->setVisible(!entry);
}

void TForm53::FormActivate()
{
    showOrder();
}

// Reads the current row of orders_, so orders_ must be set first. An order with any line opens
// read-only, and only an empty order has its ready lines read again.
void TForm53::showOrder()
{
    const auto& orders = *orders_;
    header_.show(orders);
    spec_in.close();
    spec_in.setParam(QStringLiteral("id_stock_in"), orders.field("id").asInt64());
    spec_in.open();
    const bool filled = !spec_in.isEmpty();
    showEntry(!filled);
    if (!filled) {
        app_spec_in.close();
        app_spec_in.open();
    }
}

void TForm53::FormClose()
{
    spec_in.close();
    app_spec_in.close();
}

// Toggles the current ready line: a line at 0 is marked, any other value is unmarked. Only
// app_spec_in is reread, so its plus column follows.
void TForm53::Button1Click()
{
    if (!app_spec_in.active() || app_spec_in.isEmpty())
        return;
    const qint64 line = app_spec_in.field("id").asInt64();
    const platform::db::Reopens list{{&app_spec_in}};
    if (app_spec_in.field("accept_stock").asInt() == 0)
        movements::markForReceipt(dataModule->connection, {line}, list);
    else
        movements::unmarkForReceipt(dataModule->connection, line, list);
}

// Marks every listed line in one call, including lines already marked.
void TForm53::Button2Click()
{
    if (!app_spec_in.active())
        return;
    std::vector<qint64> listed;
    for (int row = 0; row < app_spec_in.recordCount(); ++row)
        listed.push_back(app_spec_in.fieldAt(row, "id").asInt64());
    movements::markForReceipt(dataModule->connection, listed, {{&app_spec_in}});
}

// Posts the lines with accept_stock 1 into the current order and closes with mrOk. With no line
// marked, it closes at once without posting.
void TForm53::Button3Click()
{
    std::vector<qint64> marked;
    if (app_spec_in.active()) {
        for (int row = 0; row < app_spec_in.recordCount(); ++row)
            if (app_spec_in.fieldAt(row, "accept_stock").asInt() == 1)
                marked.push_back(app_spec_in.fieldAt(row, "id").asInt64());
    }
    if (!marked.empty()) {
        const qint64 order = orders_->field("id").asInt64();
        // The order list comes first, then the registered stock lists, then the data module's
        // stock; openListsOf keeps only the open ones.
        std::vector<platform::db::Dataset*> lists{orders_};
        lists.insert(lists.end(), finishedStockLists().begin(), finishedStockLists().end());
        lists.push_back(&dataModule->stock);
        FinishedPosting posting;
        {
            // The busy cursor covers only the posting, so it is gone before any message box.
            platform::ui::BusyCursor busy;
            posting = movements::postFinishedReceipt(dataModule->connection, order, marked, openListsOf(lists));
        }
        switch (posting.outcome) {
        case FinishedPosting::Outcome::ZeroTotal:
            // Moves to the zero-total product's row so its marka fills the message; the return
            // keeps the screen open.
            app_spec_in.locate(QStringLiteral("id_ii"), posting.product);
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kZeroTotal.arg(app_spec_in.field("marka").asString()));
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
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

// The order list is set before the show because FormActivate reads its current row.
void showFinishedReceipt(platform::db::Dataset& orders)
{
    TForm53& receipt = *Form53;
    receipt.orders_ = &orders;
    receipt.Tag = 1;
    receipt.showModal();
}

// The list is held by pointer until removeFinishedStockList, so it must be removed before it is
// destroyed.
void addFinishedStockList(platform::db::Dataset& list)
{
    finishedStockLists().push_back(&list);
}

void removeFinishedStockList(platform::db::Dataset& list)
{
    // Removes every copy of the list; a list never added leaves the registry unchanged.
    std::erase(finishedStockLists(), &list);
}

} // namespace warehouse

/*
 * Shows one item's stock-ledger rows from movements::kItemHistory, filtered by store and date
 * range and searchable by document caption. A double click opens the row's document.
 * showItemLedger builds one screen on first use and calls showItem. showItem sets the item and
 * loads the store list and default dates while loading_ holds reload off, then loads once and
 * shows the screen modally. A change of store or of either date re-runs the query.
 * destroyStockLedgerScreens frees this screen and the stock-check screen.
 */
#include "warehouse/StockLedgerScreen.h"

#include "data/DataModule.h"
#include "platform/db/Command.h"
#include "movements/StockLedger.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Handler.h"
#include "platform/ui/PaperReport.h"
#include "ui/ListScreen.h"
#include "ui/Pickers.h"
#include "warehouse/StockCheckScreen.h"
#include "warehouse/RawReceiptOrderList.h"
#include "warehouse/FinishedReceiptOrderList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace warehouse {

using platform::ui::connectHandler;
using platform::ui::NumberFormat;

namespace {

// The one instance, made by showItemLedger; it is null until then and again after
// destroyStockLedgerScreens.
StockLedgerScreen* theLedger = nullptr;

// The kind of store a receipt order takes into: 2 the raw-material store, else finished goods or blanks.
constexpr const char* kOrderStoreType = R"sql(select d.type from stk_stocks.stock_in st
join cmn_department.department d on d.id = st.id_department where st.id = :id)sql";

} // namespace

// history_ holds the ledger rows and stores_ fills the store box once per item; both use the
// shared connection.
StockLedgerScreen::StockLedgerScreen(QWidget* parent)
    : Screen(parent), history_(dataModule->connection), stores_(dataModule->connection)
{
    setObjectName(QStringLiteral("StockLedgerScreen"));
    setWindowTitle(QStringLiteral("Движение ТМЦ"));
    history_.setSql(QString::fromUtf8(movements::kItemHistory));
    stores_.setSql(QString::fromUtf8(movements::kItemLedgerStores));

    grid_ = new platform::ui::Grid(&history_, {
        {"moment", "Дата и время", 135},
        {"kind_caption", "Операция", 160},
        {"doc_caption", "Документ", 150},
        {"line_id", "Строка", 60},
        {"d_caption", "Склад", 150},
        {"d_count", "Кол-во", 80},
        {"d_reserve", "Резерв", 80},
        {"count_after", "Остаток", 85},
        {"reserve_after", "Остаток резерва", 125},
        {.field = "price_before", .title = "Цена до", .width = 85, .numberFormat = NumberFormat::Money},
        {.field = "price_after", .title = "Цена после", .width = 85, .numberFormat = NumberFormat::Money},
        {"login", "Пользователь", 100}});
    grid_->setObjectName(QStringLiteral("ledgerGrid"));
    printButton_ = new QPushButton(QStringLiteral("Печать"));
    printButton_->setObjectName(QStringLiteral("printButton"));
    ui::buildWorkListScreen(*this, grid_, QSize(1320, 560), {printButton_}, {searchBox_, exitButton_});
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setPlaceholderText(QStringLiteral("Поиск по документу"));

    itemName_ = new QLabel;
    itemName_->setObjectName(QStringLiteral("itemName"));
    QFont bold = itemName_->font();
    bold.setBold(true);
    itemName_->setFont(bold);
    storeBox_ = new QComboBox;
    storeBox_->setObjectName(QStringLiteral("storeBox"));
    storeBox_->setMinimumWidth(200);
    fromDate_ = new platform::ui::DatePicker;
    fromDate_->setObjectName(QStringLiteral("fromDate"));
    toDate_ = new platform::ui::DatePicker;
    toDate_->setObjectName(QStringLiteral("toDate"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ТМЦ:")));
    top->addWidget(itemName_, 1);
    top->addWidget(new QLabel(QStringLiteral("Склад:")));
    top->addWidget(storeBox_);
    top->addWidget(new QLabel(QStringLiteral("с")));
    top->addWidget(fromDate_);
    top->addWidget(new QLabel(QStringLiteral("по")));
    top->addWidget(toDate_);
    // Index 0 puts the item, store and date bar above the grid in the screen's vertical layout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, top);

    // The search text is wrapped into doc_caption like '%text%'.
    ui::installSearch(searchBox_, history_, QStringLiteral("doc_caption like '%"), QStringLiteral("%'"), ui::SearchKeys::B);
    ui::installTitleSort(grid_, {
        {"moment", "moment DESC, id DESC", "moment ASC, id ASC"},
        {"kind_caption", "kind_caption DESC", "kind_caption ASC"},
        {"doc_caption", "doc_caption DESC", "doc_caption ASC"},
        {"d_caption", "d_caption DESC", "d_caption ASC"},
        {"d_count", "d_count DESC", "d_count ASC"},
        {"d_reserve", "d_reserve DESC", "d_reserve ASC"},
        {"login", "login DESC", "login ASC"}});

    // These signals also fire while showItem sets the widgets up; reload ignores them then because
    // loading_ is set.
    connectHandler(storeBox_, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connectHandler(fromDate_, &QDateEdit::dateChanged, this, [this] { reload(); });
    connectHandler(toDate_, &QDateEdit::dateChanged, this, [this] { reload(); });
    connectHandler(printButton_, &QPushButton::clicked, this, &StockLedgerScreen::print);
    connectHandler(grid_, &platform::ui::Grid::rowDoubleClicked, this, &StockLedgerScreen::openDocument);
}

void StockLedgerScreen::showItem(qint64 itemId)
{
    // loading_ goes up before the dates and store box change, because each change signals reload.
    // Without it the query would run several times with a half-set store and range.
    item_ = itemId;
    loading_ = true;
    itemName_->setText(platform::db::scalar(dataModule->connection, QString::fromUtf8(movements::kItemName),
                                            {{QStringLiteral("item"), itemId}})
                           .toString());
    const QDate today = QDate::currentDate();
    // The range starts on day 1 of the same month one year back: on the 15th of a month it starts
    // on the 1st of that month in the previous year.
    fromDate_->setDate(QDate(today.year() - 1, today.month(), 1));
    toDate_->setDate(today);
    // The store box is refilled for this item and reset to its first entry.
    loadStores();
    loading_ = false;
    // The one load runs with all filters set, then the screen waits modally; history_ is closed
    // once the user leaves.
    reload();
    showModal();
    history_.close();
}

void StockLedgerScreen::loadStores()
{
    // The first entry carries 0 as its data; each store from stores_ follows with its id, which
    // reload passes as the store parameter.
    storeBox_->clear();
    storeBox_->addItem(QStringLiteral("Все склады"), 0);
    // The dataset is closed before the parameter is set and reopened, so the query runs for the
    // current item; it is closed again once its rows are copied into the box.
    stores_.close();
    stores_.setParam(QStringLiteral("item"), item_);
    stores_.open();
    for (int row = 0; row < stores_.recordCount(); ++row)
        storeBox_->addItem(stores_.fieldAt(row, QStringLiteral("s_caption")).asString(),
                           stores_.fieldAt(row, QStringLiteral("id")).asInt64());
    stores_.close();
    storeBox_->setCurrentIndex(0);
}

void StockLedgerScreen::reload()
{
    // Skipped while showItem is still setting the filters.
    if (loading_)
        return;
    history_.close();
    history_.setParam(QStringLiteral("item"), item_);
    // The store parameter is the chosen entry's id, which is 0 for the first entry.
    history_.setParam(QStringLiteral("store"), storeBox_->currentData().toLongLong());
    history_.setParam(QStringLiteral("date_from"), fromDate_->date());
    history_.setParam(QStringLiteral("date_to"), toDate_->date());
    history_.open();
    // The search is applied again after each reopen, so the current search text still applies
    // after a filter change.
    ui::applySearch(history_, QStringLiteral("doc_caption like '%"), QStringLiteral("%'"), searchBox_->text());
}

void StockLedgerScreen::print()
{
    // The subtitle names the chosen store and both dates, read from the widgets.
    platform::ui::PaperReport report = platform::ui::reportOf(*grid_);
    report.title = QStringLiteral("Движение ТМЦ: %1").arg(itemName_->text());
    report.subtitles = {QStringLiteral("%1, с %2 по %3")
                            .arg(storeBox_->currentText(), fromDate_->shortDateText(), toDate_->shortDateText())};
    report.orientation = QPageLayout::Landscape;
    platform::ui::printReport(report);
}

void StockLedgerScreen::openDocument()
{
    // A closed or empty list has no current row to open.
    if (!history_.active() || history_.isEmpty())
        return;
    const int order = history_.field(QStringLiteral("doc_id")).asInt();
    const QString kind = history_.field(QStringLiteral("doc_kind")).asString();
    // The ledger reloads only when the customer-order picker is set and returns true.
    if (kind == QLatin1String("production_order")) {
        // The customer order the line belongs to, with its lines.
        if (ui::pickers().customerOrder && ui::pickers().customerOrder(order))
            reload();
        return;
    }
    if (kind != QLatin1String("receipt_order"))
        return; // the opening rows have no document
    // The store type decides which order list opens the order; an invalid or null result means no
    // row matched the id.
    const QVariant type = platform::db::scalar(dataModule->connection, QString::fromLatin1(kOrderStoreType), {{QStringLiteral("id"), order}});
    if (!type.isValid() || type.isNull())
        return; // the order is gone
    // Type 2 goes to the raw-material order list and any other value to the finished-goods list.
    // Each returns false when the order is absent, and the ledger reloads only on true.
    const bool opened = type.toInt() == 2 ? openRawReceiptOrder(order) : openFinishedReceiptOrder(order);
    if (opened)
        reload();
}

void showItemLedger(qint64 itemId)
{
    // FormCreate runs once, right after construction.
    if (!theLedger) {
        theLedger = new StockLedgerScreen;
        theLedger->FormCreate();
    }
    theLedger->showItem(itemId);
}

void destroyStockLedgerScreens()
{
    // Frees the ledger screen and then the stock-check screen, leaving both pointers null so the
    // next show builds new ones.
    delete theLedger;
    theLedger = nullptr;
    destroyStockCheckScreen();
}

} // namespace warehouse

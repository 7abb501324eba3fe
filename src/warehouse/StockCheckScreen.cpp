/*
 * Lists the stock rows that movements::kStockDifferences returns. A verdict label sits above the
 * grid, and a search box filters by item caption. Buttons re-run the check, open the current
 * item's ledger and print. showStockCheck builds one screen on the first call and reuses it; check
 * reloads, shows it modally and closes the dataset when the user leaves, and
 * destroyStockCheckScreen frees it.
 */
#include "warehouse/StockCheckScreen.h"

#include "data/DataModule.h"
#include "movements/StockLedger.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/Handler.h"
#include "platform/ui/PaperReport.h"
#include "ui/ListScreen.h"
#include "warehouse/StockLedgerScreen.h"

#include <QVBoxLayout>

namespace warehouse {

using platform::ui::connectHandler;

namespace {

// The one instance, made by showStockCheck and freed by destroyStockCheckScreen; it is null before
// and after.
StockCheckScreen* theCheck = nullptr;

// The prefix and suffix wrap the search text into a LIKE filter, so "bolt" becomes ii_caption like
// '%bolt%'.
constexpr const char* kSearchPrefix = "ii_caption like '%";
constexpr const char* kSearchSuffix = "%'";

} // namespace

StockCheckScreen::StockCheckScreen(QWidget* parent)
    : Screen(parent), differences_(dataModule->connection)
{
    setObjectName(QStringLiteral("StockCheckScreen"));
    setWindowTitle(QStringLiteral("Проверка остатков"));
    differences_.setSql(QString::fromUtf8(movements::kStockDifferences));

    grid_ = new platform::ui::Grid(&differences_, {
        {"ii_caption", "ТМЦ", 230},
        {"d_caption", "Склад", 150},
        {"count", "Кол-во", 80},
        {"ledger_count", "Журнал: кол-во", 125},
        {"count_difference", "Расхождение", 105},
        {"reserve", "Резерв", 80},
        {"ledger_reserve", "Журнал: резерв", 125},
        {"reserve_difference", "Расх. резерва", 115},
        {"movements", "Строк журнала", 115}});
    grid_->setObjectName(QStringLiteral("differencesGrid"));
    againButton_ = new QPushButton(QStringLiteral("Проверить"));
    againButton_->setObjectName(QStringLiteral("againButton"));
    ledgerButton_ = new QPushButton(QStringLiteral("Движение ТМЦ"));
    ledgerButton_->setObjectName(QStringLiteral("itemLedgerButton"));
    printButton_ = new QPushButton(QStringLiteral("Печать"));
    printButton_->setObjectName(QStringLiteral("printButton"));
    ui::buildWorkListScreen(*this, grid_, QSize(1180, 520), {againButton_, ledgerButton_, printButton_},
                            {searchBox_, exitButton_});
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setPlaceholderText(QStringLiteral("Поиск по ТМЦ"));
    verdict_ = new QLabel;
    verdict_->setObjectName(QStringLiteral("verdict"));
    // The cast relies on the screen's layout being a QVBoxLayout; index 0 puts the verdict above
    // the grid.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, verdict_);

    ui::installSearch(searchBox_, differences_, QString::fromLatin1(kSearchPrefix), QString::fromLatin1(kSearchSuffix),
                      ui::SearchKeys::B);
    ui::installTitleSort(grid_, {
        {"ii_caption", "ii_caption DESC", "ii_caption ASC"},
        {"d_caption", "d_caption DESC", "d_caption ASC"},
        {"count_difference", "count_difference DESC", "count_difference ASC"},
        {"reserve_difference", "reserve_difference DESC", "reserve_difference ASC"}});

    connectHandler(againButton_, &QPushButton::clicked, this, &StockCheckScreen::reload);
    // Shared by the button and the double click; an empty result opens no ledger.
    const auto openLedger = [this] {
        if (!differences_.isEmpty())
            showItemLedger(differences_.field(QStringLiteral("id_ii")).asInt64());
    };
    connectHandler(ledgerButton_, &QPushButton::clicked, this, openLedger);
    connectHandler(grid_, &platform::ui::Grid::rowDoubleClicked, this, openLedger);
    connectHandler(printButton_, &QPushButton::clicked, this, &StockCheckScreen::print);
}

// The reload runs before showModal so the grid and verdict are current when shown; the dataset is
// closed after the user leaves.
void StockCheckScreen::check()
{
    reload();
    showModal();
    differences_.close();
}

void StockCheckScreen::reload()
{
    platform::ui::BusyCursor busy;
    // Closing and reopening re-runs the query, so each re-check reads the current data.
    differences_.close();
    differences_.open();
    ui::applySearch(differences_, QString::fromLatin1(kSearchPrefix), QString::fromLatin1(kSearchSuffix),
                    searchBox_->text());
    // The count is taken with the filter off, so the verdict counts every difference, not only the
    // ones that match the search. The filter comes back on only when there is search text.
    // Example: 5 differences, 2 of them matching "bolt": the verdict reads 5 and the grid shows 2.
    differences_.setFiltered(false);
    const int found = differences_.recordCount();
    differences_.setFiltered(!searchBox_->text().isEmpty());
    verdict_->setText(found == 0 ? QStringLiteral("Расхождений нет: остатки сходятся с журналом движения ТМЦ.")
                                 : QStringLiteral("Расхождений: %1").arg(found));
}

// Prints the grid as it stands, in landscape, with the verdict text as the subtitle.
void StockCheckScreen::print()
{
    platform::ui::PaperReport report = platform::ui::reportOf(*grid_);
    report.title = QStringLiteral("Проверка остатков");
    report.subtitles = {verdict_->text()};
    report.orientation = QPageLayout::Landscape;
    platform::ui::printReport(report);
}

void showStockCheck()
{
    // FormCreate runs once, right after construction and before the first check.
    if (!theCheck) {
        theCheck = new StockCheckScreen;
        theCheck->FormCreate();
    }
    theCheck->check();
}

void destroyStockCheckScreen()
{
    // Deleting a null pointer does nothing, so a call before the first showStockCheck has no
    // effect.
    delete theCheck;
    theCheck = nullptr;
}

} // namespace warehouse

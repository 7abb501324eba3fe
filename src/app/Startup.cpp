#include "app/Startup.h"

#include "app/StyleFile.h"
#include "app/LoginWindow.h"
#include "app/VersionGate.h"
#include "data/DataModule.h"
#include "items/Offers.h"
#include "orders/OrderLines.h"
#include "platform/ui/Application.h"
#include "platform/ui/LiveLists.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/StyleManager.h"
#include "purchasing/PurchaseRequestList.h"
#include "reference/ReferencePickers.h"
#include "ui/Pickers.h"
#include "ui/Screens.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/StockLedgerScreen.h"

#include <future>

void applyStyleFromFile()
{
    platform::ui::StyleManager::apply(readStyleFile(platform::ui::Application::styleFilePath()), true);
}

namespace {

// The design-time connection opening in the background.
std::future<void> designTimeConnection;

} // namespace

void beginStart()
{
    if (!dataModule)
        dataModule = new DataModule;
    designTimeConnection = std::async(std::launch::async, [] { dataModule->openDesignTimeConnection(); });
}

bool createScreens()
{
    return createScreens([] {});
}

bool createScreens(const std::function<void()>& meanwhile)
{
    // The design-time connection opens while the login window is made (no screen touches the
    // database before it is active); its failure is told then.
    if (!designTimeConnection.valid())
        beginStart();
    meanwhile();
    platform::ui::Application::setMainWindow(app::loginWindow());
    // The other screens are made the first time they are needed; what they offer other areas is
    // offered now.
    items::offerPickers();
    reference::offerPickers();
    purchasing::offerHooks();
    ui::pickers().customerOrder = orders::showOrder;
    ui::setItemLedgerEntry(warehouse::showItemLedger);
    try {
        designTimeConnection.get();
    } catch (...) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)")
                                          .arg(QString::fromLatin1(kDefaultDataSource)));
        platform::ui::Application::terminate();
        return false;
    }
    platform::ui::LiveLists::instance().follow(dataModule->connection);
    app::followVersion();
    return true;
}

bool startProgram()
{
    // The style is applied while the connection opens, before the login window is made.
    if (!createScreens(applyStyleFromFile))
        return false;
    app::loginWindow()->show();
    return true;
}

void destroyScreens()
{
    app::stopFollowingVersion();
    ui::pickers() = {};
    ui::setItemLedgerEntry({});
    warehouse::destroyStockLedgerScreens();
    ui::destroyScreens(); // newest first
    delete dataModule;
    dataModule = nullptr;
}

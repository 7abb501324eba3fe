#include "app/Startup.h"

#include "app/StyleFile.h"
#include "app/Unit1.h"
#include "app/Unit23.h"
#include "data/Unit6.h"
#include "items/Offers.h"
#include "platform/ui/Application.h"
#include "platform/ui/LiveLists.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/StyleManager.h"
#include "ui/Pickers.h"
#include "ui/Screens.h"
#include "ui/StockLedgerEntry.h"
#include "purchasing/Unit60.h"
#include "reference/Unit34.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "warehouse/StockLedgerScreen.h"

#include <future>

void applyStyleFromFile()
{
    platform::ui::StyleManager::apply(readStyleFile(platform::ui::Application::styleFilePath()), true);
}

bool createScreens()
{
    Form1.get(); // makes the data module and the login window first
    platform::ui::Application::setMainWindow(Form23.get());
    // The design-time connection opens while the login window is set up (no screen touches the
    // database before it is active); its failure is told then.
    std::future<void> connected =
        std::async(std::launch::async, [] { DataModule6->openDesignTimeConnection(); });
    // The other screens are made the first time they are needed; what they offer other areas is
    // offered now.
    items::offerPickers();
    TForm5::offerPickers();
    TForm8::offerPickers();
    TForm34::offerPickers();
    purchasing::offerHooks();
    ui::setItemLedgerEntry(warehouse::showItemLedger);
    try {
        connected.get();
    } catch (...) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)")
                                          .arg(QString::fromLatin1(kDefaultDataSource)));
        platform::ui::Application::terminate();
        return false;
    }
    platform::ui::LiveLists::instance().follow(DataModule6->ADO_DB);
    return true;
}

bool startProgram()
{
    applyStyleFromFile();
    if (!createScreens())
        return false;
    Form23->show();
    return true;
}

void destroyScreens()
{
    ui::pickers() = {};
    ui::setItemLedgerEntry({});
    warehouse::destroyStockLedgerScreens();
    ui::destroyScreens(); // newest first
    delete DataModule6;
    DataModule6 = nullptr;
}

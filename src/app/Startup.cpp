#include "app/Startup.h"

#include "app/StyleFile.h"
#include "app/LoginWindow.h"
#include "app/VersionGate.h"
#include "data/DataModule.h"
#include "items/Offers.h"
#include "orders/OrderLines.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handler.h"
#include "platform/ui/LiveLists.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/StyleManager.h"
#include "purchasing/PurchaseRequestList.h"
#include "reference/ReferencePickers.h"
#include "ui/Pickers.h"
#include "ui/Screens.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/StockLedgerScreen.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <future>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

void applyStyleFromFile()
{
    platform::ui::StyleManager::apply(readStyleFile(platform::ui::Application::styleFilePath()), true);
}

namespace {

// The start's work in the background: the system's font configuration, which the login window's
// text needs (parsing it takes as long as making the window), and the design-time connection,
// which the version gate, the live lists and the login need.
std::future<void> fontConfiguration;
std::future<void> designTimeConnection;

enum class DesignTime { Opening, Open, Failed };
DesignTime designTime = DesignTime::Opening;
// Run once the design-time connection is open (the login window's version gate).
std::vector<std::function<void()>> waitingForConnection;

// The background connection tells the GUI thread it is done, once someone there asks to be told.
std::mutex tellingMutex;
bool connectionDone = false;
bool toBeTold = false;
int startNumber = 0; // a start's late news never reaches the next start (tests start many times)
// `ver` as read when the design-time connection opened.
std::optional<platform::db::Result> versionAtOpen;

void tellGuiThread(int start)
{
    QMetaObject::invokeMethod(
        qApp, [start] {
            if (start == startNumber)
                platform::ui::runGuarded([] { waitForDesignTimeConnection(); });
        },
        Qt::QueuedConnection);
}

void connectionOpenedOrFailed(int start)
{
    const std::lock_guard lock(tellingMutex);
    connectionDone = true;
    if (toBeTold)
        tellGuiThread(start);
}

void tellWhenConnectionDone()
{
    const std::lock_guard lock(tellingMutex);
    toBeTold = true;
    if (connectionDone)
        tellGuiThread(startNumber);
}

// Makes the login window (the style applied first, while the connection opens) and offers what
// the other areas' screens, made when first needed, offer each other.
void makeLoginWindow(const std::function<void()>& meanwhile)
{
    if (!designTimeConnection.valid())
        beginStart();
    meanwhile();
    if (fontConfiguration.valid())
        fontConfiguration.get();
    platform::ui::Application::setMainWindow(app::loginWindow());
    items::offerPickers();
    reference::offerPickers();
    purchasing::offerHooks();
    ui::pickers().customerOrder = orders::showOrder;
    ui::setItemLedgerEntry(warehouse::showItemLedger);
}

} // namespace

void beginStart()
{
    if (!dataModule)
        dataModule = new DataModule;
    designTime = DesignTime::Opening;
    ++startNumber;
    {
        const std::lock_guard lock(tellingMutex);
        connectionDone = toBeTold = false;
    }
    versionAtOpen.reset();
    designTimeConnection = std::async(std::launch::async, [start = startNumber, version = dataModule->versions.statement()] {
        struct Tell {
            int start;
            ~Tell() { connectionOpenedOrFailed(start); }
        } tell{start}; // whether it opened or threw
        dataModule->openDesignTimeConnection();
        // A new session's first statement is the slow one (the server learns the tables it
        // reads): the version gate's reading, with the live lists' LISTEN, is made here while the
        // login window is made. Should it fail, the gate reads again and tells why.
        dataModule->connection.listen();
        try {
            versionAtOpen = dataModule->connection.exec(version.sql, version.values);
        } catch (...) {
        }
    });
    fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
}

bool waitForDesignTimeConnection()
{
    if (designTime != DesignTime::Opening)
        return designTime == DesignTime::Open;
    if (!designTimeConnection.valid())
        return false; // the start has ended
    try {
        const platform::ui::BusyCursor busy;
        designTimeConnection.get();
    } catch (...) {
        designTime = DesignTime::Failed;
        waitingForConnection.clear();
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)")
                                          .arg(QString::fromLatin1(kDefaultDataSource)));
        platform::ui::Application::terminate();
        return false;
    }
    designTime = DesignTime::Open;
    // The reading made at the open serves a gate that waited for the connection (the login
    // window active before it); a later gate reads afresh.
    app::readVersionAtOpen(std::exchange(versionAtOpen, std::nullopt));
    platform::ui::LiveLists::instance().follow(dataModule->connection);
    app::followVersion();
    // Each as its own handler: a gate that fails (a lost connection) is told and the rest still run.
    for (const std::function<void()>& action : std::exchange(waitingForConnection, {}))
        platform::ui::runGuarded(action);
    app::readVersionAtOpen(std::nullopt);
    return true;
}

bool designTimeConnectionFailed()
{
    return designTime == DesignTime::Failed;
}

void whenDesignTimeConnectionOpen(std::function<void()> action)
{
    if (designTime == DesignTime::Open)
        action();
    else if (designTime == DesignTime::Opening)
        waitingForConnection.push_back(std::move(action));
}

bool createScreens()
{
    return createScreens([] {});
}

bool createScreens(const std::function<void()>& meanwhile)
{
    makeLoginWindow(meanwhile);
    return waitForDesignTimeConnection();
}

void startProgram()
{
    makeLoginWindow(applyStyleFromFile);
    app::loginWindow()->show();
    tellWhenConnectionDone();
}

void endStart()
{
    {
        const std::lock_guard lock(tellingMutex);
        toBeTold = false;
    }
    ++startNumber;
    waitingForConnection.clear();
    if (designTimeConnection.valid())
        designTimeConnection.wait();
    designTimeConnection = {};
    versionAtOpen.reset();
    app::readVersionAtOpen(std::nullopt);
    if (fontConfiguration.valid())
        fontConfiguration.wait();
    fontConfiguration = {};
}

void destroyScreens()
{
    endStart();
    app::stopFollowingVersion();
    ui::pickers() = {};
    ui::setItemLedgerEntry({});
    warehouse::destroyStockLedgerScreens();
    ui::destroyScreens(); // newest first
    delete dataModule;
    dataModule = nullptr;
}

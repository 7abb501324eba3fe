/*
 * The logged-in session's main window: the constructor lays out a menu bar, a fixed-size
 * background picture and a status bar, then builds the menu, whose commands each open one area's
 * screen through that area's entry function. runMainWindow is the way in after a login: it sets
 * the title and session text, narrows the menu to the session's rights with applyRights, and shows
 * the window modally until the exit command or the hidden button calls closeModal. The database
 * menu's clearing command sends one fixed SQL text through the data module's shared query once the
 * user confirms.
 */
#include "app/MainWindow.h"

#include "data/DataModule.h"
#include "items/ItemList.h"
#include "items/ProcessList.h"
#include "orders/OrderList.h"
#include "platform/db/Command.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "production/TimeSheet.h"
#include "production/PieceRatePay.h"
#include "purchasing/MaterialDemand.h"
#include "purchasing/PurchaseRequestList.h"
#include "reference/PositionList.h"
#include "reference/NomenclatureKindList.h"
#include "reference/DepartmentList.h"
#include "reference/RoleList.h"
#include "reference/CounterpartyList.h"
#include "reference/RoleAdministration.h"
#include "reference/WorkerList.h"
#include "reference/OperationTypeList.h"
#include "reference/UsersScreen.h"
#include "ui/Screen.h"
#include "ui/Session.h"
#include "warehouse/StockCheckScreen.h"
#include "warehouse/RawStock.h"
#include "warehouse/CurrentProduction.h"
#include "warehouse/FinishedStock.h"

#include <QVBoxLayout>

using platform::ui::connectHandler;

// Holder of the single main window; like the other screens past the login, it is made the first
// time it is needed, here when runMainWindow dereferences it.
ui::OnFirstUse<MainWindow> mainWindowScreen;

// Several statements joined by semicolons in one string, so one open of the query runs them all:
// the named tables are truncated directly and the server's truncate_tables function is called with
// each schema name.
const char* const MainWindow::kClearDatabaseSql =
    "SELECT truncate_tables('mnf_app');\n"
    "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;truncate table accounts_dep.h_tabel;"
    "truncate table accounts_dep.person_temp;SELECT truncate_tables('stk_stocks');SELECT truncate_tables('stk_purchase');";

MainWindow::MainWindow(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VELTRO.ERP"));
    menuBar = new QMenuBar(this);
    picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    // Zero-sized, so it never shows, and not auto-default, so it is not made the default button
    // when focused; its click is wired to exitProgram at the end of the constructor.
    escapeButton = new QPushButton(this);
    escapeButton->setFixedSize(0, 0);
    escapeButton->setAutoDefault(false);

    // No margins, so the picture and status bar reach the window's edges; setMenuBar keeps the
    // menu bar above the picture whatever widgets are added after it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(picture);
    // The fixed picture size sets the window's content size, and showEvent draws the background at
    // exactly this size.
    picture->setFixedSize(937, 465);
    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    // Stretch 1 gives the session label the status bar's whole width for the login, user name and
    // connection text that runMainWindow puts in it.
    sessionLabel = new QLabel(statusBar);
    statusBar->addWidget(sessionLabel, 1);
    layout->addWidget(statusBar);
    // The menu is built only after every widget exists; the hidden button is then tied to the same
    // handler as the exit command.
    buildMenu();
    connectHandler(escapeButton, &QPushButton::clicked, this, &MainWindow::exitProgram);
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The picture is drawn only while none is set, so it is made once at the first show and every
    // later show reuses it.
    if (picture->pixmap().isNull())
        picture->setPixmap(ui::backgroundPicture(picture->size()));
    Form::showEvent(event);
}

void MainWindow::buildMenu()
{
    // Each caption underlines its letter (Alt and the letter on the menu bar, the letter alone in
    // an open menu); the letters differ within each menu.
    auto item = [](QMenu* menu, const QString& caption) { return menu->addAction(caption); };
    // The call order is the order on screen, menus left to right and commands top to bottom; each
    // pointer is kept so the wiring below and applyRights can reach it.
    referenceMenu = menuBar->addMenu(QStringLiteral("&Справочники"));
    departmentsCommand = item(referenceMenu, QStringLiteral("&Подразделения"));
    personnelCommand = item(referenceMenu, QStringLiteral("П&ерсонал"));
    positionsCommand = item(referenceMenu, QStringLiteral("&Должности"));
    rolesCommand = item(referenceMenu, QStringLiteral("&Роли"));
    counterpartiesCommand = item(referenceMenu, QStringLiteral("&Контрагенты"));
    referenceMenu->addSeparator(); // N22
    nomenclatureKindsCommand = item(referenceMenu, QStringLiteral("&Вид номенклатуры"));
    itemsCommand = item(referenceMenu, QStringLiteral("&ТМЦ"));
    operationTypesCommand = item(referenceMenu, QStringLiteral("&Операции"));
    processesCommand = item(referenceMenu, QStringLiteral("Техпро&цессы"));
    referenceMenu->addSeparator(); // N23
    roleAdministrationCommand = item(referenceMenu, QStringLiteral("&Администрарование"));
    purchasingMenu = menuBar->addMenu(QStringLiteral("С&набжение"));
    demandCommand = item(purchasingMenu, QStringLiteral("&Потребность"));
    purchaseCommand = item(purchasingMenu, QStringLiteral("&Закупка"));
    warehousesMenu = menuBar->addMenu(QStringLiteral("С&клады"));
    rawStockCommand = item(warehousesMenu, QStringLiteral("Склад &сырья и заготовок"));
    finishedStockCommand = item(warehousesMenu, QStringLiteral("Склад &ГП и заготовок"));
    productionMenu = menuBar->addMenu(QStringLiteral("&Производство"));
    // This production command opens the warehouse area's current-production screen.
    currentProductionCommand = item(productionMenu, QStringLiteral("&Номенклатура"));
    productionOrdersCommand = item(productionMenu, QStringLiteral("&Заявки"));
    journalCommand = item(productionMenu, QStringLiteral("&Табель"));
    timeSheetCommand = item(productionMenu, QStringLiteral("Табель &учёта рабочего времени"));
    piecePayCommand = item(productionMenu, QStringLiteral("&Сдельная оплата"));
    marketingMenu = menuBar->addMenu(QStringLiteral("&Маркетинг"));
    ordersCommand = item(marketingMenu, QStringLiteral("&Заявки"));
    databaseMenu = menuBar->addMenu(QStringLiteral("&База"));
    usersCommand = item(databaseMenu, QStringLiteral("&Пользователи"));
    clearDatabaseCommand = item(databaseMenu, QStringLiteral("&Очистить базу"));
    stockCheckCommand = item(databaseMenu, QStringLiteral("Про&верка остатков"));
    // Added to the bar itself rather than to a menu, so it acts at once when chosen.
    exitCommand = menuBar->addAction(QStringLiteral("&Выход"));

    // These four get their own handlers; every other command goes through wireEntry, which also
    // enables it.
    connectHandler(clearDatabaseCommand, &QAction::triggered, this, &MainWindow::clearDatabase);
    connectHandler(usersCommand, &QAction::triggered, this, [] { UsersScreen::show(); });
    connectHandler(stockCheckCommand, &QAction::triggered, this, [] { warehouse::showStockCheck(); });
    connectHandler(exitCommand, &QAction::triggered, this, &MainWindow::exitProgram);

    // Reference data.
    wireEntry(departmentsCommand, reference::showDepartments);
    wireEntry(personnelCommand, reference::showPersonnel);
    wireEntry(positionsCommand, reference::showPositions);
    wireEntry(rolesCommand, reference::showRoles);
    wireEntry(counterpartiesCommand, reference::showCounterparties);
    wireEntry(nomenclatureKindsCommand, reference::showNomenclatureKinds);
    wireEntry(itemsCommand, items::showItems);
    wireEntry(operationTypesCommand, reference::showOperationTypes);
    wireEntry(processesCommand, items::showProcesses);
    wireEntry(roleAdministrationCommand, reference::showRoleAdministration);
    // Purchasing.
    wireEntry(demandCommand, purchasing::showDemand);
    wireEntry(purchaseCommand, purchasing::showRequests);
    // Warehouses.
    wireEntry(rawStockCommand, warehouse::showRawStock);
    wireEntry(finishedStockCommand, warehouse::showFinishedStock);
    // Production.
    wireEntry(currentProductionCommand, warehouse::showCurrentProduction);
    wireEntry(productionOrdersCommand, production::showProductionOrders);
    wireEntry(journalCommand, production::showJournal);
    wireEntry(timeSheetCommand, production::showTimeSheet);
    wireEntry(piecePayCommand, production::showPiecePay);
    // Marketing.
    wireEntry(ordersCommand, orders::showOrders);
}

// Enables the command and runs the entry function, captured by copy, on each trigger; applyRights
// later leaves these commands alone one by one and acts only on the reference menu as a whole.
void MainWindow::wireEntry(QAction* action, std::function<void()> entry)
{
    action->setEnabled(true);
    connectHandler(action, &QAction::triggered, this, [entry] { entry(); });
}

// mrCancel ends the modal run begun by runMainWindow's showModal, which then returns.
void MainWindow::exitProgram()
{
    closeModal(platform::ui::mrCancel);
}

void MainWindow::clearDatabase()
{
    // Nothing reaches the server unless the user confirms; a refusal returns with the shared query
    // untouched.
    if (!platform::ui::Prompter::confirmDestructive(
            platform::ui::kRequestTitle,
            QStringLiteral("Очистить базу? Будут удалены все заявки, работы, табель, складские и закупочные документы.")))
        return;
    platform::ui::BusyCursor busy;
    // The data module's shared query is used: it is closed first so setSql acts on a closed query,
    // opened to send the whole text in one call, and closed again so it is left closed afterwards.
    auto& control = dataModule->query;
    control.close();
    control.setSql(QString::fromLatin1(kClearDatabaseSql));
    control.open();
    control.close();
}

// Runs on every runMainWindow, so a later login's rights replace the earlier ones. Disabling the
// reference menu and its menu-bar action greys its title so it cannot be opened; the three
// database commands need administrator rights, and the other menus keep the enabling wireEntry
// gave them.
void MainWindow::applyRights()
{
    const ui::Session& session = ui::session();
    referenceMenu->setEnabled(session.fullRights());
    referenceMenu->menuAction()->setEnabled(session.fullRights());
    clearDatabaseCommand->setEnabled(session.administrator()); // "Очистить базу"
    usersCommand->setEnabled(session.administrator());
    stockCheckCommand->setEnabled(session.administrator()); // "Проверка остатков"
}

namespace app {

void runMainWindow(const QString& title, const QString& sessionText)
{
    // Dereferencing makes the window on first use; title and session text are set before it shows,
    // rights after buildMenu's enabling, and showModal returns only once the window closes.
    MainWindow& main = *mainWindowScreen;
    main.setWindowTitle(title);
    main.sessionLabel->setText(sessionText);
    main.applyRights();
    main.showModal();
}

} // namespace app

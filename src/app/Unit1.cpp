/*
 * The logged-in session's main window, held in Form1: the constructor lays out a menu bar, a
 * fixed-size background picture and a status bar, then builds the menu, whose commands open each
 * area's screen through its entry function. runMainWindow sets the title and session text, narrows
 * the menu with applyRights and shows the window modally until N5Click ends it. N28Click sends one
 * fixed SQL text through the data module's Control query after the user confirms.
 */
#include "app/Unit1.h"

#include "data/Unit6.h"
#include "items/Unit3.h"
#include "items/Unit4.h"
#include "orders/Unit41.h"
#include "platform/db/Command.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "production/Unit45.h"
#include "production/Unit55.h"
#include "production/Unit67.h"
#include "production/Unit68.h"
#include "purchasing/Unit59.h"
#include "purchasing/Unit60.h"
#include "reference/Unit26.h"
#include "reference/Unit28.h"
#include "reference/Unit30.h"
#include "reference/Unit32.h"
#include "reference/Unit34.h"
#include "reference/Unit35.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"
#include "reference/UsersScreen.h"
#include "ui/Screen.h"
#include "ui/Session.h"
#include "warehouse/StockCheckScreen.h"
#include "warehouse/Unit36.h"
#include "warehouse/Unit46.h"
#include "warehouse/Unit50.h"

#include <QVBoxLayout>

using platform::ui::connectHandler;

// Holder of the one main window, made the first time it is needed, when runMainWindow dereferences
// it.
ui::OnFirstUse<TForm1> Form1;

// One string with semicolon-separated statements, so a single open runs them all: several tables
// are truncated directly and truncate_tables is called for each schema name given.
const char* const TForm1::kClearBaseSql =
    "SELECT truncate_tables('mnf_app');\n"
    "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;truncate table accounts_dep.h_tabel;"
    "truncate table accounts_dep.person_temp;SELECT truncate_tables('stk_stocks');SELECT truncate_tables('stk_purchase');";

TForm1::TForm1(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("VELTRO.ERP"));
    MainMenu1 = new QMenuBar(this);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    // Zero-sized and not auto-default, so it neither shows nor becomes the default button; its
    // click reaches N5Click, as the exit command does.
    Button1 = new QPushButton(this);
    Button1->setFixedSize(0, 0);
    Button1->setAutoDefault(false);

    // No margins put the picture and status bar at the window's edges; setMenuBar keeps the menu
    // bar on top.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Image1);
    // This fixed size fixes the content area, and showEvent draws the background at it.
    Image1->setFixedSize(937, 465);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // Stretch 1 lets the session label span the status bar for the text runMainWindow sets.
    SessionLabel = new QLabel(StatusBar1);
    StatusBar1->addWidget(SessionLabel, 1);
    layout->addWidget(StatusBar1);
    buildMenu();
    connectHandler(Button1, &QPushButton::clicked, this, &TForm1::N5Click);
}

void TForm1::showEvent(QShowEvent* event)
{
    // A picture is drawn only while none is set, so it is made at the first show and kept for
    // later ones.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(ui::backgroundPicture(Image1->size()));
    Form::showEvent(event);
}

void TForm1::buildMenu()
{
    // Each caption underlines its letter (Alt and the letter on the menu bar, the letter alone in
    // an open menu); the letters differ within each menu.
    auto item = [](QMenu* menu, const QString& caption) { return menu->addAction(caption); };
    // Menus appear left to right and commands top to bottom in call order; the pointers are kept
    // for the wiring below and for applyRights.
    N2 = MainMenu1->addMenu(QStringLiteral("&Справочники"));
    N19 = item(N2, QStringLiteral("&Подразделения"));
    N1 = item(N2, QStringLiteral("П&ерсонал"));
    N8 = item(N2, QStringLiteral("&Должности"));
    N21 = item(N2, QStringLiteral("&Роли"));
    N24 = item(N2, QStringLiteral("&Контрагенты"));
    N2->addSeparator(); // N22
    N9 = item(N2, QStringLiteral("&Вид номенклатуры"));
    N3 = item(N2, QStringLiteral("&ТМЦ"));
    N6 = item(N2, QStringLiteral("&Операции"));
    N4 = item(N2, QStringLiteral("Техпро&цессы"));
    N2->addSeparator(); // N23
    N20 = item(N2, QStringLiteral("&Администрарование"));
    N29 = MainMenu1->addMenu(QStringLiteral("С&набжение"));
    N30 = item(N29, QStringLiteral("&Потребность"));
    N31 = item(N29, QStringLiteral("&Закупка"));
    N13 = MainMenu1->addMenu(QStringLiteral("С&клады"));
    N15 = item(N13, QStringLiteral("Склад &сырья и заготовок"));
    N14 = item(N13, QStringLiteral("Склад &ГП и заготовок"));
    N18 = MainMenu1->addMenu(QStringLiteral("&Производство"));
    // This production command opens the warehouse area's current-production screen.
    N25 = item(N18, QStringLiteral("&Номенклатура"));
    N26 = item(N18, QStringLiteral("&Заявки"));
    N27 = item(N18, QStringLiteral("&Табель"));
    N32 = item(N18, QStringLiteral("Табель &учёта рабочего времени"));
    N33 = item(N18, QStringLiteral("&Сдельная оплата"));
    N16 = MainMenu1->addMenu(QStringLiteral("&Маркетинг"));
    N17 = item(N16, QStringLiteral("&Заявки"));
    N12 = MainMenu1->addMenu(QStringLiteral("&База"));
    UsersCommand = item(N12, QStringLiteral("&Пользователи"));
    N28 = item(N12, QStringLiteral("&Очистить базу"));
    stockCheck = item(N12, QStringLiteral("Про&верка остатков"));
    // A bar-level action, not a menu, so choosing it acts at once.
    N5 = MainMenu1->addAction(QStringLiteral("&Выход"));

    // These four have their own handlers; the rest go through wireEntry, which also enables them.
    connectHandler(N28, &QAction::triggered, this, &TForm1::N28Click);
    connectHandler(UsersCommand, &QAction::triggered, this, [] { UsersScreen::show(); });
    connectHandler(stockCheck, &QAction::triggered, this, [] { warehouse::showStockCheck(); });
    connectHandler(N5, &QAction::triggered, this, &TForm1::N5Click);

    // Reference data.
    wireEntry(N19, reference::showDepartments);
    wireEntry(N1, reference::showPersonnel);
    wireEntry(N8, reference::showPositions);
    wireEntry(N21, reference::showRoles);
    wireEntry(N24, reference::showCounterparties);
    wireEntry(N9, reference::showNomenclatureKinds);
    wireEntry(N3, items::showItems);
    wireEntry(N6, reference::showOperationTypes);
    wireEntry(N4, items::showProcesses);
    wireEntry(N20, reference::showRoleAdministration);
    // Purchasing.
    wireEntry(N30, purchasing::showDemand);
    wireEntry(N31, purchasing::showRequests);
    // Warehouses.
    wireEntry(N15, warehouse::showRawStock);
    wireEntry(N14, warehouse::showFinishedStock);
    // Production.
    wireEntry(N25, warehouse::showCurrentProduction);
    wireEntry(N26, production::showProductionOrders);
    wireEntry(N27, production::showJournal);
    wireEntry(N32, production::showTimeSheet);
    wireEntry(N33, production::showPiecePay);
    // Marketing.
    wireEntry(N17, orders::showOrders);
}

// Enables the command and calls the copied entry function on each trigger; applyRights does not
// disable these commands one by one.
void TForm1::wireEntry(QAction* action, std::function<void()> entry)
{
    action->setEnabled(true);
    connectHandler(action, &QAction::triggered, this, [entry] { entry(); });
}

// mrCancel ends the modal run that runMainWindow's showModal started, so that call returns.
void TForm1::N5Click()
{
    closeModal(platform::ui::mrCancel);
}

void TForm1::N28Click()
{
    // Without confirmation the method returns and nothing is sent.
    if (!platform::ui::Prompter::confirmDestructive(
            platform::ui::kRequestTitle,
            QStringLiteral("Очистить базу? Будут удалены все заявки, работы, табель, складские и закупочные документы.")))
        return;
    platform::ui::BusyCursor busy;
    // The shared Control query is closed before the text is set, opened to send all statements in
    // one call, and closed again so it is left closed.
    auto& control = DataModule6->Control;
    control.close();
    control.setSql(QString::fromLatin1(kClearBaseSql));
    control.open();
    control.close();
}

// Called on each runMainWindow, so each login gets its own rights. N2 is disabled both as a menu
// and as its bar action, greying its title; the three database commands need administrator rights.
void TForm1::applyRights()
{
    const ui::Session& session = ui::session();
    N2->setEnabled(session.fullRights());
    N2->menuAction()->setEnabled(session.fullRights());
    N28->setEnabled(session.administrator()); // "Очистить базу"
    UsersCommand->setEnabled(session.administrator());
    stockCheck->setEnabled(session.administrator()); // "Проверка остатков"
}

namespace app {

void runMainWindow(const QString& title, const QString& sessionText)
{
    // Dereferencing makes the window on first use; rights are applied after buildMenu's enabling,
    // and showModal returns when the window closes.
    TForm1& main = *Form1;
    main.setWindowTitle(title);
    main.SessionLabel->setText(sessionText);
    main.applyRights();
    main.showModal();
}

} // namespace app

// Main window: the main menu that opens every list and the background picture.
#pragma once

#include "ui/Screen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace app {

// The main window of the session just logged in: the connection's caption as its title, the
// session's text in the status bar, the menu as the login's rights allow. Returns when it closes.
void runMainWindow(const QString& title, const QString& sessionText);
} // namespace app

class MainWindow : public ui::Screen {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QLabel* picture;
    QPushButton* escapeButton; // zero size, cancel: Esc closes the window
    QMenuBar* menuBar;
    // The status bar at the bottom: who is logged in and where (set by the login).
    QStatusBar* statusBar;
    QLabel* sessionLabel;

    QMenu* referenceMenu;   // Справочники
    QAction* departmentsCommand;
    QAction* personnelCommand;
    QAction* positionsCommand;
    QAction* rolesCommand;
    QAction* counterpartiesCommand;
    QAction* nomenclatureKindsCommand;
    QAction* itemsCommand;
    QAction* operationTypesCommand;
    QAction* processesCommand;
    QAction* roleAdministrationCommand;
    QMenu* purchasingMenu;  // Снабжение
    QAction* demandCommand;
    QAction* purchaseCommand;
    QMenu* warehousesMenu;  // Склады
    QAction* rawStockCommand;
    QAction* finishedStockCommand;
    QMenu* productionMenu;  // Производство
    QAction* currentProductionCommand;
    QAction* productionOrdersCommand;
    QAction* journalCommand;
    QAction* timeSheetCommand; // Табель учёта рабочего времени
    QAction* piecePayCommand;  // Сдельная оплата
    QMenu* marketingMenu;      // Маркетинг
    QAction* ordersCommand;
    QMenu* databaseMenu;   // База
    QAction* usersCommand; // Пользователи: administrators only
    QAction* clearDatabaseCommand;
    QAction* stockCheckCommand; // "Проверка остатков": administrators only
    QAction* exitCommand; // Выход

    void clearDatabase(); // empty the working tables
    void exitProgram();

    // The text "Очистить базу" sends to the server in one call.
    static const char* const kClearDatabaseSql;

protected:
    // The background picture is drawn when the window is first shown (after the login).
    void showEvent(QShowEvent* event) override;

private:
    // A menu command that opens a screen through its entry point.
    void wireEntry(QAction* action, std::function<void()> entry);
    void buildMenu();
    // The menu as the session's login may use it.
    void applyRights();

    friend void app::runMainWindow(const QString&, const QString&);
};

extern ui::OnFirstUse<MainWindow> mainWindowScreen;

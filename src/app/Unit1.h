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

class TForm1 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Image1;
    QPushButton* Button1; // zero size, cancel: Esc closes the window
    QMenuBar* MainMenu1;
    // The status bar at the bottom: who is logged in and where (set by the login).
    QStatusBar* StatusBar1;
    QLabel* SessionLabel;

    QMenu* N2;   // Справочники
    QAction* N19;
    QAction* N1;
    QAction* N8;
    QAction* N21;
    QAction* N24;
    QAction* N9;
    QAction* N3;
    QAction* N6;
    QAction* N4;
    QAction* N20;
    QMenu* N29;  // Снабжение
    QAction* N30;
    QAction* N31;
    QMenu* N13;  // Склады
    QAction* N15;
    QAction* N14;
    QMenu* N18;  // Производство
    QAction* N25;
    QAction* N26;
    QAction* N27;
    QAction* N32; // Табель учёта рабочего времени
    QAction* N33; // Сдельная оплата
    QMenu* N16;  // Маркетинг
    QAction* N17;
    QMenu* N12;  // База
    QAction* UsersCommand; // Пользователи: administrators only
    QAction* N28;
    QAction* stockCheck; // "Проверка остатков": administrators only
    QAction* N5; // Выход

    void N28Click(); // empty the working tables
    void N5Click();

    // The text "Очистить базу" sends to the server in one call.
    static const char* const kClearBaseSql;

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

extern ui::OnFirstUse<TForm1> Form1;

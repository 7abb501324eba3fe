// Login window: the user's name and password, the visual style, and the switch to the user's connection.
#pragma once

#include "platform/db/Connection.h"
#include "ui/Screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace app {

// The login window: made at start-up, it is the program's main window until a login succeeds.
QWidget* loginWindow();
// The program's command-line arguments (without the program name): the server and the database.
void setArguments(const QStringList& arguments);
// Ends the program 5.5 seconds from now, once a refusal has been told (the version gate).
void endProgramSoon();

} // namespace app

class LoginWindow : public ui::Screen {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormActivate() override;

    void logIn();
    void cancel(); // cancel: ends the program
    void styleChosen();
    void endProgram();
    // Esc and the title bar's close button: as "Отмена".
    void reject() override;

    QLabel* loginLabel;
    QLineEdit* loginBox;
    QLabel* passwordLabel;
    QLineEdit* passwordBox;
    QLabel* placeLabel;
    QLabel* styleLabel;
    QComboBox* styleBox;
    QPushButton* logInButton;
    QPushButton* cancelButton;
    QTimer* endTimer;

    // The program's command-line arguments (without the program name); only the first two count.
    static QStringList arguments;

    // What the command line asks for: the driver form when server and database are both
    // given, else the data-source form (with "veltro_erp_dev" when there are no arguments).
    struct Target {
        platform::db::ConnectionSettings::Form form;
        QString server;
        QString database;
        QString dataSource;
        QString caption() const;        // the main window's caption
        QString place() const;          // "сервер: ..., БД: ..." or "Data Source: ..." 
        QString failureMessage() const; // the message when the connection cannot be opened
    };
    static Target targetFromArguments(const QStringList& arguments);

private:
    // The main window's status bar: the login, the user's name and where the connection goes.
    static QString sessionText(const QString& login, const QString& userName, const Target& target);
};

// What a wrong login name or password (the server's 28P01 or 28000) shows; the window stays open.
inline const QString kWrongLogin = QStringLiteral("Неверное имя пользователя или пароль.");

// Service code typed as password: log in as the built-in account. The password box starts with it;
// typing into the login name box clears it while it is still the one the window started with.
inline constexpr const char* kServiceCode = "4682";
inline constexpr const char* kBuiltInLogin = "sys";
inline constexpr const char* kBuiltInPassword = "brumvex";
inline constexpr const char* kDefaultDataSource = "veltro_erp_dev";

extern ui::OnFirstUse<LoginWindow> loginWindowScreen;

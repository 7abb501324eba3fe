/*
 * Asks for a login and password and logs the user in. On log-in it looks up the user's row over
 * the design-time connection, then closes that same connection and reopens it under the user's own
 * name and password. It then loads the user's group roles into ui::session() and runs the main
 * window; when the main window returns, the program terminates. The server and database come from
 * the static arguments, set through app::setArguments. Activation queues the version check for
 * when the design-time connection opens, and app::endProgramSoon can end the program through a
 * single-shot timer.
 */
#include "app/LoginWindow.h"

#include "app/BuildStamp.h"
#include "app/Startup.h"
#include "app/StyleFile.h"
#include "app/MainWindow.h"
#include "app/VersionGate.h"
#include "data/DataModule.h"
#include "platform/db/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/StyleManager.h"
#include "ui/Screen.h"
#include "ui/Session.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>

using platform::db::ConnectionSettings;
using platform::ui::connectHandler;

namespace {

// The group roles of the logged-in user, directly or through other roles.
constexpr const char* kLoginGroups = R"sql(select r.rolname from pg_roles r
where r.rolname like 'veltro\_%' and pg_has_role(current_user, r.oid, 'member') order by r.rolname)sql";

} // namespace

// app::endProgramSoon checks made() before touching the window, so ending the program never makes
// the window just to start its timer.
ui::OnFirstUse<LoginWindow> loginWindowScreen;
// Empty until app::setArguments replaces them. targetFromArguments and FormActivate read the first
// two entries as server and database.
QStringList LoginWindow::arguments = [] {
    return QStringList();
}();

// All three texts branch on form the same way: caption() titles the main window, place() goes into
// the session text, and failureMessage() is shown when the connection cannot be opened.
QString LoginWindow::Target::caption() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("VELTRO.ERP (сервер: %1, БД: %2)").arg(server, database);
    return QStringLiteral("VELTRO.ERP (Data Source: %1)").arg(dataSource);
}

QString LoginWindow::Target::place() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("сервер: %1, БД: %2").arg(server, database);
    return QStringLiteral("Data Source: %1").arg(dataSource);
}

// For example, login "abc" with user name "Name" and a driver target gives "Пользователь: abc
// (Name); сервер: s, БД: d". An empty user name drops the parentheses.
QString LoginWindow::sessionText(const QString& login, const QString& userName, const Target& target)
{
    const QString who = userName.isEmpty() ? login : QStringLiteral("%1 (%2)").arg(login, userName);
    return QStringLiteral("Пользователь: %1; %2").arg(who, target.place());
}

QString LoginWindow::Target::failureMessage() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("Подключение к БД отсутсвует (сервер: %1, БД: %2)").arg(server, database);
    return QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)").arg(dataSource);
}

// Two or more arguments, both non-empty, as {"srv","db"}, give the driver form. Two or more with
// either one empty, as {"srv",""}, give the data-source form with an empty data source. One
// argument names the data source, and none gives kDefaultDataSource. Arguments past the second are
// ignored.
LoginWindow::Target LoginWindow::targetFromArguments(const QStringList& arguments)
{
    Target target;
    const QString first = arguments.value(0);
    const QString second = arguments.value(1);
    if (arguments.size() >= 2) {
        if (!first.isEmpty() && !second.isEmpty()) {
            target.form = ConnectionSettings::Form::Driver;
            target.server = first;
            target.database = second;
        } else {
            target.form = ConnectionSettings::Form::DataSource; // one of the two empty: an empty data source
        }
    } else {
        target.form = ConnectionSettings::Form::DataSource;
        target.dataSource = arguments.size() == 1 ? first : QString::fromLatin1(kDefaultDataSource);
    }
    return target;
}

LoginWindow::LoginWindow(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Авторизация"));
    QFont f(QStringLiteral("Tahoma"), 8);
    loginLabel = new QLabel(QStringLiteral("Логин"));
    loginBox = new QLineEdit;
    passwordLabel = new QLabel(QStringLiteral("Пароль"));
    // The password box starts out holding the service code, so an untouched window logs in as the
    // built-in account.
    passwordBox = new QLineEdit(QString::fromLatin1(kServiceCode));
    passwordBox->setEchoMode(QLineEdit::Password);
    placeLabel = new QLabel;
    styleLabel = new QLabel(QStringLiteral("Стиль"));
    styleBox = new QComboBox;
    styleBox->setEditable(false);
    // Click focus only keeps the style box out of the tab chain, so Tab goes from login to
    // password.
    styleBox->setFocusPolicy(Qt::ClickFocus);
    logInButton = new QPushButton(QStringLiteral("Вход"));
    logInButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Отмена"));
    // Single-shot, 5.5 s; only app::endProgramSoon starts it, and its timeout ends the program.
    endTimer = new QTimer(this);
    endTimer->setInterval(5500);
    endTimer->setSingleShot(true);

    auto* grid = new QGridLayout;
    grid->addWidget(loginLabel, 0, 0);
    grid->addWidget(loginBox, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(passwordBox, 1, 1);
    grid->addWidget(styleLabel, 2, 0);
    grid->addWidget(styleBox, 2, 1);
    grid->addWidget(placeLabel, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(logInButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(loginBox, passwordBox);
    resize(338, 165);

    connectHandler(logInButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connectHandler(cancelButton, &QPushButton::clicked, this, &LoginWindow::cancel);
    connectHandler(styleBox, &QComboBox::activated, this, &LoginWindow::styleChosen);
    connectHandler(endTimer, &QTimer::timeout, this, &LoginWindow::endProgram);
    // A user who types a name means to type a password too: the service code the box started
    // with (which logs in as the built-in account) goes; an untouched window still logs in with it.
    connectHandler(loginBox, &QLineEdit::textEdited, this, [this] {
        // The password is cleared only while the user has not edited it and it still holds the
        // service code. Once the user has typed a password, typing in the login box leaves it
        // alone.
        if (!passwordBox->isModified() && passwordBox->text() == QLatin1String(kServiceCode))
            passwordBox->clear();
    });
}

void LoginWindow::FormCreate()
{
    Screen::FormCreate();
    // The items must be filled before FormActivate selects the active style with findText. A style
    // missing from the list yields -1, which leaves no item selected.
    QStringList names = platform::ui::StyleManager::styleNames();
    names.sort(Qt::CaseInsensitive);
    styleBox->addItems(names);
}

void LoginWindow::FormActivate()
{
    whenDesignTimeConnectionOpen(app::checkVersion); // the window may be up before the connection
    const BuildStamp stamp = currentBuildStamp();
    setWindowTitle(QStringLiteral("Авторизация (build: %1.%2)").arg(stamp.date).arg(stamp.time));
    const QString server = arguments.value(0);
    const QString database = arguments.value(1);
    // The place label is filled only for a server and database pair; the data-source form leaves
    // it empty.
    if (!server.isEmpty() && !database.isEmpty())
        placeLabel->setText(QStringLiteral("Сервер: %1, БД: %2").arg(server, database));
    styleBox->setCurrentIndex(styleBox->findText(platform::ui::StyleManager::activeStyle()));
}

void LoginWindow::styleChosen()
{
    const QString name = styleBox->currentText();
    platform::ui::StyleManager::apply(name, true);
    // The chosen style is also written to the style file, so it is not lost when the program ends.
    writeStyleFile(platform::ui::Application::styleFilePath(), name);
}

void LoginWindow::logIn()
{
    if (!waitForDesignTimeConnection())
        return; // the program ends
    ui::Session& session = ui::session();
    session.shift = 1;
    session.login = loginBox->text().trimmed();
    session.password = passwordBox->text().trimmed();
    // Entering the service code as the password replaces both login and password with the built-in
    // account, whatever login was typed.
    if (session.password == QLatin1String(kServiceCode)) {
        session.login = QString::fromLatin1(kBuiltInLogin);
        session.password = QString::fromLatin1(kBuiltInPassword);
    }

    // The user's row, looked up over the design-time connection.
    auto& user = dataModule->loginUser;
    // The query is closed before its parameter is set and reopened. A user with no row gets ids 0
    // and an empty name; the log-in still goes on, and the server's own check decides.
    user.close();
    user.setParam("s_name", session.login);
    user.open();
    session.userId = user.isEmpty() ? 0 : user.field("id").asInt();
    session.personId = user.isEmpty() ? 0 : user.field("id_person").asInt();
    const QString userName = user.isEmpty() ? QString() : user.field("s_caption").asString().trimmed();
    user.close();

    const Target target = targetFromArguments(arguments);
    // The old settings and open state are saved so that a refused name or password can reopen the
    // design-time connection for another try. The same connection object then becomes the user's
    // session.
    const ConnectionSettings before = dataModule->connection.settings();
    const bool wasOpen = dataModule->connection.isOpen();
    try {
        dataModule->connection.close();
        const ConnectionSettings settings =
            target.form == ConnectionSettings::Form::Driver
                ? ConnectionSettings::driver(target.server, target.database, session.login, session.password)
                : ConnectionSettings::dataSourceName(target.dataSource, session.login, session.password);
        dataModule->connection.open(settings);
    } catch (const platform::db::DbError& error) {
        // Only a refused name or password offers another try. Any other database error, or any
        // other exception, shows the target's failure message and terminates the program.
        if (error.sqlState() == QLatin1String("28P01") || error.sqlState() == QLatin1String("28000")) {
            // The server was reached and refused the name or the password: another try.
            if (wasOpen)
                platform::ui::runGuarded([&] { dataModule->connection.open(before); });
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kWrongLogin);
            passwordBox->clear();
            passwordBox->setFocus();
            return;
        }
        platform::ui::Prompter::error(platform::ui::kErrorTitle, target.failureMessage());
        platform::ui::Application::terminate();
        return;
    } catch (...) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, target.failureMessage());
        platform::ui::Application::terminate();
        return;
    }
    // The query runs over the user's new connection. The backslash makes the underscore in
    // 'veltro\_' literal, and pg_has_role counts membership inherited through other roles too.
    session.groups.clear();
    const platform::db::Result groups = dataModule->connection.exec(kLoginGroups);
    for (int row = 0; row < groups.rows(); ++row)
        session.groups << QString::fromUtf8(groups.text(row, 0));
    for (auto* smena : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords})
        smena->setParam("OK", QStringLiteral("ta"));

    hide();
    app::runMainWindow(target.caption(), sessionText(session.login, userName, target));
    // The main window is closed: so is the login window, and the program ends.
    cancel();
}

void LoginWindow::cancel()
{
    hide();
    platform::ui::Application::terminate();
}

// Runs cancel through runGuarded, as the buttons' handlers are run through connectHandler.
void LoginWindow::reject()
{
    platform::ui::runGuarded([this] { cancel(); });
}

void LoginWindow::endProgram()
{
    platform::ui::Application::terminate();
}

namespace app {

QWidget* loginWindow()
{
    return loginWindowScreen.get();
}

void setArguments(const QStringList& arguments)
{
    LoginWindow::arguments = arguments;
}

// Calling this again while the timer runs restarts it, since QTimer::start restarts an active
// timer; the program then ends 5.5 s after the last call.
void endProgramSoon()
{
    if (loginWindowScreen.made())
        loginWindowScreen->endTimer->start();
}

} // namespace app

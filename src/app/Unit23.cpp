#include "app/Unit23.h"

#include "app/BuildStamp.h"
#include "app/StyleFile.h"
#include "app/Unit1.h"
#include "app/VersionGate.h"
#include "data/Unit6.h"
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

ui::OnFirstUse<TForm23> Form23;
QStringList TForm23::Arguments = [] {
    return QStringList();
}();

QString TForm23::Target::caption() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("VELTRO.ERP (сервер: %1, БД: %2)").arg(server, database);
    return QStringLiteral("VELTRO.ERP (Data Source: %1)").arg(dataSource);
}

QString TForm23::Target::place() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("сервер: %1, БД: %2").arg(server, database);
    return QStringLiteral("Data Source: %1").arg(dataSource);
}

QString TForm23::sessionText(const QString& login, const QString& userName, const Target& target)
{
    const QString who = userName.isEmpty() ? login : QStringLiteral("%1 (%2)").arg(login, userName);
    return QStringLiteral("Пользователь: %1; %2").arg(who, target.place());
}

QString TForm23::Target::failureMessage() const
{
    if (form == ConnectionSettings::Form::Driver)
        return QStringLiteral("Подключение к БД отсутсвует (сервер: %1, БД: %2)").arg(server, database);
    return QStringLiteral("Подключение к БД отсутсвует (Data Source: %1)").arg(dataSource);
}

TForm23::Target TForm23::targetFromArguments(const QStringList& arguments)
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

TForm23::TForm23(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Авторизация"));
    QFont f(QStringLiteral("Tahoma"), 8);
    Label1 = new QLabel(QStringLiteral("Логин"));
    Edit1 = new QLineEdit;
    Label2 = new QLabel(QStringLiteral("Пароль"));
    Edit2 = new QLineEdit(QString::fromLatin1(kServiceCode));
    Edit2->setEchoMode(QLineEdit::Password);
    Label3 = new QLabel;
    Label4 = new QLabel(QStringLiteral("Стиль"));
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(false);
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    Button1 = new QPushButton(QStringLiteral("Вход"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(5500);
    Timer1->setSingleShot(true);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(ComboBox1, 2, 1);
    grid->addWidget(Label3, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setTabOrder(Edit1, Edit2);
    resize(338, 165);

    connectHandler(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);
    connectHandler(ComboBox1, &QComboBox::activated, this, &TForm23::ComboBox1Change);
    connectHandler(Timer1, &QTimer::timeout, this, &TForm23::Timer1Timer);
    // A user who types a name means to type a password too: the service code the box started
    // with (which logs in as the built-in account) goes; an untouched window still logs in with it.
    connectHandler(Edit1, &QLineEdit::textEdited, this, [this] {
        if (!Edit2->isModified() && Edit2->text() == QLatin1String(kServiceCode))
            Edit2->clear();
    });
}

void TForm23::FormCreate()
{
    Screen::FormCreate();
    QStringList names = platform::ui::StyleManager::styleNames();
    names.sort(Qt::CaseInsensitive);
    ComboBox1->addItems(names);
}

void TForm23::FormActivate()
{
    app::checkVersion();
    const BuildStamp stamp = currentBuildStamp();
    setWindowTitle(QStringLiteral("Авторизация (build: %1.%2)").arg(stamp.date).arg(stamp.time));
    const QString server = Arguments.value(0);
    const QString database = Arguments.value(1);
    if (!server.isEmpty() && !database.isEmpty())
        Label3->setText(QStringLiteral("Сервер: %1, БД: %2").arg(server, database));
    ComboBox1->setCurrentIndex(ComboBox1->findText(platform::ui::StyleManager::activeStyle()));
}

void TForm23::ComboBox1Change()
{
    const QString name = ComboBox1->currentText();
    platform::ui::StyleManager::apply(name, true);
    writeStyleFile(platform::ui::Application::styleFilePath(), name);
}

void TForm23::Button1Click()
{
    ui::Session& session = ui::session();
    session.shift = 1;
    session.login = Edit1->text().trimmed();
    session.password = Edit2->text().trimmed();
    if (session.password == QLatin1String(kServiceCode)) {
        session.login = QString::fromLatin1(kBuiltInLogin);
        session.password = QString::fromLatin1(kBuiltInPassword);
    }

    // The user's row, looked up over the design-time connection.
    auto& user = DataModule6->user;
    user.close();
    user.setParam("s_name", session.login);
    user.open();
    session.userId = user.isEmpty() ? 0 : user.field("id").asInt();
    session.personId = user.isEmpty() ? 0 : user.field("id_person").asInt();
    const QString userName = user.isEmpty() ? QString() : user.field("s_caption").asString().trimmed();
    user.close();

    const Target target = targetFromArguments(Arguments);
    const ConnectionSettings before = DataModule6->ADO_DB.settings();
    const bool wasOpen = DataModule6->ADO_DB.isOpen();
    try {
        DataModule6->ADO_DB.close();
        const ConnectionSettings settings =
            target.form == ConnectionSettings::Form::Driver
                ? ConnectionSettings::driver(target.server, target.database, session.login, session.password)
                : ConnectionSettings::dataSourceName(target.dataSource, session.login, session.password);
        DataModule6->ADO_DB.open(settings);
    } catch (const platform::db::DbError& error) {
        if (error.sqlState() == QLatin1String("28P01") || error.sqlState() == QLatin1String("28000")) {
            // The server was reached and refused the name or the password: another try.
            if (wasOpen)
                platform::ui::runGuarded([&] { DataModule6->ADO_DB.open(before); });
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kWrongLogin);
            Edit2->clear();
            Edit2->setFocus();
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
    session.groups.clear();
    const platform::db::Result groups = DataModule6->ADO_DB.exec(kLoginGroups);
    for (int row = 0; row < groups.rows(); ++row)
        session.groups << QString::fromUtf8(groups.text(row, 0));
    for (auto* smena : {&DataModule6->Smena1, &DataModule6->Smena2, &DataModule6->Smena3, &DataModule6->Smena4})
        smena->setParam("OK", QStringLiteral("ta"));

    hide();
    app::runMainWindow(target.caption(), sessionText(session.login, userName, target));
    // The main window is closed: so is the login window, and the program ends.
    Button2Click();
}

void TForm23::Button2Click()
{
    hide();
    platform::ui::Application::terminate();
}

void TForm23::reject()
{
    platform::ui::runGuarded([this] { Button2Click(); });
}

void TForm23::Timer1Timer()
{
    platform::ui::Application::terminate();
}

namespace app {

QWidget* loginWindow()
{
    return Form23.get();
}

void setArguments(const QStringList& arguments)
{
    TForm23::Arguments = arguments;
}

void endProgramSoon()
{
    if (Form23.made())
        Form23->Timer1->start();
}

} // namespace app

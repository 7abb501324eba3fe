#include "reference/UserCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"

using platform::ui::connectHandler;

namespace {

// The server functions that change a login and its user row together (administrators only).
constexpr const char* kAddLogin = "select adm_user.add_login(:name, :password, :grp, :person)";
constexpr const char* kMoveLogin = "select adm_user.move_login(:name, :grp)";
constexpr const char* kResetPassword = "select adm_user.reset_password(:name, :password)";

constexpr const char* kPeople =
    "select id, s_caption from cmn_contractor.person where b_employee order by s_caption";

constexpr int kLoginLength = 30; // adm_user.users.s_name

} // namespace

UserCard::UserCard(platform::db::Dataset& users, QWidget* parent)
    : Screen(parent), people(dataModule->connection), users_(users)
{
    setWindowTitle(QStringLiteral("Пользователь"));
    people.setSql(QString::fromLatin1(kPeople));

    ui::CardBuilder card(*this, QStringLiteral("Логин программы"));
    Login = card.addEdit(QStringLiteral("Логин"), kLoginLength);
    Password = card.addEdit(QStringLiteral("Пароль"));
    Password->setEchoMode(QLineEdit::Password);
    PasswordAgain = card.addEdit(QStringLiteral("Пароль ещё раз"));
    PasswordAgain->setEchoMode(QLineEdit::Password);
    Group = card.add(QStringLiteral("Группа"), new QComboBox);
    Group->addItem(QStringLiteral("Администратор"), QStringLiteral("veltro_administrator"));
    Group->addItem(QStringLiteral("Мастер"), QStringLiteral("veltro_master"));
    Group->addItem(QStringLiteral("Клерк"), QStringLiteral("veltro_clerk"));
    Group->addItem(QStringLiteral("Экономист"), QStringLiteral("veltro_economist"));
    Person = card.addLookup(QStringLiteral("Сотрудник"));
    Person->setList(&people, QStringLiteral("id"), QStringLiteral("s_caption"));
    form_ = qobject_cast<QFormLayout*>(card.group()->layout());
    const auto buttons = card.finish(QSize(380, 170));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    connectHandler(Button1, &QPushButton::clicked, this, &UserCard::Button1Click);
}

void UserCard::showRow(QWidget* field, bool visible)
{
    if (form_)
        form_->setRowVisible(field, visible);
}

int UserCard::open(Mode mode, const QString& name, const QString& group)
{
    mode_ = mode;
    const bool adding = mode == Mode::Add;
    setWindowTitle(adding ? QStringLiteral("Новый пользователь")
                   : mode == Mode::Group ? QStringLiteral("Группа пользователя")
                                         : QStringLiteral("Пароль пользователя"));
    Login->setText(name);
    Login->setReadOnly(!adding);
    Password->clear();
    PasswordAgain->clear();
    Group->setCurrentIndex(adding ? -1 : Group->findData(group));
    showRow(Password, mode != Mode::Group);
    showRow(PasswordAgain, mode != Mode::Group);
    showRow(Group, mode != Mode::Password);
    showRow(Person, adding);
    if (adding) {
        ui::openSorted(people, QStringLiteral("s_caption ASC"));
        Person->setCurrentIndex(-1);
    }
    const int result = showModal();
    people.close();
    return result;
}

void UserCard::Button1Click()
{
    if (mode_ == Mode::Add && Login->text().trimmed().isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Введите логин."));
        Login->setFocus();
        return;
    }
    if (mode_ != Mode::Password && Group->currentIndex() < 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Выберите группу."));
        Group->setFocus();
        return;
    }
    if (mode_ != Mode::Group) {
        if (Password->text().isEmpty()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Введите пароль."));
            Password->setFocus();
            return;
        }
        if (Password->text() != PasswordAgain->text()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Пароли не совпадают."));
            PasswordAgain->clear();
            PasswordAgain->setFocus();
            return;
        }
    }
    const QString name = Login->text().trimmed();
    const QString group = Group->currentData().toString();
    const QString password = Password->text();
    platform::db::Value person;
    if (Person->hasValue())
        person = Person->keyValue();
    // One call on the server: the login's role and its user row in one transaction, the list
    // read again in the same round trip.
    ui::writeAndReopen(users_, [&](platform::db::UnitOfWork& work) {
        if (mode_ == Mode::Add)
            work.exec(kAddLogin, {{"name", name}, {"password", password}, {"grp", group}, {"person", person}});
        else if (mode_ == Mode::Group)
            work.exec(kMoveLogin, {{"name", name}, {"grp", group}});
        else
            work.exec(kResetPassword, {{"name", name}, {"password", password}});
    });
    if (mode_ == Mode::Add)
        users_.locate(QStringLiteral("s_name"), name);
    closeModal(platform::ui::mrOk);
}

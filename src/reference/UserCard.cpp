/*
 * Provides one dialog for three jobs, chosen by open() through mode_, which save() reads later.
 * open() sets the title, makes the login read-only except for Add, clears both passwords,
 * preselects the group and shows only the rows that mode needs. For Add it also loads the
 * employees, and it closes them after the modal show. save() checks the fields that mode uses,
 * then runs one server function through ui::writeAndReopen on the users dataset the owning screen
 * passed in. After that it finds a new login in the reopened list and closes with mrOk.
 */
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

// Only rows flagged b_employee can be linked to a login.
constexpr const char* kPeople =
    "select id, s_caption from cmn_contractor.person where b_employee order by s_caption";

constexpr int kLoginLength = 30; // adm_user.users.s_name

} // namespace

// users_ is kept as a reference, so the owner must keep that dataset alive as long as the card
// exists.
UserCard::UserCard(platform::db::Dataset& users, QWidget* parent)
    : Screen(parent), people(dataModule->connection), users_(users)
{
    setWindowTitle(QStringLiteral("Пользователь"));
    people.setSql(QString::fromLatin1(kPeople));

    ui::CardBuilder card(*this, QStringLiteral("Логин программы"));
    loginBox = card.addEdit(QStringLiteral("Логин"), kLoginLength);
    passwordBox = card.addEdit(QStringLiteral("Пароль"));
    passwordBox->setEchoMode(QLineEdit::Password);
    passwordAgainBox = card.addEdit(QStringLiteral("Пароль ещё раз"));
    passwordAgainBox->setEchoMode(QLineEdit::Password);
    groupBox = card.add(QStringLiteral("Группа"), new QComboBox);
    // The item data, not the shown text, is what save() sends as :grp.
    groupBox->addItem(QStringLiteral("Администратор"), QStringLiteral("veltro_administrator"));
    groupBox->addItem(QStringLiteral("Мастер"), QStringLiteral("veltro_master"));
    groupBox->addItem(QStringLiteral("Клерк"), QStringLiteral("veltro_clerk"));
    groupBox->addItem(QStringLiteral("Экономист"), QStringLiteral("veltro_economist"));
    personBox = card.addLookup(QStringLiteral("Сотрудник"));
    personBox->setList(&people, QStringLiteral("id"), QStringLiteral("s_caption"));
    // When the group's layout is not a QFormLayout this is null, and showRow then does nothing.
    form_ = qobject_cast<QFormLayout*>(card.group()->layout());
    const auto buttons = card.finish(QSize(380, 170));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    connectHandler(saveButton, &QPushButton::clicked, this, &UserCard::save);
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
    loginBox->setText(name);
    // Only a new login can be typed in; the other modes act on the given name.
    loginBox->setReadOnly(!adding);
    passwordBox->clear();
    passwordAgainBox->clear();
    // For Add, no group is selected, so save() forces a choice. Otherwise findData finds the
    // login's current role. An empty or unknown group_role gives -1, which again leaves nothing
    // selected.
    groupBox->setCurrentIndex(adding ? -1 : groupBox->findData(group));
    // Group mode hides both password rows, Password mode hides the group row, and the person row
    // shows only for Add.
    showRow(passwordBox, mode != Mode::Group);
    showRow(passwordAgainBox, mode != Mode::Group);
    showRow(groupBox, mode != Mode::Password);
    showRow(personBox, adding);
    if (adding) {
        // The employee list is read only when a person can be chosen, and it is closed again after
        // every show.
        ui::openSorted(people, QStringLiteral("s_caption ASC"));
        personBox->setCurrentIndex(-1);
    }
    const int result = showModal();
    people.close();
    return result;
}

void UserCard::save()
{
    // The checks run in order: login (Add only), group (not in Password mode), then the passwords
    // (not in Group mode). The first one that fails keeps the card open.
    if (mode_ == Mode::Add && loginBox->text().trimmed().isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Введите логин."));
        loginBox->setFocus();
        return;
    }
    if (mode_ != Mode::Password && groupBox->currentIndex() < 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Выберите группу."));
        groupBox->setFocus();
        return;
    }
    if (mode_ != Mode::Group) {
        // The password is not trimmed, so blanks count as characters.
        if (passwordBox->text().isEmpty()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Введите пароль."));
            passwordBox->setFocus();
            return;
        }
        if (passwordBox->text() != passwordAgainBox->text()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Пароли не совпадают."));
            // Only the repeat box is cleared, so the first entry stays for another try.
            passwordAgainBox->clear();
            passwordAgainBox->setFocus();
            return;
        }
    }
    const QString name = loginBox->text().trimmed();
    const QString group = groupBox->currentData().toString();
    const QString password = passwordBox->text();
    // With nothing chosen, person stays a default Value for :person.
    platform::db::Value person;
    if (personBox->hasValue())
        person = personBox->keyValue();
    // One call on the server: the login's role and its user row in one transaction, the list
    // read again in the same round trip.
    ui::writeAndReopen(users_, [&](platform::db::UnitOfWork& work) {
        // Group mode sends no password and Password mode sends no group, even though the boxes
        // still hold values.
        if (mode_ == Mode::Add)
            work.exec(kAddLogin, {{"name", name}, {"password", password}, {"grp", group}, {"person", person}});
        else if (mode_ == Mode::Group)
            work.exec(kMoveLogin, {{"name", name}, {"grp", group}});
        else
            work.exec(kResetPassword, {{"name", name}, {"password", password}});
    });
    // A new login gets a new row, so the reopened list is moved onto it by name.
    if (mode_ == Mode::Add)
        users_.locate(QStringLiteral("s_name"), name);
    closeModal(platform::ui::mrOk);
}

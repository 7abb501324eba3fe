/*
 * Shows the users query in a grid, with a search box that filters by login prefix. Its buttons
 * open the one UserCard in Add, Group or Password mode, or disable the current login. show()
 * builds a fresh screen on every call, runs FormCreate on it and on its card, opens users for the
 * length of the modal show and destroys the screen on return. The card and disableUser write
 * through writeAndReopen on users, so the grid is read again after each change.
 */
#include "reference/UsersScreen.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"

#include <memory>

using platform::ui::connectHandler;

namespace {

// Each user row with its login's group (the program's groups only), person and whether the
// server lets the login in.
constexpr const char* kUsers = R"sql(select u.id, u.s_name,
  coalesce(g.caption, '') as group_caption, coalesce(g.rolname, '') as group_role,
  coalesce(p.s_caption, '') as person_caption,
  case when r.oid is null then 'нет логина' when r.rolcanlogin then 'разрешён' else 'отключён' end as s_state
from adm_user.users u
left join pg_roles r on r.rolname = u.s_name
left join cmn_contractor.person p on p.id = u.id_person
left join lateral (
  select string_agg(case gr.rolname when 'veltro_administrator' then 'Администратор' when 'veltro_master' then 'Мастер'
                      when 'veltro_users' then 'Мастер' when 'veltro_clerk' then 'Клерк'
                      when 'veltro_economist' then 'Экономист' else 'Вход' end, ', ' order by gr.rolname) as caption,
         min(gr.rolname) as rolname
    from pg_auth_members m join pg_roles gr on gr.oid = m.roleid
   where m.member = r.oid and gr.rolname like 'veltro\_%') g on true
order by u.s_name)sql";

// Disables the login on the server.
constexpr const char* kDisableLogin = "select adm_user.disable_login(:name)";

constexpr const char* kSearchPrefix = "s_name like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

UsersScreen::UsersScreen(QWidget* parent)
    : Screen(parent), users(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Пользователи"));
    // fromUtf8 because the query contains Cyrillic text; the ASCII search constants use
    // fromLatin1.
    users.setSql(QString::fromUtf8(kUsers));
    usersGrid = new platform::ui::Grid(&users, {
        {"s_name", "Логин", 150},
        {"group_caption", "Группа", 130},
        {"person_caption", "Сотрудник", 260},
        {"s_state", "Вход", 90}});
    addButton = new QPushButton(QStringLiteral("Добавить"));
    groupButton = new QPushButton(QStringLiteral("Группа"));
    passwordButton = new QPushButton(QStringLiteral("Пароль"));
    disableButton = new QPushButton(QStringLiteral("Отключить"));
    // searchBox and exitButton are used right after this call, so it must create them.
    ui::buildWorkListScreen(*this, usersGrid, QSize(720, 420), {addButton, groupButton, passwordButton, disableButton}, {searchBox, exitButton});
    ui::installSearch(searchBox, users, QString::fromLatin1(kSearchPrefix), QString::fromLatin1(kSearchSuffix),
                      ui::SearchKeys::A);
    // The card is given this screen's users, so its saves reopen this grid.
    card = new UserCard(users, this);

    connectHandler(addButton, &QPushButton::clicked, this, &UsersScreen::addUser);
    connectHandler(groupButton, &QPushButton::clicked, this, &UsersScreen::changeGroup);
    connectHandler(passwordButton, &QPushButton::clicked, this, &UsersScreen::changePassword);
    connectHandler(disableButton, &QPushButton::clicked, this, &UsersScreen::disableUser);
    // A double click on a row acts like the Группа button.
    connectHandler(usersGrid, &platform::ui::Grid::rowDoubleClicked, this, &UsersScreen::changeGroup);
}

void UsersScreen::show()
{
    // The unique_ptr destroys the screen, and the card it owns, when show() returns.
    auto screen = std::make_unique<UsersScreen>();
    // Both FormCreate calls are made here, before the first show.
    screen->FormCreate();
    screen->card->FormCreate();
    screen->users.open();
    screen->showModal();
    screen->users.close();
}

void UsersScreen::addUser()
{
    card->open(UserCard::Mode::Add);
}

void UsersScreen::changeGroup()
{
    // A closed or empty list has no current login, so nothing happens.
    if (!users.active() || users.isEmpty())
        return;
    // group_role is the role name the card looks up in its group box. A login outside the
    // program's groups has an empty value, which leaves the box unselected.
    card->open(UserCard::Mode::Group, users.field("s_name").asString(), users.field("group_role").asString());
}

void UsersScreen::changePassword()
{
    if (!users.active() || users.isEmpty())
        return;
    card->open(UserCard::Mode::Password, users.field("s_name").asString());
}

void UsersScreen::disableUser()
{
    if (!users.active() || users.isEmpty())
        return;
    const QString name = users.field("s_name").asString();
    // A refused question leaves the login unchanged.
    if (!platform::ui::Prompter::question(
            platform::ui::kRequestTitle,
            QStringLiteral("Отключить логин «%1»? Он больше не сможет войти в программу; новый пароль включит его снова.")
                .arg(name)))
        return;
    ui::writeAndReopen(users, [&](platform::db::UnitOfWork& work) { work.exec(kDisableLogin, {{"name", name}}); });
}

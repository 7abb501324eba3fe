/*
 * Lists the roles with their validity dates and an active column, and opens the role card to add
 * or change a role. After a save the card reopens the list. After a cancel this screen reopens it,
 * for add, or refreshes it, for change. The roles dataset is opened on each activation and by
 * showRoleAdministration, and it is closed on FormClose and after the modal display.
 */
#include "reference/Unit35.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/Unit58.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm35> Form35;

TForm35::TForm35(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Роли"));
    DBGridEh1 = new platform::ui::Grid(&dataModule->roles, {
        {"s_caption", "Наименование", 280},
        {"s_name", "Системное имя", 180},
        {"d_begin", "Дата начала", 110},
        {"d_end", "Дата оконч.", 110}});
    // The active column is added separately so that its alignment can be set to centred.
    platform::ui::GridColumn active;
    active.field = QStringLiteral("yesno");
    active.title = QStringLiteral("Активна");
    active.width = 80;
    active.alignment = Qt::AlignCenter;
    DBGridEh1->addColumn(active);
    ui::buildListScreen(*this, DBGridEh1, QSize(825, 617), {Button1, Button2, Button3, Edit1, Button4});

    // Button3 is given no handler, so Delete does nothing here.
    connectHandler(Button1, &QPushButton::clicked, this, &TForm35::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm35::Button2Click);
}

void TForm35::FormActivate()
{
    dataModule->roles.open();
}

void TForm35::FormClose()
{
    dataModule->roles.close();
}

void TForm35::Button1Click()
{
    // A saved role is listed at once: the card reopens the list with its save.
    if (!reference::addRole())
        ui::reopen(dataModule->roles);
}

void TForm35::Button2Click()
{
    auto& role = dataModule->roles;
    if (role.isEmpty())
        return;
    // The card reopens the list on its row with its save.
    if (!reference::changeRole(role.field("s_caption").asString().trimmed(), role.field("s_name").asString().trimmed(),
                               role.field("b_active").asInt() != 0))
        ui::refresh(role);
}

namespace reference {

void showRoleAdministration()
{
    TForm35& list = *Form35;
    list.Tag = 0;
    // FormActivate also opens the dataset, so both paths find it open.
    dataModule->roles.open();
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    dataModule->roles.close();
}

} // namespace reference

/*
 * Lists the shared roles dataset with caption, system name, validity dates and a centred active
 * column, and hands adding and changing to the role card. The dataset is opened by the menu entry
 * and again on each activation. It is closed both when the screen closes and after the modal show
 * ends. When the card returns without a save, the list is reopened or refreshed here, since a save
 * does that itself.
 */
#include "reference/RoleAdministration.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/RoleCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<RoleAdministration> roleAdministration;

RoleAdministration::RoleAdministration(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form35"));
    setWindowTitle(QStringLiteral("Роли"));
    rolesGrid = new platform::ui::Grid(&dataModule->roles, {
        {"s_caption", "Наименование", 280},
        {"s_name", "Системное имя", 180},
        {"d_begin", "Дата начала", 110},
        {"d_end", "Дата оконч.", 110}});
    // Added on its own so that the column can carry a centred alignment.
    platform::ui::GridColumn active;
    active.field = QStringLiteral("yesno");
    active.title = QStringLiteral("Активна");
    active.width = 80;
    active.alignment = Qt::AlignCenter;
    rolesGrid->addColumn(active);
    ui::buildListScreen(*this, rolesGrid, QSize(825, 617), {addButton, changeButton, deleteButton, searchBox, exitButton});

    connectHandler(addButton, &QPushButton::clicked, this, &RoleAdministration::addRole);
    connectHandler(changeButton, &QPushButton::clicked, this, &RoleAdministration::changeRole);
}

void RoleAdministration::FormActivate()
{
    dataModule->roles.open();
}

void RoleAdministration::FormClose()
{
    dataModule->roles.close();
}

void RoleAdministration::addRole()
{
    // A saved role is listed at once: the card reopens the list with its save.
    if (!reference::addRole())
        ui::reopen(dataModule->roles);
}

void RoleAdministration::changeRole()
{
    auto& role = dataModule->roles;
    // With no rows there is no current role to show in the card.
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
    RoleAdministration& list = *roleAdministration;
    list.Tag = 0;
    dataModule->roles.open();
    // The add and delete buttons are shown each time the menu opens the screen.
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    dataModule->roles.close();
}

} // namespace reference

#include "reference/RoleList.h"

#include "data/DataModule.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

ui::OnFirstUse<RoleList> roleList;

namespace {

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

RoleList::RoleList(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("Роли"));
    rolesGrid = new platform::ui::Grid(&dataModule->roles, {
        {"s_caption", "Наименование", 300},
        {"s_name", "Системное имя", 220}});
    ui::buildListScreen(*this, rolesGrid, QSize(576, 479), {addButton, changeButton, deleteButton, searchBox, exitButton});
    searchBox->setMinimumWidth(120);

    ui::installSearch(searchBox, dataModule->roles, QString::fromLatin1(kSearchPrefix), QString::fromLatin1(kSearchSuffix),
                      ui::SearchKeys::A);
}

void RoleList::FormClose()
{
    // The administration list shares the roles dataset and has no search box: the search ends
    // with this screen, so that list never opens filtered.
    searchBox->clear();
}

namespace reference {

void showRoles()
{
    RoleList& list = *roleList;
    dataModule->roles.open();
    list.showModal();
    dataModule->roles.close();
}

} // namespace reference

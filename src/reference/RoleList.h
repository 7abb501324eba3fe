// Roles list: the roles by name and system name, read-only, with a search box.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class RoleList : public ui::Screen {
    Q_OBJECT
public:
    explicit RoleList(QWidget* parent = nullptr);
    void FormClose() override;

    platform::ui::Grid* rolesGrid;
    // "Добавить", "Изменить" and "Удалить" do nothing here: roles are kept in the administration list.
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;
};

extern ui::OnFirstUse<RoleList> roleList;

namespace reference {

// "Роли" as the menu opens it: the roles, to look through and search.
void showRoles();

} // namespace reference

// Role administration: the roles with their validity dates and active flag; adds and changes them.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class RoleAdministration : public ui::Screen {
    Q_OBJECT
public:
    explicit RoleAdministration(QWidget* parent = nullptr);
    // Opens the roles (when closed) each time the screen becomes active; closes them on leaving.
    void FormActivate() override;
    void FormClose() override;

    void addRole(); // "Добавить"
    void changeRole(); // "Изменить"; also a double click

    platform::ui::Grid* rolesGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton; // "Удалить": roles are never deleted
    QLineEdit* searchBox;      // fills the panel; no search here
    QPushButton* exitButton;
};

extern ui::OnFirstUse<RoleAdministration> roleAdministration;

namespace reference {

// "Администрарование" as the menu opens it: the roles, to add and change.
void showRoleAdministration();

} // namespace reference

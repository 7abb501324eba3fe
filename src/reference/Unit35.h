// Role administration: the roles with their validity dates and active flag; adds and changes them.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class TForm35 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);
    // Opens the roles (when closed) each time the screen becomes active; closes them on leaving.
    void FormActivate() override;
    void FormClose() override;

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить"; also a double click

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3; // "Удалить": roles are never deleted
    QLineEdit* Edit1;     // fills the panel; no search here
    QPushButton* Button4;
};

extern ui::OnFirstUse<TForm35> Form35;

namespace reference {

// "Администрарование" as the menu opens it: the roles, to add and change.
void showRoleAdministration();

} // namespace reference

// "Пользователи", for administrators: the program's logins with their groups and people; adding a login, moving it to another group, a new password, disabling it.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "reference/UserCard.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class UsersScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit UsersScreen(QWidget* parent = nullptr);

    // Creates the screen, shows it modally with the logins read afresh, and destroys it again.
    static void show();

    void addUser(); // "Добавить"
    void changeGroup(); // "Группа"
    void changePassword(); // "Пароль"
    void disableUser(); // "Отключить"

    // The logins: id, s_name, group_caption, group_role, person_caption, s_state.
    platform::db::Dataset users;

    platform::ui::Grid* usersGrid;
    QPushButton* addButton;
    QPushButton* groupButton;
    QPushButton* passwordButton;
    QPushButton* disableButton;
    QLineEdit* searchBox;    // search by login
    QPushButton* exitButton; // Выход
    UserCard* card;
};

// Role card: caption, system name and active flag of one role; saving restarts or ends its validity.
#pragma once

#include "ui/Screen.h"
#include "ui/CardScreen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

class RoleCard : public ui::Screen {
    Q_OBJECT
public:
    explicit RoleCard(QWidget* parent = nullptr);

    // "Записать": Tag 0 inserts a role, any other Tag changes the current role of the list.
    void save();

    QLineEdit* nameBox; // Наименование
    QLineEdit* systemNameBox; // Системное имя
    QCheckBox* activeCheck; // Активна
    QPushButton* saveButton; // Записать
    QPushButton* exitButton; // Выход

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<RoleCard> roleCard;

namespace reference {

// The role card, empty and active, for a new role; a save adds it to the role administration
// list. Returns whether it was saved.
bool addRole();
// The role card showing these values, for a change of the role list's current row; a save writes
// it and reopens the list on its row. Returns whether it was saved.
bool changeRole(const QString& caption, const QString& systemName, bool active);

} // namespace reference

// A login's card on the users screen: a new login (name, password typed twice, group, person),
// another group for a login, or a new password for it; "Записать" writes it on the server.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Screen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

class UserCard : public ui::Screen {
    Q_OBJECT
public:
    enum class Mode { Add, Group, Password };

    // `users`: the list that shows the change, read again in the same transaction.
    explicit UserCard(platform::db::Dataset& users, QWidget* parent = nullptr);

    // Shows the card modally for a new login, or for the login `name` (currently in `group`,
    // a group role) in the other modes; its modal result (mrOk once written).
    int open(Mode mode, const QString& name = {}, const QString& group = {});

    void save(); // "Записать"

    QLineEdit* loginBox;
    QLineEdit* passwordBox;
    QLineEdit* passwordAgainBox;
    QComboBox* groupBox;                  // item data: the group role
    platform::ui::LookupCombo* personBox; // optional
    QPushButton* saveButton;              // Записать
    QPushButton* cancelButton;            // Отмена

    // The people to choose from: the employees by name.
    platform::db::Dataset people;

private:
    void showRow(QWidget* field, bool visible);
    platform::db::Dataset& users_;
    QFormLayout* form_ = nullptr;
    Mode mode_ = Mode::Add;
};

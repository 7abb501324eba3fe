// Department card: name, note, warehouse kind and parent department of one department.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class DepartmentCard : public ui::Screen {
    Q_OBJECT
public:
    explicit DepartmentCard(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormClose() override;

    void save();         // "Записать"
    void storeToggled(); // "Склад" checked or unchecked by the user

    // Opens the parent list (when closed), sorted by caption.
    void openParents();
    // Shows a warehouse kind: 0..2 checks "Склад" and selects the kind, -1 (or anything else)
    // clears both; the kind box and its label are enabled only for a warehouse.
    void showStoreKind(int kind);

    QLineEdit* nameBox; // Наименование
    QLineEdit* descriptionBox; // Описание
    QCheckBox* storeCheck;
    QLabel* storeKindLabel;
    QComboBox* storeKindBox; // item index = kind
    platform::ui::LookupCombo* parentBox;
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The parents to choose from: the whole department table, sorted by caption on the client.
    platform::db::Dataset parentDepartments;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<DepartmentCard> departmentCard;

namespace reference {

// The department card, empty, for a new department (no store kind, the parent box on the first
// department); a save adds it to the departments list. Returns whether it was saved.
bool addDepartment();
// The department card showing these values (storeKind 0..2, or -1 for a department that is no
// store), for a change of the departments list's current row; a save writes it and reopens the
// list. Returns whether it was saved.
bool changeDepartment(const QString& caption, const QString& description, int storeKind, qint64 parentId);

} // namespace reference

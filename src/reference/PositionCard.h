// Position card: name, description and department of one position.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/LookupCombo.h"
#include "ui/CardScreen.h"

#include <QLineEdit>
#include <QPushButton>

class PositionCard : public ui::Screen {
    Q_OBJECT
public:
    explicit PositionCard(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormClose() override;

    void save(); // "Записать"

    // Opens the department list (when closed), sorted by caption.
    void openDepartments();

    QLineEdit* nameBox; // Наименование
    QLineEdit* descriptionBox; // Описание
    platform::ui::LookupCombo* departmentBox;
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The departments to choose from: the whole table, sorted by caption on the client.
    platform::db::Dataset departments;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<PositionCard> positionCard;

namespace reference {

// The position card, empty, for a new position (the department box on the first department); a
// save adds it to the positions list. Returns whether it was saved.
bool addPosition();
// The position card showing these values, for a change of the positions list's current row; a
// save writes it and reopens the list. Returns whether it was saved.
bool changePosition(const QString& caption, const QString& description, qint64 departmentId);

} // namespace reference

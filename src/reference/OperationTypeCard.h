// Operation type card: name and description of one operation type.
#pragma once

#include "ui/Screen.h"
#include "ui/CardScreen.h"

#include <QLineEdit>
#include <QPushButton>

class OperationTypeCard : public ui::Screen {
    Q_OBJECT
public:
    explicit OperationTypeCard(QWidget* parent = nullptr);
    // Puts the focus into the name box.
    void FormActivate() override;

    // "Записать": Tag 1 inserts a type, any other Tag changes the current type of the list.
    void save();

    QLineEdit* nameBox; // Операция
    QLineEdit* descriptionBox; // Описание
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<OperationTypeCard> operationTypeCard;

namespace reference {

// The operation type card, empty, for a new type; a save adds it to the operation types list.
// Returns whether it was saved.
bool addOperationType();
// The operation type card showing these values, for a change of the operation types list's
// current row; a save writes it and reopens the list. Returns whether it was saved.
bool changeOperationType(const QString& caption, const QString& description);

} // namespace reference

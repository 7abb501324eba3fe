// Operation types list: the kinds of work operations consist of; also the operation type picker.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class OperationTypeList : public ui::Screen {
    Q_OBJECT
public:
    explicit OperationTypeList(QWidget* parent = nullptr);
    // Puts the focus into the search box when it is visible.
    void FormActivate() override;

    void addOperationType(); // "Добавить"
    void changeOrPick(); // "Изменить", or the pick when Tag is not 0; also a double click
    void deleteOperationType(); // "Удалить"

    platform::ui::Grid* operationTypesGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;

    // What the last pick handed back to the operation editor.
    ui::PickedOperationType chosenOperationType;

private:
    void changeOperationType();
    void pickForOperation();
};

extern ui::OnFirstUse<OperationTypeList> operationTypeList;

namespace reference {

// "Операции" as the menu opens it: the operation types, with "Добавить" and "Удалить".
void showOperationTypes();
// Offers the operation type picker of this list to the other screens (at start-up; the list is
// made on the first pick).
void offerOperationTypePicker();

} // namespace reference

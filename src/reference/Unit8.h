// Operation types list: the kinds of work operations consist of; also the operation type picker.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class TForm8 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    // Puts the focus into the search box when it is visible.
    void FormActivate() override;

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить", or the pick when Tag is not 0; also a double click
    void Button3Click(); // "Удалить"

    platform::ui::Grid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // search
    QPushButton* Button4;

    // What the last pick handed back to the operation editor.
    ui::PickedOperationType Chosen;

private:
    void changeOperationType();
    void pickForOperation();
};

extern ui::OnFirstUse<TForm8> Form8;

namespace reference {

// "Операции" as the menu opens it: the operation types, with "Добавить" and "Удалить".
void showOperationTypes();
// Offers the operation type picker of this list to the other screens (at start-up; the list is
// made on the first pick).
void offerOperationTypePicker();

} // namespace reference

// Counterparties list: the legal persons that order and supply; also the counterparty picker.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class TForm34 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);
    // The counterparty picker other screens ask for (see ui::Pickers): shown in pick mode `mode`
    // for a caller holding the counterparty `heldId` (0 in mode 60); returns what the pick hands
    // back (also left in Chosen).
    ui::PickedCounterparty showAsPicker(int mode, int heldId = 0);

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить", or the pick in modes 43, 60, 61; also a double click
    void Button3Click(); // "Удалить"

    platform::ui::Grid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // search by short name
    QPushButton* Button4;

    // The counterparty the caller of a pick holds, set by the opener next to Tag; what the last
    // pick handed back (in mode 60 only the id).
    int CallerHeldId = 0;
    ui::PickedCounterparty Chosen;

private:
    void changeCounterparty();
    void pickForHeader();
    void pickSupplierOfRequest();
};

extern ui::OnFirstUse<TForm34> Form34;

namespace reference {

// "Контрагенты" as the menu opens it: the counterparties, with "Добавить" and "Удалить".
void showCounterparties();
// Offers the counterparty pickers of this list to the other screens (at start-up; the list is
// made on the first pick).
void offerCounterpartyPickers();

} // namespace reference

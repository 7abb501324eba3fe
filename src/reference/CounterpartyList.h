// Counterparties list: the legal persons that order and supply; also the counterparty picker.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class CounterpartyList : public ui::Screen {
    Q_OBJECT
public:
    explicit CounterpartyList(QWidget* parent = nullptr);
    // The counterparty picker other screens ask for (see ui::Pickers): shown in pick mode `mode`
    // for a caller holding the counterparty `heldId` (0 in mode 60); returns what the pick hands
    // back (also left in chosenCounterparty).
    ui::PickedCounterparty showAsPicker(int mode, int heldId = 0);

    void addCounterparty(); // "Добавить"
    void changeOrPick(); // "Изменить", or the pick in modes 43, 60, 61; also a double click
    void deleteCounterparty(); // "Удалить"

    platform::ui::Grid* counterpartiesGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // search by short name
    QPushButton* exitButton;

    // The counterparty the caller of a pick holds, set by the opener next to Tag; what the last
    // pick handed back (in mode 60 only the id).
    int heldCounterpartyId = 0;
    ui::PickedCounterparty chosenCounterparty;

private:
    void changeCounterparty();
    void pickForHeader();
    void pickSupplierOfRequest();
};

extern ui::OnFirstUse<CounterpartyList> counterpartyList;

namespace reference {

// "Контрагенты" as the menu opens it: the counterparties, with "Добавить" and "Удалить".
void showCounterparties();
// Offers the counterparty pickers of this list to the other screens (at start-up; the list is
// made on the first pick).
void offerCounterpartyPickers();

} // namespace reference

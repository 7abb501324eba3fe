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
    // The counterparty picker other screens ask for (see ui::Pickers): shown in pick mode `mode`.
    void showAsPicker(int mode);

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить", or the pick in modes 43, 60, 61; also a double click
    void Button3Click(); // "Удалить"

    platform::ui::Grid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // search by short name
    QPushButton* Button4;

    // The callers of the pick modes, set by the opener next to Tag.
    ui::CounterpartyPickCallerHeader* Caller43 = nullptr;
    ui::CounterpartyPickCaller60* Caller60 = nullptr;
    ui::CounterpartyPickCallerHeader* Caller61 = nullptr;

private:
    void changeCounterparty();
    void pickForHeader(ui::CounterpartyPickCallerHeader* caller);
    void pickSupplierOfRequest(ui::CounterpartyPickCaller60* caller);
};

extern ui::OnFirstUse<TForm34> Form34;

namespace reference {

// "Контрагенты" as the menu opens it: the counterparties, with "Добавить" and "Удалить".
void showCounterparties();
// Offers the counterparty pickers of this list to the other screens (at start-up; the list is
// made on the first pick).
void offerCounterpartyPickers();

} // namespace reference

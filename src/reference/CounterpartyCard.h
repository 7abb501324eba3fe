// Counterparty card: short and full name, ИНН and ОГРН of one counterparty, stored as typed.
#pragma once

#include "ui/Screen.h"
#include "ui/CardScreen.h"

#include <QLineEdit>
#include <QPushButton>

class CounterpartyCard : public ui::Screen {
    Q_OBJECT
public:
    explicit CounterpartyCard(QWidget* parent = nullptr);

    // "Записать": Tag 1 inserts a counterparty, any other Tag changes the current one of the list.
    void save();

    QLineEdit* shortNameBox; // Наименование (short name)
    QLineEdit* fullNameBox; // Полное наимен. (full name)
    QLineEdit* innBox; // ИНН
    QLineEdit* ogrnBox; // ОГРН
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<CounterpartyCard> counterpartyCard;

namespace reference {

// What the counterparty card shows of a counterparty when it opens to change it.
struct CounterpartyValues {
    QString shortName;
    QString fullName;
    QString inn;
    QString ogrn;
};

// The counterparty card, empty, for a new counterparty; a save adds it to the counterparties
// list. Returns whether it was saved.
bool addCounterparty();
// The counterparty card showing these values, for a change of the counterparties list's current
// row; a save writes it and reopens the list. Returns whether it was saved.
bool changeCounterparty(const CounterpartyValues& counterparty);

} // namespace reference

/*
 * Edits one counterparty's short and full name, ИНН and ОГРН in a modal card. The opener functions
 * set Tag and fill or clear the four boxes. The save hands the field bindings to ui::saveCard
 * together with the insert and update statements and the counterparties dataset. Tag 1 selects the
 * insert, and any other value selects the update.
 */
#include "reference/CounterpartyCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<CounterpartyCard> counterpartyCard;

namespace {

constexpr const char* kInsertCounterparty =
    R"sql(INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn)VALUES(:s_caption,:s_full_caption ,:s_ogrn, :s_inn))sql";
constexpr const char* kUpdateCounterparty =
    R"sql(UPDATE cmn_contractor.jur_person  SET s_caption=:s_caption, s_full_caption=:s_full_caption, s_ogrn=:s_ogrn, s_inn=:s_inn WHERE id=:id)sql";

// Column size of the counterparty texts.
constexpr int kTextLength = 254;

} // namespace

CounterpartyCard::CounterpartyCard(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("Ведение контрагентов"));
    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    // Each of the four boxes is limited to kTextLength characters.
    shortNameBox = card.addEdit(QStringLiteral("Наименование"), kTextLength);
    fullNameBox = card.addEdit(QStringLiteral("Полное ниамен."), kTextLength);
    innBox = card.addEdit(QStringLiteral("ИНН"), kTextLength);
    ogrnBox = card.addEdit(QStringLiteral("ОГРН"), kTextLength);
    const auto buttons = card.finish(QSize(422, 153));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // Only the full name is required; the texts are stored as typed, blanks included.
    fields_.text(fullNameBox, QStringLiteral("s_full_caption"), ui::CardFields::Required, true);
    fields_.text(shortNameBox, QStringLiteral("s_caption"), ui::CardFields::Optional, true);
    fields_.text(ogrnBox, QStringLiteral("s_ogrn"), ui::CardFields::Optional, true);
    fields_.text(innBox, QStringLiteral("s_inn"), ui::CardFields::Optional, true);
    connectHandler(saveButton, &QPushButton::clicked, this, &CounterpartyCard::save);
}

void CounterpartyCard::save()
{
    ui::saveCard(*this, fields_, {kInsertCounterparty, kUpdateCounterparty, &dataModule->counterparties}, Tag == 1);
}

namespace reference {

bool addCounterparty()
{
    CounterpartyCard& card = *counterpartyCard;
    card.Tag = 1;
    // All four boxes are cleared, since the one shared card may still show the last counterparty
    // it edited.
    card.fullNameBox->clear();
    card.shortNameBox->clear();
    card.innBox->clear();
    card.ogrnBox->clear();
    return card.showModal() == platform::ui::mrOk;
}

bool changeCounterparty(const CounterpartyValues& counterparty)
{
    CounterpartyCard& card = *counterpartyCard;
    card.Tag = 0;
    // The values arrive trimmed from the list, and Tag 0 selects the update.
    card.shortNameBox->setText(counterparty.shortName);
    card.fullNameBox->setText(counterparty.fullName);
    card.innBox->setText(counterparty.inn);
    card.ogrnBox->setText(counterparty.ogrn);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

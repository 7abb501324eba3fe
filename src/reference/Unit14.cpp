/*
 * Edits one counterparty's short name, full name, ИНН and ОГРН in a modal card and saves it into
 * the counterparties dataset. addCounterparty clears the four boxes and sets Tag 1;
 * changeCounterparty fills them and sets Tag 0. The save inserts only when Tag is 1, the reverse
 * of the role card's convention. The boxes are laid out short name first, although Edit1 holds the
 * full name.
 */
#include "reference/Unit14.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm14> Form14;

namespace {

constexpr const char* kInsertCounterparty =
    R"sql(INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn)VALUES(:s_caption,:s_full_caption ,:s_ogrn, :s_inn))sql";
constexpr const char* kUpdateCounterparty =
    R"sql(UPDATE cmn_contractor.jur_person  SET s_caption=:s_caption, s_full_caption=:s_full_caption, s_ogrn=:s_ogrn, s_inn=:s_inn WHERE id=:id)sql";

// Column size of the counterparty texts.
constexpr int kTextLength = 254;

} // namespace

TForm14::TForm14(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Ведение контрагентов"));
    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    Edit2 = card.addEdit(QStringLiteral("Наименование"), kTextLength);
    Edit1 = card.addEdit(QStringLiteral("Полное ниамен."), kTextLength);
    Edit3 = card.addEdit(QStringLiteral("ИНН"), kTextLength);
    Edit4 = card.addEdit(QStringLiteral("ОГРН"), kTextLength);
    const auto buttons = card.finish(QSize(422, 153));
    Button5 = buttons.save;
    Button6 = buttons.cancel;

    // Only the full name is required; the texts are stored as typed, blanks included.
    fields_.text(Edit1, QStringLiteral("s_full_caption"), ui::CardFields::Required, true);
    fields_.text(Edit2, QStringLiteral("s_caption"), ui::CardFields::Optional, true);
    // Edit4 is the ОГРН box and Edit3 the ИНН box, so the numbers in the names do not follow the
    // layout order.
    fields_.text(Edit4, QStringLiteral("s_ogrn"), ui::CardFields::Optional, true);
    fields_.text(Edit3, QStringLiteral("s_inn"), ui::CardFields::Optional, true);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm14::Button5Click);
}

void TForm14::Button5Click()
{
    // Any Tag other than 1 takes the update statement.
    ui::saveCard(*this, fields_, {kInsertCounterparty, kUpdateCounterparty, &dataModule->counterparties}, Tag == 1);
}

namespace reference {

bool addCounterparty()
{
    TForm14& card = *Form14;
    // Tag 1 is this card's insert mode.
    card.Tag = 1;
    card.Edit1->clear();
    card.Edit2->clear();
    card.Edit3->clear();
    card.Edit4->clear();
    return card.showModal() == platform::ui::mrOk;
}

bool changeCounterparty(const CounterpartyValues& counterparty)
{
    TForm14& card = *Form14;
    card.Tag = 0;
    // Each value goes to its box by meaning, not by box number: shortName to Edit2, fullName to
    // Edit1.
    card.Edit2->setText(counterparty.shortName);
    card.Edit1->setText(counterparty.fullName);
    card.Edit3->setText(counterparty.inn);
    card.Edit4->setText(counterparty.ogrn);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

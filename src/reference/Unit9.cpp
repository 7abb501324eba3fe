/*
 * Holds the modal card for one operation type: a caption and a description edit bound to s_caption
 * and s_description. addOperationType clears both edits and sets Tag to 1. changeOperationType
 * fills them and sets Tag to 2. Both report whether the modal result was mrOk. On save, the card
 * hands both statements and dataModule->operationTypes to ui::saveCard, and Tag 1 chooses the
 * insert.
 */
#include "reference/Unit9.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm9> Form9;

namespace {

constexpr const char* kInsertOperationType =
    R"sql(insert into mnf_operation.operation_type(s_caption, s_description)VALUES(:s_caption ,:s_description))sql";
constexpr const char* kUpdateOperationType =
    R"sql(UPDATE mnf_operation.operation_type SET s_caption=:s_caption, s_description=:s_description where id=:id)sql";

// Column sizes of the operation type table.
constexpr int kCaptionLength = 254;
constexpr int kDescriptionLength = 4000;

} // namespace

TForm9::TForm9(QWidget* parent)
    : Screen(parent, ui::WindowVariant::IconOnly)
{
    setWindowTitle(QStringLiteral("Ведение оераций"));
    ui::CardBuilder card(*this, QString());
    Edit1 = card.addEdit(QStringLiteral("Операция"), kCaptionLength);
    Edit2 = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    const auto buttons = card.finish(QSize(418, 105));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // A caption is required and the description may stay empty.
    fields_.text(Edit1, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(Edit2, QStringLiteral("s_description"));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
}

void TForm9::FormActivate()
{
    Edit1->setFocus();
}

void TForm9::Button1Click()
{
    // Any Tag other than 1, as set by changeOperationType, makes this an update.
    ui::saveCard(*this, fields_, {kInsertOperationType, kUpdateOperationType, &dataModule->operationTypes}, Tag == 1);
}

namespace reference {

bool addOperationType()
{
    TForm9& card = *Form9;
    card.Edit1->clear();
    card.Edit2->clear();
    card.Tag = 1;
    return card.showModal() == platform::ui::mrOk;
}

bool changeOperationType(const QString& caption, const QString& description)
{
    TForm9& card = *Form9;
    card.Tag = 2;
    card.Edit1->setText(caption);
    card.Edit2->setText(description);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

/*
 * Edits one operation type, its name and description, in a modal card with no group caption.
 * reference::addOperationType clears both boxes and sets Tag to 1; reference::changeOperationType
 * fills them and sets Tag to 2. save passes Tag == 1 to ui::saveCard along with the insert and
 * update statements, so any Tag other than 1 writes a change. FormActivate puts the cursor in the
 * name box each time the card activates.
 */
#include "reference/OperationTypeCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<OperationTypeCard> operationTypeCard;

namespace {

// The parameter names match the two text fields bound in the constructor; the update adds :id for
// the row.
constexpr const char* kInsertOperationType =
    R"sql(insert into mnf_operation.operation_type(s_caption, s_description)VALUES(:s_caption ,:s_description))sql";
constexpr const char* kUpdateOperationType =
    R"sql(UPDATE mnf_operation.operation_type SET s_caption=:s_caption, s_description=:s_description where id=:id)sql";

// Column sizes of the operation type table.
constexpr int kCaptionLength = 254;
constexpr int kDescriptionLength = 4000;

} // namespace

OperationTypeCard::OperationTypeCard(QWidget* parent)
    : Screen(parent, ui::WindowVariant::IconOnly)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Ведение оераций"));
    // An empty caption, so the card's boxes get no group title.
    ui::CardBuilder card(*this, QString());
    nameBox = card.addEdit(QStringLiteral("Операция"), kCaptionLength);
    descriptionBox = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    const auto buttons = card.finish(QSize(418, 105));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    fields_.text(nameBox, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(descriptionBox, QStringLiteral("s_description"));
    connectHandler(saveButton, &QPushButton::clicked, this, &OperationTypeCard::save);
}

void OperationTypeCard::FormActivate()
{
    nameBox->setFocus();
}

void OperationTypeCard::save()
{
    ui::saveCard(*this, fields_, {kInsertOperationType, kUpdateOperationType, &dataModule->operationTypes}, Tag == 1);
}

namespace reference {

bool addOperationType()
{
    OperationTypeCard& card = *operationTypeCard;
    card.nameBox->clear();
    card.descriptionBox->clear();
    // Set after the boxes are cleared; Tag 1 is the only value for which save inserts.
    card.Tag = 1;
    return card.showModal() == platform::ui::mrOk;
}

bool changeOperationType(const QString& caption, const QString& description)
{
    OperationTypeCard& card = *operationTypeCard;
    // Any Tag other than 1 makes save an update, so 2 works here like the 0 the other cards use.
    card.Tag = 2;
    card.nameBox->setText(caption);
    card.descriptionBox->setText(description);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

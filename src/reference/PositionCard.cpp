/*
 * Edits one staff position in a modal card: its caption, description and department.
 * reference::addPosition clears the text boxes and sets Tag to 1. reference::changePosition fills
 * them and the department key and sets Tag to 0. save passes Tag == 1 to ui::saveCard along with
 * the insert and update statements. The department box draws from its own departments dataset on
 * the shared connection, which is opened sorted by caption before each showing and closed again in
 * FormClose.
 */
#include "reference/PositionCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<PositionCard> positionCard;

namespace {

// The parameter names match the fields bound in the constructor: the caption and description come
// from the text boxes and id_department from the department box's key; the update adds :id for the
// row.
constexpr const char* kInsertPosition =
    R"sql(insert into hrms_staffpos.staffpos(s_caption, s_description, id_department)VALUES(:s_caption ,:s_description, :id_department))sql";
constexpr const char* kUpdatePosition =
    R"sql(UPDATE hrms_staffpos.staffpos SET s_caption=:s_caption, s_description=:s_description, id_department=:id_department where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

// Column sizes of the position table.
constexpr int kCaptionLength = 254;
constexpr int kDescriptionLength = 4000;

} // namespace

PositionCard::PositionCard(QWidget* parent)
    : Screen(parent), departments(dataModule->connection)
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Ведение должностей"));
    departments.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    nameBox = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    descriptionBox = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    departmentBox = card.addLookup(QStringLiteral("Подразделение"));
    departmentBox->setList(&departments, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(430, 146));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    fields_.text(nameBox, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(descriptionBox, QStringLiteral("s_description"));
    fields_.key(departmentBox, QStringLiteral("id_department"));
    connectHandler(saveButton, &QPushButton::clicked, this, &PositionCard::save);
}

void PositionCard::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {departmentBox});
}

void PositionCard::FormClose()
{
    // Closed together with the card; the next add or change opens it again through
    // openDepartments.
    departments.close();
}

void PositionCard::openDepartments()
{
    ui::openSorted(departments, QString::fromLatin1(kByCaption));
}

void PositionCard::save()
{
    // Tag == 1 marks a new position: addPosition sets Tag to 1, changePosition to 0.
    ui::saveCard(*this, fields_, {kInsertPosition, kUpdatePosition, &dataModule->positions}, Tag == 1);
}

namespace reference {

bool addPosition()
{
    PositionCard& card = *positionCard;
    card.Tag = 1;
    // The list is opened before first() below, so the move happens on an open list.
    card.openDepartments();
    card.nameBox->clear();
    card.descriptionBox->clear();
    // The department box keeps the department chosen last.
    card.departments.first();
    return card.showModal() == platform::ui::mrOk;
}

bool changePosition(const QString& caption, const QString& description, qint64 departmentId)
{
    PositionCard& card = *positionCard;
    card.Tag = 0;
    card.nameBox->setText(caption);
    card.descriptionBox->setText(description);
    card.openDepartments();
    // The key is set after openDepartments, so the box's list is already open when it receives the
    // key.
    card.departmentBox->setKeyValue(departmentId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

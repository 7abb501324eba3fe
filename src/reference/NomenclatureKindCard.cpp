/*
 * Edits one nomenclature kind in a modal card: its caption and the department that stores it.
 * reference::addNomenclatureKind clears the name and sets Tag to 1.
 * reference::changeNomenclatureKind fills the name and the store key and sets Tag to 0. save
 * passes Tag == 1 to ui::saveCard along with the insert and update statements. The store box draws
 * from its own departments dataset, which is opened sorted by caption before each showing and
 * closed in FormClose.
 */
#include "reference/NomenclatureKindCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<NomenclatureKindCard> nomenclatureKindCard;

namespace {

// The parameter names match the fields bound in the constructor: :s_caption comes from the name
// box and :id_department from the store box's key.
constexpr const char* kInsertKind =
    R"sql(insert into cmn_inventory_items.nomenclature(s_caption, id_department)VALUES(:s_caption ,:id_department))sql";
constexpr const char* kUpdateKind =
    R"sql(UPDATE cmn_inventory_items.nomenclature SET s_caption=:s_caption, id_department=:id_department where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

constexpr int kCaptionLength = 254;

} // namespace

NomenclatureKindCard::NomenclatureKindCard(QWidget* parent)
    : Screen(parent), departments(dataModule->connection)
{
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("Номенклатура"));
    departments.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    nameBox = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    storeBox = card.addLookup(QStringLiteral("Склад"));
    storeBox->setList(&departments, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(422, 113));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // The store is not required: a kind without one is saved with department 0.
    fields_.text(nameBox, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.key(storeBox, QStringLiteral("id_department"));
    connectHandler(saveButton, &QPushButton::clicked, this, &NomenclatureKindCard::save);
}

void NomenclatureKindCard::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {storeBox});
}

void NomenclatureKindCard::FormClose()
{
    // Closed together with the card; the next add or change opens it again through
    // openDepartments.
    departments.close();
}

void NomenclatureKindCard::openDepartments()
{
    ui::openSorted(departments, QString::fromLatin1(kByCaption));
}

void NomenclatureKindCard::save()
{
    // Tag == 1 marks a new kind: addNomenclatureKind sets Tag to 1, changeNomenclatureKind to 0.
    ui::saveCard(*this, fields_, {kInsertKind, kUpdateKind, &dataModule->nomenclature}, Tag == 1);
}

namespace reference {

bool addNomenclatureKind()
{
    NomenclatureKindCard& card = *nomenclatureKindCard;
    card.Tag = 1;
    card.nameBox->clear();
    // The list is opened before first(), so there are rows to move to.
    card.openDepartments();
    // The store box keeps the store chosen last.
    card.departments.first();
    return card.showModal() == platform::ui::mrOk;
}

bool changeNomenclatureKind(const QString& caption, qint64 storeId)
{
    NomenclatureKindCard& card = *nomenclatureKindCard;
    card.Tag = 0;
    card.nameBox->setText(caption);
    card.openDepartments();
    // The key is set after the department list is open, so the box already has its list when it
    // receives the key.
    card.storeBox->setKeyValue(storeId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

/*
 * Edits one department in a modal card: its caption, description, parent department and, when it
 * is a store, the store kind. reference::addDepartment and reference::changeDepartment fill the
 * boxes, set Tag (1 for a new row, 0 for a change) and show the card. save then passes the bound
 * fields, both statements and Tag == 1 to ui::saveCard. The parent box draws from
 * parentDepartments, a separate dataset on the shared connection that openParents opens sorted by
 * caption and FormClose closes again. The store check and the kind box are kept in step only
 * through showStoreKind.
 */
#include "reference/DepartmentCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

// Both reference functions below reuse this one card, so a box they do not clear keeps its value
// from the last showing.
ui::OnFirstUse<DepartmentCard> departmentCard;

namespace {

// The named parameters match the names bound to fields_ in the constructor (s_caption,
// s_description, id_parent, type, s_type); the update adds :id for the row.
constexpr const char* kInsertDepartment =
    R"sql(insert into cmn_department.department(s_caption, s_description, id_parent, type, s_type)VALUES(:s_caption ,:s_description, :id_parent, :type,:s_type))sql";
constexpr const char* kUpdateDepartment =
    R"sql(UPDATE cmn_department.department SET s_caption=:s_caption, s_description=:s_description, id_parent=:id_parent, type=:type, s_type=:s_type where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

// Column sizes of the department table.
constexpr int kCaptionLength = 254;
constexpr int kDescriptionLength = 4000;

} // namespace

DepartmentCard::DepartmentCard(QWidget* parent)
    : Screen(parent), parentDepartments(dataModule->connection)
{
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Ведение подразделений (31)"));
    parentDepartments.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    nameBox = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    descriptionBox = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    storeCheck = card.addWide(new QCheckBox(QStringLiteral("Склад")));
    storeKindBox = card.add(QStringLiteral("Тип склада"), new QComboBox, &storeKindLabel);
    storeKindBox->addItems({QStringLiteral("Склад ГП"), QStringLiteral("Склад заготовок"), QStringLiteral("Склад сырья")});
    parentBox = card.addLookup(QStringLiteral("Род. подразделение"));
    parentBox->setList(&parentDepartments, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(425, 180));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;
    // Starts with no store: the box is unchecked, no kind is selected, and the kind box and its
    // label are disabled.
    showStoreKind(-1);

    fields_.text(nameBox, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(descriptionBox, QStringLiteral("s_description"));
    fields_.key(parentBox, QStringLiteral("id_parent"));
    // The store kind: its index in the box (-1 for no store) and its text.
    fields_.computed(QStringLiteral("type"), [this] { return storeKindBox->currentIndex(); });
    // A kind index of -1 gives an empty string, so a department that is not a store saves type -1
    // with an empty s_type; index 1 gives type 1 and s_type "Склад заготовок".
    fields_.computed(QStringLiteral("s_type"), [this] {
        return storeKindBox->currentIndex() >= 0 ? storeKindBox->currentText() : QString();
    });
    connectHandler(saveButton, &QPushButton::clicked, this, &DepartmentCard::save);
    // Only the user's click: the list sets the box without the click's side effect.
    connectHandler(storeCheck, &QCheckBox::clicked, this, &DepartmentCard::storeToggled);
}

void DepartmentCard::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {parentBox});
}

void DepartmentCard::FormClose()
{
    // Closes the parent list together with the card; every add or change calls openParents again
    // before showing.
    parentDepartments.close();
}

void DepartmentCard::openParents()
{
    ui::openSorted(parentDepartments, QString::fromLatin1(kByCaption));
}

void DepartmentCard::showStoreKind(int kind)
{
    // Only the index of an existing item counts as a store: with the three items, 2 is a store,
    // while 3 or -1 is not.
    const bool store = kind >= 0 && kind < storeKindBox->count();
    storeKindBox->setCurrentIndex(store ? kind : -1);
    // setChecked does not emit clicked, so this line does not call storeToggled again.
    storeCheck->setChecked(store);
    storeKindBox->setEnabled(store);
    storeKindLabel->setEnabled(store);
}

void DepartmentCard::storeToggled()
{
    // Checking the box picks the first kind, "Склад ГП"; unchecking it clears the kind and
    // disables the box.
    showStoreKind(storeCheck->isChecked() ? 0 : -1);
}

void DepartmentCard::save()
{
    // Tag == 1 marks a new department: addDepartment sets Tag to 1, changeDepartment to 0.
    ui::saveCard(*this, fields_, {kInsertDepartment, kUpdateDepartment, &dataModule->departments}, Tag == 1);
}

namespace reference {

bool addDepartment()
{
    DepartmentCard& card = *departmentCard;
    card.Tag = 1;
    // The parent list is opened before first(), so there is a row to move to.
    card.openParents();
    card.parentDepartments.first();
    card.nameBox->clear();
    card.descriptionBox->clear();
    // The parent box keeps the department chosen last.
    card.showStoreKind(-1);
    return card.showModal() == platform::ui::mrOk;
}

bool changeDepartment(const QString& caption, const QString& description, int storeKind, qint64 parentId)
{
    DepartmentCard& card = *departmentCard;
    card.Tag = 0;
    card.nameBox->setText(caption);
    card.descriptionBox->setText(description);
    card.openParents();
    // A kind outside the range, such as the -1 the list passes for a null type, shows as no store.
    card.showStoreKind(storeKind);
    // The key is set after openParents, so the box's list is already open when it receives the
    // key.
    card.parentBox->setKeyValue(parentId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

/*
 * Builds the department card and saves a department with an insert or an update, chosen by Tag.
 * The card has a name, a description, a "Склад" check box with a store-kind box, and a parent
 * lookup over the same department table. ShowKind keeps the check box, the kind box and its label
 * in step. The saved type and s_type are computed from the kind box when the card is saved.
 * addDepartment and changeDepartment fill the card, set Tag (1 for add, 0 for change) and show it
 * modally.
 */
#include "reference/Unit31.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm31> Form31;

namespace {

// :type and :s_type come from the computed fields, not from edits.
constexpr const char* kInsertDepartment =
    R"sql(insert into cmn_department.department(s_caption, s_description, id_parent, type, s_type)VALUES(:s_caption ,:s_description, :id_parent, :type,:s_type))sql";
constexpr const char* kUpdateDepartment =
    R"sql(UPDATE cmn_department.department SET s_caption=:s_caption, s_description=:s_description, id_parent=:id_parent, type=:type, s_type=:s_type where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

// Column sizes of the department table.
constexpr int kCaptionLength = 254;
// Limits the description edit to 4000 characters.
constexpr int kDescriptionLength = 4000;

} // namespace

TForm31::TForm31(QWidget* parent)
    : Screen(parent), cb_department(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение подразделений (31)"));
    cb_department.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    Edit1 = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    Edit2 = card.addEdit(QStringLiteral("Описание"), kDescriptionLength);
    CheckBox1 = card.addWide(new QCheckBox(QStringLiteral("Склад")));
    // type_label receives the row's label, so ShowKind can disable it together with the box.
    type_combo = card.add(QStringLiteral("Тип склада"), new QComboBox, &type_label);
    // The order of these items sets the stored type: 0, 1 and 2.
    type_combo->addItems({QStringLiteral("Склад ГП"), QStringLiteral("Склад заготовок"), QStringLiteral("Склад сырья")});
    p_department = card.addLookup(QStringLiteral("Род. подразделение"));
    p_department->setList(&cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(425, 180));
    Button1 = buttons.save;
    Button2 = buttons.cancel;
    // Starts the card with no store: the box unchecked and the kind box cleared and disabled.
    ShowKind(-1);

    fields_.text(Edit1, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(Edit2, QStringLiteral("s_description"));
    fields_.key(p_department, QStringLiteral("id_parent"));
    // The store kind: its index in the box (-1 for no store) and its text.
    fields_.computed(QStringLiteral("type"), [this] { return type_combo->currentIndex(); });
    // s_type stays empty when there is no store. Otherwise it is the item text; index 1, for
    // example, gives "Склад заготовок".
    fields_.computed(QStringLiteral("s_type"), [this] {
        return type_combo->currentIndex() >= 0 ? type_combo->currentText() : QString();
    });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm31::Button1Click);
    // Only the user's click: the list sets the box without the click's side effect.
    connectHandler(CheckBox1, &QCheckBox::clicked, this, &TForm31::CheckBox1Click);
}

void TForm31::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {p_department});
}

void TForm31::FormClose()
{
    cb_department.close();
}

void TForm31::OpenParents()
{
    ui::openSorted(cb_department, QString::fromLatin1(kByCaption));
}

void TForm31::ShowKind(int kind)
{
    // Only 0 up to count-1 counts as a store. -1, or 3 with three items, is treated as no store.
    const bool store = kind >= 0 && kind < type_combo->count();
    // Index -1 leaves the box with no current item.
    type_combo->setCurrentIndex(store ? kind : -1);
    CheckBox1->setChecked(store);
    type_combo->setEnabled(store);
    type_label->setEnabled(store);
}

void TForm31::CheckBox1Click()
{
    // Ticking the box selects kind 0, "Склад ГП", and unticking it clears the kind.
    ShowKind(CheckBox1->isChecked() ? 0 : -1);
}

void TForm31::Button1Click()
{
    // Tag == 1 inserts; any other Tag updates the current row of departments.
    ui::saveCard(*this, fields_, {kInsertDepartment, kUpdateDepartment, &dataModule->departments}, Tag == 1);
}

namespace reference {

bool addDepartment()
{
    TForm31& card = *Form31;
    card.Tag = 1;
    // The parents are opened before first() so that there is a row to move to.
    card.OpenParents();
    card.cb_department.first();
    card.Edit1->clear();
    card.Edit2->clear();
    // The parent box keeps the department chosen last.
    card.ShowKind(-1);
    return card.showModal() == platform::ui::mrOk;
}

bool changeDepartment(const QString& caption, const QString& description, int storeKind, qint64 parentId)
{
    TForm31& card = *Form31;
    card.Tag = 0;
    card.Edit1->setText(caption);
    card.Edit2->setText(description);
    card.OpenParents();
    // A storeKind of -1, which comes from a null type, shows the card as no store.
    card.ShowKind(storeKind);
    // Set after OpenParents, so the parent key is found among loaded rows.
    card.p_department->setKeyValue(parentId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

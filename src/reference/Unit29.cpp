/*
 * Builds the nomenclature kind card and writes a kind with an insert or an update, chosen by Tag.
 * The card has a required name edit and an optional store lookup over the department table.
 * addNomenclatureKind sets Tag to 1 and changeNomenclatureKind sets it to 0, and each fills the
 * card before showing it modally. The department dataset is opened before the lookup is
 * positioned, and FormClose closes it when the card closes.
 */
#include "reference/Unit29.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm29> Form29;

namespace {

// The parameters are named after the columns registered in fields_, which supplies their values.
constexpr const char* kInsertKind =
    R"sql(insert into cmn_inventory_items.nomenclature(s_caption, id_department)VALUES(:s_caption ,:id_department))sql";
// :id is not one of the columns registered in fields_, so it is left to saveCard.
constexpr const char* kUpdateKind =
    R"sql(UPDATE cmn_inventory_items.nomenclature SET s_caption=:s_caption, id_department=:id_department where id=:id)sql";

constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kByCaption = "s_caption ASC";

// Limits the name edit to 254 characters, the size of the caption column.
constexpr int kCaptionLength = 254;

} // namespace

TForm29::TForm29(QWidget* parent)
    : Screen(parent), cb_department(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Номенклатура"));
    cb_department.setTable(QString::fromLatin1(kDepartmentTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о позиции"));
    Edit1 = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    p_department = card.addLookup(QStringLiteral("Склад"));
    p_department->setList(&cb_department, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(422, 113));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // The store is not required: a kind without one is saved with department 0.
    fields_.text(Edit1, QStringLiteral("s_caption"), ui::CardFields::Required);
    // id_department takes the key of the department row chosen in the lookup.
    fields_.key(p_department, QStringLiteral("id_department"));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);
}

void TForm29::FormCreate()
{
    Screen::FormCreate();
    // p_department is the only widget given wheel keys, and this runs after the base class has
    // created the screen.
    ui::installWheelKeys(*this, {p_department});
}

void TForm29::FormClose()
{
    cb_department.close();
}

void TForm29::OpenDepartments()
{
    ui::openSorted(cb_department, QString::fromLatin1(kByCaption));
}

void TForm29::Button1Click()
{
    // Tag == 1 selects kInsertKind, and any other Tag selects kUpdateKind, with the nomenclature
    // dataset as the target.
    ui::saveCard(*this, fields_, {kInsertKind, kUpdateKind, &dataModule->nomenclature}, Tag == 1);
}

namespace reference {

bool addNomenclatureKind()
{
    TForm29& card = *Form29;
    // Tag must be set before showModal, because Button1Click reads it to choose the insert.
    card.Tag = 1;
    card.Edit1->clear();
    // The departments are opened first so that first() below has rows to move to.
    card.OpenDepartments();
    // The store box keeps the store chosen last.
    card.cb_department.first();
    // True only when the card closes with mrOk.
    return card.showModal() == platform::ui::mrOk;
}

bool changeNomenclatureKind(const QString& caption, qint64 storeId)
{
    TForm29& card = *Form29;
    card.Tag = 0;
    card.Edit1->setText(caption);
    card.OpenDepartments();
    // The key is set after OpenDepartments, so it is looked up among rows that are already loaded.
    card.p_department->setKeyValue(storeId);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

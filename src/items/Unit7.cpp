/*
 * Edits one inventory item as a card: a required name, three lookup boxes backed by this screen's
 * own datasets, and four number boxes. CardFields binds each box to a column, and a computed
 * column sets the paint flag from the paint consumption. The entry points open the lookup
 * datasets, fill the boxes, set the mode (Tag) and show the card modally, then close the datasets;
 * Button1 checks the name, type and unit and has saveCard insert or update by that mode.
 */
#include "items/Unit7.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

#include <optional>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm7> Form7;

namespace {

// The paint flag reaches the column through a cast to t_boolean; the computed field gives it 1 or
// 0.
constexpr const char* kInsertItem =
    R"sql(insert into cmn_inventory_items.inventory_items(marka, id_nom, massa,id_type, width, thick, ral, id_msm, ral_cons)VALUES(:marka , :id_nom, :massa, :id_type, :width, :thick, :ral::t_boolean, :id_msm, :ral_cons))sql";
constexpr const char* kUpdateItem =
    R"sql(UPDATE cmn_inventory_items.inventory_items SET marka=:marka, massa=:massa, id_nom=:id_nom, id_type=:id_type, width=:width, thick=:thick, ral=:ral::t_boolean, id_msm=:id_msm, ral_cons=:ral_cons where id=:id)sql";

constexpr const char* kMsmTable = "cmn_msm.msm";
constexpr const char* kNomenclature = R"sql(select * from cmn_inventory_items.nomenclature order by s_caption)sql";
// The table behind the item type box (cb_operation_state), read into the dataset named
// operation_state.
constexpr const char* kItemTypeTable = "cmn_inventory_items.ii_type";

constexpr int kNameLength = 254;

const QString kNoType = QStringLiteral("Не выбран тип ТМЦ!");
const QString kNoUnit = QStringLiteral("Не выбрана единица измерения!");

// An open dataset is left as it is, with its rows and position.
void openIfClosed(platform::db::Dataset& dataset)
{
    if (!dataset.active())
        dataset.open();
}

} // namespace

TForm7::TForm7(QWidget* parent)
    : Screen(parent), msm(dataModule->connection), nomenclature(dataModule->connection), operation_state(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение (7)"));
    msm.setTable(QString::fromLatin1(kMsmTable));
    nomenclature.setSql(QString::fromUtf8(kNomenclature));
    operation_state.setTable(QString::fromLatin1(kItemTypeTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные ТМЦ"));
    Edit1 = card.addEdit(QStringLiteral("Наименование"), kNameLength);
    cb_msm = card.addLookup(QStringLiteral("Ед. изм."));
    cb_msm->setList(&msm, QStringLiteral("id"), QStringLiteral("s_identification"));
    combo_nomenclature = card.addLookup(QStringLiteral("Вид номенклатуры"));
    combo_nomenclature->setList(&nomenclature, QStringLiteral("id"), QStringLiteral("s_caption"));
    cb_operation_state = card.addLookup(QStringLiteral("Тип"));
    cb_operation_state->setList(&operation_state, QStringLiteral("id"), QStringLiteral("s_caption"));
    Edit3 = card.addEdit(QStringLiteral("Длина (мм)"));
    Edit4 = card.addEdit(QStringLiteral("Толщина (мм)"));
    Edit2 = card.addEdit(QStringLiteral("Масса"));
    Edit5 = card.addEdit(QStringLiteral("Расход краски"));
    const auto buttons = card.finish(QSize(430, 270));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Mass, length, thickness and paint consumption accept decimal numbers only.
    for (QLineEdit* box : {Edit2, Edit3, Edit4, Edit5})
        ui::installNumberFilter(box, ui::NumberEntry::Decimal);
    // Each box is bound to the column of the same parameter name in kInsertItem and kUpdateItem.
    fields_.text(Edit1, QStringLiteral("marka"), ui::CardFields::Required);
    fields_.key(combo_nomenclature, QStringLiteral("id_nom"));
    fields_.key(cb_operation_state, QStringLiteral("id_type"));
    fields_.key(cb_msm, QStringLiteral("id_msm"));
    fields_.number(Edit2, QStringLiteral("massa"));
    fields_.number(Edit3, QStringLiteral("width"));
    fields_.number(Edit4, QStringLiteral("thick"));
    fields_.number(Edit5, QStringLiteral("ral_cons"));
    // The paint flag follows the paint consumption: painted when it is more than 0.
    fields_.computed(QStringLiteral("ral"), [this] {
        const auto consumption = ui::dbNumber(Edit5->text());
        return consumption && consumption->sign() > 0 ? 1 : 0;
    });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
}

void TForm7::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {combo_nomenclature});
}

void TForm7::FormActivate()
{
    Edit1->setFocus();
}

void TForm7::FormClose()
{
    nomenclature.close();
}

void TForm7::OpenTables()
{
    openIfClosed(msm);
    openIfClosed(nomenclature);
    openIfClosed(operation_state);
}

void TForm7::CloseTables()
{
    msm.close();
    nomenclature.close();
    operation_state.close();
}

void TForm7::showType(qint64 type)
{
    cb_operation_state->setKeyValue(type);
}

void TForm7::Button1Click()
{
    // Checked in order: the name, then the type, then the unit; each refusal stops the save, and
    // the lookup errors put the focus on the box at fault. The nomenclature kind is not checked.
    if (!ui::requireFilled({Edit1}))
        return;
    if (!cb_operation_state->hasValue()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoType);
        cb_operation_state->setFocus();
        return;
    }
    if (!cb_msm->hasValue()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoUnit);
        cb_msm->setFocus();
        return;
    }
    // The insert runs in kModeInsert and the update in any other mode; the items dataset is the
    // one passed with the statements.
    ui::saveCard(*this, fields_, {kInsertItem, kUpdateItem, &dataModule->items, false, true},
                 Tag == kModeInsert);
}

namespace items {

void addItem(int nomKind)
{
    // Every text box starts empty for a new item.
    for (QLineEdit* box : {Form7->Edit1, Form7->Edit2, Form7->Edit3, Form7->Edit4, Form7->Edit5})
        box->clear();
    // Opened before the key value is set, so the lookup has its list to show from.
    Form7->OpenTables();
    // The type and unit boxes keep what they showed last.
    Form7->combo_nomenclature->setKeyValue(nomKind);
    // Makes Button1 insert instead of update.
    Form7->Tag = TForm7::kModeInsert;
    Form7->showModal();
    Form7->CloseTables();
}

void changeItem(const ItemCard& item)
{
    // The lookups' lists are opened before their key values are set below.
    Form7->OpenTables();
    Form7->Tag = TForm7::kModeUpdate;
    Form7->Edit1->setText(item.name);
    Form7->Edit2->setText(item.mass);
    Form7->Edit3->setText(item.width);
    Form7->Edit4->setText(item.thickness);
    Form7->Edit5->setText(item.paintUse);
    // The nomenclature kind, type and unit come as ids; the lookups show the rows with those ids.
    Form7->combo_nomenclature->setKeyValue(item.nomKind);
    Form7->showType(item.type);
    Form7->cb_msm->setKeyValue(item.unit);
    Form7->showModal();
    // Closes the lookup datasets after every modal run.
    Form7->CloseTables();
}

} // namespace items

#include "items/ItemEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

#include <optional>

using platform::ui::connectHandler;

ui::OnFirstUse<ItemEditor> itemEditor;

namespace {

constexpr const char* kInsertItem =
    R"sql(insert into cmn_inventory_items.inventory_items(marka, id_nom, massa,id_type, width, thick, ral, id_msm, ral_cons)VALUES(:marka , :id_nom, :massa, :id_type, :width, :thick, :ral::t_boolean, :id_msm, :ral_cons))sql";
constexpr const char* kUpdateItem =
    R"sql(UPDATE cmn_inventory_items.inventory_items SET marka=:marka, massa=:massa, id_nom=:id_nom, id_type=:id_type, width=:width, thick=:thick, ral=:ral::t_boolean, id_msm=:id_msm, ral_cons=:ral_cons where id=:id)sql";

constexpr const char* kMsmTable = "cmn_msm.msm";
constexpr const char* kNomenclature = R"sql(select * from cmn_inventory_items.nomenclature order by s_caption)sql";
constexpr const char* kItemTypeTable = "cmn_inventory_items.ii_type";

constexpr int kNameLength = 254;

const QString kNoType = QStringLiteral("Не выбран тип ТМЦ!");
const QString kNoUnit = QStringLiteral("Не выбрана единица измерения!");

void openIfClosed(platform::db::Dataset& dataset)
{
    if (!dataset.active())
        dataset.open();
}

} // namespace

ItemEditor::ItemEditor(QWidget* parent)
    : Screen(parent), units(dataModule->connection), nomenclatureKinds(dataModule->connection), itemTypes(dataModule->connection)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Ведение (7)"));
    units.setTable(QString::fromLatin1(kMsmTable));
    nomenclatureKinds.setSql(QString::fromUtf8(kNomenclature));
    itemTypes.setTable(QString::fromLatin1(kItemTypeTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные ТМЦ"));
    nameBox = card.addEdit(QStringLiteral("Наименование"), kNameLength);
    unitBox = card.addLookup(QStringLiteral("Ед. изм."));
    unitBox->setList(&units, QStringLiteral("id"), QStringLiteral("s_identification"));
    nomenclatureKindBox = card.addLookup(QStringLiteral("Вид номенклатуры"));
    nomenclatureKindBox->setList(&nomenclatureKinds, QStringLiteral("id"), QStringLiteral("s_caption"));
    typeBox = card.addLookup(QStringLiteral("Тип"));
    typeBox->setList(&itemTypes, QStringLiteral("id"), QStringLiteral("s_caption"));
    lengthBox = card.addEdit(QStringLiteral("Длина (мм)"));
    thicknessBox = card.addEdit(QStringLiteral("Толщина (мм)"));
    massBox = card.addEdit(QStringLiteral("Масса"));
    paintUseBox = card.addEdit(QStringLiteral("Расход краски"));
    const auto buttons = card.finish(QSize(430, 270));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    for (QLineEdit* box : {massBox, lengthBox, thicknessBox, paintUseBox})
        ui::installNumberFilter(box, ui::NumberEntry::Decimal);
    fields_.text(nameBox, QStringLiteral("marka"), ui::CardFields::Required);
    fields_.key(nomenclatureKindBox, QStringLiteral("id_nom"));
    fields_.key(typeBox, QStringLiteral("id_type"));
    fields_.key(unitBox, QStringLiteral("id_msm"));
    fields_.number(massBox, QStringLiteral("massa"));
    fields_.number(lengthBox, QStringLiteral("width"));
    fields_.number(thicknessBox, QStringLiteral("thick"));
    fields_.number(paintUseBox, QStringLiteral("ral_cons"));
    // The paint flag follows the paint consumption: painted when it is more than 0.
    fields_.computed(QStringLiteral("ral"), [this] {
        const auto consumption = ui::dbNumber(paintUseBox->text());
        return consumption && consumption->sign() > 0 ? 1 : 0;
    });
    connectHandler(saveButton, &QPushButton::clicked, this, &ItemEditor::save);
}

void ItemEditor::FormCreate()
{
    Screen::FormCreate();
    ui::installWheelKeys(*this, {nomenclatureKindBox});
}

void ItemEditor::FormActivate()
{
    nameBox->setFocus();
}

void ItemEditor::FormClose()
{
    nomenclatureKinds.close();
}

void ItemEditor::openLookupLists()
{
    openIfClosed(units);
    openIfClosed(nomenclatureKinds);
    openIfClosed(itemTypes);
}

void ItemEditor::closeLookupLists()
{
    units.close();
    nomenclatureKinds.close();
    itemTypes.close();
}

void ItemEditor::showType(qint64 type)
{
    typeBox->setKeyValue(type);
}

void ItemEditor::save()
{
    if (!ui::requireFilled({nameBox}))
        return;
    if (!typeBox->hasValue()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoType);
        typeBox->setFocus();
        return;
    }
    if (!unitBox->hasValue()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoUnit);
        unitBox->setFocus();
        return;
    }
    ui::saveCard(*this, fields_, {kInsertItem, kUpdateItem, &dataModule->items, false, true},
                 Tag == kModeInsert);
}

namespace items {

void addItem(int nomKind)
{
    for (QLineEdit* box : {itemEditor->nameBox, itemEditor->massBox, itemEditor->lengthBox, itemEditor->thicknessBox, itemEditor->paintUseBox})
        box->clear();
    itemEditor->openLookupLists();
    // The type and unit boxes keep what they showed last.
    itemEditor->nomenclatureKindBox->setKeyValue(nomKind);
    itemEditor->Tag = ItemEditor::kModeInsert;
    itemEditor->showModal();
    itemEditor->closeLookupLists();
}

void changeItem(const ItemCard& item)
{
    itemEditor->openLookupLists();
    itemEditor->Tag = ItemEditor::kModeUpdate;
    itemEditor->nameBox->setText(item.name);
    itemEditor->massBox->setText(item.mass);
    itemEditor->lengthBox->setText(item.width);
    itemEditor->thicknessBox->setText(item.thickness);
    itemEditor->paintUseBox->setText(item.paintUse);
    itemEditor->nomenclatureKindBox->setKeyValue(item.nomKind);
    itemEditor->showType(item.type);
    itemEditor->unitBox->setKeyValue(item.unit);
    itemEditor->showModal();
    itemEditor->closeLookupLists();
}

} // namespace items

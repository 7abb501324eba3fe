/*
 * Edits one technological process: a header of product, name and material, the process's
 * operations in a grid, and their total price. An entry point fills the held ids, the saved header
 * texts and the mode (Tag), points the operations and the total at the process, shows the editor
 * modally and closes both datasets after it. SaveHeader writes the header by an insert, which
 * gives a new process its number and turns the editor to the existing-process mode, or by an
 * update guarded by the row version the process list read. Until a new process is saved, its
 * operation buttons stay off, because operations need its number.
 */
#include "items/Unit33.h"

#include "data/DataModule.h"
#include "items/Unit10.h"
#include "items/Unit3.h"
#include "items/Unit303.h"
#include "platform/db/RowVersion.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm33> Form33;

namespace {

// The total of the process's operation prices; a process without operations gives a null sum, as
// SQL's sum over no rows does.
constexpr const char* kFullPrice = R"sql(select sum(o.price) as full_price from mnf_operation.operation o  
where o.id_proc_tech = :id_pt)sql";

// The new process's number comes back from the insert itself: another workstation may insert a
// process at the same moment, so the sequence's last value is not necessarily ours.
constexpr const char* kInsertProcess =
    R"sql(insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds)VALUES(:s_caption ,:id_inventory_items ,:id_gds) returning id)sql";

// Used only by updateHeader, which may wrap it in a row-version guard.
constexpr const char* kUpdateProcess =
    R"sql(UPDATE mnf_proc_tech.proc_tech SET s_caption=:s_caption, id_inventory_items=:id_inventory_items, id_gds=:id_gds where id=:id)sql";

// The length of a process name (proc_tech.s_caption).
constexpr int kNameLength = 254;

constexpr const char* kDeleteOperation = R"sql(delete from mnf_operation.operation where id=:id)sql";

const QString kProcessCaption = QStringLiteral("Техпроцесс № ");
const QString kAllFilled = QStringLiteral("Все поля должны быть заполнены.");
const QString kSaveTitle = QStringLiteral("Сохраннение");
const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");
const QString kChooseItems = QStringLiteral("Необходимо выбрать издение и материал.");
const QString kDeleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");

// An owner-less button; the layout it is added to takes it over, as Qt layouts reparent their
// widgets. The fixed width keeps it narrow beside its box.
QPushButton* ellipsisButton()
{
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(28);
    return button;
}

} // namespace

TForm33::TForm33(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), full_price(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Список операций (33)"));
    // The total runs on the data module's connection but belongs to this editor; the entry points
    // set its id_pt before opening it.
    full_price.setSql(QString::fromUtf8(kFullPrice));

    // The header.
    GroupBox1 = new QGroupBox(kProcessCaption);
    Edit2 = new QLineEdit;
    // The product box is filled only by its picker (Button5), which also sets HeldProductId, so
    // text and id stay paired.
    Edit2->setEnabled(false);
    Button5 = ellipsisButton();
    Edit3 = new QLineEdit;
    ui::setColumnLength(Edit3, kNameLength);
    Edit4 = new QLineEdit;
    // Filled only by the material picker (Button7) for the same reason.
    Edit4->setEnabled(false);
    Button7 = ellipsisButton();
    Button6 = new QPushButton(QStringLiteral("Сохранить"));
    price = new platform::ui::DataText;
    price->setSource(&full_price, QStringLiteral("full_price"));
    price->setMinimumWidth(90);
    auto* header = new QGridLayout(GroupBox1);
    header->setContentsMargins(6, 4, 6, 4);
    header->setVerticalSpacing(3);
    header->addWidget(new QLabel(QStringLiteral("Изделие:")), 0, 0);
    header->addWidget(Edit2, 0, 1);
    header->addWidget(Button5, 0, 2);
    auto* nameLabel = new QLabel(QStringLiteral("Наименование ТП:"));
    nameLabel->setBuddy(Edit3); // a refusal of the name names the box
    header->addWidget(nameLabel, 1, 0);
    header->addWidget(Edit3, 1, 1, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Исходный ТМЦ:")), 2, 0);
    header->addWidget(Edit4, 2, 1);
    header->addWidget(Button7, 2, 2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(Button6);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Итого:")));
    totals->addSpacing(4);
    totals->addWidget(price);
    header->addLayout(totals, 3, 0, 1, 3);

    // The operations and the bottom panel.
    DBGrid1 = new platform::ui::Grid(&dataModule->operations, {
        {"orderby", "Номер п.п.", 80},
        {"s_type", "Операция", 240},
        {"s_state", "Результат", 170},
        {"price", "Цена", 90}});
    // The list screen builds the vertical layout with the grid and a bottom button row; the header
    // and Button4 are then fitted into it.
    const ui::ListPanel panel = ui::buildListScreen(*this, DBGrid1, QSize(680, 500));
    Button1 = panel.add;
    Button2 = panel.change;
    Button3 = panel.remove;
    Edit1 = panel.search;
    Edit1->setMinimumWidth(60);
    Button8 = panel.exit;
    Button8->setText(QStringLiteral("Отмена"));
    Button4 = new QPushButton(QStringLiteral("Сохранить и выйти"));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, GroupBox1);
    // Button4 goes just before "Отмена" when the last row is a horizontal layout; if Button8 were
    // not in it, indexOf gives -1 and Qt appends the button at the end.
    if (auto* bottom = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        bottom->insertWidget(bottom->indexOf(Button8), Button4);

    connectHandler(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm33::Button4Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm33::Button5Click);
    connectHandler(Button6, &QPushButton::clicked, this, &TForm33::Button6Click);
    connectHandler(Button7, &QPushButton::clicked, this, &TForm33::Button7Click);
}

void TForm33::EnableOperationButtons(bool enabled)
{
    // Button4 ("Сохранить и выйти") is switched with the operation buttons, so a process with no
    // number yet can only be saved by Button6.
    for (QPushButton* button : {Button1, Button2, Button3, Button4})
        button->setEnabled(enabled);
}

void TForm33::ShowProcessNumber()
{
    // A process without a number (0) shows the bare caption; process 42 shows the caption followed
    // by 42.
    GroupBox1->setTitle(HeldProcessId == 0 ? kProcessCaption : kProcessCaption + QString::number(HeldProcessId));
}

// ---------------------------------------------------------------------------------------------
// The header.

void TForm33::Button6Click()
{
    SaveHeader();
}

void TForm33::Button4Click()
{
    // Closes on every true result of SaveHeader, which includes a header with nothing typed and a
    // save that was not confirmed.
    if (SaveHeader())
        closeModal(platform::ui::mrOk);
}

bool TForm33::headerUnchanged() const
{
    // A process not yet saved (number 0) never counts as unchanged, so its first save always
    // checks the boxes and asks.
    return Edit2->text() == SavedProduct && Edit3->text() == SavedName && Edit4->text() == SavedMaterial
           && HeldProcessId != 0;
}

bool TForm33::SaveHeader()
{
    auto& processes = dataModule->processes;
    // Both writes reopen the process list, so its cursor is taken here to be put back below.
    const int recNo = processes.recNo();
    if (Edit2->text().isEmpty() && Edit3->text().isEmpty() && Edit4->text().isEmpty())
        return true; // nothing typed
    if (!headerUnchanged()) {
        const QString name = Edit3->text().trimmed();
        if (Edit2->text().trimmed().isEmpty() || name.isEmpty() || Edit4->text().trimmed().isEmpty()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFilled);
        } else if (!ui::readText(Edit3)) {
            // too long for the column: said so, nothing written
        } else if (platform::ui::Prompter::question(kSaveTitle, kSaveQuestion)) {
            // kModeExisting is set by editProcess or by insertHeader after the first save, so a
            // second save of a new process updates the row it inserted.
            if (Tag == kModeExisting) {
                if (!updateHeader(name))
                    return false; // changed at another workstation meanwhile: nothing written
            } else {
                insertHeader(name);
            }
            // The saved copies now match the boxes, so a repeated click finds the header unchanged
            // and writes nothing.
            SavedProduct = Edit2->text();
            SavedName = Edit3->text();
            SavedMaterial = Edit4->text();
            EnableOperationButtons(true);
        }
    }
    // Returning by row number; an empty or closed list has no row to return to.
    if (processes.active() && !processes.isEmpty())
        processes.setRecNo(recNo);
    return true;
}

void TForm33::insertHeader(const QString& name)
{
    // The new process's number comes back from its insert, in the round trip that reopens the list.
    std::shared_ptr<const platform::db::Result> inserted;
    ui::writeAndReopen(
        dataModule->processes,
        [&](platform::db::UnitOfWork& work) {
            inserted = work.query(QString::fromLatin1(kInsertProcess), {{QStringLiteral("s_caption"), name},
                                                                        {QStringLiteral("id_inventory_items"), HeldProductId},
                                                                        {QStringLiteral("id_gds"), HeldMaterialId}});
        },
        false);
    // Row 0 of the returning clause holds the new id.
    HeldProcessId = inserted->integer(0, "id");
    ShowProcessNumber();
    // From now on the operations and the total are those of the new process.
    dataModule->operations.setParam(QStringLiteral("id_proc_tech"), HeldProcessId);
    full_price.setParam(QStringLiteral("id_pt"), HeldProcessId);
    // Later saves of this header update the row just inserted instead of inserting another.
    Tag = kModeExisting;
}

bool TForm33::updateHeader(const QString& name)
{
    auto& processes = dataModule->processes;
    platform::db::Params params{{QStringLiteral("s_caption"), name},
                                {QStringLiteral("id_inventory_items"), HeldProductId},
                                {QStringLiteral("id_gds"), HeldMaterialId},
                                {QStringLiteral("id"), HeldProcessId}};
    // Only while the process is as the process list showed it when the editor opened on it.
    const bool versioned =
        processes.active() && !processes.isEmpty() && processes.field(QStringLiteral("id")).asInt64() == HeldProcessId;
    // A guard needs the list's current row to be this process: only then is rowVersion(processes)
    // the version of the row being written; otherwise the plain update runs.
    const QString sql = versioned ? platform::db::guardedWrite(QString::fromLatin1(kUpdateProcess),
                                                               platform::db::rowVersion(processes), params)
                                  : QString::fromLatin1(kUpdateProcess);
    std::shared_ptr<const platform::db::Result> written;
    ui::writeAndReopen(
        processes, [&](platform::db::UnitOfWork& work) { written = work.query(sql, params); }, false);
    // An unguarded write, a missing result or a row written counts as saved; only a guarded write
    // that touched no row goes on to the checks below.
    if (!versioned || !written || written->affectedRows() != 0)
        return true;
    // The list was reopened by the write, so locate both tells whether the process still exists
    // and puts the cursor on its fresh row for the fields read below.
    if (!processes.locate(QStringLiteral("id"), HeldProcessId)) {
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, ui::kRowDeletedElsewhere);
        return false;
    }
    // On yes, the boxes and saved copies take the other workstation's values, so the header counts
    // as unchanged again. On no, the typed values stay and still differ, and the next save is
    // guarded by the reopened row's version.
    if (platform::ui::Prompter::question(platform::ui::kWarningTitle, ui::kRowChangedElsewhere)) {
        HeldProductId = processes.field(QStringLiteral("id_inventory_items")).asInt64();
        HeldMaterialId = processes.field(QStringLiteral("id_gds")).asInt64();
        SavedProduct = processes.field(QStringLiteral("s_ii")).asString();
        SavedName = processes.field(QStringLiteral("s_caption")).asString();
        SavedMaterial = processes.field(QStringLiteral("s_gds")).asString();
        Edit2->setText(SavedProduct);
        Edit3->setText(SavedName);
        Edit4->setText(SavedMaterial);
    }
    // False in both cases, so Button4 stays open on the editor.
    return false;
}

// ---------------------------------------------------------------------------------------------
// The pickers of the product and the material.

void TForm33::Button5Click()
{
    // The item list is on screen beneath when this editor was reached from it: it cannot be shown
    // a second time, so the second list chooses.
    // The second list knows only the material mode: the item it hands back is the product here.
    const QString sql = itemPickerSql(kPickTailProduct);
    // An empty optional means the picker was left without a choice; the product box and id then
    // keep their values.
    const std::optional<ui::PickedItem> product =
        items::itemListOnScreen() ? items::pickMaterialOnSecondList(sql) : items::pickProductForProcess(sql);
    if (!product)
        return;
    Edit2->setText(product->name);
    HeldProductId = product->id;
}

void TForm33::Button7Click()
{
    // The second list is used when the editor belongs to a new process of an item or the item list
    // is on screen; the picker tail then depends on the mode.
    if (Tag == kModeNewOfItem || items::itemListOnScreen()) {
        // A new process of an item: its material is no blank and no paint.
        const QString& tail = Tag == kModeNewOfItem ? kPickTailNewProcessMaterial : kPickTailMaterial;
        takeMaterial(items::pickMaterialOnSecondList(itemPickerSql(tail)));
    } else {
        // Otherwise the process material picker runs with the plain material tail.
        takeMaterial(items::pickMaterialForProcess(itemPickerSql(kPickTailMaterial)));
    }
}

void TForm33::takeMaterial(const std::optional<ui::PickedItem>& material)
{
    // A cancelled picker leaves the material box and its id as they were.
    if (!material)
        return;
    Edit4->setText(material->name);
    HeldMaterialId = material->id;
}

// ---------------------------------------------------------------------------------------------
// The operations.

void TForm33::refreshPrice()
{
    // Reruns the sum query, so the total follows the operation just added, changed or deleted.
    ui::reopen(full_price);
}

void TForm33::Button1Click()
{
    // Both ids are 0 until picked or given by an entry point; a new process of an item starts with
    // a product but no material.
    if (HeldProductId == 0 || HeldMaterialId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kChooseItems);
        return;
    }
    // The operation is filed under the held process and product; the buttons are off while
    // HeldProcessId is still 0.
    items::addOperation(HeldProcessId, HeldProductId);
    refreshPrice();
}

void TForm33::Button2Click()
{
    auto& operations = dataModule->operations;
    if (!operations.active() || operations.isEmpty())
        return;
    // Kept to return to the same row after the change dialog, which may reopen the operations.
    const int recNo = operations.recNo();
    // The current row's type id, order number, type text, price as editable text and state id, in
    // that order.
    items::changeOperation(HeldProductId, {operations.field("id_type").asInt(), operations.field("orderby").asString(),
                                           operations.field("s_type").asString(),
                                           platform::ui::editText(operations.field("price")),
                                           operations.field("id_state").asInt64()});
    if (!operations.isEmpty())
        operations.setRecNo(recNo);
    refreshPrice();
}

void TForm33::Button3Click()
{
    auto& operations = dataModule->operations;
    if (!operations.active() || operations.isEmpty())
        return;
    // The delete and its confirmation question are left to deleteCurrentRow; the total is
    // recomputed afterwards either way.
    ui::deleteCurrentRow(operations, QString::fromLatin1(kDeleteOperation), kDeleteQuestion);
    refreshPrice();
}

// ---------------------------------------------------------------------------------------------
// The entry points.

namespace {

// The editor's operations and total of one process (0 for a process not saved yet).
void openOperationsOf(qint64 processId)
{
    // Reading Form33 creates the editor on first use, so the total can be set before the editor is
    // shown.
    auto& total = Form33->full_price;
    // Each dataset is closed before its parameter changes and opened after, so its query reruns
    // for the new process.
    total.close();
    total.setParam(QStringLiteral("id_pt"), processId);
    total.open();
    auto& operations = dataModule->operations;
    operations.close();
    operations.setParam(QStringLiteral("id_proc_tech"), processId);
    operations.open();
}

void closeOperations()
{
    // After the modal editor, so the shared operations dataset holds no process of a closed
    // editor.
    dataModule->operations.close();
    Form33->full_price.close();
}

// A new process, of the given product when there is one.
qint64 editNew(const QString* productName, qint64 productId)
{
    TForm33& editor = *Form33;
    // kModeNew is replaced by kModeNewOfItem below when a product is given; Button7 picks a
    // different material list in that mode.
    editor.Tag = TForm33::kModeNew;
    openOperationsOf(0); // an empty operation list
    // A new process has no number, so operations cannot be added until Button6 saves its header.
    editor.EnableOperationButtons(false);
    editor.HeldMaterialId = 0;
    if (productName) {
        editor.HeldProductId = productId;
        editor.Edit2->setText(*productName);
        // HeldProcessId is 0 here, so these copies do not make headerUnchanged true.
        editor.SavedProduct = editor.SavedName = editor.SavedMaterial = *productName;
        editor.Tag = TForm33::kModeNewOfItem;
    } else {
        editor.HeldProductId = 0;
        editor.Edit2->clear();
        editor.SavedProduct.clear();
        editor.SavedName.clear();
        editor.SavedMaterial.clear();
    }
    // Stays 0 unless a save inserts the process during the modal run.
    editor.HeldProcessId = 0;
    editor.ShowProcessNumber();
    editor.Edit1->clear();
    editor.Edit3->clear();
    editor.Edit4->clear();
    editor.showModal();
    closeOperations();
    // The number of the process saved in this session, or 0 when none was saved; the process list
    // tests it against 0.
    return editor.HeldProcessId;
}

} // namespace

namespace items {

qint64 editNewProcess()
{
    return editNew(nullptr, 0);
}

qint64 editNewProcessOf(qint64 productId, const QString& productName)
{
    return editNew(&productName, productId);
}

void editProcess(const ProcessCard& process)
{
    TForm33& editor = *Form33;
    // All three ids are taken from the card, so a save without new picks writes the same product
    // and material.
    editor.HeldProcessId = process.id;
    editor.HeldProductId = process.productId;
    editor.HeldMaterialId = process.materialId;
    // Saves update this row instead of inserting a new one.
    editor.Tag = TForm33::kModeExisting;
    openOperationsOf(editor.HeldProcessId);
    editor.ShowProcessNumber();
    editor.SavedProduct = process.product;
    editor.SavedName = process.name;
    editor.SavedMaterial = process.material;
    editor.Edit2->setText(editor.SavedProduct);
    editor.Edit3->setText(editor.SavedName);
    editor.Edit4->setText(editor.SavedMaterial);
    editor.Edit1->clear();
    // A new process left unsaved before must not leave its buttons off for this one.
    editor.EnableOperationButtons(true);
    editor.showModal();
    closeOperations();
}

} // namespace items

/*
 * Edits one technological process: a header of product, name and source material written to
 * proc_tech, and below it a grid of the process's operations from the shared
 * dataModule->operations, with their summed price in totalPrice. The entry points in items fill
 * the ids and saved header texts, point the operations and the total at the process id, show the
 * editor modally and close both datasets once it returns. Operations can be added only after the
 * header is saved, because a new process has id 0 until insertHeader writes it and takes the
 * returned id. From then on Tag is kModeExisting and later saves go through updateHeader.
 */
#include "items/ProcessEditor.h"

#include "data/DataModule.h"
#include "items/OperationEditor.h"
#include "items/ItemList.h"
#include "items/SecondItemList.h"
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

// The single editor that the entry points below fill with state before each showModal.
ui::OnFirstUse<ProcessEditor> processEditor;

namespace {

// Summed for one process: id_pt is set to the process id by openOperationsOf and insertHeader.
constexpr const char* kFullPrice = R"sql(select sum(o.price) as full_price from mnf_operation.operation o  
where o.id_proc_tech = :id_pt)sql";

// The new process's number comes back from the insert itself: another workstation may insert a
// process at the same moment, so the sequence's last value is not necessarily ours.
constexpr const char* kInsertProcess =
    R"sql(insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds)VALUES(:s_caption ,:id_inventory_items ,:id_gds) returning id)sql";

// Run by updateHeader, which may wrap it in a row-version guard, so that zero affected rows means
// another workstation changed or deleted the row.
constexpr const char* kUpdateProcess =
    R"sql(UPDATE mnf_proc_tech.proc_tech SET s_caption=:s_caption, id_inventory_items=:id_inventory_items, id_gds=:id_gds where id=:id)sql";

// The length of a process name (proc_tech.s_caption).
constexpr int kNameLength = 254;

// Used by deleteOperation through ui::deleteCurrentRow, together with kDeleteQuestion.
constexpr const char* kDeleteOperation = R"sql(delete from mnf_operation.operation where id=:id)sql";

const QString kProcessCaption = QStringLiteral("Техпроцесс № ");
const QString kAllFilled = QStringLiteral("Все поля должны быть заполнены.");
const QString kSaveTitle = QStringLiteral("Сохраннение");
const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");
const QString kChooseItems = QStringLiteral("Необходимо выбрать издение и материал.");
const QString kDeleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");

// The narrow "..." picker button used beside the product and the material; it has no parent until
// the header grid takes it.
QPushButton* ellipsisButton()
{
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(28);
    return button;
}

} // namespace

ProcessEditor::ProcessEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), totalPrice(dataModule->connection)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Список операций (33)"));
    totalPrice.setSql(QString::fromUtf8(kFullPrice));

    // The header.
    headerGroup = new QGroupBox(kProcessCaption);
    productBox = new QLineEdit;
    productBox->setEnabled(false);
    pickProductButton = ellipsisButton();
    nameBox = new QLineEdit;
    ui::setColumnLength(nameBox, kNameLength);
    materialBox = new QLineEdit;
    materialBox->setEnabled(false);
    pickMaterialButton = ellipsisButton();
    saveButton = new QPushButton(QStringLiteral("Сохранить"));
    totalPriceText = new platform::ui::DataText;
    totalPriceText->setSource(&totalPrice, QStringLiteral("full_price"));
    totalPriceText->setMinimumWidth(90);
    auto* header = new QGridLayout(headerGroup);
    header->setContentsMargins(6, 4, 6, 4);
    header->setVerticalSpacing(3);
    header->addWidget(new QLabel(QStringLiteral("Изделие:")), 0, 0);
    header->addWidget(productBox, 0, 1);
    header->addWidget(pickProductButton, 0, 2);
    auto* nameLabel = new QLabel(QStringLiteral("Наименование ТП:"));
    nameLabel->setBuddy(nameBox); // a refusal of the name names the box
    header->addWidget(nameLabel, 1, 0);
    header->addWidget(nameBox, 1, 1, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Исходный ТМЦ:")), 2, 0);
    header->addWidget(materialBox, 2, 1);
    header->addWidget(pickMaterialButton, 2, 2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(saveButton);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Итого:")));
    totals->addSpacing(4);
    totals->addWidget(totalPriceText);
    header->addLayout(totals, 3, 0, 1, 3);

    // The operations and the bottom panel.
    operationsGrid = new platform::ui::Grid(&dataModule->operations, {
        {"orderby", "Номер п.п.", 80},
        {"s_type", "Операция", 240},
        {"s_state", "Результат", 170},
        {"price", "Цена", 90}});
    // buildListScreen lays out the grid and the standard button row on this screen; the buttons it
    // returns are kept, and Отмена is relabelled.
    const ui::ListPanel panel = ui::buildListScreen(*this, operationsGrid, QSize(680, 500));
    addButton = panel.add;
    changeButton = panel.change;
    deleteButton = panel.remove;
    searchBox = panel.search;
    searchBox->setMinimumWidth(60);
    cancelButton = panel.exit;
    cancelButton->setText(QStringLiteral("Отмена"));
    saveAndCloseButton = new QPushButton(QStringLiteral("Сохранить и выйти"));
    // The header goes above everything buildListScreen put in the vertical layout, and "Сохранить
    // и выйти" goes just left of Отмена in the last row; if that last item is not a horizontal
    // layout, the button is not added.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, headerGroup);
    if (auto* bottom = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        bottom->insertWidget(bottom->indexOf(cancelButton), saveAndCloseButton);

    connectHandler(addButton, &QPushButton::clicked, this, &ProcessEditor::addOperation);
    connectHandler(changeButton, &QPushButton::clicked, this, &ProcessEditor::changeOperation);
    connectHandler(deleteButton, &QPushButton::clicked, this, &ProcessEditor::deleteOperation);
    connectHandler(saveAndCloseButton, &QPushButton::clicked, this, &ProcessEditor::saveAndClose);
    connectHandler(pickProductButton, &QPushButton::clicked, this, &ProcessEditor::pickProduct);
    connectHandler(saveButton, &QPushButton::clicked, this, &ProcessEditor::save);
    connectHandler(pickMaterialButton, &QPushButton::clicked, this, &ProcessEditor::pickMaterial);
}

// saveAndCloseButton is switched together with the operation buttons, so a process that was never
// saved can be left only with Отмена.
void ProcessEditor::enableOperationButtons(bool enabled)
{
    for (QPushButton* button : {addButton, changeButton, deleteButton, saveAndCloseButton})
        button->setEnabled(enabled);
}

void ProcessEditor::showProcessNumber()
{
    // For processId 42 the title is the caption followed by 42; for 0 it is the caption alone,
    // since the process has no number yet.
    headerGroup->setTitle(processId == 0 ? kProcessCaption : kProcessCaption + QString::number(processId));
}

// ---------------------------------------------------------------------------------------------
// The header.

void ProcessEditor::save()
{
    // The result is ignored: a refused or conflicting save just leaves the editor open.
    saveHeader();
}

void ProcessEditor::saveAndClose()
{
    // saveHeader returns true on every path except an update refused because of another
    // workstation's change, so only that case keeps the editor open.
    if (saveHeader())
        closeModal(platform::ui::mrOk);
}

bool ProcessEditor::headerUnchanged() const
{
    // The processId != 0 test means a process never written can never count as unchanged, even
    // when all three box texts equal the saved ones.
    return productBox->text() == savedProduct && nameBox->text() == savedName && materialBox->text() == savedMaterial
           && processId != 0;
}

bool ProcessEditor::saveHeader()
{
    auto& processes = dataModule->processes;
    // The process list's position is remembered because writeAndReopen reopens that dataset; it is
    // put back only when the method reaches its end.
    const int recNo = processes.recNo();
    if (productBox->text().isEmpty() && nameBox->text().isEmpty() && materialBox->text().isEmpty())
        return true; // nothing typed
    if (!headerUnchanged()) {
        const QString name = nameBox->text().trimmed();
        // The texts are checked after trimming, so a box holding only spaces is refused like an
        // empty one; the trimmed name is the one written.
        if (productBox->text().trimmed().isEmpty() || name.isEmpty() || materialBox->text().trimmed().isEmpty()) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFilled);
        } else if (!ui::readText(nameBox)) {
            // too long for the column: said so, nothing written
        } else if (platform::ui::Prompter::question(kSaveTitle, kSaveQuestion)) {
            // Tag chooses between update and insert; insertHeader sets Tag to kModeExisting, so a
            // second Сохранить on a new process updates the row it inserted.
            if (Tag == kModeExisting) {
                if (!updateHeader(name))
                    return false; // changed at another workstation meanwhile: nothing written
            } else {
                insertHeader(name);
            }
            // The saved texts change only after a write, so headerUnchanged stays true until the
            // user edits again, and a repeated Сохранить asks nothing.
            savedProduct = productBox->text();
            savedName = nameBox->text();
            savedMaterial = materialBox->text();
            // Turning the buttons on here lets a newly inserted process get operations.
            enableOperationButtons(true);
        }
    }
    // Only a non-empty list can take the old record number back.
    if (processes.active() && !processes.isEmpty())
        processes.setRecNo(recNo);
    return true;
}

void ProcessEditor::insertHeader(const QString& name)
{
    // The new process's number comes back from its insert, in the round trip that reopens the list.
    std::shared_ptr<const platform::db::Result> inserted;
    // The insert runs inside writeAndReopen's unit of work and its result is captured by
    // reference, so `inserted` is read only after the call has returned.
    ui::writeAndReopen(
        dataModule->processes,
        [&](platform::db::UnitOfWork& work) {
            inserted = work.query(QString::fromLatin1(kInsertProcess), {{QStringLiteral("s_caption"), name},
                                                                        {QStringLiteral("id_inventory_items"), productId},
                                                                        {QStringLiteral("id_gds"), materialId}});
        },
        false);
    // Column id of row 0 of the returning result; from here on the process has its number, and
    // addOperation passes it to the operation editor.
    processId = inserted->integer(0, "id");
    showProcessNumber();
    // From now on the operations and the total are those of the new process.
    dataModule->operations.setParam(QStringLiteral("id_proc_tech"), processId);
    totalPrice.setParam(QStringLiteral("id_pt"), processId);
    Tag = kModeExisting;
}

bool ProcessEditor::updateHeader(const QString& name)
{
    auto& processes = dataModule->processes;
    platform::db::Params params{{QStringLiteral("s_caption"), name},
                                {QStringLiteral("id_inventory_items"), productId},
                                {QStringLiteral("id_gds"), materialId},
                                {QStringLiteral("id"), processId}};
    // Only while the process is as the process list showed it when the editor opened on it.
    const bool versioned =
        processes.active() && !processes.isEmpty() && processes.field(QStringLiteral("id")).asInt64() == processId;
    // The guard uses the row version of the process list's current row, which is why versioned
    // requires that row to be this process; otherwise the plain update runs unchecked.
    const QString sql = versioned ? platform::db::guardedWrite(QString::fromLatin1(kUpdateProcess),
                                                               platform::db::rowVersion(processes), params)
                                  : QString::fromLatin1(kUpdateProcess);
    std::shared_ptr<const platform::db::Result> written;
    ui::writeAndReopen(
        processes, [&](platform::db::UnitOfWork& work) { written = work.query(sql, params); }, false);
    // An unguarded write, a missing result or at least one updated row counts as success; zero
    // rows under the guard means the stored version no longer matched.
    if (!versioned || !written || written->affectedRows() != 0)
        return true;
    // locate tells a deleted row from a changed one; returning false here skips saveHeader's
    // restoring of the list position.
    if (!processes.locate(QStringLiteral("id"), processId)) {
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, ui::kRowDeletedElsewhere);
        return false;
    }
    // If the user accepts, the other workstation's ids and texts replace the editor's, and the
    // boxes equal the saved texts again, so the header counts as unchanged; if not, the typed
    // texts stay. Either way nothing was written.
    if (platform::ui::Prompter::question(platform::ui::kWarningTitle, ui::kRowChangedElsewhere)) {
        productId = processes.field(QStringLiteral("id_inventory_items")).asInt64();
        materialId = processes.field(QStringLiteral("id_gds")).asInt64();
        savedProduct = processes.field(QStringLiteral("s_ii")).asString();
        savedName = processes.field(QStringLiteral("s_caption")).asString();
        savedMaterial = processes.field(QStringLiteral("s_gds")).asString();
        productBox->setText(savedProduct);
        nameBox->setText(savedName);
        materialBox->setText(savedMaterial);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The pickers of the product and the material.

void ProcessEditor::pickProduct()
{
    // The item list is on screen beneath when this editor was reached from it: it cannot be shown
    // a second time, so the second list chooses.
    // The second list knows only the material mode: the item it hands back is the product here.
    const QString sql = itemPickerSql(kPickTailProduct);
    const std::optional<ui::PickedItem> product =
        items::itemListOnScreen() ? items::pickMaterialOnSecondList(sql) : items::pickProductForProcess(sql);
    // A cancelled picker leaves the product box and productId as they were.
    if (!product)
        return;
    productBox->setText(product->name);
    // productId is written as id_inventory_items by insertHeader and updateHeader, and
    // addOperation refuses to run while it is 0.
    productId = product->id;
}

void ProcessEditor::pickMaterial()
{
    // Three cases: a new process of an item picks on the second list with the new-process tail;
    // otherwise, with the item list on screen, it picks on the second list with the plain material
    // tail; otherwise the process material picker runs with that same tail.
    if (Tag == kModeNewOfItem || items::itemListOnScreen()) {
        // A new process of an item: its material is no blank and no paint.
        const QString& tail = Tag == kModeNewOfItem ? kPickTailNewProcessMaterial : kPickTailMaterial;
        takeMaterial(items::pickMaterialOnSecondList(itemPickerSql(tail)));
    } else {
        takeMaterial(items::pickMaterialForProcess(itemPickerSql(kPickTailMaterial)));
    }
}

void ProcessEditor::takeMaterial(const std::optional<ui::PickedItem>& material)
{
    if (!material)
        return;
    materialBox->setText(material->name);
    materialId = material->id;
}

// ---------------------------------------------------------------------------------------------
// The operations.

void ProcessEditor::refreshPrice()
{
    // Reopening reruns the sum for the current id_pt, so Итого follows operations written by the
    // operation editor or deleted here.
    ui::reopen(totalPrice);
}

void ProcessEditor::addOperation()
{
    // Both ids are required: a new process with a product picked but no material has materialId 0
    // and gets the error without the operation editor opening.
    if (productId == 0 || materialId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kChooseItems);
        return;
    }
    // The price is refreshed after the operation editor returns, whether or not an operation was
    // written.
    items::addOperation(processId, productId);
    refreshPrice();
}

void ProcessEditor::changeOperation()
{
    auto& operations = dataModule->operations;
    if (!operations.active() || operations.isEmpty())
        return;
    const int recNo = operations.recNo();
    // The card is built from the current row before the editor opens; the price goes through
    // editText, so it arrives as editable text.
    items::changeOperation(productId, {operations.field("id_type").asInt(), operations.field("orderby").asString(),
                                           operations.field("s_type").asString(),
                                           platform::ui::editText(operations.field("price")),
                                           operations.field("id_state").asInt64()});
    // The operations may have been reopened while the editor was open, so the old record number is
    // put back if any rows remain.
    if (!operations.isEmpty())
        operations.setRecNo(recNo);
    refreshPrice();
}

void ProcessEditor::deleteOperation()
{
    auto& operations = dataModule->operations;
    if (!operations.active() || operations.isEmpty())
        return;
    // deleteCurrentRow receives the confirmation question; the total is refreshed afterwards in
    // either case.
    ui::deleteCurrentRow(operations, QString::fromLatin1(kDeleteOperation), kDeleteQuestion);
    refreshPrice();
}

// ---------------------------------------------------------------------------------------------
// The entry points.

namespace {

// The editor's operations and total of one process (0 for a process not saved yet).
void openOperationsOf(qint64 processId)
{
    // Each dataset is closed before its parameter changes and then opened, so it reads with the
    // new process id.
    auto& total = processEditor->totalPrice;
    total.close();
    total.setParam(QStringLiteral("id_pt"), processId);
    total.open();
    auto& operations = dataModule->operations;
    operations.close();
    operations.setParam(QStringLiteral("id_proc_tech"), processId);
    operations.open();
}

// Called once showModal has returned, so the shared operations dataset is not left open on this
// process for other screens.
void closeOperations()
{
    dataModule->operations.close();
    processEditor->totalPrice.close();
}

// A new process, of the given product when there is one.
qint64 editNew(const QString* productName, qint64 productId)
{
    ProcessEditor& editor = *processEditor;
    // Tag starts as kModeNew and becomes kModeNewOfItem when a product is given; pickMaterial
    // chooses its picker by that difference.
    editor.Tag = ProcessEditor::kModeNew;
    openOperationsOf(0); // an empty operation list
    // The buttons are off because processId is 0 until the header is saved.
    editor.enableOperationButtons(false);
    editor.materialId = 0;
    if (productName) {
        editor.productId = productId;
        editor.productBox->setText(*productName);
        // All three saved texts take the product name; with processId 0, headerUnchanged stays
        // false, so they do not stop the first save.
        editor.savedProduct = editor.savedName = editor.savedMaterial = *productName;
        editor.Tag = ProcessEditor::kModeNewOfItem;
    } else {
        editor.productId = 0;
        editor.productBox->clear();
        editor.savedProduct.clear();
        editor.savedName.clear();
        editor.savedMaterial.clear();
    }
    editor.processId = 0;
    editor.showProcessNumber();
    editor.searchBox->clear();
    editor.nameBox->clear();
    editor.materialBox->clear();
    // showModal returns when the editor closes; processId is then the inserted id, or 0 when no
    // insert happened.
    editor.showModal();
    closeOperations();
    return editor.processId;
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
    ProcessEditor& editor = *processEditor;
    // The ids are set before openOperationsOf so the operations and the total load for this
    // process, and kModeExisting sends saves to updateHeader.
    editor.processId = process.id;
    editor.productId = process.productId;
    editor.materialId = process.materialId;
    editor.Tag = ProcessEditor::kModeExisting;
    openOperationsOf(editor.processId);
    editor.showProcessNumber();
    editor.savedProduct = process.product;
    editor.savedName = process.name;
    editor.savedMaterial = process.material;
    editor.productBox->setText(editor.savedProduct);
    editor.nameBox->setText(editor.savedName);
    editor.materialBox->setText(editor.savedMaterial);
    editor.searchBox->clear();
    // A new process left unsaved before must not leave its buttons off for this one.
    editor.enableOperationButtons(true);
    editor.showModal();
    closeOperations();
}

} // namespace items

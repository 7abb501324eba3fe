/*
 * Runs the card for one operation of a process on a single editor instance, opened modally by
 * items::addOperation or items::changeOperation. Each entry point sets the ids, Tag and box texts
 * before showModal, opens operationResults for the result lookup and closes it afterwards. save
 * hands the card fields to ui::saveCard, choosing insert or update by Tag. id_type and
 * id_inventory_items come from operationTypeId and productId rather than from a box.
 */
#include "items/OperationEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

#include <QHBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<OperationEditor> operationEditor;

namespace {

constexpr const char* kOperationStates = "mnf_operation.operation_state";
// Only the results "finished product" (0) and "blanks" (1) are offered.
constexpr const char* kOfferedStates = "id<2";

// The next number is the process's highest orderby plus one, or 1 when it has none: existing 1, 2
// and 5 give 6.
constexpr const char* kMaxNum =
    R"sql(select (case when max(o.orderby) is null then 0 else max(o.orderby) end) +1 as orderby from mnf_operation.operation o 
where o.id_proc_tech=:id_pt)sql";

// The process is held against its delete for the insert: a process deleted at this very moment
// gets no operation (and no row comes back: the card says so).
constexpr const char* kInsertOperation = R"sql(INSERT INTO mnf_operation.operation(id_type, id_state, price, id_inventory_items, id_proc_tech, orderby)
SELECT cast(:id_type as integer), cast(:id_state as t_id), cast(:price as t_money), cast(:id_inventory_items as integer), pt.id, cast(:orderby as integer)
FROM mnf_proc_tech.proc_tech pt WHERE pt.id = :id_proc_tech FOR KEY SHARE
returning id)sql";

const QString kProcessGone = QStringLiteral("Техпроцесс удален другим пользователем.");

// The update leaves id_proc_tech alone, so an operation never moves to another process.
constexpr const char* kUpdateOperation =
    R"sql(UPDATE mnf_operation.operation SET id_type=:id_type, id_state=:id_state, price=:price, id_inventory_items=:id_inventory_items, orderby=:orderby WHERE id=:id)sql";

} // namespace

OperationEditor::OperationEditor(QWidget* parent)
    : Screen(parent), operationResults(dataModule->connection), nextNumber(dataModule->connection)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Операция (10)"));
    operationResults.setTable(QString::fromLatin1(kOperationStates));
    operationResults.setFilter(QString::fromLatin1(kOfferedStates));
    operationResults.setFiltered(true);
    // addOperation sets id_pt before each open.
    nextNumber.setSql(QString::fromLatin1(kMaxNum));

    ui::CardBuilder card(*this, QStringLiteral("Цена операции"));
    numberBox = card.addEdit(QStringLiteral("№ по порядку"));
    ui::installNumberFilter(numberBox, ui::NumberEntry::Integer);
    auto* type = new QWidget;
    auto* typeRow = new QHBoxLayout(type);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(2);
    operationTypeBox = new QLineEdit;
    operationTypeBox->setReadOnly(true);
    // Read-only and disabled, so only the ellipsis button's pick fills it.
    operationTypeBox->setEnabled(false);
    pickOperationTypeButton = new QPushButton(QStringLiteral("..."));
    pickOperationTypeButton->setFixedWidth(28);
    // With autoDefault off, Enter does not open the type picker.
    pickOperationTypeButton->setAutoDefault(false);
    typeRow->addWidget(operationTypeBox, 1);
    typeRow->addWidget(pickOperationTypeButton);
    card.add(QStringLiteral("Операция"), type);
    resultBox = card.addLookup(QStringLiteral("Вид"));
    // The lookup stores the id and shows s_caption.
    resultBox->setList(&operationResults, QStringLiteral("id"), QStringLiteral("s_caption"));
    priceBox = card.addEdit(QStringLiteral("Цена"));
    ui::installNumberFilter(priceBox, ui::NumberEntry::Decimal);
    const auto buttons = card.finish(QSize(340, 150));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // The number, the type and the result are needed; the price may stay empty (0).
    fields_.integer(numberBox, QStringLiteral("orderby"));
    // The type is required through its box text; its id goes in through the computed field below.
    fields_.require(operationTypeBox);
    fields_.key(resultBox, QStringLiteral("id_state"), ui::CardFields::Required);
    fields_.number(priceBox, QStringLiteral("price"), ui::CardFields::Optional, ui::kMoneyDigits);
    // Computed fields are read at save time, so a type picked after opening is the one saved.
    fields_.computed(QStringLiteral("id_type"), [this] { return operationTypeId; });
    fields_.computed(QStringLiteral("id_inventory_items"), [this] { return productId; });
    connectHandler(saveButton, &QPushButton::clicked, this, &OperationEditor::save);
    connectHandler(pickOperationTypeButton, &QPushButton::clicked, this, &OperationEditor::pickOperationType);
}

void OperationEditor::FormActivate()
{
    // Focus on the save button lets Enter save at once.
    saveButton->setFocus();
}

void OperationEditor::showResult(qint64 stateId)
{
    // -1, passed by addOperation, shows no result.
    resultBox->setKeyValue(stateId);
}

void OperationEditor::pickOperationType()
{
    const ui::PickedOperationType type = ui::pickers().operationType();
    // Each part of the pick is taken only when present, so a cancelled pick leaves the box and the
    // id as they were.
    if (type.name)
        operationTypeBox->setText(*type.name);
    if (type.id)
        operationTypeId = *type.id;
}

void OperationEditor::save()
{
    const bool inserting = Tag == kModeInsert;
    // On insert, id_proc_tech goes in as an extra parameter because no box holds it; on update
    // nothing extra is bound.
    ui::saveCard(*this, fields_, {kInsertOperation, kUpdateOperation, &dataModule->operations, false, false, kProcessGone},
                 inserting,
                 inserting ? platform::db::Params{{QStringLiteral("id_proc_tech"), processId}}
                           : platform::db::Params{});
}

namespace items {

void addOperation(qint64 processId, qint64 productId)
{
    OperationEditor& editor = *operationEditor;
    editor.processId = processId;
    editor.productId = productId;
    editor.Tag = OperationEditor::kModeInsert;
    // Closing first lets the new process id take effect on reopen.
    editor.nextNumber.close();
    editor.nextNumber.setParam(QStringLiteral("id_pt"), processId);
    editor.nextNumber.open();
    editor.numberBox->setText(editor.nextNumber.field("orderby").asString());
    editor.operationTypeBox->clear();
    editor.priceBox->clear();
    // A new operation starts without a type.
    editor.operationTypeId = 0;
    // The lookup list must be open before showResult selects in it.
    editor.operationResults.open();
    editor.showResult(-1);
    editor.showModal();
    // Both datasets are closed after the modal so the next add reruns the number query.
    editor.nextNumber.close();
    editor.operationResults.close();
}

void changeOperation(qint64 productId, const OperationCard& operation)
{
    OperationEditor& editor = *operationEditor;
    editor.productId = productId;
    editor.Tag = OperationEditor::kModeUpdate;
    // processId is not set here, since the update statement does not use it.
    editor.operationTypeId = operation.typeId;
    editor.numberBox->setText(operation.number);
    editor.operationTypeBox->setText(operation.typeName);
    editor.priceBox->setText(operation.price);
    editor.operationResults.open();
    editor.showResult(operation.resultId);
    editor.showModal();
    editor.operationResults.close();
}

} // namespace items

/*
 * Builds and runs the operation editor card for one operation of a process: its order number, a
 * picked operation type, a result chosen from a filtered lookup, and an optional price.
 * addOperation and changeOperation fill the boxes and held ids and set Tag to the insert or update
 * mode. Both open the lookup datasets for the modal show and close them afterwards. Button3Click
 * saves through ui::saveCard using the field bindings made in the constructor. The type and
 * product ids are not boxes; they are computed fields read from HeldOperationTypeId and
 * HeldProductId at save time, and an insert also binds the held process id.
 */
#include "items/Unit10.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

#include <QHBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm10> Form10;

namespace {

constexpr const char* kOperationStates = "mnf_operation.operation_state";
// Only the results "finished product" (0) and "blanks" (1) are offered.
constexpr const char* kOfferedStates = "id<2";

// Gives one past the process's highest orderby, so a process whose last operation is 4 gets 5. A
// process with no operations has a null max, so the case turns it into 0 and the result is 1.
constexpr const char* kMaxNum =
    R"sql(select (case when max(o.orderby) is null then 0 else max(o.orderby) end) +1 as orderby from mnf_operation.operation o 
where o.id_proc_tech=:id_pt)sql";

// The process is held against its delete for the insert: a process deleted at this very moment
// gets no operation (and no row comes back: the card says so).
constexpr const char* kInsertOperation = R"sql(INSERT INTO mnf_operation.operation(id_type, id_state, price, id_inventory_items, id_proc_tech, orderby)
SELECT cast(:id_type as integer), cast(:id_state as t_id), cast(:price as t_money), cast(:id_inventory_items as integer), pt.id, cast(:orderby as integer)
FROM mnf_proc_tech.proc_tech pt WHERE pt.id = :id_proc_tech FOR KEY SHARE
returning id)sql";

// Handed to saveCard with the statements, for the insert that returns no id because the process
// row is gone.
const QString kProcessGone = QStringLiteral("Техпроцесс удален другим пользователем.");

// Has no id_proc_tech, so a changed operation always stays on the process it was inserted under.
constexpr const char* kUpdateOperation =
    R"sql(UPDATE mnf_operation.operation SET id_type=:id_type, id_state=:id_state, price=:price, id_inventory_items=:id_inventory_items, orderby=:orderby WHERE id=:id)sql";

} // namespace

TForm10::TForm10(QWidget* parent)
    : Screen(parent), operation_state(dataModule->connection), max_num(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Операция (10)"));
    operation_state.setTable(QString::fromLatin1(kOperationStates));
    // The filter only takes effect once setFiltered(true) switches it on below.
    operation_state.setFilter(QString::fromLatin1(kOfferedStates));
    operation_state.setFiltered(true);
    // Runs per process: addOperation sets id_pt and reopens it each time.
    max_num.setSql(QString::fromLatin1(kMaxNum));

    ui::CardBuilder card(*this, QStringLiteral("Цена операции"));
    Edit1 = card.addEdit(QStringLiteral("№ по порядку"));
    ui::installNumberFilter(Edit1, ui::NumberEntry::Integer);
    // The type box is read-only and disabled, so the type can only change through the "..."
    // picker.
    auto* type = new QWidget;
    auto* typeRow = new QHBoxLayout(type);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(2);
    Edit2 = new QLineEdit;
    Edit2->setReadOnly(true);
    Edit2->setEnabled(false);
    Button4 = new QPushButton(QStringLiteral("..."));
    Button4->setFixedWidth(28);
    // Keeps the picker button from becoming the card's default button, so Enter does not open the
    // type picker.
    Button4->setAutoDefault(false);
    typeRow->addWidget(Edit2, 1);
    typeRow->addWidget(Button4);
    card.add(QStringLiteral("Операция"), type);
    cb_operation_state = card.addLookup(QStringLiteral("Вид"));
    cb_operation_state->setList(&operation_state, QStringLiteral("id"), QStringLiteral("s_caption"));
    Edit3 = card.addEdit(QStringLiteral("Цена"));
    ui::installNumberFilter(Edit3, ui::NumberEntry::Decimal);
    const auto buttons = card.finish(QSize(340, 150));
    Button3 = buttons.save;
    Button5 = buttons.cancel;

    // The number, the type and the result are needed; the price may stay empty (0).
    fields_.integer(Edit1, QStringLiteral("orderby"));
    // Edit2 must be filled, but it binds no column; the type reaches the statement through the
    // computed id_type below.
    fields_.require(Edit2);
    fields_.key(cb_operation_state, QStringLiteral("id_state"), ui::CardFields::Required);
    fields_.number(Edit3, QStringLiteral("price"), ui::CardFields::Optional, ui::kMoneyDigits);
    // These lambdas are read at save time, so the entry points must set the held ids before
    // showModal.
    fields_.computed(QStringLiteral("id_type"), [this] { return HeldOperationTypeId; });
    fields_.computed(QStringLiteral("id_inventory_items"), [this] { return HeldProductId; });
    connectHandler(Button3, &QPushButton::clicked, this, &TForm10::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
}

void TForm10::FormActivate()
{
    Button3->setFocus();
}

void TForm10::ShowResult(qint64 stateId)
{
    cb_operation_state->setKeyValue(stateId);
}

void TForm10::Button4Click()
{
    // The name and the id are each optional and each is applied only when present, so a cancelled
    // pick leaves the previous type in place.
    const ui::PickedOperationType type = ui::pickers().operationType();
    if (type.name)
        Edit2->setText(*type.name);
    if (type.id)
        HeldOperationTypeId = *type.id;
}

void TForm10::Button3Click()
{
    const bool inserting = Tag == kModeInsert;
    // Only an insert gets the extra id_proc_tech parameter; an update sends just the card's
    // fields.
    ui::saveCard(*this, fields_, {kInsertOperation, kUpdateOperation, &dataModule->operations, false, false, kProcessGone},
                 inserting,
                 inserting ? platform::db::Params{{QStringLiteral("id_proc_tech"), HeldProcessId}}
                           : platform::db::Params{});
}

namespace items {

void addOperation(qint64 processId, qint64 productId)
{
    TForm10& editor = *Form10;
    editor.HeldProcessId = processId;
    editor.HeldProductId = productId;
    editor.Tag = TForm10::kModeInsert;
    // Closed before setParam so the open re-runs the query for this process; orderby is then read
    // from its single row.
    editor.max_num.close();
    editor.max_num.setParam(QStringLiteral("id_pt"), processId);
    editor.max_num.open();
    editor.Edit1->setText(editor.max_num.field("orderby").asString());
    editor.Edit2->clear();
    editor.Edit3->clear();
    // A new operation starts without a type.
    editor.HeldOperationTypeId = 0;
    editor.operation_state.open();
    // With -1 no result is selected, so the required Вид check makes the user choose one before
    // saving.
    editor.ShowResult(-1);
    editor.showModal();
    // The datasets are closed after the modal ends, so each opening of the editor re-reads them.
    editor.max_num.close();
    editor.operation_state.close();
}

void changeOperation(qint64 productId, const OperationCard& operation)
{
    TForm10& editor = *Form10;
    // HeldProcessId is not set here because the update statement does not use it.
    editor.HeldProductId = productId;
    editor.Tag = TForm10::kModeUpdate;
    // Copying the stored type id means an operation saved without re-picking keeps its type.
    editor.HeldOperationTypeId = operation.typeId;
    editor.Edit1->setText(operation.number);
    editor.Edit2->setText(operation.typeName);
    editor.Edit3->setText(operation.price);
    editor.operation_state.open();
    editor.ShowResult(operation.resultId);
    editor.showModal();
    editor.operation_state.close();
}

} // namespace items

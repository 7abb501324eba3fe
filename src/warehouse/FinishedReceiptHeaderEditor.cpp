/*
 * Asks for the date, producing department and receiving store of a new receipt order and inserts
 * it into stk_stocks.stock_in. newFinishedReceiptOrder() points the editor at the caller's orders
 * dataset, opens both lookup lists, runs the editor modally and reports whether it closed with OK.
 * save() passes the filled fields and that dataset to saveCard. The editor is made once and
 * reused, so orders_ and the lists are set again on each call.
 */
#include "warehouse/FinishedReceiptHeaderEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"

#include <QDate>

using platform::ui::connectHandler;

ui::OnFirstUse<FinishedReceiptHeaderEditor> finishedReceiptHeaderEditor;

namespace {

// Departments of type -1 fill the department box; departments of type 0 or 1 fill the store box.
constexpr const char* kDepartments = R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =-1)sql";
constexpr const char* kStores = R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =0 or d.type=1)sql";

// id_accomp_doc is always written as the literal '0'; the three named parameters come from
// fields_.
constexpr const char* kInsertOrder = R"sql(INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(:date_in, '0', :id_jur_pers, :id_department))sql";

} // namespace

FinishedReceiptHeaderEditor::FinishedReceiptHeaderEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), producingDepartments(dataModule->connection), receivingStores(dataModule->connection)
{
    setObjectName(QStringLiteral("Form54"));
    setWindowTitle(QStringLiteral("Приход (54)"));
    producingDepartments.setSql(QString::fromUtf8(kDepartments));
    receivingStores.setSql(QString::fromUtf8(kStores));

    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер"));
    orderDate = card.add(QStringLiteral("Дата:"), new platform::ui::DatePicker);
    departmentBox = card.addLookup(QStringLiteral("Подразделение:"));
    departmentBox->setList(&producingDepartments, QStringLiteral("id"), QStringLiteral("s_caption"));
    storeBox = card.addLookup(QStringLiteral("Склад отгрузки:"));
    storeBox->setList(&receivingStores, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(400, 140));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // A department and a store must be chosen ("Все поля должны быть заполнены!"); nothing is
    // written without them.
    fields_.computed(QStringLiteral("date_in"), [this] { return orderDate->date(); });
    // The chosen department's id is written to id_jur_pers and the chosen store's id to
    // id_department, as the insert names them.
    fields_.key(departmentBox, QStringLiteral("id_jur_pers"), ui::CardFields::Required);
    fields_.key(storeBox, QStringLiteral("id_department"), ui::CardFields::Required);
    connectHandler(saveButton, &QPushButton::clicked, this, &FinishedReceiptHeaderEditor::save);
}

void FinishedReceiptHeaderEditor::FormActivate()
{
    // Each activation resets the date to today, so a reused editor never keeps an earlier order's
    // date.
    orderDate->setDate(QDate::currentDate());
    producingDepartments.open();
    receivingStores.open();
}

void FinishedReceiptHeaderEditor::save()
{
    // The new order is the newest: the list shows it first.
    ui::saveCard(*this, fields_, {kInsertOrder, QString(), orders_}, true);
}

namespace warehouse {

bool newFinishedReceiptOrder(platform::db::Dataset& orders)
{
    FinishedReceiptHeaderEditor& editor = *finishedReceiptHeaderEditor;
    editor.orders_ = &orders;
    editor.Tag = 1;
    editor.producingDepartments.open();
    editor.receivingStores.open();
    const int result = editor.showModal();
    // Both lists are closed after the modal loop, in reverse order of opening; the call returns
    // true only for mrOk.
    editor.receivingStores.close();
    editor.producingDepartments.close();
    return result == platform::ui::mrOk;
}

} // namespace warehouse

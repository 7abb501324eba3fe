/*
 * Edits the header of a receipt order: its date, accompanying document, supplier and raw-material
 * store. newRawReceiptOrder and changeRawReceiptOrder set Tag to the matching mode and fill the
 * boxes. showWithLists then opens the supplier and store lookups only for the lifetime of the
 * modal dialog. The constructor ties each box to a named SQL parameter through fields_. save
 * checks that both lookups have a choice, then passes that mapping to ui::saveCard, along with
 * both statements, receiptOrders and whether Tag marks a new order.
 */
#include "warehouse/RawReceiptHeaderEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/NumberInput.h"

#include <QGridLayout>
#include <QLabel>

using platform::ui::connectHandler;

ui::OnFirstUse<RawReceiptHeaderEditor> rawReceiptHeaderEditor;

namespace {

// Every legal person is offered as a supplier, with no filter.
constexpr const char* kSuppliers = R"sql(select jp.* from cmn_contractor.jur_person jp)sql";
// Only departments whose type is 2 are offered as stores.
constexpr const char* kRawMaterialStores =
    R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =2)sql";

// The parameter names here match the names bound in fields_: id_jur_pers, id_department, date_in
// and id_accomp_doc.
constexpr const char* kInsertOrder = R"sql(INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(:date_in, :id_accomp_doc, :id_jur_pers, :id_department))sql";
constexpr const char* kUpdateOrder = R"sql(UPDATE stk_stocks.stock_in SET id_jur_pers=:id_jur_pers, id_accomp_doc=:id_accomp_doc, date_in=:date_in, id_department=:id_department where id=:id)sql";

// No accompanying document.
constexpr const char* kNoDocument = "0";
// The document number column holds 254 characters.
constexpr int kDocumentLength = 254;

} // namespace

RawReceiptHeaderEditor::RawReceiptHeaderEditor(QWidget* parent)
    : Screen(parent), suppliers(dataModule->connection), rawStores(dataModule->connection)
{
    setObjectName(QStringLiteral("Form39"));
    setWindowTitle(QStringLiteral("Ведение приходных ордеров (39)"));
    suppliers.setSql(QString::fromLatin1(kSuppliers));
    rawStores.setSql(QString::fromLatin1(kRawMaterialStores));

    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер"));
    orderGroup = card.group();
    numberBox = new QLineEdit;
    numberBox->setEnabled(false);
    orderDate = new platform::ui::DatePicker;
    documentBox = new QLineEdit;
    // The entry is limited to the column's 254 characters.
    ui::setColumnLength(documentBox, kDocumentLength);
    supplierBox = new platform::ui::LookupCombo;
    supplierBox->setList(&suppliers, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    storeBox = new platform::ui::LookupCombo;
    storeBox->setList(&rawStores, QStringLiteral("id"), QStringLiteral("s_caption"));

    // Two rows: number, date and document; supplier and store.
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each call puts the label in the given column and the box in the next one. With span 3, the
    // supplier box covers columns 1 to 3, leaving columns 4 and 5 for the store.
    auto put = [grid](int row, int column, const QString& label, QWidget* box, int span = 1) {
        auto* caption = new QLabel(label);
        caption->setBuddy(box);
        grid->addWidget(caption, row, column);
        grid->addWidget(box, row, column + 1, 1, span);
    };
    put(0, 0, QStringLiteral("Номер:"), numberBox);
    put(0, 2, QStringLiteral("Дата:"), orderDate);
    put(0, 4, QStringLiteral("Сопроводит. док-т:"), documentBox);
    put(1, 0, QStringLiteral("Контрагент:"), supplierBox, 3);
    put(1, 4, QStringLiteral("Склад:"), storeBox);
    // Only the box columns stretch, in the ratio 1:2:1.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    card.addWide(rows);
    const auto buttons = card.finish(QSize(860, 120));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    ui::installNumberFilter(numberBox, ui::NumberEntry::Integer);
    // The document box accepts only integer input.
    ui::installNumberFilter(documentBox, ui::NumberEntry::Integer);
    fields_.key(supplierBox, QStringLiteral("id_jur_pers"));
    fields_.key(storeBox, QStringLiteral("id_department"));
    // The date is read from the picker when the card is saved, not when this line runs.
    fields_.computed(QStringLiteral("date_in"), [this] { return orderDate->date(); });
    // An empty document box is written as "0", which means no accompanying document.
    fields_.digits(documentBox, QStringLiteral("id_accomp_doc"), QString::fromLatin1(kNoDocument));
    connectHandler(saveButton, &QPushButton::clicked, this, &RawReceiptHeaderEditor::save);
}

int RawReceiptHeaderEditor::showWithLists()
{
    // The lookups are open only while the editor is shown, so each use reads the current suppliers
    // and stores.
    suppliers.open();
    rawStores.open();
    const int result = showModal();
    suppliers.close();
    rawStores.close();
    return result;
}

void RawReceiptHeaderEditor::save()
{
    // The supplier and the store must be chosen; the document is optional.
    if (supplierBox->keyValue() < 0 || storeBox->keyValue() < 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The list keeps its sort; a changed order stays current, a new one is on the first row.
    ui::saveCard(*this, fields_, {kInsertOrder, kUpdateOrder, &dataModule->receiptOrders, true, true}, Tag == kModeNew);
}

namespace warehouse {

bool newRawReceiptOrder()
{
    RawReceiptHeaderEditor& editor = *rawReceiptHeaderEditor;
    // Tag is set before the dialog is shown because save reads it to choose the mode.
    editor.Tag = RawReceiptHeaderEditor::kModeNew;
    editor.numberBox->clear();
    editor.documentBox->clear();
    editor.orderDate->setDate(QDate::currentDate());
    // A key of -1 clears the choice, so both lookups start empty.
    editor.supplierBox->setKeyValue(-1);
    editor.storeBox->setKeyValue(-1);
    return editor.showWithLists() == platform::ui::mrOk;
}

bool changeRawReceiptOrder(const RawReceiptHeader& header)
{
    RawReceiptHeaderEditor& editor = *rawReceiptHeaderEditor;
    editor.Tag = RawReceiptHeaderEditor::kModeChange;
    editor.numberBox->setText(header.number);
    editor.documentBox->setText(header.document);
    editor.orderDate->setDate(header.date);
    editor.supplierBox->setKeyValue(header.supplier);
    editor.storeBox->setKeyValue(header.store);
    return editor.showWithLists() == platform::ui::mrOk;
}

} // namespace warehouse

/*
 * Edits the header of a raw-material receipt order, new or existing. newRawReceiptOrder and
 * changeRawReceiptOrder fill the fields, set Tag to kModeNew or kModeChange, and call
 * showWithLists, which opens the supplier and store lookups only for the modal session.
 * Button1Click checks that a supplier and a store are chosen. It then hands the bound fields to
 * ui::saveCard, which gets both statements and receiptOrders, and Tag decides between insert and
 * update.
 */
#include "warehouse/Unit39.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/NumberInput.h"

#include <QGridLayout>
#include <QLabel>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm39> Form39;

namespace {

// Every jur_person row is offered as a supplier, unfiltered.
constexpr const char* kSuppliers = R"sql(select jp.* from cmn_contractor.jur_person jp)sql";
// Only departments whose type is 2 are offered as stores.
constexpr const char* kRawMaterialStores =
    R"sql(SELECT s_caption, s_type, id FROM cmn_department.department d where d.type =2)sql";

// The insert and the update bind the same four fields that fields_ supplies; the update also needs
// id.
constexpr const char* kInsertOrder = R"sql(INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(:date_in, :id_accomp_doc, :id_jur_pers, :id_department))sql";
constexpr const char* kUpdateOrder = R"sql(UPDATE stk_stocks.stock_in SET id_jur_pers=:id_jur_pers, id_accomp_doc=:id_accomp_doc, date_in=:date_in, id_department=:id_department where id=:id)sql";

// No accompanying document.
constexpr const char* kNoDocument = "0";
// The document number column holds 254 characters.
constexpr int kDocumentLength = 254;

} // namespace

TForm39::TForm39(QWidget* parent)
    : Screen(parent), jur_person(dataModule->connection), department(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение приходных ордеров (39)"));
    jur_person.setSql(QString::fromLatin1(kSuppliers));
    department.setSql(QString::fromLatin1(kRawMaterialStores));

    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер"));
    GroupBox1 = card.group();
    Edit1 = new QLineEdit;
    // The number is shown, not typed: it is disabled for both new and changed orders.
    Edit1->setEnabled(false);
    DateTimePicker1 = new platform::ui::DatePicker;
    Edit2 = new QLineEdit;
    ui::setColumnLength(Edit2, kDocumentLength);
    cb_jur_person = new platform::ui::LookupCombo;
    cb_jur_person->setList(&jur_person, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    cb_department = new platform::ui::LookupCombo;
    cb_department->setList(&department, QStringLiteral("id"), QStringLiteral("s_caption"));

    // Two rows: number, date and document; supplier and store.
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // The helper puts the label in the given column and the box in the next one, spanning span
    // columns; the buddy lets the label's mnemonic focus the box. For example, put(1, 0, …,
    // cb_jur_person, 3) gives the label column 0 and the combo columns 1 to 3, under the number
    // and the date.
    auto put = [grid](int row, int column, const QString& label, QWidget* box, int span = 1) {
        auto* caption = new QLabel(label);
        caption->setBuddy(box);
        grid->addWidget(caption, row, column);
        grid->addWidget(box, row, column + 1, 1, span);
    };
    put(0, 0, QStringLiteral("Номер:"), Edit1);
    put(0, 2, QStringLiteral("Дата:"), DateTimePicker1);
    put(0, 4, QStringLiteral("Сопроводит. док-т:"), Edit2);
    put(1, 0, QStringLiteral("Контрагент:"), cb_jur_person, 3);
    put(1, 4, QStringLiteral("Склад:"), cb_department);
    // Columns 1, 3 and 5 (the number, date and document boxes) share extra width in the ratio
    // 1:2:1.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    card.addWide(rows);
    const auto buttons = card.finish(QSize(860, 120));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Both edits accept only integers, the number and the document alike.
    ui::installNumberFilter(Edit1, ui::NumberEntry::Integer);
    ui::installNumberFilter(Edit2, ui::NumberEntry::Integer);
    fields_.key(cb_jur_person, QStringLiteral("id_jur_pers"));
    fields_.key(cb_department, QStringLiteral("id_department"));
    // The date is read from the picker at save time, not bound to a field.
    fields_.computed(QStringLiteral("date_in"), [this] { return DateTimePicker1->date(); });
    // Edit2 is bound to id_accomp_doc as digits, with kNoDocument given as its default.
    fields_.digits(Edit2, QStringLiteral("id_accomp_doc"), QString::fromLatin1(kNoDocument));
    connectHandler(Button1, &QPushButton::clicked, this, &TForm39::Button1Click);
}

// The lookups are opened before and closed after each modal session, so every opening reads
// suppliers and stores afresh; the modal result is passed through.
int TForm39::showWithLists()
{
    jur_person.open();
    department.open();
    const int result = showModal();
    jur_person.close();
    department.close();
    return result;
}

void TForm39::Button1Click()
{
    // The supplier and the store must be chosen; the document is optional.
    if (cb_jur_person->keyValue() < 0 || cb_department->keyValue() < 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The list keeps its sort; a changed order stays current, a new one is on the first row.
    ui::saveCard(*this, fields_, {kInsertOrder, kUpdateOrder, &dataModule->receiptOrders, true, true}, Tag == kModeNew);
}

namespace warehouse {

bool newRawReceiptOrder()
{
    TForm39& editor = *Form39;
    // A new order starts with empty number and document, today's date and no supplier or store; it
    // returns true only for mrOk.
    editor.Tag = TForm39::kModeNew;
    editor.Edit1->clear();
    editor.Edit2->clear();
    editor.DateTimePicker1->setDate(QDate::currentDate());
    editor.cb_jur_person->setKeyValue(-1);
    editor.cb_department->setKeyValue(-1);
    return editor.showWithLists() == platform::ui::mrOk;
}

bool changeRawReceiptOrder(const RawReceiptHeader& header)
{
    TForm39& editor = *Form39;
    // A changed order shows the values handed in through header, including the supplier and store
    // keys.
    editor.Tag = TForm39::kModeChange;
    editor.Edit1->setText(header.number);
    editor.Edit2->setText(header.document);
    editor.DateTimePicker1->setDate(header.date);
    editor.cb_jur_person->setKeyValue(header.supplier);
    editor.cb_department->setKeyValue(header.store);
    return editor.showWithLists() == platform::ui::mrOk;
}

} // namespace warehouse

/*
 * Runs the dialog that adds or changes one work record of a shift. In add mode the master picks a
 * product that has lines in state 2, then one of its lines, which opens the line's open
 * operations; then a worker, quantity, hours and defects. Button1Click checks these against MaxQty
 * and records the work through movements::recordWork. After a new record the dialog switches to
 * brigade state: members can be added or removed and the amount divided ("Сохранить"), or the
 * brigade is dropped on "Выход". One shared instance serves both modes, so PrepareAdd or
 * PrepareChange must run before each showModal, and RestoreAfterChange after a change.
 * ListReopened tells the caller whether the shift list was reopened.
 */
#include "production/Unit11.h"

#include "data/DataModule.h"
#include "movements/WorkRecord.h"
#include "platform/db/Error.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Session.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <type_traits>

using platform::db::Decimal;
using platform::ui::connectHandler;
using platform::ui::Prompter;

// The single dialog both functions at the end dereference; its fields carry over between openings
// unless the Prepare methods reset them.
ui::OnFirstUse<TForm11> Form11;

namespace {

// The products that have lines in production, each with what remains of them.
constexpr const char* kProducts = R"sql(SELECT sum(as1.cnt-as1.done) as cnt_done, sum(as1.cnt) as sum_all, sum(as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s'::text, ii.marka, sum(as1.cnt-as1.done), m.s_identification) AS s_full_caption FROM mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 group by id_ii, ii.marka, m.s_identification)sql";

// The lines in production of one product.
constexpr const char* kLinesOfProduct = R"sql(SELECT as1.id_app_doc, as1.id as id_app_spec, (as1.cnt-as1.done) as cnt_done, (as1.cnt) as sum_all, (as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s, ЗВП №%s от %s'::text, ii.marka, (as1.cnt-as1.done), m.s_identification, ad.id, to_char(ad.d_date, 'dd.mm.yyyy')) AS s_full_caption from mnf_app.app_doc ad, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 and  ad.id=as1.id_app_doc  and ii.id=:id_ii)sql";

// A saved record's line entry: its product and what may be recorded (the line's remainder plus
// the record's own quantity). The order column is the line's (the order has one of that name too).
constexpr const char* kRecordProduct = R"sql(SELECT as1.id_app_doc, as1.id as id_app_spec, (as1.cnt-as1.done) as cnt_done, (as1.cnt) as sum_all, (as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s'::text, ii.marka, (s.kol_vo), m.s_identification) AS s_full_caption, as1.cnt-as1.done+s.kol_vo as f_qty_need from mnf_app.app_doc ad, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, accounts_dep.smena s where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 and  ad.id=as1.id_app_doc  and ii.id=s.i_id and as1.id_app_doc = s.id_doc and s.id = :s_id)sql";

// A saved record's order entry.
constexpr const char* kRecordOrder = R"sql(select format('Заявка № %s от %s', doc.id::varchar, to_char(doc.d_date, 'dd.mm.yyyy')) as s_full_caption, doc.id as id_app_spec, smena.i_id from accounts_dep.smena smena inner join mnf_app.app_doc doc on doc.id = smena.id_doc where smena.id=:s_id)sql";

// The open operations of a line in their order, with name and rate.
constexpr const char* kOpenOperations = R"sql(select to2.*,ot.s_caption as vid_oper, o.price  from mnf_proc_tech.tp_operation to2 left join  mnf_operation.operation o on o.id=to2.operation_id left join mnf_operation.operation_type ot on ot.id = o.id_type where to2.app_spec_id =:app_spec_id and to2.cnt> to2.done order by to2.orderby)sql";

// The brigade of a record.
constexpr const char* kBrigade = R"sql(select person_temp.id ,person.s_caption as s_caption from accounts_dep.person_temp person_temp inner join cmn_contractor.person person on person.id = person_temp.id_person where person_temp.id_smena = :s_id)sql";

// kAllFields is shown both when no worker has been picked and when changing a record fails.
const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");
const QString kTooMany = QStringLiteral("Количество изделий не может быть больше требуемого!");
const QString kNotSaved = QStringLiteral("Невозможно сохранить данные в БД!");

// A number for a box: the locale's decimal mark, no group separators, no trailing zeros.
QString numberText(const Decimal& number)
{
    // Callers round to four places first, so the boxes never show more than four decimals.
    return platform::ui::formatNumber(number.toString(), platform::ui::NumberFormat::Integer);
}

QLineEdit* shownBox()
{
    // These boxes only show the prices and amount that showAmount computes; they cannot be typed
    // in.
    auto* box = new QLineEdit;
    box->setEnabled(false);
    return box;
}

QFont boldFont(const QWidget& widget)
{
    // The widget's own font is copied, so only the weight changes and its family and size stay.
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

} // namespace

TForm11::TForm11(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), app_spec(dataModule->connection), app_doc_by_gds(dataModule->connection),
      v_mnf_requisition(dataModule->connection), v_mnf_requisition_item(dataModule->connection),
      tp_operation(dataModule->connection), fio_smena_gds(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    app_spec.setSql(QString::fromUtf8(kProducts));
    app_doc_by_gds.setSql(QString::fromUtf8(kLinesOfProduct));
    v_mnf_requisition.setSql(QString::fromUtf8(kRecordProduct));
    v_mnf_requisition_item.setSql(QString::fromUtf8(kRecordOrder));
    tp_operation.setSql(QString::fromUtf8(kOpenOperations));
    fio_smena_gds.setSql(QString::fromUtf8(kBrigade));
    // With s_id -1 the brigade grid has no record to show until a new record is saved.
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1);

    // Order matters: buildBrigade lays out GroupBox1, which buildRecordBoxes creates, and wire
    // connects widgets from both.
    buildRecordBoxes();
    buildBrigade();
    wire();
}

// The record: the product, its line, the worker, the operation, the quantities and the prices.
void TForm11::buildRecordBoxes()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Закрыто мастером"));
    LCB_id_doc = new platform::ui::LookupCombo;
    // The combos are keyed by id_ii and id_app_spec. PrepareChange points them at the saved
    // record's lookups; PrepareAdd and RestoreAfterChange point them back here.
    LCB_id_doc->setList(&app_spec, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item = new platform::ui::LookupCombo;
    LCB_id_doc_item->setList(&app_doc_by_gds, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    Button3 = new QPushButton(QStringLiteral("..."));
    Button3->setFixedWidth(28);
    Button3->setAutoDefault(false);
    Edit1 = new QLineEdit;
    // The worker's name comes only from the picker, never from typing.
    Edit1->setReadOnly(true);
    DBText1 = new platform::ui::DataText;
    // Shows the operation of the row tp_operation is on. That dataset holds the chosen line's open
    // operations ordered by orderby.
    DBText1->setSource(&tp_operation, QStringLiteral("vid_oper"));
    DBText1->setFont(boldFont(*DBText1));
    DBText1->setStyleSheet(QStringLiteral("color: rgb(220, 0, 0);"));
    Edit3 = new QLineEdit;
    Edit6 = new QLineEdit(QStringLiteral("0"));
    DTimeP = new platform::ui::DatePicker;
    Edit4 = new QLineEdit(QStringLiteral("0"));
    Edit7 = shownBox();
    Edit8 = shownBox();
    Edit5 = shownBox();

    auto* fields = new QGridLayout(GroupBox1);
    fields->setContentsMargins(8, 6, 8, 8);
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(5);
    // A box under its label: the label in `column`, the box in the columns after it.
    auto place = [fields](int row, int column, const QString& text, auto* box, int span = 1) {
        auto* caption = new QLabel(text);
        fields->addWidget(caption, row, column);
        if constexpr (std::is_base_of_v<QLayout, std::remove_pointer_t<decltype(box)>>) {
            fields->addLayout(box, row, column + 1, 1, span);
        } else {
            caption->setBuddy(box);
            fields->addWidget(box, row, column + 1, 1, span);
        }
        return caption;
    };
    ProductLabel = place(0, 0, QStringLiteral("Продукция"), LCB_id_doc, 7);
    place(1, 0, QStringLiteral("Строка"), LCB_id_doc_item, 7);
    auto* worker = new QHBoxLayout;
    worker->addWidget(Button3);
    worker->addWidget(Edit1, 1);
    place(2, 0, QStringLiteral("ФИО"), worker, 7)->setBuddy(Edit1);
    place(3, 0, QStringLiteral("Операция"), DBText1, 7);
    place(4, 0, QStringLiteral("Кол-во"), Edit3);
    place(4, 2, QStringLiteral("Время"), Edit6);
    place(4, 4, QStringLiteral("Дата"), DTimeP, 3);
    place(5, 0, QStringLiteral("Брак"), Edit4);
    place(5, 2, QStringLiteral("Цена база"), Edit7);
    place(5, 4, QStringLiteral("Цена итог"), Edit8);
    place(5, 6, QStringLiteral("Сумма"), Edit5);
    // Only the box columns stretch; the label columns keep their natural width.
    for (int column : {1, 3, 5, 7})
        fields->setColumnStretch(column, 1);
    // Tab moves through the input boxes in reading order. The read-only name box and the computed
    // price boxes are left out.
    QWidget* tabOrder[] = {LCB_id_doc, LCB_id_doc_item, Button3, Edit3, Edit6, DTimeP, Edit4};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// Under the record: "Запись", the brigade of a divided record with its buttons, and "Выход"; the
// window laid out with the record above them.
void TForm11::buildBrigade()
{
    Button1 = new QPushButton(QStringLiteral("Запись"));
    // Enter in any box triggers "Запись".
    Button1->setDefault(true);
    auto* brigadeCaption = new QLabel(QStringLiteral("Бригада"));
    Label10 = new QLabel;
    Label10->setFont(boldFont(*Label10));
    // The brigade grid and its buttons stay disabled until enterBrigadeState, after a new record
    // is saved.
    DBGrid2 = new platform::ui::Grid(&fio_smena_gds, {{"s_caption", "Фамилия Имя Отчество", 400}});
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    DBGrid2->setEnabled(false);
    Button7 = new QPushButton(QStringLiteral("Добавить"));
    Button8 = new QPushButton(QStringLiteral("Удалить"));
    Button9 = new QPushButton(QStringLiteral("Сохранить"));
    Button2 = new QPushButton(QStringLiteral("Выход"));
    // With auto-default off these buttons never take Enter away from "Запись".
    for (QPushButton* b : {Button7, Button8, Button9, Button2})
        b->setAutoDefault(false);
    Button7->setEnabled(false);
    Button8->setEnabled(false);
    Button9->setEnabled(false);

    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(Button1);
    saveRow->addSpacing(16);
    saveRow->addWidget(brigadeCaption);
    saveRow->addWidget(Label10);
    saveRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button7);
    bottom->addWidget(Button8);
    bottom->addWidget(Button9);
    bottom->addStretch();
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(GroupBox1);
    layout->addLayout(saveRow);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);
    resize(640, 470);
}

void TForm11::wire()
{
    // Quantity and the three computed boxes accept decimals; hours and defects accept whole
    // numbers only.
    for (QLineEdit* box : {Edit3, Edit5, Edit7, Edit8})
        ui::installNumberFilter(box, ui::NumberEntry::Decimal);
    for (QLineEdit* box : {Edit6, Edit4})
        ui::installNumberFilter(box, ui::NumberEntry::Integer);
    ui::installWheelKeys(*this, {LCB_id_doc, LCB_id_doc_item});
    ui::clickPicks(Edit1, Button3);
    // Leaving a box fills in a default or recomputes the amount, so the boxes stay valid between
    // clicks.
    ui::onLeave(Edit3, [this] { Edit3Exit(); });
    ui::onLeave(Edit6, [this] { Edit6Exit(); });
    ui::onLeave(Edit4, [this] { Edit4Exit(); });
    connectHandler(LCB_id_doc, &platform::ui::LookupCombo::closedUp, this, &TForm11::LCB_id_docCloseUp);
    connectHandler(LCB_id_doc_item, &platform::ui::LookupCombo::closedUp, this, &TForm11::LCB_id_doc_itemCloseUp);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    connectHandler(Button7, &QPushButton::clicked, this, &TForm11::Button7Click);
    connectHandler(Button8, &QPushButton::clicked, this, &TForm11::Button8Click);
    connectHandler(Button9, &QPushButton::clicked, this, &TForm11::Button9Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
}

void TForm11::PrepareAdd(const QDate& date, platform::db::Dataset& shiftList)
{
    // The shift list is kept so recordNew and Button9Click can reopen it and place it on the new
    // record.
    shiftList_ = &shiftList;
    DTimeP->setDate(date);
    for (QLineEdit* box : {Edit1, Edit3, Edit5, Edit7, Edit8})
        box->clear();
    Edit4->setText(QStringLiteral("0"));
    Edit6->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    Tag = kModeAdd;
    // With id_ii 0 the lines list has no product until the product combo closes up.
    app_doc_by_gds.setParam(QStringLiteral("id_ii"), 0);
    ui::reopenAll({{&app_spec, false, false}, {&app_doc_by_gds, false, false}});
    LCB_id_doc->setKeyValue(0);
    LCB_id_doc_item->setKeyValue(0);
    DBGrid2->setEnabled(false);
    Label10->clear();
    for (QPushButton* b : {Button7, Button8, Button9})
        b->setEnabled(false);
    LCB_id_doc->setEnabled(true);
    LCB_id_doc_item->setEnabled(true);
    // RecordId 0 means nothing is saved yet. Button1Click then records a new row, and Button2Click
    // drops no brigade.
    RecordId = 0;
    ProductLabel->setText(QStringLiteral("Продукция"));
    LCB_id_doc->setList(&app_spec, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item->setList(&app_doc_by_gds, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    // Stays false unless a save reopens the shift list; addWorkRecord returns it.
    ListReopened = false;
}

void TForm11::PrepareChange(platform::db::Dataset& record)
{
    shiftList_ = &record; // the record is the shift list's current one
    setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    Tag = kModeChange;
    // In change mode the price is the record's saved cena. FormClose closes tp_operation, so
    // leaveQuantity does not replace this price while the dataset stays closed.
    Price = record.field(QStringLiteral("cena")).asNumber();
    RecordId = record.field(QStringLiteral("id")).asInt64();
    Edit8->setText(numberText(Price.rounded(4)));
    Edit7->setText(Edit8->text());

    DTimeP->setDate(record.field(QStringLiteral("data")).asDate());
    Edit1->setText(record.field(QStringLiteral("fio")).asString());
    Edit3->setText(platform::ui::editText(record.field(QStringLiteral("kol_vo"))));
    Edit4->setText(record.field(QStringLiteral("brak")).asString());
    // Only the record id, worker and hours reach changeRecord in saveChange.
    WorkerId = record.field(QStringLiteral("w_id")).asInt();
    // The worker saved in add mode belongs to that record: in this one the picker names the
    // worker picked.
    RecordWorkerId = 0;
    ProductId = record.field(QStringLiteral("i_id")).asInt64();
    OperationId = record.field(QStringLiteral("o_id")).asInt64();
    Edit6->setText(record.field(QStringLiteral("time")).asString());

    v_mnf_requisition.setParam(QStringLiteral("s_id"), RecordId);
    v_mnf_requisition_item.setParam(QStringLiteral("s_id"), RecordId);
    ui::reopenAll({{&v_mnf_requisition, false, false}, {&v_mnf_requisition_item, false, false}});
    LCB_id_doc->setList(&v_mnf_requisition, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item->setList(&v_mnf_requisition_item, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    // Each combo is keyed to the first row of its lookup, or -1 when the lookup is empty.
    LCB_id_doc->setKeyValue(v_mnf_requisition.isEmpty() ? -1 : v_mnf_requisition.fieldAt(0, QStringLiteral("id_ii")).asInt64());
    LCB_id_doc_item->setKeyValue(
        v_mnf_requisition_item.isEmpty() ? -1 : v_mnf_requisition_item.fieldAt(0, QStringLiteral("id_app_spec")).asInt64());
    // MaxQty is the line's remainder plus this record's quantity, so keeping the saved quantity
    // passes the check. For example, a line with cnt 10 and done 7, of which this record holds 3:
    // 10 - 7 + 3 = 6.
    MaxQty = v_mnf_requisition.isEmpty() ? Decimal() : v_mnf_requisition.fieldAt(0, QStringLiteral("f_qty_need")).asNumber();

    // In change mode the operation name comes from the record itself.
    DBText1->setSource(&record, QStringLiteral("vid_oper"));

    Button3->setEnabled(true);
    Button1->setEnabled(true);
    for (QPushButton* b : {Button7, Button8, Button9})
        b->setEnabled(false);
    GroupBox1->setEnabled(true);
    Edit1->setEnabled(true);
    Edit4->setEnabled(true);
    Edit6->setEnabled(true);
    // Quantity, product and line are locked; the worker, hours and defects stay editable.
    Edit3->setEnabled(false);
    LCB_id_doc->setEnabled(false);
    LCB_id_doc_item->setEnabled(false);
    // Amount = saved quantity × saved price, rounded to four places; for example 3 × 12.5 = 37.5.
    Edit5->setText(numberText((record.field(QStringLiteral("kol_vo")).asNumber() * Price).rounded(4)));
    Label10->setText(QString::number(RecordId));
    // Change mode shows no brigade.
    fio_smena_gds.close();
    ListReopened = false;
}

void TForm11::RestoreAfterChange()
{
    // Undoes what PrepareChange switched: the add-mode lists and operation source come back, and
    // the record lookups close.
    LCB_id_doc->setList(&app_spec, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item->setList(&app_doc_by_gds, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    v_mnf_requisition.close();
    v_mnf_requisition_item.close();
    Button3->setEnabled(true);
    Edit1->setEnabled(true);
    Edit3->setEnabled(true);
    DBText1->setSource(&tp_operation, QStringLiteral("vid_oper"));
}

void TForm11::FormActivate()
{
    // Once per opening: a picker closing over the dialog activates it again, and must not drop
    // the worker it has just handed back.
    if (opened_)
        return;
    opened_ = true;
    // A change keeps the ids PrepareChange set; an add starts with none.
    if (Tag != kModeChange) {
        MemberId = 0;
        ProductId = 0;
        WorkerId = 0;
        RecordWorkerId = 0;
    }
}

void TForm11::FormClose()
{
    // Cleared so the next opening's activation resets the ids again.
    opened_ = false;
    GroupBox1->setEnabled(true);
    Button1->setEnabled(true);
    fio_smena_gds.close();
    tp_operation.close();
    // The next opening starts with an empty brigade grid.
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1);
}

void TForm11::reject()
{
    // Closing the window by Escape or the title bar goes through "Выход", so an undivided brigade
    // is dropped there too.
    platform::ui::runGuarded([this] { Button2Click(); });
}

void TForm11::LCB_id_docCloseUp()
{
    // In change mode the product is fixed.
    if (Tag == kModeChange)
        return;
    const qint64 product = LCB_id_doc->keyValue();
    app_doc_by_gds.close();
    app_doc_by_gds.setParam(QStringLiteral("id_ii"), product);
    // The lines are reopened for the chosen product. tp_operation is closed so the previous line's
    // operation and rate go out of use.
    app_doc_by_gds.open();
    ProductId = product;
    tp_operation.close();
}

void TForm11::LCB_id_doc_itemCloseUp()
{
    if (Tag == kModeChange)
        return;
    // Only a chosen line fills the defaults. Its remainder becomes both the proposed quantity and
    // the cap, and the line's open operations are opened to take their current operation id.
    if (LCB_id_doc_item->hasValue()) {
        Edit1->setEnabled(true);
        Button3->setEnabled(true);
        ProductId = app_doc_by_gds.field(QStringLiteral("id_ii")).asInt64();
        Edit3->setText(platform::ui::editText(app_doc_by_gds.field(QStringLiteral("cnt_done"))));
        MaxQty = app_doc_by_gds.field(QStringLiteral("cnt_done")).asNumber();
        OrderDocId = app_doc_by_gds.field(QStringLiteral("id_app_doc")).asInt64();
        OrderLineId = app_doc_by_gds.field(QStringLiteral("id_app_spec")).asInt64();
        tp_operation.close();
        tp_operation.setParam(QStringLiteral("app_spec_id"), OrderLineId);
        tp_operation.open();
        OperationId = tp_operation.field(QStringLiteral("operation_id")).asInt64();
    }
    // A worker is picked after the line.
    Edit1->clear();
    // Without a new pick, WorkerId stays 0 and Button1Click refuses to save.
    MemberId = 0;
    WorkerId = 0;
}

void TForm11::Button3Click()
{
    pickWorker();
}

bool TForm11::pickWorker()
{
    // Returns false when no picker is registered or no worker was chosen. The picker gets
    // RecordWorkerId: 0 before a record is saved, and the record's worker in brigade state.
    if (!ui::pickers().workerForRecord)
        return false;
    const ui::PickedWorker worker = ui::pickers().workerForRecord(RecordWorkerId);
    // A name can come back without an id. The box then changes but WorkerId does not, and the
    // result is false.
    if (worker.name)
        Edit1->setText(*worker.name);
    if (worker.id)
        WorkerId = MemberId = *worker.id;
    return worker.id.has_value();
}

bool TForm11::hoursAreWhole()
{
    // An empty hours box counts as 0. The result is true only when the box reads as a whole
    // number.
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    return ui::readInteger(Edit6).has_value();
}

void TForm11::showAmount(const Decimal& quantity)
{
    // Both price boxes show the same Price; the amount is quantity × Price, each rounded to four
    // places.
    Edit8->setText(numberText(Price.rounded(4)));
    Edit7->setText(Edit8->text());
    Edit5->setText(numberText((quantity * Price).rounded(4)));
}

void TForm11::Edit3Exit()
{
    leaveQuantity();
}

std::optional<Decimal> TForm11::leaveQuantity()
{
    // Hours are checked first, so a bad hours box stops the quantity and amount from being
    // computed too.
    if (!hoursAreWhole())
        return std::nullopt;
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    // The rate of the current operation replaces Price only when the operations dataset is open
    // and has a row.
    if (tp_operation.active() && !tp_operation.isEmpty())
        Price = tp_operation.field(QStringLiteral("price")).asNumber();
    const auto quantity = ui::readPieces(Edit3); // pieces are whole
    if (quantity)
        showAmount(*quantity);
    return quantity;
}

void TForm11::Edit6Exit()
{
    hoursAreWhole();
}

void TForm11::Edit4Exit()
{
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));
}

void TForm11::Button1Click()
{
    // The checks run in order: readable hours and quantity, filled boxes, a picked worker, the
    // cap, then whole hours and defects. The first one that fails stops the save.
    const auto quantity = leaveQuantity();
    if (!quantity)
        return;
    if (!ui::requireFilled({Edit1, Edit3, Edit4, Edit6, LCB_id_doc, LCB_id_doc_item}))
        return;
    if (WorkerId == 0) {
        Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    if (*quantity > MaxQty) {
        Prompter::error(platform::ui::kErrorTitle, kTooMany);
        return;
    }
    const auto hours = ui::readInteger(Edit6);
    // Defects are read only after hours have been read.
    const auto defects = hours ? ui::readInteger(Edit4) : std::nullopt;
    if (!hours || !defects)
        return;
    // A new record is written only in add mode before anything is saved; every other case is a
    // change.
    if (Tag == kModeAdd && RecordId == 0)
        recordNew(*quantity, int(*defects), int(*hours));
    else
        saveChange(int(*hours));
}

void TForm11::recordNew(const Decimal& quantity, int defects, int hours)
{
    platform::db::Dataset& list = *shiftList_;
    // Set before recordWork reopens the brigade dataset, so it opens empty for the new record.
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1); // the new record's brigade: empty
    const movements::Work work{OrderLineId, OperationId, WorkerId, quantity, defects, hours, DTimeP->date(), ui::session().shift};
    const movements::WorkRecorded done =
        movements::recordWork(dataModule->connection, work, {{&list, false, true}, {&fio_smena_gds, false, false}});
    // When the record is refused, MaxQty takes the line's current remainder, so the next try is
    // checked against it.
    if (done.outcome != movements::WorkRecorded::Outcome::Recorded) {
        MaxQty = done.remainder; // another master has recorded on the line meanwhile
        Prompter::error(platform::ui::kErrorTitle, kTooMany);
        return;
    }
    ListReopened = true;
    // From now on the picker gets the record's worker while brigade members are added.
    RecordWorkerId = WorkerId;
    RecordId = done.recordId;
    // The reopened shift list is placed on the new record.
    list.locate(QStringLiteral("id"), RecordId);
    Label10->setText(QString::number(RecordId));
    // Brigade members are now added to and listed for this record.
    fio_smena_gds.setParam(QStringLiteral("s_id"), RecordId);
    enterBrigadeState();
}

void TForm11::enterBrigadeState()
{
    Button9->setEnabled(true);
    // The record's boxes and "Запись" are locked. Only the brigade can still change: "Сохранить"
    // divides the amount, and "Выход" drops the brigade.
    GroupBox1->setEnabled(false);
    Button1->setEnabled(false);
    DBGrid2->setEnabled(true);
    Button7->setEnabled(true);
    Button8->setEnabled(true);
}

void TForm11::saveChange(int hours)
{
    platform::db::Dataset& list = *shiftList_;
    const movements::RecordChange change =
        movements::changeRecord(dataModule->connection, RecordId, WorkerId, hours, {{&list, true, true}});
    // Any outcome other than Changed keeps the dialog open and shows kAllFields.
    if (change != movements::RecordChange::Changed) {
        Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    ListReopened = true;
    closeModal(platform::ui::mrOk);
}

void TForm11::Button7Click()
{
    // The picked worker's id goes into MemberId, the id addBrigadeMember receives.
    if (!pickWorker())
        return;
    try {
        movements::addBrigadeMember(dataModule->connection, RecordId, MemberId, {{&fio_smena_gds, false, false}});
    } catch (const platform::Error&) {
        Prompter::error(platform::ui::kErrorTitle, kNotSaved);
    }
}

void TForm11::Button8Click()
{
    // Nothing happens when the brigade is empty or its dataset is closed. Otherwise the member on
    // the current row is removed.
    if (!fio_smena_gds.active() || fio_smena_gds.isEmpty())
        return;
    movements::removeBrigadeMember(dataModule->connection, fio_smena_gds.field(QStringLiteral("id")).asInt64(),
                                   {{&fio_smena_gds, true, false}});
}

void TForm11::Button9Click()
{
    try {
        // The dialog closes with OK even when dividing fails. ListReopened is set only after
        // dividing succeeds.
        movements::divideAmongBrigade(dataModule->connection, RecordId, {{shiftList_, false, true}});
        ListReopened = true;
    } catch (const platform::Error&) {
        Prompter::error(platform::ui::kErrorTitle, kNotSaved);
    }
    closeModal(platform::ui::mrOk);
}

void TForm11::Button2Click()
{
    // A brigade that was not divided is dropped (there is none before a record is saved).
    if (RecordId != 0)
        movements::dropBrigade(dataModule->connection, RecordId);
    // Closing through "Выход" never sets ListReopened itself; only a save earlier in the same
    // opening does.
    closeModal(platform::ui::mrCancel);
}

namespace production {

bool addWorkRecord(const QDate& date, platform::db::Dataset& shiftList)
{
    TForm11& editor = *Form11;
    // A new record is prepared for the given date, and the shift list is kept for reopening after
    // the save.
    editor.PrepareAdd(date, shiftList);
    editor.showModal();
    // True when the shift list was reopened by a save or a divide.
    return editor.ListReopened;
}

bool changeWorkRecord(platform::db::Dataset& shiftList)
{
    TForm11& editor = *Form11;
    editor.PrepareChange(shiftList);
    editor.showModal();
    // Put back after the dialog so the next add starts from the add-mode lists.
    editor.RestoreAfterChange();
    return editor.ListReopened;
}

} // namespace production

/*
 * Adds or changes one work record of a shift from a modal dialog. In add mode the master picks a
 * product, then one of its lines in production, which opens that line's open operations and takes
 * the current one; after that a worker is picked and Запись saves the record. Once saved, the
 * record is frozen and a brigade can be built and the record divided among it. Leaving without
 * dividing drops the brigade. Change mode lets the master edit the worker and hours of a record,
 * and restoreAfterChange must follow it. Both modes report through listReopened whether the
 * caller's shift list was reopened.
 */
#include "production/WorkRecordEditor.h"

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

// Created on first use and kept afterwards, which is why prepareAdd, prepareChange and FormClose
// reset the state of the previous opening.
ui::OnFirstUse<WorkRecordEditor> workRecordEditor;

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

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");
const QString kTooMany = QStringLiteral("Количество изделий не может быть больше требуемого!");
const QString kNotSaved = QStringLiteral("Невозможно сохранить данные в БД!");

// A number for a box: the locale's decimal mark, no group separators, no trailing zeros.
QString numberText(const Decimal& number)
{
    return platform::ui::formatNumber(number.toString(), platform::ui::NumberFormat::Integer);
}

// Display-only boxes: disabled, so they take no typing and are left out of the tab order.
QLineEdit* shownBox()
{
    auto* box = new QLineEdit;
    box->setEnabled(false);
    return box;
}

QFont boldFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

} // namespace

WorkRecordEditor::WorkRecordEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), productsInProduction(dataModule->connection), productLines(dataModule->connection),
      recordProduct(dataModule->connection), recordOrder(dataModule->connection),
      openOperations(dataModule->connection), brigade(dataModule->connection)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    productsInProduction.setSql(QString::fromUtf8(kProducts));
    productLines.setSql(QString::fromUtf8(kLinesOfProduct));
    recordProduct.setSql(QString::fromUtf8(kRecordProduct));
    recordOrder.setSql(QString::fromUtf8(kRecordOrder));
    openOperations.setSql(QString::fromUtf8(kOpenOperations));
    brigade.setSql(QString::fromUtf8(kBrigade));
    // Until a record is saved, the brigade list is bound to -1 instead of the id of an earlier
    // record.
    brigade.setParam(QStringLiteral("s_id"), -1);

    buildRecordBoxes();
    buildBrigade();
    wire();
}

// The record: the product, its line, the worker, the operation, the quantities and the prices.
void WorkRecordEditor::buildRecordBoxes()
{
    recordGroup = new QGroupBox(QStringLiteral("Закрыто мастером"));
    productBox = new platform::ui::LookupCombo;
    productBox->setList(&productsInProduction, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    orderLineBox = new platform::ui::LookupCombo;
    orderLineBox->setList(&productLines, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    pickWorkerButton = new QPushButton(QStringLiteral("..."));
    pickWorkerButton->setFixedWidth(28);
    pickWorkerButton->setAutoDefault(false);
    workerBox = new QLineEdit;
    workerBox->setReadOnly(true);
    operationText = new platform::ui::DataText;
    operationText->setSource(&openOperations, QStringLiteral("vid_oper"));
    operationText->setFont(boldFont(*operationText));
    operationText->setStyleSheet(QStringLiteral("color: rgb(220, 0, 0);"));
    quantityBox = new QLineEdit;
    hoursBox = new QLineEdit(QStringLiteral("0"));
    workDate = new platform::ui::DatePicker;
    defectsBox = new QLineEdit(QStringLiteral("0"));
    basePriceBox = shownBox();
    finalPriceBox = shownBox();
    amountBox = shownBox();

    auto* fields = new QGridLayout(recordGroup);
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
    // A span of 7 takes columns 1 to 7, the full width beside the label. The half-width boxes on
    // rows 4 and 5 take one column each after labels in columns 0, 2, 4 and 6.
    productLabel = place(0, 0, QStringLiteral("Продукция"), productBox, 7);
    place(1, 0, QStringLiteral("Строка"), orderLineBox, 7);
    auto* worker = new QHBoxLayout;
    worker->addWidget(pickWorkerButton);
    worker->addWidget(workerBox, 1);
    place(2, 0, QStringLiteral("ФИО"), worker, 7)->setBuddy(workerBox);
    place(3, 0, QStringLiteral("Операция"), operationText, 7);
    place(4, 0, QStringLiteral("Кол-во"), quantityBox);
    place(4, 2, QStringLiteral("Время"), hoursBox);
    place(4, 4, QStringLiteral("Дата"), workDate, 3);
    place(5, 0, QStringLiteral("Брак"), defectsBox);
    place(5, 2, QStringLiteral("Цена база"), basePriceBox);
    place(5, 4, QStringLiteral("Цена итог"), finalPriceBox);
    place(5, 6, QStringLiteral("Сумма"), amountBox);
    // Only the box columns stretch, so the label columns keep their natural width.
    for (int column : {1, 3, 5, 7})
        fields->setColumnStretch(column, 1);
    // Only editable inputs are chained. The three price and amount boxes are disabled and the
    // operation is a read-only text.
    QWidget* tabOrder[] = {productBox, orderLineBox, pickWorkerButton, quantityBox, hoursBox, workDate, defectsBox};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// Under the record: "Запись", the brigade of a divided record with its buttons, and "Выход"; the
// window laid out with the record above them.
void WorkRecordEditor::buildBrigade()
{
    saveButton = new QPushButton(QStringLiteral("Запись"));
    // Enter saves the record; the other buttons are made non-auto-default so focusing one of them
    // does not take Enter over.
    saveButton->setDefault(true);
    auto* brigadeCaption = new QLabel(QStringLiteral("Бригада"));
    recordIdLabel = new QLabel;
    recordIdLabel->setFont(boldFont(*recordIdLabel));
    brigadeGrid = new platform::ui::Grid(&brigade, {{"s_caption", "Фамилия Имя Отчество", 400}});
    brigadeGrid->horizontalHeader()->setStretchLastSection(true);
    brigadeGrid->setEnabled(false);
    addMemberButton = new QPushButton(QStringLiteral("Добавить"));
    removeMemberButton = new QPushButton(QStringLiteral("Удалить"));
    divideButton = new QPushButton(QStringLiteral("Сохранить"));
    exitButton = new QPushButton(QStringLiteral("Выход"));
    for (QPushButton* b : {addMemberButton, removeMemberButton, divideButton, exitButton})
        b->setAutoDefault(false);
    // The brigade controls stay disabled until a record has been saved and enterBrigadeState
    // enables them.
    addMemberButton->setEnabled(false);
    removeMemberButton->setEnabled(false);
    divideButton->setEnabled(false);

    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveButton);
    saveRow->addSpacing(16);
    saveRow->addWidget(brigadeCaption);
    saveRow->addWidget(recordIdLabel);
    saveRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addMemberButton);
    bottom->addWidget(removeMemberButton);
    bottom->addWidget(divideButton);
    bottom->addStretch();
    bottom->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(recordGroup);
    layout->addLayout(saveRow);
    layout->addWidget(brigadeGrid, 1);
    layout->addLayout(bottom);
    resize(640, 470);
}

void WorkRecordEditor::wire()
{
    // Quantity and the shown prices accept decimals; hours and defects accept only whole numbers,
    // matching the integer reads in save.
    for (QLineEdit* box : {quantityBox, amountBox, basePriceBox, finalPriceBox})
        ui::installNumberFilter(box, ui::NumberEntry::Decimal);
    for (QLineEdit* box : {hoursBox, defectsBox})
        ui::installNumberFilter(box, ui::NumberEntry::Integer);
    ui::installWheelKeys(*this, {productBox, orderLineBox});
    ui::clickPicks(workerBox, pickWorkerButton);
    // Leaving a box recalculates or fills it at once, so the shown amount follows the quantity
    // before save reads it again.
    ui::onLeave(quantityBox, [this] { quantityBoxLeft(); });
    ui::onLeave(hoursBox, [this] { hoursBoxLeft(); });
    ui::onLeave(defectsBox, [this] { defectsBoxLeft(); });
    connectHandler(productBox, &platform::ui::LookupCombo::closedUp, this, &WorkRecordEditor::productChosen);
    connectHandler(orderLineBox, &platform::ui::LookupCombo::closedUp, this, &WorkRecordEditor::lineChosen);
    connectHandler(pickWorkerButton, &QPushButton::clicked, this, &WorkRecordEditor::chooseWorker);
    connectHandler(saveButton, &QPushButton::clicked, this, &WorkRecordEditor::save);
    connectHandler(addMemberButton, &QPushButton::clicked, this, &WorkRecordEditor::addMember);
    connectHandler(removeMemberButton, &QPushButton::clicked, this, &WorkRecordEditor::removeMember);
    connectHandler(divideButton, &QPushButton::clicked, this, &WorkRecordEditor::divideRecord);
    connectHandler(exitButton, &QPushButton::clicked, this, &WorkRecordEditor::leave);
}

void WorkRecordEditor::prepareAdd(const QDate& date, platform::db::Dataset& shiftList)
{
    // The shift list is kept so recordNew can pass it to be reopened and move to the new record.
    shiftList_ = &shiftList;
    workDate->setDate(date);
    for (QLineEdit* box : {workerBox, quantityBox, amountBox, basePriceBox, finalPriceBox})
        box->clear();
    defectsBox->setText(QStringLiteral("0"));
    hoursBox->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    Tag = kModeAdd;
    // Lines stay bound to product 0 until productChosen binds the chosen one.
    productLines.setParam(QStringLiteral("id_ii"), 0);
    ui::reopenAll({{&productsInProduction, false, false}, {&productLines, false, false}});
    productBox->setKeyValue(0);
    orderLineBox->setKeyValue(0);
    brigadeGrid->setEnabled(false);
    recordIdLabel->clear();
    for (QPushButton* b : {addMemberButton, removeMemberButton, divideButton})
        b->setEnabled(false);
    productBox->setEnabled(true);
    orderLineBox->setEnabled(true);
    recordId = 0;
    productLabel->setText(QStringLiteral("Продукция"));
    // Change mode binds the combos to the record's own product and order, so add mode binds them
    // back to the lists of products in production.
    productBox->setList(&productsInProduction, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    orderLineBox->setList(&productLines, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    // Reset per opening; it becomes true only after a call that reopens the caller's shift list.
    listReopened = false;
}

void WorkRecordEditor::prepareChange(platform::db::Dataset& record)
{
    shiftList_ = &record; // the record is the shift list's current one
    setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
    Tag = kModeChange;
    // The record's own rate stands in for the operation's price. leaveQuantity keeps it because
    // FormClose has closed openOperations. For example, kol_vo 12 at cena 3.5 shows 42 as the
    // amount.
    rate = record.field(QStringLiteral("cena")).asNumber();
    recordId = record.field(QStringLiteral("id")).asInt64();
    finalPriceBox->setText(numberText(rate.rounded(4)));
    basePriceBox->setText(finalPriceBox->text());

    workDate->setDate(record.field(QStringLiteral("data")).asDate());
    workerBox->setText(record.field(QStringLiteral("fio")).asString());
    quantityBox->setText(platform::ui::editText(record.field(QStringLiteral("kol_vo"))));
    defectsBox->setText(record.field(QStringLiteral("brak")).asString());
    workerId = record.field(QStringLiteral("w_id")).asInt();
    // The worker saved in add mode belongs to that record: in this one the picker names the
    // worker picked.
    recordWorkerId = 0;
    productId = record.field(QStringLiteral("i_id")).asInt64();
    operationId = record.field(QStringLiteral("o_id")).asInt64();
    hoursBox->setText(record.field(QStringLiteral("time")).asString());

    recordProduct.setParam(QStringLiteral("s_id"), recordId);
    recordOrder.setParam(QStringLiteral("s_id"), recordId);
    ui::reopenAll({{&recordProduct, false, false}, {&recordOrder, false, false}});
    productBox->setList(&recordProduct, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    orderLineBox->setList(&recordOrder, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    // -1 is used when the record's line or order is no longer found, and maxQuantity then falls
    // back to a default Decimal.
    productBox->setKeyValue(recordProduct.isEmpty() ? -1 : recordProduct.fieldAt(0, QStringLiteral("id_ii")).asInt64());
    orderLineBox->setKeyValue(
        recordOrder.isEmpty() ? -1 : recordOrder.fieldAt(0, QStringLiteral("id_app_spec")).asInt64());
    // The limit is the line's remainder plus this record's own quantity. With 4 left and 6 already
    // recorded, up to 10 may stand.
    maxQuantity = recordProduct.isEmpty() ? Decimal() : recordProduct.fieldAt(0, QStringLiteral("f_qty_need")).asNumber();

    // Shows the record's operation name instead of an operation of the open lines.
    operationText->setSource(&record, QStringLiteral("vid_oper"));

    pickWorkerButton->setEnabled(true);
    saveButton->setEnabled(true);
    for (QPushButton* b : {addMemberButton, removeMemberButton, divideButton})
        b->setEnabled(false);
    recordGroup->setEnabled(true);
    workerBox->setEnabled(true);
    defectsBox->setEnabled(true);
    hoursBox->setEnabled(true);
    // Product, line and quantity are locked in this mode. saveChange sends only the worker and the
    // hours.
    quantityBox->setEnabled(false);
    productBox->setEnabled(false);
    orderLineBox->setEnabled(false);
    amountBox->setText(numberText((record.field(QStringLiteral("kol_vo")).asNumber() * rate).rounded(4)));
    recordIdLabel->setText(QString::number(recordId));
    // Closed so no brigade of an earlier record stays visible while this one is edited.
    brigade.close();
    listReopened = false;
}

void WorkRecordEditor::restoreAfterChange()
{
    // Undoes what prepareChange rebound and disabled, so a later add starts with the usual lists,
    // operation source and quantity box.
    productBox->setList(&productsInProduction, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    orderLineBox->setList(&productLines, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
    recordProduct.close();
    recordOrder.close();
    pickWorkerButton->setEnabled(true);
    workerBox->setEnabled(true);
    quantityBox->setEnabled(true);
    operationText->setSource(&openOperations, QStringLiteral("vid_oper"));
}

void WorkRecordEditor::FormActivate()
{
    // Once per opening: a picker closing over the dialog activates it again, and must not drop
    // the worker it has just handed back.
    if (opened_)
        return;
    opened_ = true;
    // In change mode prepareChange has already filled these ids before activation, so only add
    // mode starts from zero.
    if (Tag != kModeChange) {
        memberId = 0;
        productId = 0;
        workerId = 0;
        recordWorkerId = 0;
    }
}

void WorkRecordEditor::FormClose()
{
    // Clears the once-per-opening flag and undoes the freeze of enterBrigadeState so the next
    // opening starts editable.
    opened_ = false;
    recordGroup->setEnabled(true);
    saveButton->setEnabled(true);
    brigade.close();
    openOperations.close();
    // Rebinds the brigade to -1 so a later opening does not show the brigade of the record just
    // closed.
    brigade.setParam(QStringLiteral("s_id"), -1);
}

void WorkRecordEditor::reject()
{
    // Escape and the window's close go through leave like Выход does, so an undivided brigade is
    // dropped on every way out.
    platform::ui::runGuarded([this] { leave(); });
}

void WorkRecordEditor::productChosen()
{
    // In change mode the product box is locked and shows the record's product, so a close-up must
    // not rebind the lines.
    if (Tag == kModeChange)
        return;
    const qint64 product = productBox->keyValue();
    productLines.close();
    productLines.setParam(QStringLiteral("id_ii"), product);
    productLines.open();
    productId = product;
    // Operations belong to a line, so they are closed until a line of the new product is chosen.
    openOperations.close();
}

void WorkRecordEditor::lineChosen()
{
    if (Tag == kModeChange)
        return;
    if (orderLineBox->hasValue()) {
        workerBox->setEnabled(true);
        pickWorkerButton->setEnabled(true);
        // Reads the current row of productLines. The quantity is prefilled with the line's
        // remainder, which is also the most save allows.
        productId = productLines.field(QStringLiteral("id_ii")).asInt64();
        quantityBox->setText(platform::ui::editText(productLines.field(QStringLiteral("cnt_done"))));
        maxQuantity = productLines.field(QStringLiteral("cnt_done")).asNumber();
        orderId = productLines.field(QStringLiteral("id_app_doc")).asInt64();
        orderLineId = productLines.field(QStringLiteral("id_app_spec")).asInt64();
        openOperations.close();
        openOperations.setParam(QStringLiteral("app_spec_id"), orderLineId);
        openOperations.open();
        // Takes the operation at the current row after open, from a list ordered by orderby with
        // only operations not yet done.
        operationId = openOperations.field(QStringLiteral("operation_id")).asInt64();
    }
    // A worker is picked after the line.
    workerBox->clear();
    memberId = 0;
    workerId = 0;
}

void WorkRecordEditor::chooseWorker()
{
    pickWorker();
}

bool WorkRecordEditor::pickWorker()
{
    // Without an installed picker nothing changes and the caller sees no pick.
    if (!ui::pickers().workerForRecord)
        return false;
    // recordWorkerId is nonzero only after recordNew, so the picker is told the record's worker
    // while brigade members are added.
    const ui::PickedWorker worker = ui::pickers().workerForRecord(recordWorkerId);
    if (worker.name)
        workerBox->setText(*worker.name);
    // The same id serves as the record's worker and as the brigade member addMember stores. Only a
    // returned id counts as a pick, even if a name was set.
    if (worker.id)
        workerId = memberId = *worker.id;
    return worker.id.has_value();
}

bool WorkRecordEditor::hoursAreWhole()
{
    // An empty box counts as 0 hours, so only text that is not a whole number fails.
    if (hoursBox->text().trimmed().isEmpty())
        hoursBox->setText(QStringLiteral("0"));
    return ui::readInteger(hoursBox).has_value();
}

void WorkRecordEditor::showAmount(const Decimal& quantity)
{
    // Both shown prices equal the rate rounded to 4 places. The amount is quantity times rate, so
    // 5 pieces at 12.3456 show 61.728.
    finalPriceBox->setText(numberText(rate.rounded(4)));
    basePriceBox->setText(finalPriceBox->text());
    amountBox->setText(numberText((quantity * rate).rounded(4)));
}

void WorkRecordEditor::quantityBoxLeft()
{
    leaveQuantity();
}

std::optional<Decimal> WorkRecordEditor::leaveQuantity()
{
    // Hours are checked first, so bad hours stop save before the quantity is read.
    if (!hoursAreWhole())
        return std::nullopt;
    if (quantityBox->text().isEmpty())
        quantityBox->setText(QStringLiteral("0"));
    // In add mode the rate is the price of the chosen operation. With no operations open, the rate
    // stays as it was: the record's cena in change mode.
    if (openOperations.active() && !openOperations.isEmpty())
        rate = openOperations.field(QStringLiteral("price")).asNumber();
    const auto quantity = ui::readPieces(quantityBox); // pieces are whole
    if (quantity)
        showAmount(*quantity);
    return quantity;
}

void WorkRecordEditor::hoursBoxLeft()
{
    hoursAreWhole();
}

void WorkRecordEditor::defectsBoxLeft()
{
    if (defectsBox->text().trimmed().isEmpty())
        defectsBox->setText(QStringLiteral("0"));
}

void WorkRecordEditor::save()
{
    // Recomputes the rate and amount from the current boxes, so the checks below see what the
    // dialog shows.
    const auto quantity = leaveQuantity();
    if (!quantity)
        return;
    if (!ui::requireFilled({workerBox, quantityBox, defectsBox, hoursBox, productBox, orderLineBox}))
        return;
    // The worker box can hold text while no id has been picked, for example after a pick that
    // returned only a name, so the id is checked separately.
    if (workerId == 0) {
        Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    // With a remainder of 10, entering 11 is refused and nothing is saved.
    if (*quantity > maxQuantity) {
        Prompter::error(platform::ui::kErrorTitle, kTooMany);
        return;
    }
    const auto hours = ui::readInteger(hoursBox);
    // Defects are read only when the hours are valid. Either failing stops the save with no
    // message here.
    const auto defects = hours ? ui::readInteger(defectsBox) : std::nullopt;
    if (!hours || !defects)
        return;
    // Once recordNew has set recordId, a further save in add mode goes to saveChange. saveButton
    // is disabled by then in any case.
    if (Tag == kModeAdd && recordId == 0)
        recordNew(*quantity, int(*defects), int(*hours));
    else
        saveChange(int(*hours));
}

void WorkRecordEditor::recordNew(const Decimal& quantity, int defects, int hours)
{
    platform::db::Dataset& list = *shiftList_;
    // Keeps the brigade bound to -1 while the record is written, so reopening it during recordWork
    // shows no other record's brigade.
    brigade.setParam(QStringLiteral("s_id"), -1); // the new record's brigade: empty
    const movements::Work work{orderLineId, operationId, workerId, quantity, defects, hours, workDate->date(), ui::session().shift};
    const movements::WorkRecorded done =
        movements::recordWork(dataModule->connection, work, {{&list, false, true}, {&brigade, false, false}});
    if (done.outcome != movements::WorkRecorded::Outcome::Recorded) {
        // Taking the fresh remainder means the next try is checked against what the line has left
        // now, not what it had when the line was chosen.
        maxQuantity = done.remainder; // another master has recorded on the line meanwhile
        Prompter::error(platform::ui::kErrorTitle, kTooMany);
        return;
    }
    listReopened = true;
    // From now on the picker is told the record's worker, and the brigade list is bound to the new
    // record.
    recordWorkerId = workerId;
    recordId = done.recordId;
    // Moves the caller's list to the new record, so divideRecord and the caller see it as the
    // current row.
    list.locate(QStringLiteral("id"), recordId);
    recordIdLabel->setText(QString::number(recordId));
    brigade.setParam(QStringLiteral("s_id"), recordId);
    enterBrigadeState();
}

void WorkRecordEditor::enterBrigadeState()
{
    divideButton->setEnabled(true);
    // After saving, the record itself is frozen. Only brigade editing, dividing and Выход remain.
    recordGroup->setEnabled(false);
    saveButton->setEnabled(false);
    brigadeGrid->setEnabled(true);
    addMemberButton->setEnabled(true);
    removeMemberButton->setEnabled(true);
}

void WorkRecordEditor::saveChange(int hours)
{
    platform::db::Dataset& list = *shiftList_;
    const movements::RecordChange change =
        movements::changeRecord(dataModule->connection, recordId, workerId, hours, {{&list, true, true}});
    // Any outcome but Changed shows the all-fields message and keeps the dialog open.
    if (change != movements::RecordChange::Changed) {
        Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    listReopened = true;
    closeModal(platform::ui::mrOk);
}

void WorkRecordEditor::addMember()
{
    // A cancelled pick, or one without an id, adds nobody.
    if (!pickWorker())
        return;
    try {
        movements::addBrigadeMember(dataModule->connection, recordId, memberId, {{&brigade, false, false}});
    } catch (const platform::Error&) {
        // A failed insert keeps the dialog open with the brigade as it was.
        Prompter::error(platform::ui::kErrorTitle, kNotSaved);
    }
}

void WorkRecordEditor::removeMember()
{
    // Nothing to remove when the list is closed or empty. Otherwise the current row's own id is
    // removed and the list is reopened.
    if (!brigade.active() || brigade.isEmpty())
        return;
    movements::removeBrigadeMember(dataModule->connection, brigade.field(QStringLiteral("id")).asInt64(),
                                   {{&brigade, true, false}});
}

void WorkRecordEditor::divideRecord()
{
    try {
        movements::divideAmongBrigade(dataModule->connection, recordId, {{shiftList_, false, true}});
        // listReopened is set only when the division succeeds, but the dialog closes with Ok
        // either way.
        listReopened = true;
    } catch (const platform::Error&) {
        Prompter::error(platform::ui::kErrorTitle, kNotSaved);
    }
    closeModal(platform::ui::mrOk);
}

void WorkRecordEditor::leave()
{
    // A brigade that was not divided is dropped (there is none before a record is saved).
    if (recordId != 0)
        movements::dropBrigade(dataModule->connection, recordId);
    // Cancel does not reset listReopened, so after a record has been saved the caller still learns
    // that its list was reopened.
    closeModal(platform::ui::mrCancel);
}

namespace production {

bool addWorkRecord(const QDate& date, platform::db::Dataset& shiftList)
{
    WorkRecordEditor& editor = *workRecordEditor;
    editor.prepareAdd(date, shiftList);
    editor.showModal();
    // True when the shift list was reopened by a saved record or a division, even if the dialog
    // was then closed with Выход.
    return editor.listReopened;
}

bool changeWorkRecord(platform::db::Dataset& shiftList)
{
    WorkRecordEditor& editor = *workRecordEditor;
    editor.prepareChange(shiftList);
    editor.showModal();
    // Must follow every change, or the next add would keep the record's lists and a locked
    // quantity box.
    editor.restoreAfterChange();
    return editor.listReopened;
}

} // namespace production

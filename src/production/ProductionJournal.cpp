/*
 * Shows the work records of one date in one of four shift lists held by the data module, with
 * buttons to add, change and reread records and to open the production orders. Choosing a shift
 * button stores the shift in the session and points the grid at that shift's list. Changing the
 * date rereads all four lists with the new date parameter. The first activation after opening sets
 * today's date; later activations keep the date, then recompute rights, the weekend box and the
 * lists.
 */
#include "production/ProductionJournal.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "production/WorkRecordEditor.h"
#include "production/ProductionOrderLines.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"
#include "ui/Session.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<ProductionJournal> productionJournal;

namespace {

// The checked shift button: green.
const QString kCheckedShift = QStringLiteral("QRadioButton { background-color: rgb(120, 210, 120); color: black; }");

// Builds a grid column. Field names are read as Latin-1 and titles as UTF-8, so the Russian text
// survives; centred sets centre alignment.
platform::ui::GridColumn column(const char* field, const char* title, int width, bool centred = false)
{
    platform::ui::GridColumn c;
    c.field = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    if (centred)
        c.alignment = Qt::AlignCenter;
    return c;
}

} // namespace

// shiftLists_ is filled in button order, shift 1 at index 0 through overtime at index 3, which
// currentShiftList and shiftChosen both rely on.
ProductionJournal::ProductionJournal(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreMainWindow), shiftLists_{&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords}
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("Производство (45)"));
    shift1Radio = new QRadioButton(QStringLiteral("Смена №1"));
    shift2Radio = new QRadioButton(QStringLiteral("Смена №2"));
    shift3Radio = new QRadioButton(QStringLiteral("Смена №3"));
    overtimeRadio = new QRadioButton(QStringLiteral("Переработка"));
    journalDate = new platform::ui::DatePicker;
    weekendCheck = new QCheckBox(QStringLiteral("Выходной"));
    recordsGrid = new platform::ui::Grid(&dataModule->shift1Records);
    for (const platform::ui::GridColumn& c : {column("fio", "Фамилия И.О.", 245),
                                              column("marka", "Марка изделия", 215),
                                              column("vid_oper", "Операция", 85),
                                              column("nmn", "Вид", 120),
                                              column("s_caption_color", "Цвет", 75, true),
                                              column("time", "Часы", 45),
                                              column("kol_vo", "Кол-во", 60),
                                              column("brak", "Брак", 45)})
        recordsGrid->addColumn(c);
    platform::ui::GridColumn pay = column("summa", "Итого (р.)", 80);
    pay.numberFormat = platform::ui::NumberFormat::Money;
    recordsGrid->addColumn(pay);
    platform::ui::GridColumn prize = column("prize", "Премия (%)", 70);
    prize.visible = false;
    recordsGrid->addColumn(prize);
    for (const platform::ui::GridColumn& c : {column("ok", "OK", 35, true),
                                              column("vvod", "Заведен", 80, true),
                                              column("id_doc", "№ ЗВП", 60)})
        recordsGrid->addColumn(c);
    addButton = new QPushButton(QStringLiteral("Добавить"));
    changeButton = new QPushButton(QStringLiteral("Изменить"));
    ordersButton = new QPushButton(QStringLiteral("Заявки"));
    refreshButton = new QPushButton(QStringLiteral("Обновить"));
    exitButton = new QPushButton(QStringLiteral("Выход"));

    auto* top = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(shift1Radio), static_cast<QWidget*>(shift2Radio),
                       static_cast<QWidget*>(shift3Radio), static_cast<QWidget*>(overtimeRadio)}) {
        w->setContentsMargins(4, 2, 8, 2);
        top->addWidget(w);
    }
    top->addSpacing(12);
    top->addWidget(journalDate);
    top->addWidget(weekendCheck);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {addButton, changeButton, ordersButton, refreshButton})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(recordsGrid, 1);
    layout->addLayout(bottom);
    resize(1190, 600);

    // Each init-capture takes ++shift, so the four buttons carry 1, 2, 3 and 4 in order; a button
    // acts only when it becomes checked.
    int shift = 0;
    for (QRadioButton* button : {shift1Radio, shift2Radio, shift3Radio, overtimeRadio}) {
        connectHandler(button, &QRadioButton::toggled, this, [this, shift = ++shift](bool checked) {
            if (checked)
                shiftChosen(shift);
        });
    }
    // Checking this button after the connections fires shiftChosen(1), so a new journal stores
    // shift 1 in the session and styles the first button.
    shift1Radio->setChecked(true);
    connectHandler(journalDate, &QDateEdit::dateChanged, this, &ProductionJournal::dateChanged);
    connectHandler(addButton, &QPushButton::clicked, this, &ProductionJournal::addRecord);
    connectHandler(changeButton, &QPushButton::clicked, this, &ProductionJournal::changeRecord);
    connectHandler(ordersButton, &QPushButton::clicked, this, &ProductionJournal::showOrders);
    connectHandler(refreshButton, &QPushButton::clicked, this, &ProductionJournal::readAgain);
    connectHandler(exitButton, &QPushButton::clicked, this, [this] { closeModal(platform::ui::mrCancel); });
    // A double click acts as the "Изменить" button, and only while that button is enabled, so the
    // same rights apply to both.
    QObject::connect(recordsGrid, &platform::ui::Grid::rowDoubleClicked, changeButton, [this] {
        if (changeButton->isEnabled())
            changeButton->click();
    });
}

platform::db::Dataset& ProductionJournal::currentShiftList() const
{
    const int shift = ui::session().shift;
    // Values outside 1..4 fall back to index 0: shift 4 gives overtimeRecords, and 0 or 7 give
    // shift1Records.
    return *shiftLists_[shift >= 1 && shift <= 4 ? shift - 1 : 0];
}

void ProductionJournal::FormActivate()
{
    // Opened, the journal starts on today; back from its own dialogs (the record editor, the
    // orders) it keeps the date the master chose.
    if (!opened_) {
        opened_ = true;
        // Signals are blocked so that setting today does not run dateChanged; openShiftLists below
        // reads the lists once.
        const QSignalBlocker quiet(journalDate);
        journalDate->setDate(QDate::currentDate());
    }
    applyRights();
    showWeekend();
    openShiftLists();
}

void ProductionJournal::applyRights()
{
    const ui::Session& session = ui::session();
    // Adding and changing need full rights. For an economist everything else here is disabled
    // except the orders and exit buttons.
    addButton->setEnabled(session.fullRights());
    changeButton->setEnabled(session.fullRights());
    for (QWidget* w : std::initializer_list<QWidget*>{shift1Radio, shift2Radio, shift3Radio, overtimeRadio, weekendCheck,
                                                      refreshButton, recordsGrid, journalDate})
        w->setEnabled(!session.economist());
}

void ProductionJournal::FormClose()
{
    opened_ = false;
}

void ProductionJournal::openShiftLists()
{
    platform::db::Reopens lists;
    for (platform::db::Dataset* list : shiftLists_) {
        // Each of the four lists gets the chosen date before all of them are reopened together.
        list->setParam(QStringLiteral("data"), journalDate->date());
        lists.push_back({list, false, false});
    }
    ui::reopenAll(lists);
}

void ProductionJournal::showWeekend()
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so 6 and 7, Saturday and Sunday, check the
    // box.
    weekendCheck->setChecked(journalDate->date().dayOfWeek() >= Qt::Saturday);
}

void ProductionJournal::dateChanged()
{
    platform::ui::BusyCursor busy;
    openShiftLists();
    showWeekend();
    recordsGrid->setFocus();
}

void ProductionJournal::shiftChosen(int shift)
{
    QRadioButton* buttons[] = {shift1Radio, shift2Radio, shift3Radio, overtimeRadio};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* button = buttons[i];
        const bool checked = i + 1 == shift;
        // Only the chosen button is green and bold; the others lose both, so exactly one looks
        // selected.
        button->setStyleSheet(checked ? kCheckedShift : QString());
        QFont font = button->font();
        font.setBold(checked);
        button->setFont(font);
    }
    // currentShiftList reads the session's shift, so the shift is set before the grid switches.
    ui::session().shift = shift;
    recordsGrid->setDataset(&currentShiftList());
}

void ProductionJournal::readAgain()
{
    platform::ui::BusyCursor busy;
    platform::db::Reopens lists;
    // Unlike openShiftLists, no date parameter is set here: the lists are reread with the date
    // they already hold.
    for (platform::db::Dataset* list : shiftLists_)
        lists.push_back({list, false, false});
    ui::reopenAll(lists);
}

void ProductionJournal::showOrders()
{
    production::showProductionOrdersWithCleaning();
}

// The editor gets the journal date and the current shift list; the list is reopened here only when
// the editor returns false.
void ProductionJournal::addRecord()
{
    // A record saved or divided has read the list again already.
    if (!production::addWorkRecord(journalDate->date(), currentShiftList()))
        ui::reopen(currentShiftList(), true);
}

void ProductionJournal::changeRecord()
{
    platform::db::Dataset& list = currentShiftList();
    // The row number is kept so that the cursor can go back to it after the list is read again.
    const int recNo = list.recNo();
    // An accepted record is not opened.
    const bool opens = list.active() && !list.isEmpty()
                       && list.field(QStringLiteral("ok")).asString().trimmed() != QLatin1String("ok");
    // The editor opens only for a record not marked ok; when it does not open, the list is still
    // reopened below.
    const bool reopened = opens && production::changeWorkRecord(list);
    // A change has read the list again already (and the journal, active again, its date's lists).
    if (!reopened)
        ui::reopen(list, true);
    // The position is restored only when the editor was opened and the reread list still has rows;
    // a recNo of 0 or less is skipped.
    if (opens && !list.isEmpty() && recNo >= 1)
        list.setRecNo(recNo);
}

namespace production {

void showJournal()
{
    productionJournal->showModal();
}

} // namespace production

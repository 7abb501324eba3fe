/*
 * Shows the work records of one date and one shift in a grid, with four radio buttons for shifts 1
 * to 3 and overtime. The session's shift is shared state: a checked button writes it, and
 * ShiftList reads it again on each call, so the grid, the add and the change always use the same
 * list. Activation fixes the date on the first opening, applies the login's rights, ticks the
 * weekend box and reopens all four lists for that date. Add and change go through the record
 * editor, which reopens the list itself when it saves or divides; otherwise the journal reopens
 * it.
 */
#include "production/Unit45.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "production/Unit11.h"
#include "production/Unit55.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"
#include "ui/Session.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm45> Form45;

namespace {

// The checked shift button: green.
const QString kCheckedShift = QStringLiteral("QRadioButton { background-color: rgb(120, 210, 120); color: black; }");

// Titles are UTF-8 literals, so they take fromUtf8; field names are plain Latin-1. Alignment is
// set only for centred columns, and the others keep the grid's default.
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

// The order of shiftLists_ must match shift numbers 1 to 4, because ShiftList indexes it by shift
// minus one.
TForm45::TForm45(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreMainWindow), shiftLists_{&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords}
{
    setWindowTitle(QStringLiteral("Производство (45)"));
    RadioButton1 = new QRadioButton(QStringLiteral("Смена №1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Смена №2"));
    RadioButton3 = new QRadioButton(QStringLiteral("Смена №3"));
    RadioButton4 = new QRadioButton(QStringLiteral("Переработка"));
    DateT = new platform::ui::DatePicker;
    CBox1 = new QCheckBox(QStringLiteral("Выходной"));
    DBGrid2 = new platform::ui::Grid(&dataModule->shift1Records);
    for (const platform::ui::GridColumn& c : {column("fio", "Фамилия И.О.", 245),
                                              column("marka", "Марка изделия", 215),
                                              column("vid_oper", "Операция", 85),
                                              column("nmn", "Вид", 120),
                                              column("s_caption_color", "Цвет", 75, true),
                                              column("time", "Часы", 45),
                                              column("kol_vo", "Кол-во", 60),
                                              column("brak", "Брак", 45)})
        DBGrid2->addColumn(c);
    platform::ui::GridColumn pay = column("summa", "Итого (р.)", 80);
    pay.numberFormat = platform::ui::NumberFormat::Money;
    DBGrid2->addColumn(pay);
    // The prize column is added hidden, between the pay and the "OK" column.
    platform::ui::GridColumn prize = column("prize", "Премия (%)", 70);
    prize.visible = false;
    DBGrid2->addColumn(prize);
    for (const platform::ui::GridColumn& c : {column("ok", "OK", 35, true),
                                              column("vvod", "Заведен", 80, true),
                                              column("id_doc", "№ ЗВП", 60)})
        DBGrid2->addColumn(c);
    Button1 = new QPushButton(QStringLiteral("Добавить"));
    Button2 = new QPushButton(QStringLiteral("Изменить"));
    Button7 = new QPushButton(QStringLiteral("Заявки"));
    Button8 = new QPushButton(QStringLiteral("Обновить"));
    Button4 = new QPushButton(QStringLiteral("Выход"));

    auto* top = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton4)}) {
        w->setContentsMargins(4, 2, 8, 2);
        top->addWidget(w);
    }
    top->addSpacing(12);
    top->addWidget(DateT);
    top->addWidget(CBox1);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button7, Button8})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);
    resize(1190, 600);

    // Each lambda captures the value after the increment, so the four buttons pass 1, 2, 3 and 4
    // in order. Only the button that becomes checked reacts, so the one being unchecked calls
    // nothing.
    int shift = 0;
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        connectHandler(button, &QRadioButton::toggled, this, [this, shift = ++shift](bool checked) {
            if (checked)
                RadioButtonClick(shift);
        });
    }
    // This is checked after the handlers are connected, so RadioButtonClick(1) runs at
    // construction. It styles the first button and sets the session's shift to 1.
    RadioButton1->setChecked(true);
    connectHandler(DateT, &QDateEdit::dateChanged, this, &TForm45::DateTChange);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm45::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm45::Button2Click);
    connectHandler(Button7, &QPushButton::clicked, this, &TForm45::Button7Click);
    connectHandler(Button8, &QPushButton::clicked, this, &TForm45::Button8Click);
    connectHandler(Button4, &QPushButton::clicked, this, [this] { closeModal(platform::ui::mrCancel); });
    // A double click edits only when "Изменить" is enabled, so a login without full rights cannot
    // reach the editor this way.
    QObject::connect(DBGrid2, &platform::ui::Grid::rowDoubleClicked, Button2, [this] {
        if (Button2->isEnabled())
            Button2->click();
    });
}

// For example, shift 4 gives index 3 (overtimeRecords), and shift 0 or 7 falls back to index 0
// (shift1Records).
platform::db::Dataset& TForm45::ShiftList() const
{
    const int shift = ui::session().shift;
    return *shiftLists_[shift >= 1 && shift <= 4 ? shift - 1 : 0];
}

void TForm45::FormActivate()
{
    // Opened, the journal starts on today; back from its own dialogs (the record editor, the
    // orders) it keeps the date the master chose.
    if (!opened_) {
        opened_ = true;
        // The blocker keeps DateTChange from firing; otherwise the lists would be reopened twice,
        // once there and once just below.
        const QSignalBlocker quiet(DateT);
        DateT->setDate(QDate::currentDate());
    }
    applyRights();
    showWeekend();
    openShiftLists();
}

// An economist keeps only "Заявки" and "Выход". The date, shifts, refresh and grid are disabled
// for that login.
void TForm45::applyRights()
{
    const ui::Session& session = ui::session();
    Button1->setEnabled(session.fullRights());
    Button2->setEnabled(session.fullRights());
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, RadioButton3, RadioButton4, CBox1,
                                                      Button8, DBGrid2, DateT})
        w->setEnabled(!session.economist());
}

void TForm45::FormClose()
{
    opened_ = false;
}

void TForm45::openShiftLists()
{
    platform::db::Reopens lists;
    for (platform::db::Dataset* list : shiftLists_) {
        // Every list gets the picker's date as its "data" parameter, not only the list of the
        // current shift.
        list->setParam(QStringLiteral("data"), DateT->date());
        lists.push_back({list, false, false});
    }
    ui::reopenAll(lists);
}

// dayOfWeek runs from 1 (Monday) to 7, so 6 and 7 tick the box. This overwrites a manual tick on
// every activation or date change.
void TForm45::showWeekend()
{
    CBox1->setChecked(DateT->date().dayOfWeek() >= Qt::Saturday);
}

// All four lists are reopened, so switching shifts afterwards shows the same date without another
// read.
void TForm45::DateTChange()
{
    platform::ui::BusyCursor busy;
    openShiftLists();
    showWeekend();
    DBGrid2->setFocus();
}

void TForm45::RadioButtonClick(int shift)
{
    QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* button = buttons[i];
        const bool checked = i + 1 == shift;
        // Every button is restyled, so the one checked before loses its green and its bold font.
        button->setStyleSheet(checked ? kCheckedShift : QString());
        QFont font = button->font();
        font.setBold(checked);
        button->setFont(font);
    }
    // The session's shift must be written before setDataset, because ShiftList reads it to pick
    // the list. For example, shift 3 puts shift3Records in the grid.
    ui::session().shift = shift;
    DBGrid2->setDataset(&ShiftList());
}

// The lists keep the "data" parameter set last, so a refresh rereads the date in the picker.
void TForm45::Button8Click()
{
    platform::ui::BusyCursor busy;
    platform::db::Reopens lists;
    for (platform::db::Dataset* list : shiftLists_)
        lists.push_back({list, false, false});
    ui::reopenAll(lists);
}

void TForm45::Button7Click()
{
    production::showProductionOrdersWithCleaning();
}

void TForm45::Button1Click()
{
    // A record saved or divided has read the list again already.
    if (!production::addWorkRecord(DateT->date(), ShiftList()))
        ui::reopen(ShiftList(), true);
}

// The row number is taken before the editor runs, because reopening moves the cursor. It is
// restored only when the list still has rows.
void TForm45::Button2Click()
{
    platform::db::Dataset& list = ShiftList();
    const int recNo = list.recNo();
    // An accepted record is not opened.
    const bool opens = list.active() && !list.isEmpty()
                       && list.field(QStringLiteral("ok")).asString().trimmed() != QLatin1String("ok");
    const bool reopened = opens && production::changeWorkRecord(list);
    // A change has read the list again already (and the journal, active again, its date's lists).
    if (!reopened)
        ui::reopen(list, true);
    if (opens && !list.isEmpty() && recNo >= 1)
        list.setRecNo(recNo);
}

namespace production {

void showJournal()
{
    Form45->showModal();
}

} // namespace production

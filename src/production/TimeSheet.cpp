/*
 * Builds the month time sheet: one grid row per worker with hours for each day, total hours and
 * days worked, then a total row, all read by kTimeSheet for the month and shift the period bar
 * holds. Ticking "Пересчитать" runs kRecount and keeps its (worker, day) pairs in differing_, and
 * the grid's cell callback paints those cells red. Weekends and the total row get their own
 * backgrounds. reload must run before the screen shows: it sets the parameters, hides days past
 * the month's end, runs the check and only then opens the rows. Printing and PDF both pass the
 * grid through one paper form.
 */
#include "production/TimeSheet.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/Screen.h"

ui::OnFirstUse<TimeSheet> timeSheet;

namespace {

// "pattern" once for every day 1 .. 31 (%1 is the day), joined by commas.
QString eachDay(const char* pattern)
{
    // Builds one select item per day column d1 .. d31, so both queries below share the table's day
    // layout; for example eachDay("s.d%1") gives "s.d1, s.d2, ..., s.d31".
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days.append(QString::fromLatin1(pattern).arg(day));
    return days.join(QStringLiteral(", "));
}

// The rows of the sheet of a month in one shift (:smena 1 .. 4) or all (:smena 0), summed per
// worker (a day without hours is empty); his hours and days worked over the days the month has;
// then the total row.
const QString kTimeSheet = QStringLiteral(R"sql(with sheet as (
  select h.w_id, p.s_caption as fio, %1
  from accounts_dep.h_tabel h
  join cmn_contractor.person p on p.id = h.w_id
  where h.year = :year::int and h.month = :month::int and (:smena::int = 0 or h.smena = :smena::int)
  group by h.w_id, p.s_caption),
worker as (
  select s.*, m.hours, m.days
  from sheet s
  cross join lateral (
    select coalesce(sum(u.hours), 0)::int as hours, count(*) filter (where u.hours > 0)::int as days
    from unnest(array[%2]) with ordinality as u(hours, day)
    where u.day <= extract(day from make_date(:year::int, :month::int, 1) + interval '1 month' - interval '1 day')) m)
select 0 as total, w.* from worker w
union all
select 1, null, 'Итого', %3, sum(hours)::int, sum(days)::int from worker having count(*) > 0
order by total, fio, w_id)sql")
                                .arg(eachDay("nullif(sum(h.d%1), 0)::int as d%1"), eachDay("s.d%1"), eachDay("sum(d%1)::int"));

// Every cell of the month (worker, day) whose hours in the sheet differ from the hours the
// worker's records give for that day (accounts_dep.worked_hours), in the same shift or shifts.
const QString kRecount = QStringLiteral(R"sql(with records as (
  select w.w_id, extract(day from w.data)::int as day, sum(w.hours)::int as hours
  from accounts_dep.worked_hours w
  where w.data >= make_date(:year::int, :month::int, 1)
    and w.data < make_date(:year::int, :month::int, 1) + interval '1 month'
    and (:smena::int = 0 or w.smena = :smena::int)
  group by w.w_id, extract(day from w.data)),
sheet as (
  select h.w_id, u.day::int as day, sum(u.hours)::int as hours
  from accounts_dep.h_tabel h
  cross join lateral unnest(array[%1]) with ordinality as u(hours, day)
  where h.year = :year::int and h.month = :month::int and (:smena::int = 0 or h.smena = :smena::int)
  group by h.w_id, u.day)
select coalesce(t.w_id, r.w_id) as w_id, coalesce(t.day, r.day) as day,
       coalesce(t.hours, 0) as sheet_hours, coalesce(r.hours, 0) as record_hours
from sheet t full join records r on r.w_id = t.w_id and r.day = t.day
where coalesce(t.hours, 0) <> coalesce(r.hours, 0)
order by 1, 2)sql")
                              .arg(eachDay("h.d%1"));

// Cell and row backgrounds: weekend days, the total row, and cells the check found different from
// the work records.
const QColor kWeekend{228, 228, 228};
const QColor kTotalRow{255, 250, 215};
const QColor kDiffers{255, 170, 170};

} // namespace

TimeSheet::TimeSheet(QWidget* parent)
    : Screen(parent), sheetRows(dataModule->connection), differingCells(dataModule->connection)
{
    // Each query's text is fixed here once; later only the year, month and shift parameters
    // change.
    setObjectName(QStringLiteral("Form67"));
    setWindowTitle(QStringLiteral("Табель учёта рабочего времени"));
    sheetRows.setSql(kTimeSheet);
    differingCells.setSql(kRecount);

    sheetGrid = new platform::ui::Grid(&sheetRows);
    sheetGrid->addColumn(QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 210);
    for (int day = 1; day <= 31; ++day) {
        platform::ui::GridColumn column;
        column.field = QStringLiteral("d%1").arg(day);
        column.title = QString::number(day);
        column.width = 28;
        column.alignment = Qt::AlignCenter;
        // firstDayColumn_ keeps the index addColumn returned for day 1. dayColumn and both
        // callbacks assume the 31 day columns are added one after another.
        const int index = sheetGrid->addColumn(column);
        if (day == 1)
            firstDayColumn_ = index;
    }
    sheetGrid->addColumn(QStringLiteral("hours"), QStringLiteral("Часы"), 50);
    sheetGrid->addColumn(QStringLiteral("days"), QStringLiteral("Дни"), 40);
    // The total row is told apart by its total field, so sorting or row numbers do not matter.
    sheetGrid->setRowBackground([this](int row) -> std::optional<QColor> {
        return isTotal(row) ? std::optional<QColor>(kTotalRow) : std::nullopt;
    });
    sheetGrid->setCellMark([this](int row, int column) -> std::optional<QColor> {
        // The day is worked out from the column. With the first day at column 1, column 5 gives 5
        // - 1 + 1 = 5. The name, hours and days columns fall outside 1 .. 31 and are never marked.
        const int day = column - firstDayColumn_ + 1;
        return day >= 1 && day <= 31 && differs(row, day) ? std::optional<QColor>(kDiffers) : std::nullopt;
    });
    sheetGrid->setCellBackground([this](int, int column) -> std::optional<QColor> {
        const int day = column - firstDayColumn_ + 1;
        // Days past the month's end get no weekend shade. The callbacks read periodBar only when
        // painting, which happens after it is assigned below.
        if (day < 1 || day > 31 || day > periodBar->daysInMonth())
            return std::nullopt;
        // Qt numbers Saturday 6 and Sunday 7, so ">= Saturday" covers both.
        const int weekday = periodBar->firstDay().addDays(day - 1).dayOfWeek();
        return weekday >= Qt::Saturday ? std::optional<QColor>(kWeekend) : std::nullopt;
    });

    // The report panel supplies the period bar and buttons; the check box and the count label go
    // into its top row after the first widget.
    const ui::ReportPanel panel = ui::buildReportScreen(*this, sheetGrid, QSize(1240, 600));
    periodBar = panel.period;
    printButton = panel.print;
    pdfButton = panel.pdf;
    exitButton = panel.exit;
    recountCheck = new QCheckBox(QStringLiteral("Пересчитать"));
    recountCheck->setToolTip(QStringLiteral("Сверить каждую клетку табеля с суммой часов записей работ за день"));
    differencesLabel = new QLabel;
    panel.top->insertWidget(1, recountCheck);
    panel.top->insertWidget(2, differencesLabel);

    platform::ui::connectHandler(periodBar, &ui::MonthShiftBar::changed, this, &TimeSheet::reload);
    platform::ui::connectHandler(recountCheck, &QCheckBox::clicked, this, &TimeSheet::toggleRecount);
    platform::ui::connectHandler(printButton, &QPushButton::clicked, this, &TimeSheet::printSheet);
    platform::ui::connectHandler(pdfButton, &QPushButton::clicked, this, &TimeSheet::saveAsPdf);
}

void TimeSheet::reload()
{
    // The busy cursor lasts until the method returns, so it covers both queries.
    platform::ui::BusyCursor busy;
    // The rows are closed before their parameters change and reopened last. check fills differing_
    // before the open, so the first paint already has the red marks.
    sheetRows.close();
    sheetRows.setParam(QStringLiteral("year"), periodBar->yearNo());
    sheetRows.setParam(QStringLiteral("month"), periodBar->monthNo());
    sheetRows.setParam(QStringLiteral("smena"), periodBar->shiftNo());
    showMonthDays();
    check();
    sheetRows.open();
}

void TimeSheet::showMonthDays()
{
    // Days 1 .. 28 are always shown. For a 30-day month, columns 29 and 30 stay visible and 31 is
    // hidden.
    for (int day = 29; day <= 31; ++day)
        sheetGrid->setColumnVisible(dayColumn(day), day <= periodBar->daysInMonth());
}

void TimeSheet::toggleRecount()
{
    check();
    // Only the marks change, not the rows, so the viewport is repainted by hand.
    sheetGrid->viewport()->update();
}

void TimeSheet::check()
{
    // The old cells and map are always dropped first. Unchecking therefore removes every mark, and
    // the label clears.
    differingCells.close();
    differing_.clear();
    if (!recountCheck->isChecked()) {
        differencesLabel->clear();
        return;
    }
    differingCells.setParam(QStringLiteral("year"), periodBar->yearNo());
    differingCells.setParam(QStringLiteral("month"), periodBar->monthNo());
    differingCells.setParam(QStringLiteral("smena"), periodBar->shiftNo());
    differingCells.open();
    // Key (w_id, day), value the hours the records give. The query groups by worker and day, so
    // each key comes once and the map size equals the number of cells found.
    for (int row = 0; row < differingCells.recordCount(); ++row)
        differing_.insert({differingCells.fieldAt(row, "w_id").asInt64(), differingCells.fieldAt(row, "day").asInt()},
                          differingCells.fieldAt(row, "record_hours").asInt());
    differencesLabel->setText(differing_.isEmpty()
                        ? QStringLiteral("Расхождений с записями работ нет")
                        : QStringLiteral("Расхождений с записями работ: %1 (выделены красным)").arg(differing_.size()));
}

bool TimeSheet::differs(int row, int day) const
{
    // Without a check, with the rows closed, for a row out of range or for the total row, nothing
    // is marked.
    if (differing_.isEmpty() || !sheetRows.active() || row < 0 || row >= sheetRows.recordCount() || isTotal(row))
        return false;
    return differing_.contains({sheetRows.fieldAt(row, "w_id").asInt64(), day});
}

bool TimeSheet::isTotal(int row) const
{
    // Any out-of-range row or a closed dataset counts as a worker row, not the total.
    return sheetRows.active() && row >= 0 && row < sheetRows.recordCount() && sheetRows.fieldAt(row, "total").asInt() == 1;
}

ui::PaperForm TimeSheet::paperForm() const
{
    // The paper form is landscape and gets isTotal, so it can tell the total row apart from worker
    // rows.
    return {windowTitle(), QPageLayout::Landscape, 7, [this](int row) { return isTotal(row); }};
}

void TimeSheet::printSheet()
{
    platform::ui::printReport(ui::paperReport(*sheetGrid, paperForm(), *periodBar));
}

void TimeSheet::saveAsPdf()
{
    // The form is built once and used for both the report and the PDF file name.
    const ui::PaperForm form = paperForm();
    platform::ui::saveReportAsPdf(ui::paperReport(*sheetGrid, form, *periodBar), ui::pdfFileName(form, *periodBar));
}

namespace production {

void showTimeSheet()
{
    // Each opening reloads with the period left on the bar. Only the sheet rows are closed once
    // the dialog returns.
    TimeSheet& sheet = *timeSheet;
    sheet.reload();
    sheet.showModal();
    sheet.sheetRows.close();
}

} // namespace production

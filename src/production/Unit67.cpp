/*
 * Builds a month's time sheet from accounts_dep.h_tabel: one row per worker with hours for days 1
 * to 31, then that worker's total hours and days worked, and a closing total row. Reload takes the
 * year, month and shift from the period bar, hides day columns past the month's end, runs the
 * optional check, then opens the sheet. The check ("Пересчитать") compares each cell with the
 * hours from worked_hours and stores the differing (worker, day) cells in differing_. The grid's
 * paint callbacks read differing_, and the print and PDF buttons render the same grid for the
 * period.
 */
#include "production/Unit67.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/Screen.h"

ui::OnFirstUse<TForm67> Form67;

namespace {

// "pattern" once for every day 1 .. 31 (%1 is the day), joined by commas.
QString eachDay(const char* pattern)
{
    // arg replaces every %1, so for day 5 the pattern "nullif(sum(h.d%1), 0)::int as d%1" becomes
    // "nullif(sum(h.d5), 0)::int as d5".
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

// Grey shades weekend day cells, pale yellow marks the total row, and red marks cells that differ
// from the records.
const QColor kWeekend{228, 228, 228};
const QColor kTotalRow{255, 250, 215};
const QColor kDiffers{255, 170, 170};

} // namespace

TForm67::TForm67(QWidget* parent)
    : Screen(parent), tabel(dataModule->connection), recount(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Табель учёта рабочего времени"));
    // The SQL is set once, with its 31 day columns already built into the text; only the
    // parameters change later.
    tabel.setSql(kTimeSheet);
    recount.setSql(kRecount);

    DBGrid1 = new platform::ui::Grid(&tabel);
    DBGrid1->addColumn(QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 210);
    // Day columns are added one after another, so day d sits at firstDayColumn_ + d − 1. For
    // example, if day 1 lands at index 1, day 15 is at index 15.
    for (int day = 1; day <= 31; ++day) {
        platform::ui::GridColumn column;
        column.field = QStringLiteral("d%1").arg(day);
        column.title = QString::number(day);
        column.width = 28;
        column.alignment = Qt::AlignCenter;
        const int index = DBGrid1->addColumn(column);
        if (day == 1)
            firstDayColumn_ = index;
    }
    DBGrid1->addColumn(QStringLiteral("hours"), QStringLiteral("Часы"), 50);
    DBGrid1->addColumn(QStringLiteral("days"), QStringLiteral("Дни"), 40);
    DBGrid1->setRowBackground([this](int row) -> std::optional<QColor> {
        return isTotal(row) ? std::optional<QColor>(kTotalRow) : std::nullopt;
    });
    // For the name, hours and days columns, the computed day falls outside 1..31, so they are
    // never marked.
    DBGrid1->setCellMark([this](int row, int column) -> std::optional<QColor> {
        const int day = column - firstDayColumn_ + 1;
        return day >= 1 && day <= 31 && differs(row, day) ? std::optional<QColor>(kDiffers) : std::nullopt;
    });
    // Days past the month's end get no shading (for example day 30 in February). For the others,
    // the weekday is counted from the month's first day: if the 1st is a Wednesday, day 4 is a
    // Saturday and turns grey.
    DBGrid1->setCellBackground([this](int, int column) -> std::optional<QColor> {
        const int day = column - firstDayColumn_ + 1;
        if (day < 1 || day > 31 || day > Period->daysInMonth())
            return std::nullopt;
        const int weekday = Period->firstDay().addDays(day - 1).dayOfWeek();
        return weekday >= Qt::Saturday ? std::optional<QColor>(kWeekend) : std::nullopt;
    });

    const ui::ReportPanel panel = ui::buildReportScreen(*this, DBGrid1, QSize(1240, 600));
    Period = panel.period;
    Button1 = panel.print;
    Button2 = panel.pdf;
    Button4 = panel.exit;
    CBox1 = new QCheckBox(QStringLiteral("Пересчитать"));
    CBox1->setToolTip(QStringLiteral("Сверить каждую клетку табеля с суммой часов записей работ за день"));
    Label1 = new QLabel;
    panel.top->insertWidget(1, CBox1);
    panel.top->insertWidget(2, Label1);

    // Any change of year, month or shift in the bar reloads the sheet.
    platform::ui::connectHandler(Period, &ui::MonthShiftBar::changed, this, &TForm67::Reload);
    platform::ui::connectHandler(CBox1, &QCheckBox::clicked, this, &TForm67::CBox1Click);
    platform::ui::connectHandler(Button1, &QPushButton::clicked, this, &TForm67::Button1Click);
    platform::ui::connectHandler(Button2, &QPushButton::clicked, this, &TForm67::Button2Click);
}

void TForm67::Reload()
{
    platform::ui::BusyCursor busy;
    tabel.close();
    tabel.setParam(QStringLiteral("year"), Period->yearNo());
    tabel.setParam(QStringLiteral("month"), Period->monthNo());
    tabel.setParam(QStringLiteral("smena"), Period->shiftNo());
    showMonthDays();
    // The check runs before the sheet opens, so the marks are ready when the reopened rows are
    // painted.
    check();
    tabel.open();
}

// A 30-day month hides column 31, and a 28-day February hides columns 29 to 31.
void TForm67::showMonthDays()
{
    for (int day = 29; day <= 31; ++day)
        DBGrid1->setColumnVisible(dayColumn(day), day <= Period->daysInMonth());
}

void TForm67::CBox1Click()
{
    check();
    // The sheet is not reread; a repaint is enough to show or clear the marks.
    DBGrid1->viewport()->update();
}

void TForm67::check()
{
    // Old marks are cleared each time, so an unchecked box leaves no red cells and an empty label.
    recount.close();
    differing_.clear();
    if (!CBox1->isChecked()) {
        Label1->clear();
        return;
    }
    recount.setParam(QStringLiteral("year"), Period->yearNo());
    recount.setParam(QStringLiteral("month"), Period->monthNo());
    recount.setParam(QStringLiteral("smena"), Period->shiftNo());
    recount.open();
    // Each row is keyed by (w_id, day) and stores the records' hours. For example, worker 12 with
    // 8 in the sheet and 6 in the records on day 3 gives the key (12, 3) with value 6; differs
    // tests only whether the key is present.
    for (int row = 0; row < recount.recordCount(); ++row)
        differing_.insert({recount.fieldAt(row, "w_id").asInt64(), recount.fieldAt(row, "day").asInt()},
                          recount.fieldAt(row, "record_hours").asInt());
    Label1->setText(differing_.isEmpty()
                        ? QStringLiteral("Расхождений с записями работ нет")
                        : QStringLiteral("Расхождений с записями работ: %1 (выделены красным)").arg(differing_.size()));
}

bool TForm67::differs(int row, int day) const
{
    // The total row is never marked, and neither is a row outside the opened sheet.
    if (differing_.isEmpty() || !tabel.active() || row < 0 || row >= tabel.recordCount() || isTotal(row))
        return false;
    return differing_.contains({tabel.fieldAt(row, "w_id").asInt64(), day});
}

bool TForm67::isTotal(int row) const
{
    // Only the "Итого" row from the second part of the query carries total = 1.
    return tabel.active() && row >= 0 && row < tabel.recordCount() && tabel.fieldAt(row, "total").asInt() == 1;
}

ui::PaperForm TForm67::paperForm() const
{
    // The paper form uses the same isTotal test to tell which row is the total.
    return {windowTitle(), QPageLayout::Landscape, 7, [this](int row) { return isTotal(row); }};
}

void TForm67::Button1Click()
{
    platform::ui::printReport(ui::paperReport(*DBGrid1, paperForm(), *Period));
}

void TForm67::Button2Click()
{
    const ui::PaperForm form = paperForm();
    // The PDF file name is built from the same form and the period shown in the bar.
    platform::ui::saveReportAsPdf(ui::paperReport(*DBGrid1, form, *Period), ui::pdfFileName(form, *Period));
}

namespace production {

void showTimeSheet()
{
    TForm67& sheet = *Form67;
    // Reloading before the modal opens puts the sheet on the bar's current period. After the
    // window closes, the sheet's data is released.
    sheet.Reload();
    sheet.showModal();
    sheet.tabel.close();
}

} // namespace production

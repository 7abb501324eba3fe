/*
 * Shows a month's piece-rate pay, for one shift or for all, in one grid. A single grouping-sets
 * query returns three kinds of row: detail rows, one total row per worker after his details, and
 * the month total last. Each row is tagged in its kind column. The period bar triggers Reload,
 * which rebinds year, month and shift and reopens the dataset. The grid colours rows by kind, and
 * the print and PDF buttons build their report from the same grid and period. Double-clicking a
 * worker's row opens his own records for that period.
 */
#include "production/Unit68.h"

#include "data/DataModule.h"
#include "movements/WorkPay.h"
#include "platform/ui/Handler.h"
#include "production/Unit69.h"
#include "ui/Screen.h"

ui::OnFirstUse<TForm68> Form68;

namespace {

// The work records of a month in one shift (:smena 1 .. 4) or all (:smena 0), each with its pay
// as the journal shows it, grouped by worker, product, operation and rate; a worker's total and
// the month's total are the sums of the records' pays.
const QString kPay = QString::fromUtf8(R"sql(with records as (
  select s.w_id, p.s_caption as fio, s.i_id, ii.marka, s.o_id, ot.s_caption as vid_oper, s.cena, s.kol_vo, s.brak,
         %1 as summa
  from accounts_dep.smena s
  join cmn_contractor.person p on p.id = s.w_id
  left join cmn_inventory_items.inventory_items ii on ii.id = s.i_id
  left join mnf_operation.operation o on o.id = s.o_id
  left join mnf_operation.operation_type ot on ot.id = o.id_type
  where s.data >= make_date(:year::int, :month::int, 1)
    and s.data < make_date(:year::int, :month::int, 1) + interval '1 month'
    and (:smena::int = 0 or s.smena = :smena::int))
select case when grouping(r.w_id) = 1 then 2 when grouping(r.o_id) = 1 then 1 else 0 end as kind,
       r.w_id,
       case when grouping(r.w_id) = 1 then 'Итого за месяц' else r.fio end as fio,
       case when grouping(r.w_id) = 0 and grouping(r.o_id) = 1 then 'Итого по работнику' else r.marka end as marka,
       r.vid_oper, r.cena,
       case when grouping(r.o_id) = 0 then sum(r.kol_vo) end as kol_vo,
       case when grouping(r.o_id) = 0 then sum(r.brak) end as brak,
       sum(r.summa) as summa
from records r
group by grouping sets ((r.w_id, r.fio, r.i_id, r.marka, r.o_id, r.vid_oper, r.cena), (r.w_id, r.fio), ())
having count(*) > 0
order by grouping(r.w_id), r.fio, r.w_id, grouping(r.o_id), r.marka, r.i_id, r.vid_oper, r.o_id, r.cena)sql").arg(movements::workpay::recordPay("s"));

const QColor kWorkerTotalRow = platform::ui::kPaleGreen;
const QColor kMonthTotalRow{255, 250, 215};

} // namespace

// The dataset gets the query here but its year, month and shift only in Reload, so the grid shows
// nothing until the first Reload.
TForm68::TForm68(QWidget* parent)
    : Screen(parent), pay(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Сдельная оплата"));
    pay.setSql(kPay);

    DBGrid1 = new platform::ui::Grid(&pay);
    DBGrid1->addColumn(QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 230);
    DBGrid1->addColumn(QStringLiteral("marka"), QStringLiteral("Марка изделия"), 230);
    DBGrid1->addColumn(QStringLiteral("vid_oper"), QStringLiteral("Операция"), 120);
    DBGrid1->addColumn(QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 80);
    DBGrid1->addColumn(QStringLiteral("brak"), QStringLiteral("Брак"), 55);
    DBGrid1->addColumn(QStringLiteral("cena"), QStringLiteral("Расценка"), 80);
    platform::ui::GridColumn summa;
    summa.field = QStringLiteral("summa");
    summa.title = QStringLiteral("Итого (р.)");
    summa.width = 100;
    summa.numberFormat = platform::ui::NumberFormat::Money;
    DBGrid1->addColumn(summa);
    // Kind 1 (grouped on the operation only) is a worker's total and kind 2 (grouped on the worker
    // too) is the month's total. Detail rows return nullopt and keep the grid's default
    // background.
    DBGrid1->setRowBackground([this](int row) -> std::optional<QColor> {
        switch (kindOf(row)) {
        case kWorkerTotal: return kWorkerTotalRow;
        case kMonthTotal: return kMonthTotalRow;
        default: return std::nullopt;
        }
    });

    // The period bar and the buttons come from the shared report panel built around the grid. Only
    // the print and PDF buttons are connected below.
    const ui::ReportPanel panel = ui::buildReportScreen(*this, DBGrid1, QSize(960, 600));
    Period = panel.period;
    Button1 = panel.print;
    Button2 = panel.pdf;
    Button4 = panel.exit;

    platform::ui::connectHandler(Period, &ui::MonthShiftBar::changed, this, &TForm68::Reload);
    platform::ui::connectHandler(DBGrid1, &platform::ui::Grid::rowDoubleClicked, this, &TForm68::DBGrid1DblClick);
    platform::ui::connectHandler(Button1, &QPushButton::clicked, this, &TForm68::Button1Click);
    platform::ui::connectHandler(Button2, &QPushButton::clicked, this, &TForm68::Button2Click);
}

void TForm68::Reload()
{
    platform::ui::BusyCursor busy;
    // Closing first is what lets the new year, month and shift take effect when the dataset is
    // opened again. The busy cursor lasts until the function returns.
    pay.close();
    pay.setParam(QStringLiteral("year"), Period->yearNo());
    pay.setParam(QStringLiteral("month"), Period->monthNo());
    pay.setParam(QStringLiteral("smena"), Period->shiftNo());
    pay.open();
}

int TForm68::kindOf(int row) const
{
    // Rows outside an open dataset count as detail rows, so the colouring and the paper form never
    // read a field of a closed or shorter list.
    if (!pay.active() || row < 0 || row >= pay.recordCount())
        return kGroup;
    return pay.fieldAt(row, "kind").asInt();
}

void TForm68::DBGrid1DblClick()
{
    // The month total has no worker, because its w_id comes from a grouped-away column, so it
    // opens nothing. A worker's total row still carries his id and opens his records just like his
    // detail rows.
    if (!pay.active() || pay.isEmpty() || pay.field("kind").asInt() == kMonthTotal)
        return;
    production::showWorkerRecords(pay.field("w_id").asInt(), pay.field("fio").asString().trimmed(), Period->yearNo(),
                                  Period->monthNo(), Period->shiftNo());
}

ui::PaperForm TForm68::paperForm() const
{
    // The paper form takes the window title as its heading and is given the month-total test to
    // apply to each row.
    return {windowTitle(), QPageLayout::Portrait, 8, [this](int row) { return kindOf(row) == kMonthTotal; }};
}

void TForm68::Button1Click()
{
    platform::ui::printReport(ui::paperReport(*DBGrid1, paperForm(), *Period));
}

void TForm68::Button2Click()
{
    const ui::PaperForm form = paperForm();
    // The report and the file name are both derived from the same form and the same period bar.
    platform::ui::saveReportAsPdf(ui::paperReport(*DBGrid1, form, *Period), ui::pdfFileName(form, *Period));
}

namespace production {

void showPiecePay()
{
    // The form lives on between openings, so Reload reads the period the bar still holds. Closing
    // the dataset after the modal returns frees the result until the next opening.
    TForm68& pay = *Form68;
    pay.Reload();
    pay.showModal();
    pay.pay.close();
}

} // namespace production

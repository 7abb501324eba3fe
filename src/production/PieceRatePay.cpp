/*
 * Shows the piece-rate pay of one month and shift, read by a single grouped query as detail rows,
 * a total per worker and then the month total. Changes in the period bar reread the query. The row
 * kind column drives the colours of total rows, the paper form, and which rows open a worker's
 * records.
 */
#include "production/PieceRatePay.h"

#include "data/DataModule.h"
#include "movements/WorkPay.h"
#include "platform/ui/Handler.h"
#include "production/WorkerMonthRecords.h"
#include "ui/Screen.h"

ui::OnFirstUse<PieceRatePay> pieceRatePay;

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

// The kind numbers come from the query's grouping flags. A worker's total (1) is a row where the
// operation is grouped away but the worker is not; the month total (2) groups away the worker too.
const QColor kWorkerTotalRow = platform::ui::kPaleGreen;
const QColor kMonthTotalRow{255, 250, 215};

} // namespace

PieceRatePay::PieceRatePay(QWidget* parent)
    : Screen(parent), pay(dataModule->connection)
{
    setObjectName(QStringLiteral("Form68"));
    setWindowTitle(QStringLiteral("Сдельная оплата"));
    pay.setSql(kPay);

    payGrid = new platform::ui::Grid(&pay);
    payGrid->addColumn(QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 230);
    payGrid->addColumn(QStringLiteral("marka"), QStringLiteral("Марка изделия"), 230);
    payGrid->addColumn(QStringLiteral("vid_oper"), QStringLiteral("Операция"), 120);
    payGrid->addColumn(QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 80);
    payGrid->addColumn(QStringLiteral("brak"), QStringLiteral("Брак"), 55);
    payGrid->addColumn(QStringLiteral("cena"), QStringLiteral("Расценка"), 80);
    platform::ui::GridColumn summa;
    summa.field = QStringLiteral("summa");
    summa.title = QStringLiteral("Итого (р.)");
    summa.width = 100;
    summa.numberFormat = platform::ui::NumberFormat::Money;
    payGrid->addColumn(summa);
    // Colours rows by the kind column, so RowKind must keep the query's numbering.
    payGrid->setRowBackground([this](int row) -> std::optional<QColor> {
        switch (kindOf(row)) {
        case kWorkerTotal: return kWorkerTotalRow;
        case kMonthTotal: return kMonthTotalRow;
        default: return std::nullopt;
        }
    });

    // The report panel supplies the period bar and buttons; their pointers are kept for the
    // handlers and the paper report.
    const ui::ReportPanel panel = ui::buildReportScreen(*this, payGrid, QSize(960, 600));
    periodBar = panel.period;
    printButton = panel.print;
    pdfButton = panel.pdf;
    exitButton = panel.exit;

    platform::ui::connectHandler(periodBar, &ui::MonthShiftBar::changed, this, &PieceRatePay::reload);
    platform::ui::connectHandler(payGrid, &platform::ui::Grid::rowDoubleClicked, this, &PieceRatePay::openWorkerRecords);
    platform::ui::connectHandler(printButton, &QPushButton::clicked, this, &PieceRatePay::printPay);
    platform::ui::connectHandler(pdfButton, &QPushButton::clicked, this, &PieceRatePay::saveAsPdf);
}

void PieceRatePay::reload()
{
    platform::ui::BusyCursor busy;
    // Closed first so that the new parameters take effect on open; shift 0 reads every shift.
    pay.close();
    pay.setParam(QStringLiteral("year"), periodBar->yearNo());
    pay.setParam(QStringLiteral("month"), periodBar->monthNo());
    pay.setParam(QStringLiteral("smena"), periodBar->shiftNo());
    pay.open();
}

int PieceRatePay::kindOf(int row) const
{
    // Rows outside the open result count as ordinary rows, so the colour callback and the paper
    // predicate read no field for them.
    if (!pay.active() || row < 0 || row >= pay.recordCount())
        return kGroup;
    return pay.fieldAt(row, "kind").asInt();
}

void PieceRatePay::openWorkerRecords()
{
    // The month total has no worker, so it opens nothing. A worker's total row carries his w_id
    // and name, so it opens his records just as his detail rows do. The query's having count(*) >
    // 0 drops the month total when the period has no records.
    if (!pay.active() || pay.isEmpty() || pay.field("kind").asInt() == kMonthTotal)
        return;
    production::showWorkerRecords(pay.field("w_id").asInt(), pay.field("fio").asString().trimmed(), periodBar->yearNo(),
                                  periodBar->monthNo(), periodBar->shiftNo());
}

ui::PaperForm PieceRatePay::paperForm() const
{
    // The predicate passed along is true only for the month total row.
    return {windowTitle(), QPageLayout::Portrait, 8, [this](int row) { return kindOf(row) == kMonthTotal; }};
}

void PieceRatePay::printPay()
{
    platform::ui::printReport(ui::paperReport(*payGrid, paperForm(), *periodBar));
}

void PieceRatePay::saveAsPdf()
{
    const ui::PaperForm form = paperForm();
    platform::ui::saveReportAsPdf(ui::paperReport(*payGrid, form, *periodBar), ui::pdfFileName(form, *periodBar));
}

namespace production {

void showPiecePay()
{
    PieceRatePay& pay = *pieceRatePay;
    pay.reload();
    pay.showModal();
    // Closing after the modal loop releases the rows; the next opening reads them again through
    // reload.
    pay.pay.close();
}

} // namespace production

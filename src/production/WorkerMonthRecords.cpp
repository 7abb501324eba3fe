/*
 * Lists one worker's records of one month as a modal grid, either in one shift or in all shifts.
 * The constructor sets the query and the grid's columns once. Each showRecords call binds the
 * worker, year, month and shift, opens the list and shows the screen modally. The list is closed
 * again when the screen closes, so it is open only while the screen is on view.
 * production::showWorkerRecords hands its arguments straight to the shared instance.
 */
#include "production/WorkerMonthRecords.h"

#include "data/DataModule.h"
#include "movements/WorkPay.h"
#include "platform/ui/Handler.h"
#include "ui/ReportScreen.h"
#include "ui/Screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The one instance that production::showWorkerRecords opens.
ui::OnFirstUse<WorkerMonthRecords> workerMonthRecords;

namespace {

// One worker's records of a month in one shift (:smena 1 .. 4) or all (:smena 0), each with its
// pay as the journal shows it.
const QString kWorks = QString::fromUtf8(R"sql(select s.id, s.data, s.smena, ii.marka, ot.s_caption as vid_oper, s.time, s.kol_vo,
       s.brak, s.cena, %1 as summa, s.ok, s.id_doc
from accounts_dep.smena s
left join cmn_inventory_items.inventory_items ii on ii.id = s.i_id
left join mnf_operation.operation o on o.id = s.o_id
left join mnf_operation.operation_type ot on ot.id = o.id_type
where s.w_id = :w_id
  and s.data >= make_date(:year::int, :month::int, 1)
  and s.data < make_date(:year::int, :month::int, 1) + interval '1 month'
  and (:smena::int = 0 or s.smena = :smena::int)
order by s.data, s.smena, s.id)sql").arg(movements::workpay::recordPay("s"));

} // namespace

WorkerMonthRecords::WorkerMonthRecords(QWidget* parent)
    : Screen(parent), works(dataModule->connection)
{
    setObjectName(QStringLiteral("Form69"));
    setWindowTitle(QStringLiteral("Работы за месяц"));
    // The query covers a whole month: from make_date(year, month, 1) up to, but not including, one
    // month later. For month 2 that is day 1 through the last day of February. A :smena of 0 turns
    // the shift filter off.
    works.setSql(kWorks);

    workerMonthLabel = new QLabel;
    QFont bold = workerMonthLabel->font();
    bold.setBold(true);
    workerMonthLabel->setFont(bold);
    recordsGrid = new platform::ui::Grid(&works);
    recordsGrid->addColumn(QStringLiteral("data"), QStringLiteral("Дата"), 85);
    recordsGrid->addColumn(QStringLiteral("smena"), QStringLiteral("Смена"), 50);
    recordsGrid->addColumn(QStringLiteral("marka"), QStringLiteral("Марка изделия"), 230);
    recordsGrid->addColumn(QStringLiteral("vid_oper"), QStringLiteral("Операция"), 120);
    recordsGrid->addColumn(QStringLiteral("time"), QStringLiteral("Часы"), 50);
    recordsGrid->addColumn(QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 70);
    recordsGrid->addColumn(QStringLiteral("brak"), QStringLiteral("Брак"), 50);
    recordsGrid->addColumn(QStringLiteral("cena"), QStringLiteral("Расценка"), 80);
    // The pay column is built as a GridColumn so it can take the money number format. The "ok"
    // column below is built the same way so it can be centred.
    platform::ui::GridColumn summa;
    summa.field = QStringLiteral("summa");
    summa.title = QStringLiteral("Итого (р.)");
    summa.width = 90;
    summa.numberFormat = platform::ui::NumberFormat::Money;
    recordsGrid->addColumn(summa);
    platform::ui::GridColumn ok;
    ok.field = QStringLiteral("ok");
    ok.title = QStringLiteral("OK");
    ok.width = 40;
    ok.alignment = Qt::AlignCenter;
    recordsGrid->addColumn(ok);
    recordsGrid->addColumn(QStringLiteral("id_doc"), QStringLiteral("№ ЗВП"), 60);

    exitButton = new QPushButton(QStringLiteral("Выход"));
    exitButton->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(workerMonthLabel);
    layout->addWidget(recordsGrid, 1);
    layout->addLayout(bottom);
    resize(980, 480);
    // "Выход" closes the screen with mrCancel; showRecords does not read the modal result.
    platform::ui::connectHandler(exitButton, &QPushButton::clicked, this, [this] { closeModal(platform::ui::mrCancel); });
}

void WorkerMonthRecords::showRecords(int workerId, const QString& fio, int year, int month, int shift)
{
    // Closing first means open runs the query again with the new parameters rather than keeping
    // the previous worker's rows.
    works.close();
    works.setParam(QStringLiteral("w_id"), workerId);
    works.setParam(QStringLiteral("year"), year);
    works.setParam(QStringLiteral("month"), month);
    works.setParam(QStringLiteral("smena"), shift);
    works.open();
    // The heading reads "name: period", and ui::periodText builds the period from the year, month
    // and shift.
    workerMonthLabel->setText(QStringLiteral("%1: %2").arg(fio, ui::periodText(year, month, shift)));
    setWindowTitle(QStringLiteral("Работы за месяц: %1").arg(fio));
    // showModal returns only when the screen closes; after that the list is closed, so no rows are
    // held between openings.
    showModal();
    works.close();
}

namespace production {

void showWorkerRecords(int workerId, const QString& name, int year, int month, int shift)
{
    workerMonthRecords->showRecords(workerId, name, year, month, shift);
}

} // namespace production

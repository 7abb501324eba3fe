/*
 * Builds the shared parts of a month report screen: a bar of month, year and shift boxes, the
 * buttons under the grid, and the grid's paper report and PDF name, titled with the chosen period.
 * MonthShiftBar emits changed() for each user edit and for setPeriod(). buildReportScreen wires
 * the exit button and keeps the grid's export title in step with the period boxes and the window
 * title. paperReport() and pdfFileName() read the bar's current period through periodText().
 */
#include "ui/ReportScreen.h"

#include "platform/ui/GridExport.h"
#include "platform/ui/Handler.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Item i of the shift box is shift i; periodText and the export title index this table too, with
// the shift clamped to 0..4.
const char* const kShifts[] = {"Все смены", "Смена №1", "Смена №2", "Смена №3", "Переработка"};

QString monthName(int month)
{
    // The standalone Russian month name in lower case, e.g. month 3 gives "март"; the month box
    // capitalises it, while titles keep it lower-case.
    return QLocale(QLocale::Russian).standaloneMonthName(month, QLocale::LongFormat).toLower();
}

} // namespace

MonthShiftBar::MonthShiftBar(QWidget* parent)
    : QWidget(parent), month(new QComboBox), year(new QSpinBox), shift(new QComboBox)
{
    for (int m = 1; m <= 12; ++m) {
        QString name = monthName(m);
        name[0] = name[0].toUpper();
        month->addItem(name);
    }
    month->setMaxVisibleItems(12);
    year->setRange(2000, 2100);
    for (const char* name : kShifts)
        shift->addItem(QString::fromUtf8(name));
    // The bar starts at today's month and year; the shift stays at item 0, all shifts.
    const QDate today = QDate::currentDate();
    month->setCurrentIndex(today.month() - 1);
    year->setValue(today.year());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Месяц:")));
    row->addWidget(month);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Год:")));
    row->addWidget(year);
    row->addSpacing(8);
    row->addWidget(new QLabel(QStringLiteral("Смена:")));
    row->addWidget(shift);

    const auto changedByUser = [this] {
        // A box change counts as the user's only while setPeriod() is not running.
        if (!setting_)
            emit changed();
    };
    connect(month, &QComboBox::currentIndexChanged, this, changedByUser);
    connect(year, &QSpinBox::valueChanged, this, changedByUser);
    connect(shift, &QComboBox::currentIndexChanged, this, changedByUser);
}

void MonthShiftBar::setPeriod(int yearNo, int monthNo, int shiftNo)
{
    // While setting_ is true the three box signals emit nothing, so setPeriod() emits changed()
    // once, at the end, even when no value actually changed.
    setting_ = true;
    year->setValue(yearNo);
    month->setCurrentIndex(monthNo - 1);
    shift->setCurrentIndex(shiftNo);
    setting_ = false;
    emit changed();
}

QString periodText(int year, int month, int shift)
{
    // Shift 0 reads "все смены"; any other shift takes its box item in lower case, e.g. (2024, 3,
    // 2) gives "март 2024 г., смена №2".
    const QString shiftText = shift == 0 ? QStringLiteral("все смены")
                                         : QString::fromUtf8(kShifts[std::clamp(shift, 0, 4)]).toLower();
    return QStringLiteral("%1 %2 г., %3").arg(monthName(month)).arg(year).arg(shiftText);
}

ReportPanel buildReportScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize)
{
    ReportPanel panel{new MonthShiftBar, new QHBoxLayout, new QPushButton(QStringLiteral("Печать")),
                      new QPushButton(QStringLiteral("Сохранить в PDF")), new QPushButton(QStringLiteral("Выход"))};
    panel.top->addWidget(panel.period);
    panel.top->addStretch();
    for (QPushButton* button : {panel.print, panel.pdf, panel.exit})
        button->setAutoDefault(false); // Enter in the period boxes prints nothing
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel.print);
    bottom->addWidget(panel.pdf);
    bottom->addStretch();
    bottom->addWidget(panel.exit);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(panel.top);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    form.resize(clientSize);
    platform::ui::connectHandler(panel.exit, &QPushButton::clicked, &form,
                                 [&form] { form.closeModal(platform::ui::mrCancel); });
    // An exported workbook and its sheet are named for the report and its period.
    MonthShiftBar* period = panel.period;
    // Unlike periodText, the export title has no "г." and leaves the shift out when all shifts are
    // chosen, e.g. "<title>, март 2024, смена №1".
    const auto nameExport = [&form, grid, period] {
        QString title = form.windowTitle() + QStringLiteral(", ") + monthName(period->monthNo()) + QLatin1Char(' ') +
                        QString::number(period->yearNo());
        if (period->shiftNo() != 0)
            title += QStringLiteral(", ") + QString::fromUtf8(kShifts[std::clamp(period->shiftNo(), 0, 4)]).toLower();
        platform::ui::setExportTitle(*grid, title);
    };
    // Set once now, so an export made before any change already carries the title.
    nameExport();
    // The grid is the context object, so these updates stop once the grid is destroyed.
    QObject::connect(period->month, &QComboBox::currentIndexChanged, grid, nameExport);
    QObject::connect(period->year, &QSpinBox::valueChanged, grid, nameExport);
    QObject::connect(period->shift, &QComboBox::currentIndexChanged, grid, nameExport);
    QObject::connect(&form, &QWidget::windowTitleChanged, grid, nameExport);
    return panel;
}

platform::ui::PaperReport paperReport(const platform::ui::Grid& grid, const PaperForm& form, const MonthShiftBar& period)
{
    // The rows go to paper as the grid shows them; rows for which form.isTotal returns true become
    // the totals.
    platform::ui::PaperReport report = platform::ui::reportOf(grid, form.isTotal);
    report.title = form.title;
    report.subtitles = {QStringLiteral("за ") + period.periodText()};
    report.orientation = form.orientation;
    report.fontSize = form.fontSize;
    return report;
}

QString pdfFileName(const PaperForm& form, const MonthShiftBar& period)
{
    // For a form titled "X" this gives "X, март 2024 г., все смены.pdf".
    return QStringLiteral("%1, %2.pdf").arg(form.title, period.periodText());
}

} // namespace ui

/*
 * Shows one product's production lines, with their needs and stock, and reserves material and
 * paint for a chosen line. showProductReserve loads the shared dataModule->orderLines for the
 * product, shows the screen modally and closes the dataset again. The screen itself never opens
 * that data; its grid and both header fields read the same dataset. The "Резерв" button and a
 * double click on a row both run reserveCurrentLine. That method passes the current line's id to
 * movements::reserveLine, turns the outcome into an error message and, for two outcomes, reads the
 * lines again.
 */
#include "warehouse/ProductReserve.h"

#include "data/DataModule.h"
#include "movements/Reservation.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"

#include <QVBoxLayout>

using movements::ReservationOutcome;
using platform::ui::connectHandler;

ui::OnFirstUse<ProductReserve> productReserve;

namespace {

const QString kShort = QStringLiteral("Не хватает ресурсов для производства!");
const QColor kCream{255, 251, 240};

// A read-only field over the lines: bold, centred, on a cream background.
platform::ui::DataText* headerField(const QString& field)
{
    auto* text = new platform::ui::DataText;
    text->setSource(&dataModule->orderLines, field);
    text->setAlignment(Qt::AlignCenter);
    text->setAutoFillBackground(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, kCream);
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
    QFont font = text->font();
    font.setBold(true);
    text->setFont(font);
    text->setFrameShape(QFrame::StyledPanel);
    text->setMinimumHeight(24);
    return text;
}

} // namespace

ProductReserve::ProductReserve(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form48"));
    setWindowTitle(QStringLiteral("Резерв ТМЦ (48)"));
    // Both header fields take their source from orderLines, the same dataset the grid reads.
    productText = headerField(QStringLiteral("ii_s_caption"));
    materialText = headerField(QStringLiteral("gds_s_caption"));

    platform::ui::GridColumn unit{"msm_s_caption", "Ед. изм.", 60};
    unit.alignment = Qt::AlignCenter;
    linesGrid = new platform::ui::Grid(&dataModule->orderLines, {
        {"id_app_doc", "ЗВП", 60},
        {"done", "Готово", 65},
        {"cnt_done", "Сделать", 70},
        unit,
        {"yesno", "Резерв", 60},
        {"ral_s_caption", "Краска", 90},
        {"ral_need", "Потреб. краски", 110},
        {"stk_ral", "Склад краска", 100},
        {"gds_need", "Потреб. ТМЦ", 95},
        {"stk_gds", "Склад ТМЦ", 90}});

    reserveButton = new QPushButton(QStringLiteral("Резерв"));
    // buildWorkListScreen lays out the grid and buttons. The two header fields are then inserted
    // at positions 0 and 1 so they sit above everything it added. The cast assumes the layout it
    // installed is a QVBoxLayout.
    ui::buildWorkListScreen(*this, linesGrid, QSize(900, 480), {reserveButton}, {searchBox, exitButton});
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, productText);
    layout->insertWidget(1, materialText);

    connectHandler(reserveButton, &QPushButton::clicked, this, &ProductReserve::reserveCurrentLine);
    connectHandler(linesGrid, &platform::ui::Grid::rowDoubleClicked, this, &ProductReserve::reserveCurrentLine);
}

void ProductReserve::reserveCurrentLine()
{
    auto& lines = dataModule->orderLines;
    // A closed or empty dataset has no current line id to read, so the method does nothing.
    if (!lines.active() || lines.isEmpty())
        return;
    platform::ui::BusyCursor busy;
    const auto r = movements::reserveLine(dataModule->connection, lines.field("id").asInt64(), {{&lines}});
    // The Short outcome gets this screen's own text; every other outcome takes the shared refusal
    // text. An empty refusal means no message is shown.
    const QString refusal = r.outcome == ReservationOutcome::Short ? kShort : movements::refusalMessage(r.outcome);
    if (!refusal.isEmpty())
        platform::ui::Prompter::error(platform::ui::kErrorTitle, refusal);
    // After these two outcomes the row on screen no longer matches the database, so the lines are
    // read again. Other outcomes leave the list as it is.
    if (r.outcome == ReservationOutcome::AlreadyInWork || r.outcome == ReservationOutcome::LineGone)
        ui::refresh(lines);
}

namespace warehouse {

void showProductReserve(qint64 productId)
{
    ProductReserve& reserve = *productReserve;
    auto& lines = dataModule->orderLines;
    // The dataset is closed before the parameter is set, so the open reads this product's lines
    // even if the dataset was left open by an earlier use.
    lines.close();
    lines.setParam(QStringLiteral("ii_id"), productId);
    lines.open();
    reserve.showModal();
    lines.close();
}

} // namespace warehouse

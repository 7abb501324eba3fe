/*
 * Lists the purchase request lines in state 1 and copies the marked ones into a receipt order.
 * copyPurchaseLinesInto stores the target order id and that order's lines dataset in the shared
 * picker, then reruns the picker's own query, shows it modally and closes the query again.
 * copyMarkedLines turns the marked rows into line ids and hands them to
 * movements::copyPurchaseLines, together with the order's lines dataset to reopen. It closes the
 * dialog with mrOk whenever the order still exists, even when some lines were skipped, and that
 * result becomes the caller's return value.
 */
#include "warehouse/PurchaseLinePicker.h"

#include "data/DataModule.h"
#include "movements/PurchaseLines.h"
#include "movements/RawReceipt.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"


using platform::ui::connectHandler;

ui::OnFirstUse<PurchaseLinePicker> purchaseLinePicker;

namespace {

// The %1 placeholder takes the state caption expression from movements. The query lists only rows
// with state=1.
const QString kBeingBought = QStringLiteral(R"sql(SELECT ps.id, ps.id_gds as id_ii, ii.marka ii_s_caption, ii.id_msm,
m.s_identification as msm_s_caption, cnt, id_purchase_doc, ps.state, ps.gds_price,
%1
FROM stk_purchase.purchase_spec ps
left join cmn_inventory_items.inventory_items ii on ps.id_gds = ii.id
left join cmn_msm.msm m on m.id = ii.id_msm
where state=1)sql").arg(QString::fromUtf8(movements::kPurchaseLineStateCaption));

// For example, 2 skipped out of 5 marked reads "(2 из 5)".
QString takenMeanwhile(int skipped, int marked)
{
    return QStringLiteral("Отмеченные строки заявок (%1 из %2) уже приняты на склад на другом рабочем месте: "
                          "в ордер они не добавлены.")
        .arg(skipped)
        .arg(marked);
}

const QString kOrderGone = QStringLiteral("Приходный ордер удален другим пользователем.");

} // namespace

PurchaseLinePicker::PurchaseLinePicker(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), linesBeingBought(dataModule->connection)
{
    setObjectName(QStringLiteral("Form65"));
    setWindowTitle(QStringLiteral("Заявки на закупку (65)"));
    linesBeingBought.setSql(kBeingBought);

    linesGrid = new platform::ui::Grid(&linesBeingBought, {
        {"ii_s_caption", "Наименование", 300},
        {"msm_s_caption", "Ед. изм.", 65},
        {"cnt", "Количество", 90},
        {"id_purchase_doc", "Заявка", 70},
        {"gds_price", "Цена", 90},
        {"s_state", "Состояние", 100}});
    // Multi-select lets several request lines be copied in one call.
    linesGrid->setMultiSelect(true);

    const ui::ListPanel panel = ui::buildListScreen(*this, linesGrid, QSize(800, 420));
    // Only "Выбрать", the box without function and "Выход"; a double click chooses nothing.
    panel.add->setDefault(false);
    panel.add->hide();
    panel.remove->hide();
    chooseButton = panel.change;
    chooseButton->setText(QStringLiteral("Выбрать"));
    chooseButton->setDefault(true);
    searchBox = panel.search;
    exitButton = panel.exit;
    QObject::disconnect(linesGrid, &platform::ui::Grid::rowDoubleClicked, chooseButton, nullptr);

    connectHandler(chooseButton, &QPushButton::clicked, this, &PurchaseLinePicker::copyMarkedLines);
}

void PurchaseLinePicker::copyMarkedLines()
{
    if (!linesBeingBought.active() || linesBeingBought.isEmpty())
        return;
    std::vector<qint64> lines;
    // markedRows gives row indexes into linesBeingBought; each one is turned into that row's id.
    for (int row : linesGrid->markedRows())
        lines.push_back(linesBeingBought.fieldAt(row, QStringLiteral("id")).asInt64());
    if (lines.empty())
        return; // nothing marked: the list stays open
    // The order's lines on screen are passed as the dataset to reopen after the copy, so the
    // receipt lines screen lists the new lines.
    const auto copied = movements::copyPurchaseLines(dataModule->connection, orderId_, lines, {{lines_, true, false}});
    // The order was deleted elsewhere. Nothing is copied and the picker stays open.
    if (copied.orderGone) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kOrderGone);
        return;
    }
    // Skipped lines were taken onto stock elsewhere. The warning compares them with the marked
    // count, and the dialog still closes with mrOk because the rest were copied.
    if (copied.skipped > 0)
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, takenMeanwhile(copied.skipped, int(lines.size())));
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

bool copyPurchaseLinesInto(int orderId, platform::db::Dataset& lines)
{
    PurchaseLinePicker& chooser = *purchaseLinePicker;
    chooser.orderId_ = orderId;
    chooser.lines_ = &lines;
    // Closing and reopening reruns the query, so each use lists the current state-1 lines.
    chooser.linesBeingBought.close();
    chooser.linesBeingBought.open();
    const int result = chooser.showModal();
    chooser.linesBeingBought.close();
    return result == platform::ui::mrOk;
}

} // namespace warehouse

/*
 * Lets the user mark purchase lines in state 1 and copies the marked ones into a raw receipt
 * order. copyPurchaseLinesInto passes in the order id and the order's line list, rereads the
 * purchase lines and shows the chooser. "Выбрать" passes the marked line ids to
 * movements::copyPurchaseLines, which rereads the order's line list. The chooser closes with mrOk
 * only when the copy went ahead.
 */
#include "warehouse/Unit65.h"

#include "data/DataModule.h"
#include "movements/PurchaseLines.h"
#include "movements/RawReceipt.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"


using platform::ui::connectHandler;

ui::OnFirstUse<TForm65> Form65;

namespace {

// The left joins keep a line whose item or unit is missing, with empty captions.
const QString kBeingBought = QStringLiteral(R"sql(SELECT ps.id, ps.id_gds as id_ii, ii.marka ii_s_caption, ii.id_msm,
m.s_identification as msm_s_caption, cnt, id_purchase_doc, ps.state, ps.gds_price,
%1
FROM stk_purchase.purchase_spec ps
left join cmn_inventory_items.inventory_items ii on ps.id_gds = ii.id
left join cmn_msm.msm m on m.id = ii.id_msm
where state=1)sql").arg(QString::fromUtf8(movements::kPurchaseLineStateCaption));

// E.g. 2 skipped of 5 marked reads "(2 из 5)".
QString takenMeanwhile(int skipped, int marked)
{
    return QStringLiteral("Отмеченные строки заявок (%1 из %2) уже приняты на склад на другом рабочем месте: "
                          "в ордер они не добавлены.")
        .arg(skipped)
        .arg(marked);
}

const QString kOrderGone = QStringLiteral("Приходный ордер удален другим пользователем.");

} // namespace

TForm65::TForm65(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), purchase_spec(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Заявки на закупку (65)"));
    purchase_spec.setSql(kBeingBought);

    DBGridEh1 = new platform::ui::Grid(&purchase_spec, {
        {"ii_s_caption", "Наименование", 300},
        {"msm_s_caption", "Ед. изм.", 65},
        {"cnt", "Количество", 90},
        {"id_purchase_doc", "Заявка", 70},
        {"gds_price", "Цена", 90},
        {"s_state", "Состояние", 100}});
    // Several rows can be marked, and Выбрать copies all of them.
    DBGridEh1->setMultiSelect(true);

    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(800, 420));
    // Only "Выбрать", the box without function and "Выход"; a double click chooses nothing.
    panel.add->setDefault(false);
    panel.add->hide();
    panel.remove->hide();
    Button2 = panel.change;
    Button2->setText(QStringLiteral("Выбрать"));
    Button2->setDefault(true);
    Edit1 = panel.search;
    Button4 = panel.exit;
    // Removes any link the panel made from a row double click to the change button, which is now
    // Выбрать.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);

    connectHandler(Button2, &QPushButton::clicked, this, &TForm65::Button2Click);
}

void TForm65::Button2Click()
{
    if (!purchase_spec.active() || purchase_spec.isEmpty())
        return;
    std::vector<qint64> lines;
    for (int row : DBGridEh1->markedRows())
        lines.push_back(purchase_spec.fieldAt(row, QStringLiteral("id")).asInt64());
    if (lines.empty())
        return; // nothing marked: the list stays open
    const auto copied = movements::copyPurchaseLines(dataModule->connection, orderId_, lines, {{lines_, true, false}});
    // The order was deleted elsewhere: the user is told and the chooser stays open.
    if (copied.orderGone) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kOrderGone);
        return;
    }
    // Lines already received elsewhere are left out and counted; the rest are copied and the
    // chooser closes.
    if (copied.skipped > 0)
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, takenMeanwhile(copied.skipped, int(lines.size())));
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

// Each call rereads the purchase lines before the show and closes them after it.
bool copyPurchaseLinesInto(int orderId, platform::db::Dataset& lines)
{
    TForm65& chooser = *Form65;
    chooser.orderId_ = orderId;
    chooser.lines_ = &lines;
    chooser.purchase_spec.close();
    chooser.purchase_spec.open();
    const int result = chooser.showModal();
    chooser.purchase_spec.close();
    return result == platform::ui::mrOk;
}

} // namespace warehouse

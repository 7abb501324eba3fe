/*
 * Picks the store an issue line is served from, out of the stores holding the line's item, each
 * shown with its reserve of it. chooseIssueStore opens that list for one item, shows the chooser
 * and closes the list afterwards. "Выбрать" asks movements::chooseIssueStore to set the current
 * store row for the current line of the data module's issueLines, then closes with mrOk unless the
 * reserve is short.
 */
#include "warehouse/Unit57.h"

#include "data/DataModule.h"
#include "movements/Issue.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"

#include <QSize>

using movements::StoreChoice;
using platform::ui::connectHandler;

ui::OnFirstUse<TForm57> Form57;

namespace {

// Only stores with a stock row for the item :id_ii appear; s_full_caption joins store, marka,
// reserve and unit.
constexpr const char* kStores = R"sql(SELECT d.id, d.s_caption, s.reserve as cnt, s.id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption,
format('%s - %s - %s %s'::text,d.s_caption, ii.marka, s.reserve, m.s_identification) AS s_full_caption
FROM cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and ii.id=:id_ii)sql";

const QString kShortReserve = QStringLiteral("Недостаточно ТМЦ на складе!");

} // namespace

TForm57::TForm57(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), stk_id(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Выбор склада отгрузки (57)"));
    stk_id.setSql(QString::fromUtf8(kStores));

    ui::CardBuilder card(*this, QString());
    LCB_id_stk = card.add(QStringLiteral("Склад отгрузки:"), new platform::ui::LookupCombo, &Label1);
    LCB_id_stk->setList(&stk_id, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    const auto buttons = card.finish(QSize(520, 90), QStringLiteral("Выбрать"), QStringLiteral("Выход"));
    Button1 = buttons.save;
    Button8 = buttons.cancel;

    connectHandler(Button1, &QPushButton::clicked, this, &TForm57::Button1Click);
}

void TForm57::FormActivate()
{
    // -1 clears the shown choice while the first row stays current, so Выбрать without a pick
    // takes it.
    LCB_id_stk->setKeyValue(-1);
    if (stk_id.active() && !stk_id.isEmpty())
        stk_id.first();
}

void TForm57::Button1Click()
{
    auto& lines = dataModule->issueLines;
    if (!lines.active() || lines.isEmpty())
        return;
    // An item held nowhere: no store to choose, and no quantity is covered.
    if (!stk_id.active() || stk_id.isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kShortReserve);
        return;
    }
    platform::ui::BusyCursor busy;
    const StoreChoice choice = movements::chooseIssueStore(dataModule->connection, lines.field("id").asInt64(),
                                                           stk_id.field("id").asInt64(), {{&lines}});
    // A reserve too small keeps the chooser open so another store can be tried.
    if (choice == StoreChoice::ShortReserve) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kShortReserve);
        return;
    }
    if (choice != StoreChoice::Chosen) // issued or gone meanwhile: the list shows it
        ui::refresh(lines);
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

bool chooseIssueStore(qint64 itemId)
{
    TForm57& chooser = *Form57;
    auto& stores = chooser.stk_id;
    // Closed first so the new id_ii takes effect on open, and closed again after the show.
    stores.close();
    stores.setParam(QStringLiteral("id_ii"), itemId);
    stores.open();
    const int result = chooser.showModal();
    stores.close();
    return result == platform::ui::mrOk;
}

} // namespace warehouse

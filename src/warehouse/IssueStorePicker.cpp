/*
 * Chooses the store that serves the current line of the data module's issueLines from the stores
 * holding the line's item. chooseIssueStore sets the item parameter, opens storesWithItem, shows
 * the picker modally and closes the list again. chooseStore passes the line id and the store id to
 * movements::chooseIssueStore, which reopens issueLines with its change.
 */
#include "warehouse/IssueStorePicker.h"

#include "data/DataModule.h"
#include "movements/Issue.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"

#include <QSize>

using movements::StoreChoice;
using platform::ui::connectHandler;

ui::OnFirstUse<IssueStorePicker> issueStorePicker;

namespace {

// A store is listed when it has any stock row for the item, even one with no reserve.
// s_full_caption joins the store, the item's mark, the reserve and the unit as "store - mark -
// reserve unit".
constexpr const char* kStores = R"sql(SELECT d.id, d.s_caption, s.reserve as cnt, s.id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption,
format('%s - %s - %s %s'::text,d.s_caption, ii.marka, s.reserve, m.s_identification) AS s_full_caption
FROM cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and ii.id=:id_ii)sql";

const QString kShortReserve = QStringLiteral("Недостаточно ТМЦ на складе!");

} // namespace

IssueStorePicker::IssueStorePicker(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), storesWithItem(dataModule->connection)
{
    setObjectName(QStringLiteral("Form57"));
    setWindowTitle(QStringLiteral("Выбор склада отгрузки (57)"));
    storesWithItem.setSql(QString::fromUtf8(kStores));

    ui::CardBuilder card(*this, QString());
    // The combo keys on the store id and shows s_full_caption.
    storeBox = card.add(QStringLiteral("Склад отгрузки:"), new platform::ui::LookupCombo, &storeLabel);
    storeBox->setList(&storesWithItem, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    const auto buttons = card.finish(QSize(520, 90), QStringLiteral("Выбрать"), QStringLiteral("Выход"));
    chooseButton = buttons.save;
    exitButton = buttons.cancel;

    connectHandler(chooseButton, &QPushButton::clicked, this, &IssueStorePicker::chooseStore);
}

void IssueStorePicker::FormActivate()
{
    storeBox->setKeyValue(-1);
    // first() runs only when the list has rows, so an empty list is left as it is.
    if (storesWithItem.active() && !storesWithItem.isEmpty())
        storesWithItem.first();
}

void IssueStorePicker::chooseStore()
{
    auto& lines = dataModule->issueLines;
    if (!lines.active() || lines.isEmpty())
        return;
    // An item held nowhere: no store to choose, and no quantity is covered.
    if (!storesWithItem.active() || storesWithItem.isEmpty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kShortReserve);
        return;
    }
    platform::ui::BusyCursor busy;
    // The line and the store are read from the current rows; issueLines is reopened by the call.
    const StoreChoice choice = movements::chooseIssueStore(dataModule->connection, lines.field("id").asInt64(),
                                                           storesWithItem.field("id").asInt64(), {{&lines}});
    if (choice == StoreChoice::ShortReserve) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kShortReserve);
        return;
    }
    // Any outcome other than Chosen or ShortReserve refreshes the list, and the picker still
    // closes with mrOk.
    if (choice != StoreChoice::Chosen) // issued or gone meanwhile: the list shows it
        ui::refresh(lines);
    closeModal(platform::ui::mrOk);
}

namespace warehouse {

bool chooseIssueStore(qint64 itemId)
{
    IssueStorePicker& chooser = *issueStorePicker;
    auto& stores = chooser.storesWithItem;
    // The list is closed before the parameter is set so the new item applies when it opens.
    stores.close();
    stores.setParam(QStringLiteral("id_ii"), itemId);
    stores.open();
    const int result = chooser.showModal();
    stores.close();
    // True whenever chooseStore closed the picker, including the refreshed cases; false on
    // "Выход".
    return result == platform::ui::mrOk;
}

} // namespace warehouse

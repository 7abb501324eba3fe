/*
 * Keeps one registered entry point to the item ledger screen and lets any list add a button that
 * calls it with its current item; a later setItemLedgerEntry() replaces the earlier entry.
 */
#include "ui/StockLedgerEntry.h"

#include "platform/ui/Handler.h"

#include <QBoxLayout>

namespace ui {

namespace {

ItemLedgerEntry& registered()
{
    static ItemLedgerEntry entry;
    return entry;
}

} // namespace

void setItemLedgerEntry(ItemLedgerEntry entry)
{
    registered() = std::move(entry);
}

void showItemLedger(qint64 itemId)
{
    // A non-positive id or an empty entry does nothing.
    if (itemId > 0 && registered())
        registered()(itemId);
}

QPushButton* addItemLedgerButton(platform::ui::Form& list, QPushButton* after, std::function<qint64()> currentItem)
{
    auto* button = new QPushButton(QStringLiteral("Движение ТМЦ"), &list);
    button->setObjectName(QStringLiteral("itemLedgerButton"));
    button->setAutoDefault(false);
    // The button goes right after `after` in the first box layout holding it; when no layout holds
    // `after`, the button is parented to the list but placed in no layout.
    for (QBoxLayout* row : list.findChildren<QBoxLayout*>()) {
        const int at = row->indexOf(after);
        if (at >= 0) {
            row->insertWidget(at + 1, button);
            break;
        }
    }
    platform::ui::connectHandler(button, &QPushButton::clicked, &list,
                                 [currentItem = std::move(currentItem)] { showItemLedger(currentItem()); });
    return button;
}

} // namespace ui

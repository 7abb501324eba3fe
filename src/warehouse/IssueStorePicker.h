// Issuing store: the stores holding an issue line's item with what each reserves of it; sets the store the line is served from.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPushButton>

class IssueStorePicker : public ui::Screen {
    Q_OBJECT
public:
    explicit IssueStorePicker(QWidget* parent = nullptr);
    // Each time it is shown, no store is chosen: "Выбрать" then takes the first of the list.
    void FormActivate() override;

    // "Выбрать": the store chosen (the current row of storesWithItem) for the current issue line of
    // issueLines, when it reserves enough of the item.
    void chooseStore();

    QLabel* storeLabel;
    platform::ui::LookupCombo* storeBox;
    QPushButton* chooseButton; // "Выбрать"
    QPushButton* exitButton; // "Выход"

    // The stores holding an item (parameter id_ii), with their reserve of it as cnt (opened and
    // closed by warehouse::chooseIssueStore).
    platform::db::Dataset storesWithItem;
};

extern ui::OnFirstUse<IssueStorePicker> issueStorePicker;

namespace warehouse {

// The "..." of "Склад отгрузки": the stores holding the item, one chosen for the current issue line
// of the data module's issueLines. True when chosen (the line then shows it).
bool chooseIssueStore(qint64 itemId);

} // namespace warehouse

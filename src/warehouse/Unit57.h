// Issuing store: the stores holding an issue line's item with what each reserves of it; sets the store the line is served from.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QPushButton>

class TForm57 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm57(QWidget* parent = nullptr);
    // Each time it is shown, no store is chosen: "Выбрать" then takes the first of the list.
    void FormActivate() override;

    // "Выбрать": the store chosen (the current row of stk_id) for the current issue line of
    // issueLines, when it reserves enough of the item.
    void Button1Click();

    QLabel* Label1;
    platform::ui::LookupCombo* LCB_id_stk;
    QPushButton* Button1; // "Выбрать"
    QPushButton* Button8; // "Выход"

    // The stores holding an item (parameter id_ii), with their reserve of it as cnt (opened and
    // closed by warehouse::chooseIssueStore).
    platform::db::Dataset stk_id;
};

extern ui::OnFirstUse<TForm57> Form57;

namespace warehouse {

// The "..." of "Склад отгрузки": the stores holding the item, one chosen for the current issue line
// of the data module's issueLines. True when chosen (the line then shows it).
bool chooseIssueStore(qint64 itemId);

} // namespace warehouse

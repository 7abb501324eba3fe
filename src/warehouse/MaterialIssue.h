// Material demand: every issue line of the reserved production lines; chooses each line's store and issues a production line.
#pragma once

#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

// Opened by "Расход" of the raw-material stock list (warehouse::showMaterialDemand).
class MaterialIssue : public ui::Screen {
    Q_OBJECT
public:
    explicit MaterialIssue(QWidget* parent = nullptr);
    // Closing the list switches the filter of issueLines off and closes it.
    void FormClose() override;

    // "Отгрузить" (and a double click): issues the production line of the selected issue line.
    void issueCurrentLine();
    // The "..." of "Склад отгрузки": chooses the store of the selected issue line.
    void chooseStore();

    platform::ui::Grid* issueLinesGrid;
    QPushButton* issueButton; // "Отгрузить"
    QLineEdit* searchBox;     // without behaviour
    QPushButton* exitButton;  // "Выход"
};

extern ui::OnFirstUse<MaterialIssue> materialIssue;

namespace warehouse {

// "Расход" of the raw-material stock: the issue lines (the data module's issueLines, opened for it and
// closed again), with "Отгрузить".
void showMaterialDemand();

} // namespace warehouse

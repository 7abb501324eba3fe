// Material demand: every issue line of the reserved production lines; chooses each line's store and issues a production line.
#pragma once

#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

// Opened by "Расход" of the raw-material stock list (warehouse::showMaterialDemand).
class TForm47 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm47(QWidget* parent = nullptr);
    // Closing the list switches the filter of issueLines off and closes it.
    void FormClose() override;

    // "Отгрузить" (and a double click): issues the production line of the selected issue line.
    void Button1Click();
    // The "..." of "Склад отгрузки": chooses the store of the selected issue line.
    void DBGridEh1EditButtonClick();

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // "Отгрузить"
    QLineEdit* Edit2;     // without behaviour
    QPushButton* Button4; // "Выход"
};

extern ui::OnFirstUse<TForm47> Form47;

namespace warehouse {

// "Расход" of the raw-material stock: the issue lines (the data module's issueLines, opened for it and
// closed again), with "Отгрузить".
void showMaterialDemand();

} // namespace warehouse

// Material demand: per raw material what all order lines need, what the warehouses hold and what is left to buy.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>

class MaterialDemand : public ui::Screen {
    Q_OBJECT
public:
    explicit MaterialDemand(QWidget* parent = nullptr);

    platform::ui::Grid* demandGrid;
    QPushButton* newRequestButton; // "Новая заявка": without function
    QLineEdit* searchBox;          // without function
    QPushButton* exitButton;       // "Выход"

    // Per raw material: all_gds_need, gds_stk, gds_need ("Купить"), marka, id_gds.
    platform::db::Dataset demand;

    // The colours of a row whose "Купить", rounded to whole units with halves to even, is above 0
    // (to buy: pale red, dark red text) or below 0 (stock to spare: pale green, green text).
    static inline const QColor kToBuyText{128, 0, 0};
    static inline const QColor kSpareText{0, 128, 0};
};

extern ui::OnFirstUse<MaterialDemand> materialDemand;

namespace purchasing {

// "Потребность" of "Снабжение": per raw material what the orders need and what is left to buy.
void showDemand();

} // namespace purchasing

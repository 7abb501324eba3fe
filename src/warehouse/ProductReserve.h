// Reserve: the production lines of one product with their needs and stock; reserves a line's material and paint.
#pragma once

#include "platform/ui/DataText.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class ProductReserve : public ui::Screen {
    Q_OBJECT
public:
    explicit ProductReserve(QWidget* parent = nullptr);

    // "Резерв" (and a double click): reserves the selected line's material and paint.
    void reserveCurrentLine();

    // The product and its material, over the lines (the shared app_spec, opened by the caller).
    platform::ui::DataText* productText;
    platform::ui::DataText* materialText;
    platform::ui::Grid* linesGrid;
    QPushButton* reserveButton; // "Резерв"
    QLineEdit* searchBox;       // without behaviour
    QPushButton* exitButton;    // "Выход"
};

extern ui::OnFirstUse<ProductReserve> productReserve;

namespace warehouse {

// The production lines of the product (the data module's app_spec, opened for it and closed again),
// each reserved with "Резерв".
void showProductReserve(qint64 productId);

} // namespace warehouse

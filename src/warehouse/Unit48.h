// Reserve: the production lines of one product with their needs and stock; reserves a line's material and paint.
#pragma once

#include "platform/ui/DataText.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm48 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);

    // "Резерв" (and a double click): reserves the selected line's material and paint.
    void Button1Click();

    // The product and its material, over the lines (the shared app_spec, opened by the caller).
    platform::ui::DataText* DBText1;
    platform::ui::DataText* DBText2;
    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // "Резерв"
    QLineEdit* Edit2;     // without behaviour
    QPushButton* Button4; // "Выход"
};

extern ui::OnFirstUse<TForm48> Form48;

namespace warehouse {

// The production lines of the product (the data module's app_spec, opened for it and closed again),
// each reserved with "Резерв".
void showProductReserve(qint64 productId);

} // namespace warehouse

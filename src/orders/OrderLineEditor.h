// Order line editor: a product with a process, its quantity, its paint colour and a price checked against its cost.
#pragma once

#include "ui/Pickers.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataText.h"
#include "ui/Screen.h"
#include "platform/ui/LookupCombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class OrderLineEditor : public ui::Screen {
    Q_OBJECT
public:
    explicit OrderLineEditor(QWidget* parent = nullptr);
    void FormClose() override;

    void save(); // "Записать"
    void pickProduct(); // "..." of the product: the item list in mode 5

    // Drops the product of the previous line (held ids and the cost shown).
    void forgetProduct();

    QGroupBox* orderGroup;     // "Заявка в производство № " + order id
    QLineEdit* productNameBox; // product name (read-only)
    QPushButton* pickProductButton;
    QLabel* unitLabel;                // the product's unit
    platform::ui::DataText* costText; // the product's cost
    QLineEdit* quantityBox;
    platform::ui::LookupCombo* paintBox; // paint colour
    QLineEdit* priceBox;
    QPushButton* saveButton;   // Записать
    QPushButton* cancelButton; // Отмена

    platform::db::Dataset paints;           // the paints (items of type 3)
    platform::db::Dataset productCost;      // the cost of one item (parameter id_ii)
    platform::db::Dataset linesWithProduct; // lines of one order with one product (id_ii, id_app_doc)

    // Set by the pick: the product, whether it is painted (1) or not (0), the material of its process.
    qint64 productId = 0;
    int painted = 0;
    qint64 materialId = 0;

    // Set by orders::addOrderLine: the order the line goes into and its lines screen's list.
    int targetOrderId = 0;
    platform::db::Dataset* listedLines = nullptr;
};

extern ui::OnFirstUse<OrderLineEditor> orderLineEditor;

namespace orders {

// The line editor on a new line of the order `orderId`; a line written is added to `lines` (the
// order's lines as listed, read again in the same round trip). Returns whether a line was written.
bool addOrderLine(int orderId, platform::db::Dataset& lines);

} // namespace orders

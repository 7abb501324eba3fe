// Price editor: the unit price of one purchase line.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class PurchaseLinePriceEditor : public ui::Screen {
    Q_OBJECT
public:
    explicit PurchaseLinePriceEditor(QWidget* parent = nullptr);

    void save(); // "Записать": the price of the current line of requestLines

    QGroupBox* materialGroup;  // the line's material
    QLineEdit* priceBox;
    QPushButton* saveButton;   // Записать
    QPushButton* cancelButton; // Отмена

    // Set by purchasing::editLinePrice: the lines and the request list.
    platform::db::Dataset* requestLines = nullptr;
    platform::db::Dataset* requests = nullptr;
};

extern ui::OnFirstUse<PurchaseLinePriceEditor> purchaseLinePriceEditor;

namespace purchasing {

// The price editor on the current line of `lines`: the new price shows at once in `lines` and
// the request's new sum in `requests` (read again in the same round trip). Returns whether a
// price was written.
bool editLinePrice(platform::db::Dataset& lines, platform::db::Dataset& requests);

} // namespace purchasing

// Purchase line editor: a raw material for the request, its quantity and its unit price.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class PurchaseLineEditor : public ui::Screen {
    Q_OBJECT
public:
    explicit PurchaseLineEditor(QWidget* parent = nullptr);

    void save(); // "Записать"
    void pickMaterial(); // "..." of the material: the item list in mode 63 (raw materials)

    QGroupBox* requestGroup; // "Заявка на закупку № " + request id
    QLineEdit* materialBox;  // material name (read-only)
    QPushButton* pickMaterialButton;
    QLabel* unitLabel;         // the material's unit
    QLineEdit* quantityBox;
    QLineEdit* priceBox;
    QPushButton* saveButton;   // Записать
    QPushButton* cancelButton; // Отмена

    // requestLines of one request with one material (parameters id_gds, id_purchase_doc).
    platform::db::Dataset sameMaterialCount;

    // The material set by the pick.
    qint64 materialId = 0;

    // Set by purchasing::addRequestLine: the request, its lines as listed and the request list.
    int heldRequestId = 0;
    platform::db::Dataset* requestLines = nullptr;
    platform::db::Dataset* requests = nullptr;
};

extern ui::OnFirstUse<PurchaseLineEditor> purchaseLineEditor;

namespace purchasing {

// The line editor on a new line of the request `requestId`: a line written shows at once in
// `lines` and the request's new sum in `requests` (read again in the same round trip). Returns
// whether a line was written.
bool addRequestLine(int requestId, platform::db::Dataset& lines, platform::db::Dataset& requests);

} // namespace purchasing

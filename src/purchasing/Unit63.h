// Purchase line editor: a raw material for the request, its quantity and its unit price.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TForm63 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm63(QWidget* parent = nullptr);

    void Button1Click(); // "Записать"
    void Button5Click(); // "..." of the material: the item list in mode 63 (raw materials)

    QGroupBox* GroupBox1; // "Заявка на закупку № " + request id
    QLineEdit* Edit2;     // material name (read-only)
    QPushButton* Button5;
    QLabel* Label2;       // the material's unit
    QLineEdit* Edit3;     // quantity
    QLineEdit* Edit1;     // price
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    // Lines of one request with one material (parameters id_gds, id_purchase_doc).
    platform::db::Dataset cnt_ii;

    // The material set by the pick.
    qint64 MaterialId = 0;

    // Set by purchasing::addRequestLine: the request, its lines as listed and the request list.
    int HeldRequestId = 0;
    platform::db::Dataset* Lines = nullptr;
    platform::db::Dataset* Requests = nullptr;
};

extern ui::OnFirstUse<TForm63> Form63;

namespace purchasing {

// The line editor on a new line of the request `requestId`: a line written shows at once in
// `lines` and the request's new sum in `requests` (read again in the same round trip). Returns
// whether a line was written.
bool addRequestLine(int requestId, platform::db::Dataset& lines, platform::db::Dataset& requests);

} // namespace purchasing

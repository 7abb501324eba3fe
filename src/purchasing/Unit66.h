// Price editor: the unit price of one purchase line.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class TForm66 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm66(QWidget* parent = nullptr);

    void Button1Click(); // "Записать": the price of the current line of Lines

    QGroupBox* GroupBox1; // the line's material
    QLineEdit* Edit1;     // price
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    // Set by purchasing::editLinePrice: the lines and the request list.
    platform::db::Dataset* Lines = nullptr;
    platform::db::Dataset* Requests = nullptr;
};

extern ui::OnFirstUse<TForm66> Form66;

namespace purchasing {

// The price editor on the current line of `lines`: the new price shows at once in `lines` and
// the request's new sum in `requests` (read again in the same round trip). Returns whether a
// price was written.
bool editLinePrice(platform::db::Dataset& lines, platform::db::Dataset& requests);

} // namespace purchasing

// Second item list: the material picker of a new process started from the item list, shown over the first list.
#pragma once

#include "items/ItemPicker.h"
#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>


class TForm303 : public ui::Screen {
    Q_OBJECT
public:
    static constexpr int kModeMaterial = 3; // process editor: the material

    explicit TForm303(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void Button2Click(); // "Выбрать" in mode 3; also a double click

    // Shows this list as the material picker (mode 3, its caller set beside it) running `sql`; its
    // modal result.
    int showAsPicker(const QString& sql);

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button2;
    QLineEdit* Edit1; // search
    QPushButton* Button8;

    // The list's own items; the caller installs its statement before showing the list.
    platform::db::Dataset inventory_items;

    // The caller of mode 3, set by the opener next to Tag.
    ItemPickCallerProcess* Caller3 = nullptr;
};

extern ui::OnFirstUse<TForm303> Form303;

namespace items {

// The second item list as the picker of a process's material (mode 3), running `sql`, shown over
// the first list; the item chosen is handed to `caller`. Its modal result.
int pickMaterialOnSecondList(ItemPickCallerProcess& caller, const QString& sql);

} // namespace items

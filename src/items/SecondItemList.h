// Second item list: the material picker of a new process started from the item list, shown over the first list.
#pragma once

#include "items/ItemPicker.h"
#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

class SecondItemList : public ui::Screen {
    Q_OBJECT
public:
    static constexpr int kModeMaterial = 3; // process editor: the material

    explicit SecondItemList(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void chooseItem(); // "Выбрать" in mode 3; also a double click

    // Shows this list as the material picker (mode 3) running `sql`: the item chosen, nothing when
    // none was.
    std::optional<ui::PickedItem> showAsPicker(const QString& sql);

    platform::ui::Grid* itemsGrid;
    QPushButton* chooseButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;

    // The list's own items; the caller installs its statement before showing the list.
    platform::db::Dataset inventoryItems;

    // What the pick in mode 3 handed back (the item's id and trimmed name) until showAsPicker
    // returns it.
    std::optional<ui::PickedItem> pickedItem;
};

extern ui::OnFirstUse<SecondItemList> secondItemList;

namespace items {

// The second item list as the picker of a process's material (mode 3), running `sql`, shown over
// the first list: the item chosen (its id and trimmed name), nothing when none was.
std::optional<ui::PickedItem> pickMaterialOnSecondList(const QString& sql);

} // namespace items

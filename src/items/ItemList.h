// Item list (ТМЦ): browse, add, change and delete items; also the item picker of the process, order-line, receipt and purchase editors.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "items/ItemPicker.h"
#include "items/ItemProcesses.h"
#include "ui/Pickers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <optional>

class ItemList : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag).
    static constexpr int kModeList = 0;
    static constexpr int kModeProduct = 2;   // process editor: the product
    static constexpr int kModeMaterial = 3;  // process editor: the material
    static constexpr int kModeReceipt = 4;   // receipt lines
    static constexpr int kModeOrderLine = 5; // order line editor: a product with a process
    static constexpr int kModePurchase = 63; // purchase line editor: a raw material

    explicit ItemList(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void addItem(); // "Добавить"
    void changeOrChoose(); // "Изменить", or "Выбрать" in pick mode; also a double click
    void deleteItem(); // "Удалить"
    void openProcesses(); // the ellipsis button of a row: the item's processes

    // Shows this list as the item picker in `mode`; its modal result, what was picked left in
    // pickedItem. The list must not be on screen already (the second list picks over it).
    int showAsPicker(int mode, const QString& sql, const QString& filter = {});

    platform::ui::Grid* itemsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;

    // Counts the processes of one item (parameter id_ii).
    platform::db::Dataset processCount;

    // The nomenclature kind a new item gets, -1 for none: set by the nomenclature kinds list,
    // reset whenever this list closes.
    int newItemKind = -1;

    // What the last pick handed back, as the mode's caller takes it: in modes 2 and 3 the id and
    // the trimmed name; in mode 4 also the trimmed unit and its id; in modes 5 and 63 also the unit
    // as stored, the paint flag and the material of the item's process. Reset by showAsPicker.
    std::optional<ui::PickedItem> pickedItem;

    // What a picker offers before anything is typed (a filter; empty for everything): the search
    // narrows within it. Set by showAsPicker.
    QString pickFilter;

    // The list the ellipsis opens instead of the process list (a stand-in), when set.
    ItemProcessesList* processListStandIn = nullptr;

private:
    void changeItem();
    void pickForProcess();
    void pickForReceipt();
    void pickForLine(bool needsProcess);
    bool hasProcess(qint64 itemId);
};

extern ui::OnFirstUse<ItemList> itemList;

namespace items {

// Offers the pickers of the item list to the other screens (at start-up; the list is made on the
// first pick).
void offerItemListPickers();
// The process list the ellipsis button of an item opens (set at start-up).
void setProcessesOfItem(std::function<ItemProcessesList&()> processes);

// "ТМЦ" of the main menu: the item list with its add and delete buttons.
void showItems();

// Whether the item list is on screen (beneath a screen reached from it).
bool itemListOnScreen();
// The item list as the picker of a process's product (mode 2) or material (mode 3), running `sql`:
// the item chosen (its id and trimmed name), nothing when none was.
std::optional<ui::PickedItem> pickProductForProcess(const QString& sql);
std::optional<ui::PickedItem> pickMaterialForProcess(const QString& sql);

} // namespace items

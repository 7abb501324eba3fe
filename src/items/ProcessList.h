// Technological processes list: every process with its product, material and price; searches by product, opens the process editor, deletes.
#pragma once

#include "items/ItemProcesses.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

class ProcessList : public ui::Screen, public ItemProcessesList {
    Q_OBJECT
public:
    // Open modes (Tag).
    static constexpr int kModeList = 0;   // main menu: all processes
    static constexpr int kModeOfItem = 2; // item list: the processes of one item, new ones get it as product

    explicit ProcessList(QWidget* parent = nullptr);
    // Focuses the search box when it is visible and applies a search text left in it again.
    void FormActivate() override;

    void addProcess(); // "Добавить": a new process in the editor
    void changeProcess(); // "Изменить" (also a double click): the current process in the editor
    void deleteProcess(); // "Удалить": the process and, in the database, its operations

    platform::ui::Grid* processesGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // search by the beginning of the product name
    QPushButton* exitButton;

    // The held item (mode 2): the product of a process added there.
    qint64 heldItemId = 0;
    QString heldItemName;

    // ItemProcessesList: how the item list's ellipsis button opens this list.
    platform::ui::Form& processesForm() override { return *this; }
    void setHeldItem(qint64 itemId, const QString& itemName) override;
};

extern ui::OnFirstUse<ProcessList> processList;

namespace items {

// The process list as the item list's ellipsis button opens it (offered to the item list at start-up).
ItemProcessesList& processListOfItems();

// "Техпроцессы" of the main menu: every process, with its add and delete buttons.
void showProcesses();

} // namespace items

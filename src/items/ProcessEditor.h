// Process editor: the header of one technological process (product, name, material) and its priced operations.
#pragma once

#include "items/ItemPicker.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DataText.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class ProcessEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeExisting = 0;
    static constexpr int kModeNew = 1;
    static constexpr int kModeNewOfItem = 11; // a new process started from the item list, its product given

    explicit ProcessEditor(QWidget* parent = nullptr);

    void addOperation(); // "Добавить": a new operation
    void changeOperation(); // "Изменить" (also a double click): the current operation
    void deleteOperation(); // "Удалить": the current operation
    void saveAndClose(); // "Сохранить и выйти": saves the header, then closes (unless another workstation changed the process)
    void pickProduct(); // "..." beside the product: the product picker
    void save(); // "Сохранить": saves the header
    void pickMaterial(); // "..." beside the material: the material picker

    // Saves the header as "Сохранить" does (asks first; tells what is missing). False only when the
    // process changed at another workstation meanwhile and nothing was written.
    bool saveHeader();
    // "Добавить", "Изменить", "Удалить" and "Сохранить и выйти": off for a process not saved yet.
    void enableOperationButtons(bool enabled);
    // "Техпроцесс № " followed by the held process number once the process exists.
    void showProcessNumber();

    QGroupBox* headerGroup;
    QLineEdit* productBox;                  // Изделие (shown only; picked)
    QPushButton* pickProductButton;         // ...
    QLineEdit* nameBox;                     // Наименование ТП
    QLineEdit* materialBox;                 // Исходный ТМЦ (shown only; picked)
    QPushButton* pickMaterialButton;        // ...
    QPushButton* saveButton;                // Сохранить
    platform::ui::DataText* totalPriceText; // Итого: totalPrice

    platform::ui::Grid* operationsGrid; // the shared operation dataset
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // no function
    QPushButton* saveAndCloseButton;
    QPushButton* cancelButton; // Отмена

    // The sum of the operation prices of one process (parameter id_pt); no value without operations.
    platform::db::Dataset totalPrice;

    // What the editor holds: the product, the process (0 until saved) and the material ids, and
    // the three header texts as last loaded or saved (to tell whether anything changed).
    qint64 productId = 0;
    qint64 processId = 0;
    qint64 materialId = 0;
    QString savedProduct;
    QString savedName;
    QString savedMaterial;

private:
    // The material an item picker handed back, when it did: its name in materialBox, its id held.
    void takeMaterial(const std::optional<ui::PickedItem>& material);
    bool headerUnchanged() const;
    void insertHeader(const QString& name);
    // False when the process changed at another workstation meanwhile (nothing written; the user was told).
    bool updateHeader(const QString& name);
    void refreshPrice();
};

extern ui::OnFirstUse<ProcessEditor> processEditor;

namespace items {

// The process editor on a new process, its product chosen there. Returns the new process's id
// (0: none saved).
qint64 editNewProcess();
// The process editor on a new process of the product `productId` (started from the item's
// processes). Returns the new process's id (0: none saved).
qint64 editNewProcessOf(qint64 productId, const QString& productName);

// What the process editor shows of a process being changed (the process list's current one).
struct ProcessCard {
    qint64 id = 0;
    qint64 productId = 0;
    qint64 materialId = 0;
    QString product;
    QString name;
    QString material;
};
void editProcess(const ProcessCard& process);

} // namespace items

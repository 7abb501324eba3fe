// How the screens of one area use the lists of another as pickers: the callers' interfaces (what
// a caller lends the picker to write into) and the pickers each list offers. A picker list
// registers its pickers when it is created; a caller asks ui::pickers(), never the other
// area's screen itself.
//
//   ui::pickers().workerForHeader(43, PersonPick);   // the personnel list in mode 43
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace ui {

// ---- Worker picker: the personnel list ----

// What the shift record entry (pick mode 11) lends the worker picker: the worker of the record
// already saved, which it reads, and the worker fields and name box it writes.
class WorkerPickCaller11 {
public:
    // RecordWorkerId: the worker of the saved record, 0 until the record is saved.
    virtual int pickRecordWorkerId() const = 0;
    // WorkerId and MemberId := the picked person.
    virtual void pickSetWorker(int personId) = 0;
    // Edit1: the worker's name box.
    virtual QLineEdit* pickNameBox() = 0;

protected:
    ~WorkerPickCaller11() = default;
};

// What a header editor (pick modes 43 and 61: order header, purchase request header) lends the
// worker picker: the person id it holds and the name box Edit2.
class WorkerPickCallerHeader {
public:
    virtual int pickHeldPersonId() const = 0;
    virtual void pickSetHeldPersonId(int personId) = 0;
    virtual QLineEdit* pickNameBox() = 0;

protected:
    ~WorkerPickCallerHeader() = default;
};

// ---- Counterparty picker: the counterparty list ----

// What a header editor (pick modes 43 and 61: the order header, the purchase request header)
// lends the counterparty picker: the counterparty id it holds and its name box Edit1.
class CounterpartyPickCallerHeader {
public:
    virtual int pickHeldCounterpartyId() const = 0;
    virtual void pickSetHeldCounterpartyId(int counterpartyId) = 0;
    virtual QLineEdit* pickNameBox() = 0;

protected:
    ~CounterpartyPickCallerHeader() = default;
};

// What a header editor usually lends: an id it holds and the box that shows the picked name. A
// screen holding a person and a counterparty lends one of each:
//   ui::HeldWorker PersonPick{HeldPersonId, Edit2};
//   ui::HeldCounterparty CounterpartyPick{HeldCounterpartyId, Edit1};
class HeldWorker final : public WorkerPickCallerHeader {
public:
    HeldWorker(int& heldId, QLineEdit*& nameBox) : id_(heldId), box_(nameBox) {}
    int pickHeldPersonId() const override { return id_; }
    void pickSetHeldPersonId(int personId) override { id_ = personId; }
    QLineEdit* pickNameBox() override { return box_; }

private:
    int& id_;
    QLineEdit*& box_;
};

class HeldCounterparty final : public CounterpartyPickCallerHeader {
public:
    HeldCounterparty(int& heldId, QLineEdit*& nameBox) : id_(heldId), box_(nameBox) {}
    int pickHeldCounterpartyId() const override { return id_; }
    void pickSetHeldCounterpartyId(int counterpartyId) override { id_ = counterpartyId; }
    QLineEdit* pickNameBox() override { return box_; }

private:
    int& id_;
    QLineEdit*& box_;
};

// What the purchase request list (pick mode 60) lends the counterparty picker: its requests,
// whose current request gets the picked counterparty as its supplier at once.
class CounterpartyPickCaller60 {
public:
    virtual platform::db::Dataset& pickPurchaseDocs() = 0; // purchase_doc

protected:
    ~CounterpartyPickCaller60() = default;
};

// ---- Item picker: the item list ----

// What the receipt lines screen (mode 4) lends the item picker: the item box Edit2, ItemId and
// UnitId, and the unit label Label5.
class ItemPickCallerReceipt {
public:
    virtual QLineEdit* pickItemBox() = 0;
    virtual void pickSetItem(qint64 itemId, qint64 unitId) = 0;
    virtual QLabel* pickUnitLabel() = 0;

protected:
    ~ItemPickCallerReceipt() = default;
};

// What the order line editor (mode 5) and the purchase line editor (mode 63) lend the item picker:
// the name box Edit2, the unit label Label2, and the picked item id, its paint flag (1 painted,
// 0 not) and the material of its process.
class ItemPickCallerLine {
public:
    virtual QLineEdit* pickItemBox() = 0;
    virtual QLabel* pickUnitLabel() = 0;
    virtual void pickSetItem(qint64 itemId, int paintFlag, qint64 materialId) = 0;

protected:
    ~ItemPickCallerLine() = default;
};

// ---- Operation type picker: the operation type list ----

// What the operation editor lends the operation type picker: its type box Edit2 and the
// operation type id it holds.
class OperationTypePickCaller {
public:
    virtual QLineEdit* pickTypeBox() = 0;
    virtual void pickSetHeldOperationTypeId(int operationTypeId) = 0;

protected:
    ~OperationTypePickCaller() = default;
};

// The pickers the lists offer. Each is set by the list that offers it, when it is created; each
// shows its list modally as the caller's mode says and puts the list back afterwards. A caller
// whose picker's list is not part of the program does nothing (the function is empty): check
// before calling where that can happen.
struct Pickers {
    // The personnel list: mode 11 for a shift record (returns 1 when a worker was handed back,
    // else 0), modes 43 and 61 for a header editor.
    std::function<int(WorkerPickCaller11&)> workerForRecord;
    std::function<void(int mode, WorkerPickCallerHeader&)> workerForHeader;
    // The counterparty list: modes 43 and 61 for a header editor; mode 60 for the supplier of a
    // purchase request.
    std::function<void(int mode, CounterpartyPickCallerHeader&)> counterpartyForHeader;
    std::function<void(CounterpartyPickCaller60&)> supplierOfRequest;
    // The item list: mode 4 for a receipt line (every item but blanks); mode 5 for an order line
    // (a product with a process); mode 63 for a purchase line (raw materials only).
    std::function<void(ItemPickCallerReceipt&)> itemForReceipt;
    std::function<void(int mode, ItemPickCallerLine&)> itemForLine;
    // The item list showing the items of one nomenclature kind (new items get that kind).
    std::function<void(int kindId)> itemsOfKind;
    // The operation type list for the operation editor.
    std::function<void(OperationTypePickCaller&)> operationType;

    // Not pickers, but how one area tells another that its data changed: the purchase request
    // list reads its requests again after production has raised one (set by that list; nothing
    // happens while it is not set).
    std::function<void()> purchaseRequestsChanged;
    // How another area opens a customer order: its lines with its header (set by the orders at
    // start-up; false when the order is gone).
    std::function<bool(int orderId)> customerOrder;
};

Pickers& pickers();

// A list shown as a picker for the life of the object: Tag is the caller's mode; "Добавить" and
// "Удалить" are hidden; the choose button reads "Выбрать" and is the default (Enter); the search
// box, when one is given, is visible, empty and has the focus when the list opens, so typing
// searches at once and Enter chooses the row found (a list without "Добавить" and "Удалить" passes
// null for them). Afterwards, on every exit, the Tag is put back, and with Look::PutBack the
// buttons and the search box too; with Look::Kept the list keeps the picker's look (the
// personnel and counterparty lists: the main menu shows their buttons again when it opens them).
class PickerScope {
public:
    enum class Look { PutBack, Kept };
    PickerScope(platform::ui::Form& list, int mode, QPushButton* add, QPushButton* choose, QPushButton* remove,
                QLineEdit* search = nullptr, Look look = Look::PutBack);
    ~PickerScope();
    PickerScope(const PickerScope&) = delete;
    PickerScope& operator=(const PickerScope&) = delete;

    // Shows the list modally; its modal result.
    int show();

private:
    platform::ui::Form& list_;
    QPushButton* add_;
    QPushButton* choose_;
    QPushButton* remove_;
    QLineEdit* search_;
    int tag_;
    QString caption_;
    bool addVisible_;
    bool removeVisible_;
    bool searchVisible_;
    bool addDefault_;
    bool chooseDefault_;
    Look look_;
};

} // namespace ui

// How the screens of one area use the lists of another as pickers: the pickers each list offers
// and what they hand back. A picker list registers its pickers at start-up; a caller asks
// ui::pickers(), never the other area's screen itself, and writes its own boxes and ids from
// what comes back.
//
//   const ui::PickedWorker person = ui::pickers().workerForHeader(43, HeldPersonId);
#pragma once

#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

namespace ui {

// ---- What the pickers hand back ----

// What a picker hands back to a caller that holds an id and shows the picked name in a box of its
// own: the id the caller holds from now on (unset: it keeps the one it holds) and the text its
// box shows from now on (unset: the box keeps its text). Nothing set: nothing changes (the list
// was empty, or left without a pick). The caller writes its id and its box itself, the id first
// unless the picker says otherwise.
struct PickedName {
    std::optional<int> id;
    std::optional<QString> name;
};
using PickedWorker = PickedName;
using PickedCounterparty = PickedName;
using PickedOperationType = PickedName;

// An item handed back by the item list: its id and trimmed name and its unit's caption; for a
// receipt line the unit trimmed and its id; for an order or purchase line the unit as stored, the
// paint flag (1 painted, 0 not) and the material of the item's process. The caller writes the
// name box, then (a receipt line) the item and unit ids and the unit label, or (a line) the unit
// label and then the ids.
struct PickedItem {
    qint64 id = 0;
    QString name;
    QString unit;
    qint64 unitId = 0;
    int paintFlag = 0;
    qint64 materialId = 0;
};

// The pickers the lists offer. Each is set at start-up by the area whose list offers it (the list
// is made on the first pick); each shows its list modally as the caller's mode says and puts the list back afterwards. A caller
// whose picker's list is not part of the program does nothing (the function is empty): check
// before calling where that can happen.
struct Pickers {
    // The personnel list. Mode 11, for a shift record whose saved worker is `recordWorkerId` (0
    // until the record is saved): the name when the record has no worker yet, written before the
    // id; the id (the record's worker and brigade member) only when it is not the record's own
    // worker, and then the pick counts as made. Modes 43 and 61, for a header editor holding
    // `heldPersonId`: the id when it differs from the held one; the name when the person held
    // afterwards is not 0.
    std::function<PickedWorker(int recordWorkerId)> workerForRecord;
    std::function<PickedWorker(int mode, int heldPersonId)> workerForHeader;
    // The counterparty list: modes 43 and 61 for a header editor holding `heldCounterpartyId`
    // (the id when it differs from the held one; the full name when the one held afterwards is
    // not 0); mode 60 for the supplier of a purchase request: the counterparty picked, which the
    // request list writes as the request's supplier at once.
    std::function<PickedCounterparty(int mode, int heldCounterpartyId)> counterpartyForHeader;
    std::function<std::optional<int>()> supplierOfRequest;
    // The item list: mode 4 for a receipt line (every item but blanks); mode 5 for an order line
    // (a product with a process); mode 63 for a purchase line (raw materials only). Nothing when
    // no item was picked.
    std::function<std::optional<PickedItem>()> itemForReceipt;
    std::function<std::optional<PickedItem>(int mode)> itemForLine;
    // The item list showing the items of one nomenclature kind (new items get that kind).
    std::function<void(int kindId)> itemsOfKind;
    // The operation type list for the operation editor: the trimmed caption, written before the
    // id, and the id of the type picked.
    std::function<PickedOperationType()> operationType;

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

// The item picker: an item list shown to choose one item for another screen, with the picker's
// statement.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/DatasetLoan.h"
#include "platform/ui/Form.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>

// The picker query: every item with its kind, type, unit, number of processes and the material of
// its process, followed by the caller's tail (a where clause, perhaps an order by).
QString itemPickerSql(const QString& tail);

// The tails of the callers.
inline const QString kPickTailProduct = QStringLiteral("where ii.id_type <> 0");   // mode 2
inline const QString kPickTailMaterial = QStringLiteral("where ii.id_type <> -1"); // mode 3
// Mode 3 on the second list, for a new process started from the item list.
inline const QString kPickTailNewProcessMaterial = QStringLiteral("where ii.id_type <> 1 and ii.id_type <> 3");
inline const QString kPickTailOrderLine = QStringLiteral("where ii.id_type <> 0 order by ii.marka"); // mode 5
inline const QString kPickFilterOrderLine = QStringLiteral("tp_cnt>0");                             // mode 5
inline const QString kPickTailPurchase = QStringLiteral("where ii.id_type = 0 order by ii.marka");  // mode 63

// The parts of an item list a picker works on ("Добавить" and "Удалить" null for a list without them).
struct ItemPickerList {
    platform::ui::Form& form;
    platform::db::Dataset& items;
    QPushButton* add;
    QPushButton* choose;
    QPushButton* remove;
    QLineEdit* search;
    // What the list forgets when the picker ends (its search text), before the rest is put back.
    std::function<void()> forget;
};

// An item list shown as a picker. For the life of the object the list is in pick mode: its
// "Добавить" and "Удалить" are hidden, "Изменить" reads "Выбрать", its Tag is the mode, and its
// dataset runs the picker's statement (opened, with the filter switched on when one is given).
// The search box opens empty and focused; what is typed there searches within the filter.
// The destructor puts everything back as it was: buttons, caption, Tag, the statement text, the
// filter and whether the dataset was open, and lets the list forget what the pick left. The
// item lists use it in their own modules (items::pick... in ItemList.h and SecondItemList.h); the list must
// not be on screen already.
class ItemPicker {
public:
    ItemPicker(const ItemPickerList& list, int mode, const QString& sql, const QString& filter = {});
    ~ItemPicker();
    ItemPicker(const ItemPicker&) = delete;
    ItemPicker& operator=(const ItemPicker&) = delete;

    // Shows the list modally; returns its modal result (mrOk when an item was handed back).
    int show();

private:
    std::function<void()> forget_;
    platform::db::DatasetLoan loan_;
    ui::PickerScope scope_;
};

// What every card screen shares: the group box of labelled fields, "Записать" and "Отмена",
// the focus in the first box when shown, the required-fields check, the mouse wheel over lookup
// boxes and the number-entry filters.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/Form.h"
#include "platform/ui/LookupCombo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ui {

// Builds a card: a group box with a label and a control per row, and the bottom panel with the
// save button (default, left) and the cancel button (right; closes the card with the cancel result).
// Each time the card is shown the focus is in its first input box (an editable box, a lookup or
// combo box, a date box; read-only boxes are passed over), before the card's own activation step.
class CardBuilder {
public:
    CardBuilder(platform::ui::Form& form, const QString& groupTitle);

    // An edit box (maxLength > 0: the column's length; saving refuses a longer text, naming the box).
    QLineEdit* addEdit(const QString& label, int maxLength = 0);
    platform::ui::LookupCombo* addLookup(const QString& label);
    // A picked name: a read-only box with its "..." picker button (and `after`, when given,
    // behind the button: the picked item's unit) under the label; returns the box, the label's
    // buddy. A long name shows from its start, wherever the picker left the cursor.
    //   counterpartyBox = card.addPick(QStringLiteral("Контрагент:"), pickCounterpartyButton);
    QLineEdit* addPick(const QString& label, QPushButton*& button, QWidget* after = nullptr);
    // Adds any control under a label (the label is returned through labelOut when asked).
    template <typename W>
    W* add(const QString& label, W* widget, QLabel** labelOut = nullptr)
    {
        addRow(label, widget, labelOut);
        return widget;
    }
    // Adds a control spanning the row, without a label.
    template <typename W>
    W* addWide(W* widget)
    {
        fields_->addRow(widget);
        return widget;
    }

    struct Buttons {
        QPushButton* save;
        QPushButton* cancel;
    };
    // Finishes the layout with the two buttons and sets the client size.
    Buttons finish(const QSize& clientSize, const QString& save = QStringLiteral("Записать"),
                   const QString& cancel = QStringLiteral("Отмена"));

    QGroupBox* group() const { return group_; }

private:
    void addRow(const QString& label, QWidget* widget, QLabel** labelOut);
    platform::ui::Form& form_;
    QGroupBox* group_;
    QFormLayout* fields_;
};

// A card declares its boxes and the statement parameters they fill; saving reads them all.
//
//   fields.text(nameBox, "s_caption", CardFields::Required);
//   fields.key(p_department, "id_department");          // 0 when none is chosen
//   ...
//   ui::saveCard(*this, fields, {kInsert, kUpdate, &dataModule->positions}, Tag == 1);
class CardFields {
public:
    enum Rule { Optional, Required };

    // The text, trimmed (asTyped: exactly as typed, blanks included); longer than the box's column
    // (addEdit's maxLength): refused with its message.
    void text(QLineEdit* box, const QString& param, Rule rule = Optional, bool asTyped = false);
    // The key chosen in the lookup box; 0 when none is chosen (Optional).
    void key(platform::ui::LookupCombo* box, const QString& param, Rule rule = Optional);
    // An exact number ("," or "." as the mark); maxIntegerDigits as for readNumber. An empty box is 0.
    void number(QLineEdit* box, const QString& param, Rule rule = Optional, int maxIntegerDigits = 0);
    // A whole number of digits only.
    void integer(QLineEdit* box, const QString& param, Rule rule = Required);
    // A number kept as text (a document number): digits only, leading zeros kept; an empty box
    // gives whenEmpty.
    void digits(QLineEdit* box, const QString& param, const QString& whenEmpty);
    // A box that must be filled but is not written itself (a picked name beside its held id).
    void require(QWidget* box);
    // A value the screen works out itself when the card is saved.
    void computed(const QString& param, std::function<platform::db::Value()> value);

    // The required boxes first, in the order declared ("Все поля должны быть заполнены!", the
    // focus on the first empty one), then every value; a box that holds no number is refused
    // with its message. nullopt after a refusal: nothing is to be written.
    std::optional<platform::db::Params> read() const;
    // Puts the values of the list's current row back into the boxes whose parameter is a field of
    // the list (the card shown again with what the database holds now).
    void show(const platform::db::Dataset& list) const;

private:
    struct Field {
        QWidget* box;
        QString param;
        Rule rule;
        std::function<std::optional<platform::db::Value>()> read;
    };
    std::vector<Field> fields_;
};

// What a card writes: its insert and its update (the list's current row, its "id" as :id), and
// the list that shows the change, reopened in the same round trip: after an insert on the row
// added, after an update on its row when keepRow; keeping its sort when keepSort.
struct CardSave {
    QString insertSql;
    QString updateSql;
    platform::db::Dataset* list = nullptr;
    bool keepRow = false;
    bool keepSort = false;
    // For a card that adds a line to a document: the insert locks the document `for key share`
    // and returns the new row; when it returns none, the document was deleted meanwhile, and this
    // message is shown, nothing written and the card left open.
    QString documentGone;
};

// A card that changes the list's current row writes only while the row is as the list showed it:
// changed (or deleted) at another workstation meanwhile, nothing is written and the user is asked
// whether to see the current values (the card then shows them; the next "Записать" writes over them).
inline const QString kRowChangedElsewhere =
    QStringLiteral("Запись изменена другим пользователем. Показать текущие значения?");
inline const QString kRowDeletedElsewhere = QStringLiteral("Запись удалена другим пользователем.");

// "Записать" of a card: reads the fields (refusals shown, nothing written), runs the insert or the
// update with them (and the extra values; an extra "id" names the updated row instead of the
// list's current one) in one unit of work that reopens the list, and closes the card with mrOk
// (unless the document of a new line is gone: see CardSave::documentGone).
// Returns whether it saved.
bool saveCard(platform::ui::Form& card, const CardFields& fields, const CardSave& save, bool inserting,
              const platform::db::Params& extra = {});

// The required-fields check before saving: edit boxes need text that is not empty after
// trimming, lookup and combo boxes a chosen row. When one is missing, shows "Все поля должны быть
// заполнены!" (title "Ошибка", error icon), puts the focus on it and returns false.
bool requireFilled(std::initializer_list<QWidget*> controls);
bool isFilled(const QWidget* control);

// A wheel step over the screen moves the selection of the listed lookup box that has the focus
// (Down for a step down, Up for a step up).
void installWheelKeys(platform::ui::Form& form, std::initializer_list<QComboBox*> combos);

// Leaving a box: the handler runs (guarded) when the focus moves from the box to another control
// of the screen; not when another window or a popup takes it (a message box over the screen).
void onLeave(QWidget* box, std::function<void()> handler);

// Number entry: characters other than those allowed are dropped as they are typed; a sign pasted
// into the box is refused when the number is read (markUnsigned).
enum class NumberEntry {
    Decimal,      // Backspace, digits, "," and "."
    DecimalComma, // Backspace, digits and ","; a typed "." is entered as ","
    Integer,      // Backspace and digits
};
void installNumberFilter(QLineEdit* edit, NumberEntry entry);

// A click on a read-only box that shows a picked name does what its "..." button does.
void clickPicks(QLineEdit* box, QPushButton* button);

} // namespace ui

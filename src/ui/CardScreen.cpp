/*
 * Lays out card screens and turns their boxes into statement parameters. CardBuilder places
 * labelled rows in a group box, adds the save and cancel buttons and installs the filter that puts
 * the focus in the first input box. CardFields records, per box, a parameter name, a rule and a
 * reader; saveCard calls its read(), runs the insert or update together with the list's reopening
 * in one unit of work, and reports a row changed or deleted elsewhere. The remaining helpers
 * install event filters for the mouse wheel over lookup boxes, leaving a box, clicks on picked
 * names and number entry.
 */
#include "ui/CardScreen.h"

#include "platform/db/RowVersion.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ui {

namespace {

// A box the user types or chooses in: enabled, shown, reached by Tab and not read-only.
bool isInputBox(const QWidget* widget, const QWidget* window)
{
    // A box that is hidden, disabled or left out of the Tab order never counts, whatever its type.
    if (!widget->isEnabled() || !widget->isVisibleTo(window) || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    // Of the remaining widgets only combo boxes count; labels, buttons and unknown controls are
    // passed over.
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

// Each time the card is shown, the focus goes into the first input box of its fields (in Tab
// order), not into the box used last. The card's own activation step may move it on.
class FirstBoxFocus : public QObject {
public:
    // Parented to the card, so the filter lives exactly as long as the card does.
    FirstBoxFocus(QWidget* card, QWidget* fields) : QObject(card), card_(card), fields_(fields) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only non-spontaneous Show events count: the program showing the card, not the window
        // system restoring it. Returning false lets the card's own handling, including its
        // activation step, run afterwards and move the focus on.
        if (watched == card_ && event->type() == QEvent::Show && !event->spontaneous())
            if (QWidget* box = firstInputBox())
                box->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QWidget* firstInputBox() const
    {
        // Walks the focus chain, which is the Tab order, once around from the card back to itself.
        // Widgets outside the field group, such as the bottom buttons, are skipped.
        for (QWidget* w = card_->nextInFocusChain(); w != card_; w = w->nextInFocusChain())
            if (fields_->isAncestorOf(w) && isInputBox(w, card_))
                return w;
        return nullptr;
    }

    QWidget* card_;
    QWidget* fields_;
};

} // namespace

CardBuilder::CardBuilder(platform::ui::Form& form, const QString& groupTitle)
    : form_(form), group_(new QGroupBox(groupTitle)), fields_(new QFormLayout(group_))
{
    // The filter is a child of the form, which deletes it with the form.
    form.installEventFilter(new FirstBoxFocus(&form, group_));
    fields_->setLabelAlignment(Qt::AlignLeft);
    fields_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Cards keep their small designed client sizes: rows sit close together.
    fields_->setContentsMargins(6, 2, 6, 2);
    fields_->setVerticalSpacing(2);
}

void CardBuilder::addRow(const QString& label, QWidget* widget, QLabel** labelOut)
{
    auto* caption = new QLabel(label);
    caption->setBuddy(widget);
    fields_->addRow(caption, widget);
    if (labelOut)
        *labelOut = caption;
}

QLineEdit* CardBuilder::addEdit(const QString& label, int maxLength)
{
    // maxLength 0 or below sets no column length, so the text is not checked against a limit.
    auto* box = add(label, new QLineEdit);
    if (maxLength > 0)
        setColumnLength(box, maxLength);
    return box;
}

platform::ui::LookupCombo* CardBuilder::addLookup(const QString& label)
{
    return add(label, new platform::ui::LookupCombo);
}

QLineEdit* CardBuilder::addPick(const QString& label, QPushButton*& button, QWidget* after)
{
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    // Resetting the cursor to 0 on every change makes a long picked name show from its start.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setCursorPosition(0); });
    button = new QPushButton(QStringLiteral("..."));
    button->setFixedWidth(28);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the box all spare width; the button keeps its fixed 28 pixels, and `after`
    // its own size.
    layout->addWidget(box, 1);
    layout->addWidget(button);
    if (after)
        layout->addWidget(after);
    QLabel* caption = nullptr;
    addRow(label, row, &caption);
    // addRow made the row container the buddy, but that container does not take focus, so the
    // label's mnemonic is pointed at the box.
    caption->setBuddy(box);
    return box;
}

CardBuilder::Buttons CardBuilder::finish(const QSize& clientSize, const QString& save, const QString& cancel)
{
    Buttons buttons{new QPushButton(save), new QPushButton(cancel)};
    buttons.save->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buttons.save);
    bottom->addStretch();
    bottom->addWidget(buttons.cancel);
    // The layout is set on the form itself, so finish is called once per card, after all rows are
    // added.
    auto* layout = new QVBoxLayout(&form_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Stretch 1: when the card grows taller, the field group takes the extra height and the
    // buttons stay at the bottom.
    layout->addWidget(group_, 1);
    layout->addLayout(bottom);
    form_.resize(clientSize);
    platform::ui::connectHandler(buttons.cancel, &QPushButton::clicked, &form_,
                     [form = &form_] { form->closeModal(platform::ui::mrCancel); });
    return buttons;
}

void CardFields::text(QLineEdit* box, const QString& param, Rule rule, bool asTyped)
{
    // A nullopt from readText means the text was refused (for example, too long for its column),
    // and read() then stops.
    fields_.push_back({box, param, rule, [box, asTyped]() -> std::optional<platform::db::Value> {
                           if (const auto text = readText(box, asTyped))
                               return *text;
                           return std::nullopt;
                       }});
}

void CardFields::key(platform::ui::LookupCombo* box, const QString& param, Rule rule)
{
    fields_.push_back({box, param, rule, [box]() -> std::optional<platform::db::Value> {
                           // No chosen row gives 0 instead of a refusal, so an Optional lookup
                           // always yields a value.
                           return box->hasValue() ? box->keyValue() : qint64(0);
                       }});
}

void CardFields::number(QLineEdit* box, const QString& param, Rule rule, int maxIntegerDigits)
{
    fields_.push_back({box, param, rule, [box, maxIntegerDigits]() -> std::optional<platform::db::Value> {
                           if (const auto n = readNumber(box, maxIntegerDigits))
                               return *n;
                           return std::nullopt;
                       }});
}

void CardFields::integer(QLineEdit* box, const QString& param, Rule rule)
{
    fields_.push_back({box, param, rule, [box]() -> std::optional<platform::db::Value> {
                           // Widened to long long so the value goes into the parameter as a 64-bit
                           // integer.
                           if (const auto n = readInteger(box))
                               return static_cast<long long>(*n);
                           return std::nullopt;
                       }});
}

void CardFields::digits(QLineEdit* box, const QString& param, const QString& whenEmpty)
{
    // Always Optional: an empty box is not refused but written as whenEmpty, for example an empty
    // number box stored as "0" when whenEmpty is "0".
    fields_.push_back({box, param, Optional, [box, whenEmpty]() -> std::optional<platform::db::Value> {
                           const auto text = readDigits(box);
                           if (!text)
                               return std::nullopt;
                           return text->isEmpty() ? whenEmpty : *text;
                       }});
}

void CardFields::require(QWidget* box)
{
    // No reader: read() checks that the box is filled but adds no parameter for it.
    fields_.push_back({box, QString(), Required, nullptr});
}

void CardFields::computed(const QString& param, std::function<platform::db::Value()> value)
{
    // No box, so the required check never applies. The function is called only when read() runs,
    // so it sees the values at save time.
    fields_.push_back({nullptr, param, Optional, [value = std::move(value)]() -> std::optional<platform::db::Value> {
                           return value();
                       }});
}

std::optional<platform::db::Params> CardFields::read() const
{
    // All required boxes are checked before any value is read, so an empty required box is
    // reported before any refusal from a number reader further down.
    for (const Field& f : fields_) {
        if (f.rule == Required && f.box && !isFilled(f.box)) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
            f.box->setFocus();
            return std::nullopt;
        }
    }
    platform::db::Params params;
    for (const Field& f : fields_) {
        if (!f.read)
            continue;
        const auto value = f.read();
        // The first refused value ends the read. Its reader has already shown the message, so
        // nothing more is shown here.
        if (!value)
            return std::nullopt;
        params.emplace_back(f.param, *value);
    }
    return params;
}

namespace {

// An insert that hands back the row it added.
QString withNewRow(const QString& insertSql)
{
    // The search covers the whole statement, case-insensitively. An insert that already names its
    // own RETURNING list is left unchanged.
    if (insertSql.contains(QLatin1String("returning"), Qt::CaseInsensitive))
        return insertSql;
    QString sql = insertSql.trimmed();
    // Trailing semicolons are dropped so the clause is not left after the end of the statement:
    // "INSERT ... VALUES (:a);" becomes "INSERT ... VALUES (:a) RETURNING *".
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql + QStringLiteral(" RETURNING *");
}

} // namespace

bool saveCard(platform::ui::Form& card, const CardFields& fields, const CardSave& save, bool inserting,
              const platform::db::Params& extra)
{
    auto params = fields.read();
    if (!params)
        return false;
    // The extra values follow the field values, so a parameter present in both appears twice in
    // the list.
    params->insert(params->end(), extra.begin(), extra.end());
    const bool keyGiven = std::any_of(extra.begin(), extra.end(), [](const auto& p) { return p.first == QLatin1String("id"); });
    // The list's current id, or 0 when the list is closed or empty. It is read before the write,
    // because the reopening moves the list.
    const qint64 current = save.list->active() && !save.list->isEmpty() ? save.list->field(QStringLiteral("id")).asInt64() : 0;
    // With no extra "id", an update is aimed at the list's current row.
    if (!inserting && !keyGiven)
        params->emplace_back(QStringLiteral("id"), current);
    // A change of the list's current row: only while the row is as the list showed it.
    const bool versioned = !inserting && current != 0
        && (!keyGiven || std::any_of(extra.begin(), extra.end(), [&](const auto& p) {
               // An extra "id" is compared as display text: an extra id 42 with current row 42
               // keeps the guard; an extra id for another row is written unguarded.
               return p.first == QLatin1String("id") && p.second.toDisplay() == QString::number(current);
           }));
    QString sql = inserting ? withNewRow(save.insertSql) : save.updateSql;
    // guardedWrite gets the version of the row as the list read it, so a row changed elsewhere
    // since then is not matched by the statement.
    if (versioned)
        sql = platform::db::guardedWrite(sql, platform::db::rowVersion(*save.list), *params);
    std::shared_ptr<const platform::db::Result> written;
    // keepRow applies only to updates. After an insert, the list is put on the new row further
    // down.
    writeAndReopen(
        *save.list, [&](platform::db::UnitOfWork& work) { written = work.query(sql, *params); },
        !inserting && save.keepRow, save.keepSort);
    // A line added to a document another workstation deleted meanwhile: the insert found no document.
    if (inserting && !save.documentGone.isEmpty() && written && written->empty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, save.documentGone);
        return false;
    }
    // No row affected by a guarded update means the row changed or vanished since the list read
    // it. The list has just been reopened, so locate tells the two cases apart.
    if (versioned && written && written->affectedRows() == 0) {
        if (!save.list->locate(QStringLiteral("id"), QVariant(current))) {
            platform::ui::Prompter::warning(platform::ui::kWarningTitle, kRowDeletedElsewhere);
            card.closeModal(platform::ui::mrCancel);
            return false;
        }
        // On "yes" the card is refilled from the reopened list. The list now holds the newer
        // version, so the next save is guarded by that version and writes over it. Either way the
        // card stays open and false is returned.
        if (platform::ui::Prompter::question(platform::ui::kWarningTitle, kRowChangedElsewhere))
            fields.show(*save.list);
        return false;
    }
    // The row just added is the list's current one.
    if (inserting && written && !written->empty() && written->column(QStringLiteral("id")) >= 0)
        save.list->locate(QStringLiteral("id"), QVariant::fromValue<qint64>(written->integer(0, QStringLiteral("id"))));
    card.closeModal(platform::ui::mrOk);
    return true;
}

void CardFields::show(const platform::db::Dataset& list) const
{
    // A closed or empty list leaves every box as it is.
    if (!list.active() || list.isEmpty())
        return;
    for (const Field& f : fields_) {
        // Fields whose parameter is not a column of the list are skipped; computed fields have no
        // box, so the casts below yield null for them and nothing is set.
        if (list.fieldIndex(f.param) < 0)
            continue;
        const platform::db::Field value = list.field(f.param);
        // Only edit boxes and lookup boxes are refilled; other controls keep what they show.
        if (auto* edit = qobject_cast<QLineEdit*>(f.box))
            edit->setText(value.asString());
        else if (auto* lookup = qobject_cast<platform::ui::LookupCombo*>(f.box))
            lookup->setKeyValue(value.asInt64());
    }
}

bool isFilled(const QWidget* control)
{
    // A text made only of blanks counts as empty.
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return !edit->text().trimmed().isEmpty();
    if (auto* lookup = qobject_cast<const platform::ui::LookupCombo*>(control))
        return lookup->hasValue() && !lookup->currentText().trimmed().isEmpty();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() >= 0 && !combo->currentText().trimmed().isEmpty();
    // Any other control, null included, counts as filled.
    return true;
}

bool requireFilled(std::initializer_list<QWidget*> controls)
{
    // The controls are checked in the order given, and only the first empty one is reported and
    // focused.
    for (QWidget* control : controls) {
        if (!isFilled(control)) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, QStringLiteral("Все поля должны быть заполнены!"));
            control->setFocus();
            return false;
        }
    }
    return true;
}

namespace {

class WheelKeys : public QObject {
public:
    WheelKeys(QObject* parent, std::initializer_list<QComboBox*> combos) : QObject(parent), combos_(combos) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        // Only the vertical wheel movement is used. One event gives one key step, however large
        // the delta.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (QComboBox* combo : combos_) {
            // Only a listed combo that has the focus reacts; with none focused, the wheel goes on
            // as usual.
            if (delta != 0 && combo->hasFocus()) {
                QKeyEvent key(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
                QApplication::sendEvent(combo, &key);
                return true; // the box has moved: the wheel must not move it a second time
            }
        }
        return false;
    }

private:
    std::vector<QComboBox*> combos_;
};

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, std::function<void()> handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A focus change to another window (a message box) or to a popup (the box's own
            // drop-down list) does not count as leaving. Returning false still lets the box lose
            // the focus normally.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                platform::ui::runGuarded(handler_);
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

// A left click released over the box clicks the button.
class ClickPicks : public QObject {
public:
    ClickPicks(QObject* parent, QPushButton* button) : QObject(parent), button_(button) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets the box handle the release itself as well; a disabled button is not
        // clicked.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && button_->isEnabled())
            button_->click();
        return false;
    }

private:
    QPushButton* button_;
};

class NumberFilter : public QObject {
public:
    NumberFilter(QObject* parent, NumberEntry entry) : QObject(parent), entry_(entry) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A key that has no text, or whose first character is not printable, passes unchanged.
        // This covers Backspace, arrows, and Ctrl combinations such as Ctrl+C, whose text is a
        // control character.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false; // Backspace, arrows and the like
        const QChar c = text.at(0);
        if (c.isDigit())
            return false;
        if (entry_ == NumberEntry::Decimal && (c == QLatin1Char(',') || c == QLatin1Char('.')))
            return false;
        if (entry_ == NumberEntry::DecimalComma && c == QLatin1Char(','))
            return false;
        // The point is swallowed and a comma inserted at the cursor in its place, so the box never
        // holds ".".
        if (entry_ == NumberEntry::DecimalComma && c == QLatin1Char('.')) {
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
        // Anything else is dropped: letters, blanks, a minus sign, and for Integer entry any comma
        // or point. Text pasted from the clipboard is not a key press and is not filtered here.
        return true; // dropped
    }

private:
    NumberEntry entry_;
};

} // namespace

void installWheelKeys(platform::ui::Form& form, std::initializer_list<QComboBox*> combos)
{
    // The filter is a child of the form. Only the children that exist when this is called get it,
    // so it is called after the card is built.
    auto* filter = new WheelKeys(&form, combos);
    form.installEventFilter(filter);
    for (QWidget* child : form.findChildren<QWidget*>())
        child->installEventFilter(filter);
}

void onLeave(QWidget* box, std::function<void()> handler)
{
    // The filter is owned by the box and is deleted with it.
    box->installEventFilter(new LeaveFilter(box, std::move(handler)));
}

void installNumberFilter(QLineEdit* edit, NumberEntry entry)
{
    // The filter casts the watched object to QLineEdit, which holds because it is installed only
    // on the edit given here.
    edit->installEventFilter(new NumberFilter(edit, entry));
    markUnsigned(edit); // none of the entries takes a sign: a pasted one is refused on saving
}

void clickPicks(QLineEdit* box, QPushButton* button)
{
    box->installEventFilter(new ClickPicks(box, button));
}

} // namespace ui

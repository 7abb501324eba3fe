/*
 * Holds the single shared Pickers table that start-up code fills and callers read, and
 * PickerScope, which switches a list into a picker's look for the life of the object. The
 * constructor records the list's Tag and the buttons' captions, visibility and default flags, then
 * applies the picker look. The destructor puts the Tag back and, unless the look is kept, the
 * buttons too. show() must therefore be called while the scope is alive.
 */
#include "ui/Pickers.h"

#include "platform/ui/Handler.h"

namespace ui {

Pickers& pickers()
{
    // A function-local static is built on the first call and lives until the program exits.
    static Pickers offered;
    return offered;
}

PickerScope::PickerScope(platform::ui::Form& list, int mode, QPushButton* add, QPushButton* choose,
                         QPushButton* remove, QLineEdit* search, Look look)
    : list_(list), add_(add), choose_(choose), remove_(remove), search_(search), tag_(list.Tag),
      caption_(choose->text()), addVisible_(add && !add->isHidden()), removeVisible_(remove && !remove->isHidden()),
      searchVisible_(search && !search->isHidden()), addDefault_(add && add->isDefault()),
      chooseDefault_(choose->isDefault()), look_(look)
{
    list_.Tag = mode;
    if (add_) {
        add_->setVisible(false);
        add_->setDefault(false);
    }
    if (remove_)
        remove_->setVisible(false);
    choose_->setText(QStringLiteral("Выбрать"));
    choose_->setVisible(true);
    choose_->setDefault(true);
    if (search_) {
        search_->setVisible(true);
        search_->clear();
    }
}

PickerScope::~PickerScope()
{
    platform::ui::runGuarded([this] {
        // The Tag is restored before the Look::Kept return, so the caller's mode is always
        // removed.
        list_.Tag = tag_;
        if (look_ == Look::Kept)
            return;
        if (search_)
            search_->setVisible(searchVisible_);
        choose_->setDefault(chooseDefault_);
        choose_->setText(caption_);
        if (add_) {
            add_->setDefault(addDefault_);
            add_->setVisible(addVisible_);
        }
        if (remove_)
            remove_->setVisible(removeVisible_);
    });
}

int PickerScope::show()
{
    // Typing searches at once, and Enter chooses the row found (the default button).
    if (search_ && !search_->isHidden())
        search_->setFocus(Qt::OtherFocusReason);
    return list_.showModal();
}

} // namespace ui

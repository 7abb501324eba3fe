/*
 * Edits one role through a modal card whose three controls feed the save statements through
 * fields_: caption and system name as required texts, and the active box as a computed 1 or 0.
 * addRole and changeRole fill the controls, set Tag and show the card; save then inserts when Tag
 * is 0 and otherwise updates. Which update runs depends on the box at save time. A ticked box
 * rewrites d_begin to today and clears d_end; an unticked box sets d_end to today and leaves
 * d_begin.
 */
#include "reference/RoleCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<RoleCard> roleCard;

namespace {

// A new role starts its validity today.
constexpr const char* kInsertRole =
    R"sql(INSERT INTO adm_role.roles(s_name, s_caption, d_begin, b_active)VALUES(:s_name, :s_caption, now()::t_date, :b_active::t_boolean))sql";
// Saving an active role restarts its validity today.
constexpr const char* kUpdateActiveRole =
    R"sql(UPDATE adm_role.roles SET s_caption=:s_caption, s_name= :s_name, b_active= :b_active::t_boolean, d_begin=now()::t_date, d_end=NULL where id=:id)sql";
// Saving an inactive role ends its validity today.
constexpr const char* kUpdateInactiveRole =
    R"sql(UPDATE adm_role.roles SET s_caption=:s_caption, s_name= :s_name, b_active= :b_active::t_boolean, d_end=now()::t_date where id=:id)sql";

// Column sizes of the role table.
constexpr int kCaptionLength = 254;
constexpr int kSystemNameLength = 30;

} // namespace

RoleCard::RoleCard(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("Ведение ролей (58)"));
    ui::CardBuilder card(*this, QStringLiteral("Данные о роли"));
    nameBox = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    systemNameBox = card.addEdit(QStringLiteral("Ситемное имя"), kSystemNameLength);
    activeCheck = card.addWide(new QCheckBox(QStringLiteral("Активна")));
    const auto buttons = card.finish(QSize(427, 148), QStringLiteral("Записать"), QStringLiteral("Выход"));
    saveButton = buttons.save;
    exitButton = buttons.cancel;

    fields_.text(nameBox, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(systemNameBox, QStringLiteral("s_name"), ui::CardFields::Required);
    // Each statement casts the 1 or 0 to the boolean type through :b_active::t_boolean.
    fields_.computed(QStringLiteral("b_active"), [this] { return activeCheck->isChecked() ? 1 : 0; });
    connectHandler(saveButton, &QPushButton::clicked, this, &RoleCard::save);
}

void RoleCard::save()
{
    // Saving an active role restarts its validity, an inactive one ends it.
    const char* update = activeCheck->isChecked() ? kUpdateActiveRole : kUpdateInactiveRole;
    // With Tag 0 the insert runs and the chosen update is unused, whatever the box says.
    ui::saveCard(*this, fields_, {kInsertRole, update, &dataModule->roles, true}, Tag == 0);
}

namespace reference {

bool addRole()
{
    RoleCard& card = *roleCard;
    card.systemNameBox->clear();
    card.nameBox->clear();
    // A new role starts ticked, so it is stored as active unless the box is cleared.
    card.activeCheck->setChecked(true);
    card.Tag = 0;
    return card.showModal() == platform::ui::mrOk;
}

bool changeRole(const QString& caption, const QString& systemName, bool active)
{
    RoleCard& card = *roleCard;
    // Tag 1 makes save update rather than insert.
    card.Tag = 1;
    card.nameBox->setText(caption);
    card.systemNameBox->setText(systemName);
    card.activeCheck->setChecked(active);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

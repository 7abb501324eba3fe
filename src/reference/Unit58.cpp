/*
 * Builds the role card and writes a role with an insert or one of two updates. The name and the
 * system name are required, and the active check box is saved as b_active 1 or 0. At save time the
 * check box also decides which update runs, so the validity dates change with the active flag.
 * Unlike the other cards, Tag 0 inserts here and Tag 1 updates. addRole and changeRole set Tag,
 * fill the card and show it modally.
 */
#include "reference/Unit58.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm58> Form58;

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
// Limits the system name edit to 30 characters.
constexpr int kSystemNameLength = 30;

} // namespace

TForm58::TForm58(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Ведение ролей (58)"));
    ui::CardBuilder card(*this, QStringLiteral("Данные о роли"));
    Edit2 = card.addEdit(QStringLiteral("Наименование"), kCaptionLength);
    // Edit1 holds the system name and Edit2 the caption, the reverse of their order on the card.
    Edit1 = card.addEdit(QStringLiteral("Ситемное имя"), kSystemNameLength);
    CheckBox1 = card.addWide(new QCheckBox(QStringLiteral("Активна")));
    // The buttons are labelled "Записать" and "Выход".
    const auto buttons = card.finish(QSize(427, 148), QStringLiteral("Записать"), QStringLiteral("Выход"));
    Button5 = buttons.save;
    Button4 = buttons.cancel;

    fields_.text(Edit2, QStringLiteral("s_caption"), ui::CardFields::Required);
    fields_.text(Edit1, QStringLiteral("s_name"), ui::CardFields::Required);
    // The 1 or 0 is cast to t_boolean in the statements.
    fields_.computed(QStringLiteral("b_active"), [this] { return CheckBox1->isChecked() ? 1 : 0; });
    connectHandler(Button5, &QPushButton::clicked, this, &TForm58::Button5Click);
}

void TForm58::Button5Click()
{
    // Saving an active role restarts its validity, an inactive one ends it.
    const char* update = CheckBox1->isChecked() ? kUpdateActiveRole : kUpdateInactiveRole;
    // Tag == 0 runs kInsertRole; any other Tag runs the chosen update.
    ui::saveCard(*this, fields_, {kInsertRole, update, &dataModule->roles, true}, Tag == 0);
}

namespace reference {

bool addRole()
{
    TForm58& card = *Form58;
    card.Edit1->clear();
    card.Edit2->clear();
    // A new role starts ticked, so it is inserted active unless the user unticks it.
    card.CheckBox1->setChecked(true);
    card.Tag = 0;
    return card.showModal() == platform::ui::mrOk;
}

bool changeRole(const QString& caption, const QString& systemName, bool active)
{
    TForm58& card = *Form58;
    // Tag 1 makes Button5Click run one of the two updates.
    card.Tag = 1;
    card.Edit2->setText(caption);
    card.Edit1->setText(systemName);
    card.CheckBox1->setChecked(active);
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

#include "reference/Unit32.h"

#include "data/DataModule.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

ui::OnFirstUse<TForm32> Form32;

namespace {

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

TForm32::TForm32(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Роли"));
    DBGrid1 = new platform::ui::Grid(&dataModule->roles, {
        {"s_caption", "Наименование", 300},
        {"s_name", "Системное имя", 220}});
    ui::buildListScreen(*this, DBGrid1, QSize(576, 479), {Button5, Button2, Button3, Edit1, Button4});
    Edit1->setMinimumWidth(120);

    ui::installSearch(Edit1, dataModule->roles, QString::fromLatin1(kSearchPrefix), QString::fromLatin1(kSearchSuffix),
                      ui::SearchKeys::A);
}

void TForm32::FormClose()
{
    // The administration list shares the roles dataset and has no search box: the search ends
    // with this screen, so that list never opens filtered.
    Edit1->clear();
}

namespace reference {

void showRoles()
{
    TForm32& list = *Form32;
    dataModule->roles.open();
    list.showModal();
    dataModule->roles.close();
}

} // namespace reference

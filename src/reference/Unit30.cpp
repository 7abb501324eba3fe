/*
 * Lists the departments from the shared dataModule->departments dataset with a caption search, and
 * sends add, change and delete to the department card and a delete statement. Change reads the
 * current row, passes it to changeDepartment, and then returns to the same row number, because a
 * save reopens the list. showDepartments opens the dataset before the modal display and closes it
 * afterwards.
 */
#include "reference/Unit30.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/Unit31.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm30> Form30;

namespace {

// deleteCurrentRow runs this for the current row; :id is its only parameter.
constexpr const char* kDeleteDepartment = R"sql(delete from cmn_department.department where id=:id)sql";

// The typed text goes between the prefix and the suffix. For example, "Скл" becomes s_caption like
// 'Скл%', which matches captions that start with it.
constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

TForm30::TForm30(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Подразделения (30)"));
    // Each entry gives the field, the column title and the width.
    DBGrid1 = new platform::ui::Grid(&dataModule->departments, {
        {"s_caption", "Наименование", 200},
        {"s_description", "Примечание", 240},
        {"s_parent", "Род.  подразделение", 170},
        {"s_type", "Тип склада", 130}});
    ui::buildListScreen(*this, DBGrid1, QSize(766, 640), {Button5, Button2, Button3, Edit1, Button4});

    ui::installSearch(Edit1, dataModule->departments, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm30::Button5Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm30::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm30::Button3Click);
}

void TForm30::Button5Click()
{
    reference::addDepartment();
}

void TForm30::Button2Click()
{
    auto& department = dataModule->departments;
    if (department.isEmpty())
        return;
    // The row number is taken before the card opens, since a save reopens the list and loses the
    // position.
    const int recNo = department.recNo();
    reference::changeDepartment(department.field("s_caption").asString().trimmed(),
                                department.field("s_description").asString().trimmed(),
                                department.field("type").isNull() ? -1 : department.field("type").asInt(),
                                department.field("id_parent").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!department.isEmpty())
        department.setRecNo(recNo);
}

void TForm30::Button3Click()
{
    auto& department = dataModule->departments;
    if (department.isEmpty())
        return;
    ui::deleteCurrentRow(department, QString::fromLatin1(kDeleteDepartment));
}

namespace reference {

void showDepartments()
{
    TForm30& list = *Form30;
    // The grid and the search both work on this shared dataset, so it is open only while the list
    // is shown.
    dataModule->departments.open();
    list.showModal();
    dataModule->departments.close();
}

} // namespace reference

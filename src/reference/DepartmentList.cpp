/*
 * Shows the shared departments dataset in a grid with a caption search, and routes the add, change
 * and delete buttons to the department card and a delete statement. reference::showDepartments
 * opens the dataset only for as long as the modal list is up. A change passes the current row's
 * values to reference::changeDepartment and then moves back to the same row number.
 */
#include "reference/DepartmentList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/DepartmentCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<DepartmentList> departmentList;

namespace {

constexpr const char* kDeleteDepartment = R"sql(delete from cmn_department.department where id=:id)sql";

// The typed text goes between these two pieces: typing "Цех" gives s_caption like 'Цех%', a match
// on the start of the caption.
constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

DepartmentList::DepartmentList(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("Подразделения (30)"));
    departmentsGrid = new platform::ui::Grid(&dataModule->departments, {
        {"s_caption", "Наименование", 200},
        {"s_description", "Примечание", 240},
        {"s_parent", "Род.  подразделение", 170},
        {"s_type", "Тип склада", 130}});
    ui::buildListScreen(*this, departmentsGrid, QSize(766, 640), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, dataModule->departments, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &DepartmentList::addDepartment);
    connectHandler(changeButton, &QPushButton::clicked, this, &DepartmentList::changeDepartment);
    connectHandler(deleteButton, &QPushButton::clicked, this, &DepartmentList::deleteDepartment);
}

void DepartmentList::addDepartment()
{
    reference::addDepartment();
}

void DepartmentList::changeDepartment()
{
    auto& department = dataModule->departments;
    // With no rows there is no current record to read, so the card is not opened.
    if (department.isEmpty())
        return;
    // The row number is kept before the card opens, because a save can leave the dataset reopened
    // on another row.
    const int recNo = department.recNo();
    reference::changeDepartment(department.field("s_caption").asString().trimmed(),
                                department.field("s_description").asString().trimmed(),
                                department.field("type").isNull() ? -1 : department.field("type").asInt(),
                                department.field("id_parent").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!department.isEmpty())
        department.setRecNo(recNo);
}

void DepartmentList::deleteDepartment()
{
    auto& department = dataModule->departments;
    // This guard keeps deleteCurrentRow from running without a current row.
    if (department.isEmpty())
        return;
    ui::deleteCurrentRow(department, QString::fromLatin1(kDeleteDepartment));
}

namespace reference {

void showDepartments()
{
    DepartmentList& list = *departmentList;
    // The dataset is opened for the modal list and closed as soon as the list returns.
    dataModule->departments.open();
    list.showModal();
    dataModule->departments.close();
}

} // namespace reference

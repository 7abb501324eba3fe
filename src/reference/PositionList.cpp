/*
 * Shows the data module's positions in a grid with a caption search. Adding and changing go
 * through the position card, and deleting a row happens here. The menu entry opens the positions
 * dataset, shows the screen modally and closes the dataset again, so every handler here runs while
 * the positions are open.
 */
#include "reference/PositionList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/PositionCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<PositionList> positionList;

namespace {

constexpr const char* kDeletePosition = R"sql(delete from hrms_staffpos.staffpos where id=:id)sql";

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

PositionList::PositionList(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Должности"));
    positionsGrid = new platform::ui::Grid(&dataModule->positions, {
        {"s_caption", "Наименование", 200},
        {"s_description", "Описание", 330},
        {"s_dep", "Подразделение", 210}});
    // The widget pointers named here are used just below for the handlers, so this call is where
    // they are set.
    ui::buildListScreen(*this, positionsGrid, QSize(770, 574), {addButton, changeButton, deleteButton, searchBox, exitButton});

    // Typed text goes between the prefix and the suffix, giving a filter such as s_caption like
    // 'Инж%' that matches captions beginning with it.
    ui::installSearch(searchBox, dataModule->positions, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &PositionList::addPosition);
    connectHandler(changeButton, &QPushButton::clicked, this, &PositionList::changePosition);
    connectHandler(deleteButton, &QPushButton::clicked, this, &PositionList::deletePosition);
}

void PositionList::addPosition()
{
    reference::addPosition();
}

void PositionList::changePosition()
{
    auto& staffpos = dataModule->positions;
    if (staffpos.isEmpty())
        return;
    // Taken before the card opens, while the cursor is still on the row being changed; e.g. if row
    // 7 is changed, the cursor is on row 7 again afterwards.
    const int recNo = staffpos.recNo();
    reference::changePosition(staffpos.field("s_caption").asString().trimmed(),
                              staffpos.field("s_description").asString().trimmed(),
                              staffpos.field("id_department").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!staffpos.isEmpty())
        staffpos.setRecNo(recNo);
}

void PositionList::deletePosition()
{
    auto& staffpos = dataModule->positions;
    if (staffpos.isEmpty())
        return;
    // The list's current row is the one the statement removes by its id.
    ui::deleteCurrentRow(staffpos, QString::fromLatin1(kDeletePosition));
}

namespace reference {

void showPositions()
{
    PositionList& list = *positionList;
    dataModule->positions.open();
    list.showModal();
    dataModule->positions.close();
}

} // namespace reference

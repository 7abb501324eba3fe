/*
 * Shows the data module's positions in a grid with a caption search. Button1 adds and Button2
 * changes through the position card, and Button3 deletes the current row. The menu entry opens the
 * positions, shows the screen modally and closes them afterwards.
 */
#include "reference/Unit26.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/Unit27.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm26> Form26;

namespace {

constexpr const char* kDeletePosition = R"sql(delete from hrms_staffpos.staffpos where id=:id)sql";

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

TForm26::TForm26(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Должности"));
    DBGrid1 = new platform::ui::Grid(&dataModule->positions, {
        {"s_caption", "Наименование", 200},
        {"s_description", "Описание", 330},
        {"s_dep", "Подразделение", 210}});
    // The button and search pointers are used just below, so this call is where they are set.
    ui::buildListScreen(*this, DBGrid1, QSize(770, 574), {Button1, Button2, Button3, Edit1, Button4});

    // The typed text is framed by the prefix and suffix; e.g. 'Мен' gives s_caption like 'Мен%'.
    ui::installSearch(Edit1, dataModule->positions, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm26::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm26::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm26::Button3Click);
}

void TForm26::Button1Click()
{
    reference::addPosition();
}

void TForm26::Button2Click()
{
    auto& staffpos = dataModule->positions;
    if (staffpos.isEmpty())
        return;
    // The row number is kept while the cursor is still on the edited row, e.g. 4, so the cursor
    // returns to row 4.
    const int recNo = staffpos.recNo();
    reference::changePosition(staffpos.field("s_caption").asString().trimmed(),
                              staffpos.field("s_description").asString().trimmed(),
                              staffpos.field("id_department").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!staffpos.isEmpty())
        staffpos.setRecNo(recNo);
}

void TForm26::Button3Click()
{
    auto& staffpos = dataModule->positions;
    if (staffpos.isEmpty())
        return;
    // The statement removes the current row by its :id.
    ui::deleteCurrentRow(staffpos, QString::fromLatin1(kDeletePosition));
}

namespace reference {

void showPositions()
{
    TForm26& list = *Form26;
    dataModule->positions.open();
    list.showModal();
    dataModule->positions.close();
}

} // namespace reference

// The material demand list and the store chooser driven as a storekeeper does: the list opened as
// "Расход" of the raw-material stock list opens it, a store chosen through the "..." of a line.
#pragma once

#include "data/DataModule.h"
#include "platform/ui/Form.h"
#include "support/DropDown.h"
#include "support/ScriptedModalHost.h"
#include "support/UserActions.h"
#include "warehouse/Unit36.h"
#include "warehouse/Unit47.h"
#include "warehouse/Unit57.h"

#include <gtest/gtest.h>
#include <functional>

namespace demandtest {

// "Расход" of the raw-material stock list: the list shown with issueLines open and "Отгрузить"
// visible (driven by drive), issueLines closed afterwards.
inline void withDemandList(testsupport::ScriptedModalHost& host, const std::function<void(TForm47&)>& drive)
{
    host.once<TForm47>([drive](TForm47& list) {
        EXPECT_TRUE(dataModule->issueLines.active());
        EXPECT_TRUE(list.Button1->isVisibleTo(&list));
        drive(list);
    });
    Form36->Button3->click();
    EXPECT_FALSE(dataModule->issueLines.active());
}

// Makes the issue line current; its grid row.
inline int selectIssueLine(qint64 id)
{
    EXPECT_TRUE(dataModule->issueLines.locate("id", id)) << "issue line " << id << " not listed";
    return dataModule->issueLines.recNo() - 1;
}

// The "..." of the line's store: drive sees the store chooser with the stores holding the item.
inline void withStoreChooser(testsupport::ScriptedModalHost& host, TForm47& list, qint64 issueLine,
                             const std::function<void(TForm57&)>& drive)
{
    const int row = selectIssueLine(issueLine);
    host.once<TForm57>([drive](TForm57& chooser) { drive(chooser); });
    list.DBGridEh1->clickEllipsis(row, list.DBGridEh1->columnOfField("s_caption"));
}

// In the chooser: picks the store in the box and presses "Выбрать".
inline void chooseStore(TForm57& chooser, qint64 storeId)
{
    ASSERT_TRUE(chooser.stk_id.locate("id", storeId)) << "store " << storeId << " not offered";
    testsupport::chooseInDropDownWithKeys(chooser.LCB_id_stk, chooser.stk_id.recNo() - 1);
    chooser.Button1->click();
}

// The text the list shows for the line in the column of the field.
inline QString shown(TForm47& list, qint64 issueLine, const char* field)
{
    const int row = selectIssueLine(issueLine);
    return testsupport::cell(list.DBGridEh1, row, list.DBGridEh1->columnOfField(QString::fromLatin1(field)));
}

} // namespace demandtest

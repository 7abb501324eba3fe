// The material demand list and the store chooser driven as a storekeeper does: the list opened as
// "Расход" of the raw-material stock list opens it, a store chosen through the "..." of a line.
#pragma once

#include "data/DataModule.h"
#include "platform/ui/Form.h"
#include "support/DropDown.h"
#include "support/ScriptedModalHost.h"
#include "support/UserActions.h"
#include "warehouse/RawStock.h"
#include "warehouse/MaterialIssue.h"
#include "warehouse/IssueStorePicker.h"

#include <gtest/gtest.h>
#include <functional>

namespace demandtest {

// "Расход" of the raw-material stock list: the list shown with issueLines open and "Отгрузить"
// visible (driven by drive), issueLines closed afterwards.
inline void withDemandList(testsupport::ScriptedModalHost& host, const std::function<void(MaterialIssue&)>& drive)
{
    host.once<MaterialIssue>([drive](MaterialIssue& list) {
        EXPECT_TRUE(dataModule->issueLines.active());
        EXPECT_TRUE(list.issueButton->isVisibleTo(&list));
        drive(list);
    });
    rawStock->issueButton->click();
    EXPECT_FALSE(dataModule->issueLines.active());
}

// Makes the issue line current; its grid row.
inline int selectIssueLine(qint64 id)
{
    EXPECT_TRUE(dataModule->issueLines.locate("id", id)) << "issue line " << id << " not listed";
    return dataModule->issueLines.recNo() - 1;
}

// The "..." of the line's store: drive sees the store chooser with the stores holding the item.
inline void withStoreChooser(testsupport::ScriptedModalHost& host, MaterialIssue& list, qint64 issueLine,
                             const std::function<void(IssueStorePicker&)>& drive)
{
    const int row = selectIssueLine(issueLine);
    host.once<IssueStorePicker>([drive](IssueStorePicker& chooser) { drive(chooser); });
    list.issueLinesGrid->clickEllipsis(row, list.issueLinesGrid->columnOfField("s_caption"));
}

// In the chooser: picks the store in the box and presses "Выбрать".
inline void chooseStore(IssueStorePicker& chooser, qint64 storeId)
{
    ASSERT_TRUE(chooser.storesWithItem.locate("id", storeId)) << "store " << storeId << " not offered";
    testsupport::chooseInDropDownWithKeys(chooser.storeBox, chooser.storesWithItem.recNo() - 1);
    chooser.chooseButton->click();
}

// The text the list shows for the line in the column of the field.
inline QString shown(MaterialIssue& list, qint64 issueLine, const char* field)
{
    const int row = selectIssueLine(issueLine);
    return testsupport::cell(list.issueLinesGrid, row, list.issueLinesGrid->columnOfField(QString::fromLatin1(field)));
}

} // namespace demandtest

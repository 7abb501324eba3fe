/*
 * Queues a one-shot handler that checks the personnel list opened as a picker in the expected
 * mode, then double-clicks the requested worker.
 */
#include "support/Picks.h"

#include "data/DataModule.h"
#include "reference/WorkerList.h"

#include <gtest/gtest.h>

namespace testsupport {

void scriptWorkerPick(ScriptedModalHost& host, int mode, int personId)
{
    host.once<WorkerList>([mode, personId](WorkerList& list) {
        EXPECT_EQ(list.Tag, mode);
        EXPECT_EQ(list.changeButton->text(), "Выбрать");
        EXPECT_TRUE(list.changeButton->isDefault());
        EXPECT_FALSE(list.addButton->isVisible());
        EXPECT_FALSE(list.deleteButton->isVisible());
        // locate moves the workers dataset onto the person. recNo counts from 1, hence the grid
        // row recNo - 1.
        ASSERT_TRUE(dataModule->workers.locate("id", personId));
        list.workersGrid->doubleClickRow(dataModule->workers.recNo() - 1);
    });
}

} // namespace testsupport

#include "support/Picks.h"

#include "data/DataModule.h"
#include "reference/Unit5.h"

#include <gtest/gtest.h>

namespace testsupport {

void scriptWorkerPick(ScriptedModalHost& host, int mode, int personId)
{
    host.once<TForm5>([mode, personId](TForm5& list) {
        EXPECT_EQ(list.Tag, mode);
        EXPECT_EQ(list.Button2->text(), "Выбрать");
        EXPECT_TRUE(list.Button2->isDefault());
        EXPECT_FALSE(list.Button1->isVisible());
        EXPECT_FALSE(list.Button3->isVisible());
        ASSERT_TRUE(dataModule->workers.locate("id", personId));
        list.DBGrid1->doubleClickRow(dataModule->workers.recNo() - 1);
    });
}

} // namespace testsupport

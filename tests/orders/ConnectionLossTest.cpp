// The program survives a lost connection: ended between two actions, the next action connects
// again and runs; ended in the middle of one, nothing of it remains and the user is told so.
#include "OrdersFixture.h"

#include <QThread>

namespace orderstest {
namespace {

class ConnectionLossTest : public OrdersTest {
protected:
    // Ends the program's server backend as the server would (restart, administrator) and waits
    // until it is gone.
    void endProgramsConnection()
    {
        const QString pid =
            QString::number(dataModule->connection.exec("select pg_backend_pid() as pid").integer(0, "pid"));
        sql("select pg_terminate_backend(" + pid + ")");
        for (int i = 0; i < 300 && value("select count(*) from pg_stat_activity where pid = " + pid) != "0"; ++i)
            QThread::msleep(10);
    }
};

TEST_F(ConnectionLossTest, NextActionAfterTheServerEndedTheConnectionWorks)
{
    endProgramsConnection();
    withOrderList([&](OrderList& list) {
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(orders().recordCount(), orderCount());
        list.exitButton->click();
    });
}

// The connection ends while the line is being written (a trigger ends the session in the middle of
// the insert): no line, the message says the action was not done; the same save then works.
TEST_F(ConnectionLossTest, ActionCutOffInTheMiddleLeavesNothingAndSaysSo)
{
    sql(R"(create function end_session() returns trigger language plpgsql as $$
           begin perform pg_terminate_backend(pg_backend_pid()); return new; end $$;
           create trigger end_session before insert on mnf_app.app_spec
           for each row execute function end_session();)");
    withOrderList([&](OrderList& list) {
        withLines(list, 7, [&](OrderLines& lines) {
            withLineEditor(lines, [&](OrderLineEditor& editor) {
                fillLine(editor, {kShelf, "3", "520"});
                editor.saveButton->click();
                ASSERT_TRUE(prompter.lastIsError(
                    "Соединение с сервером базы данных потеряно. Действие не выполнено, ничего из него не "
                    "сохранено: повторите его, программа подключится снова."));
                EXPECT_TRUE(editor.isVisible());
                EXPECT_EQ(lineCount(7), 0);

                sql("drop trigger end_session on mnf_app.app_spec");
                editor.saveButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
        });
    });
    EXPECT_EQ(lineCount(7), 1);
}

} // namespace
} // namespace orderstest

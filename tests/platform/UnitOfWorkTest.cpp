// The unit of work: one action, one transaction, at most two round trips; locks, savepoints,
// lists reopened with the commit, deadlocks retried.
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/UnitOfWork.h"
#include "support/TestDatabase.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;
using testsupport::DbTest;

namespace {

class UnitOfWorkTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db->adminTables("create table acc (id int primary key, amount int not null check (amount >= 0));"
                        "insert into acc values (1, 100), (2, 50)");
    }
    QString amounts() const { return db->adminScalar("select string_agg(id || ':' || amount, ',' order by id) from acc"); }

    // Another workstation.
    std::unique_ptr<Connection> other()
    {
        auto c = std::make_unique<Connection>();
        c->open(db->settings());
        return c;
    }
};

} // namespace

// Read and lock, decide, write: two round trips for the whole action, nothing visible to
// anybody else before the commit.
TEST_F(UnitOfWorkTest, ReadDecideWriteTakesTwoRoundTrips)
{
    const auto before = conn->roundTrips();
    runAction(*conn, [&](UnitOfWork& work) {
        auto row = work.query("select amount from acc where id = :id for update", {{"id", 1}});
        work.send();
        ASSERT_EQ(row->integer(0, "amount"), 100);
        work.exec("update acc set amount = amount - 30 where id = :id", {{"id", 1}});
        work.exec("update acc set amount = amount + 30 where id = :id", {{"id", 2}});
        work.exec("insert into acc values (:id, :amount)", {{"id", 3}, {"amount", 0}});
        EXPECT_EQ(amounts(), "1:100,2:50"); // nothing written yet
        work.commit();
    });
    EXPECT_EQ(conn->roundTrips() - before, 2u);
    EXPECT_EQ(amounts(), "1:70,2:80,3:0");
    EXPECT_FALSE(conn->inTransaction());

    // Writes only: one round trip.
    const auto writesOnly = conn->roundTrips();
    runAction(*conn, [&](UnitOfWork& work) {
        work.exec("update acc set amount = 1 where id = 3");
        work.exec("delete from acc where id = 3");
        work.commit();
    });
    EXPECT_EQ(conn->roundTrips() - writesOnly, 1u);
    EXPECT_EQ(amounts(), "1:70,2:80");
}

// A failure anywhere in the action leaves the database as before, whether it comes from the
// server or from the client between the round trips, and the connection goes on working.
TEST_F(UnitOfWorkTest, FailureAnywhereLeavesNothingBehind)
{
    EXPECT_THROW(runAction(*conn,
                           [&](UnitOfWork& work) {
                               work.exec("update acc set amount = amount + 1 where id = 1");
                               work.exec("update acc set amount = amount - 60 where id = 2"); // check fails
                               work.exec("insert into acc values (3, 3)");
                               work.commit();
                           }),
                 DbError);
    EXPECT_EQ(amounts(), "1:100,2:50");

    EXPECT_THROW(runAction(*conn,
                           [&](UnitOfWork& work) {
                               work.exec("update acc set amount = 0 where id = 1");
                               work.send();
                               throw platform::Error("stopped between the round trips");
                           }),
                 platform::Error);
    EXPECT_EQ(amounts(), "1:100,2:50");

    runAction(*conn, [&](UnitOfWork& work) { // left without commit: a refusal
        work.exec("delete from acc");
        work.send();
    });
    EXPECT_EQ(amounts(), "1:100,2:50");
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(conn->exec("select count(*) from acc").integer(0, "count"), 2);
}

// A text holding a NUL cannot travel as a statement's value (it would end there, the rest lost
// unseen): it refuses the round trip before anything is sent, in the first round trip or in the
// commit's, and the connection goes on working.
TEST_F(UnitOfWorkTest, TextWithANulIsRefusedBeforeAnythingIsSent)
{
    db->adminTables("create table note (id int primary key, text varchar(20))");
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    const QString refusal = QStringLiteral("Текст содержит символ с кодом 0 и не может быть сохранён.");
    struct Case {
        const char* name;
        bool sendFirst; // the text goes in the commit's round trip, after one that already began the transaction
    };
    for (const Case c : {Case{"in the first round trip", false}, Case{"in the commit's round trip", true}}) {
        SCOPED_TRACE(c.name);
        try {
            runAction(*conn, [&](UnitOfWork& work) {
                work.exec("update acc set amount = amount + 1 where id = 1");
                if (c.sendFirst)
                    work.send();
                work.exec("insert into note values (1, :text)", {{"text", withNul}});
                work.exec("update acc set amount = amount + 1 where id = 2");
                work.commit();
            });
            ADD_FAILURE() << "the text was written";
        } catch (const DbError& e) {
            ADD_FAILURE() << "sent to the server: " << e.message().toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), refusal);
        }
        EXPECT_EQ(amounts(), "1:100,2:50");
        EXPECT_EQ(db->adminScalar("select count(*) from note"), "0");
        EXPECT_FALSE(conn->inTransaction());
    }
    try {
        conn->exec("insert into note values (2, $1)", {Value(withNul)});
        ADD_FAILURE() << "the text was written";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), refusal);
    }
    conn->exec("insert into note values (3, $1)", {Value(QStringLiteral("abcd"))});
    EXPECT_EQ(db->adminScalar("select string_agg(id || ':' || text, ',') from note"), "3:abcd");
}

// While the work holds its transaction, a statement that does not run on it is refused: a list
// reopened meanwhile never joins the transaction by accident. Datasets named for reopening are
// read in the commit's round trip and keep their row and, when asked, their sort.
TEST_F(UnitOfWorkTest, OnlyTheWorksStatementsJoinItsTransactionAndListsReopenWithTheCommit)
{
    Dataset list(*conn);
    list.setSql("select id, amount from acc order by id");
    list.open();
    list.setSort("amount DESC");
    list.setRecNo(2); // id 2
    runAction(*conn, [&](UnitOfWork& work) {
        work.exec("update acc set amount = 500 where id = 2");
        work.send();
        Dataset meanwhile(*conn);
        meanwhile.setSql("select count(*) from acc");
        EXPECT_THROW(meanwhile.open(), platform::Error);
        work.exec("insert into acc values (3, 300)");
        work.reopen(list, true, true);
        const auto before = conn->roundTrips();
        work.commit();
        EXPECT_EQ(conn->roundTrips() - before, 1u);
    });
    ASSERT_TRUE(list.active());
    EXPECT_EQ(list.sort(), "amount DESC");
    EXPECT_EQ(list.recordCount(), 3);
    EXPECT_EQ(list.recNo(), 2);
    EXPECT_EQ(list.field("id").asInt(), 3); // 500, 300, 100: the second row is now id 3
    EXPECT_EQ(list.fieldAt(0, "amount").asInt(), 500);
}

// A unit of work inside another is a savepoint: its failure undoes only its own part.
TEST_F(UnitOfWorkTest, NestedWorkIsASavepoint)
{
    runAction(*conn, [&](UnitOfWork& outer) {
        outer.exec("update acc set amount = 1 where id = 1");
        outer.send();
        EXPECT_THROW(runAction(*conn,
                               [&](UnitOfWork& inner) {
                                   inner.exec("update acc set amount = 2 where id = 2");
                                   inner.exec("insert into acc values (1, 1)"); // duplicate key
                                   inner.send();
                               }),
                     DbError);
        runAction(*conn, [&](UnitOfWork& inner) { // not sent before its rollback: nothing to undo
            inner.exec("delete from acc");
        });
        runAction(*conn, [&](UnitOfWork& inner) {
            inner.exec("insert into acc values (4, 4)");
            inner.commit(); // releases the savepoint; the outer work sends it
        });
        outer.commit();
    });
    EXPECT_EQ(amounts(), "1:1,2:50,4:4");
}

// Two actions lock the same two rows in opposite order: the server breaks the deadlock by
// failing one of them, which runs again and succeeds.
TEST_F(UnitOfWorkTest, DeadlockIsRetriedAndBothActionsSucceed)
{
    auto second = other();
    std::atomic<int> lockedFirst{0};
    const auto retriesBefore = retriesMade();
    auto transfer = [&](Connection& c, int from, int to) {
        int attempt = 0;
        runAction(c, [&](UnitOfWork& work) {
            work.exec("update acc set amount = amount - 1 where id = :id", {{"id", from}});
            work.send();
            if (++attempt == 1) { // both hold their first row before either asks for the second
                ++lockedFirst;
                for (int i = 0; i < 500 && lockedFirst < 2; ++i)
                    QThread::msleep(2);
            }
            work.exec("update acc set amount = amount + 1 where id = :id", {{"id", to}});
            work.commit();
        });
    };
    std::string failure;
    std::thread t([&] {
        try {
            transfer(*second, 2, 1);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    transfer(*conn, 1, 2);
    t.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(amounts(), "1:100,2:50");
    EXPECT_GE(retriesMade() - retriesBefore, 1u);
}

TEST(Bind, NamedParametersBecomePlaceholdersInOrder)
{
    const Statement s = bind("select :b, :A, :b::text, ':a' -- :c", {{"a", 1}, {"B", "x"}});
    EXPECT_EQ(s.sql, "select $1, $2, $1::text, ':a' -- :c");
    ASSERT_EQ(s.values.size(), 2u);
    EXPECT_EQ(s.values[0].toDisplay(), "x");
    EXPECT_EQ(s.values[1].toDisplay(), "1");
    EXPECT_THROW(bind("select :a", {{"c", 1}}), platform::Error);
}

// The commit went through and only reading a list again afterwards failed (a statement cancelled
// at that moment): the action stays done; the error is about the list.
TEST_F(UnitOfWorkTest, ListThatCannotBeReadAfterTheCommitDoesNotUndoTheAction)
{
    Dataset broken(*conn);
    broken.setSql("select 1 / (select count(*) - count(*) from acc) as x");
    EXPECT_THROW(runAction(*conn,
                           [&](UnitOfWork& work) {
                               work.exec("update acc set amount = 7 where id = 1");
                               work.reopen(broken);
                               work.commit();
                           }),
                 DbError);
    EXPECT_EQ(amounts(), "1:7,2:50");
    EXPECT_FALSE(conn->inTransaction());
    runAction(*conn, [&](UnitOfWork& work) { // the connection goes on
        work.exec("update acc set amount = 8 where id = 1");
        work.commit();
    });
    EXPECT_EQ(amounts(), "1:8,2:50");
}

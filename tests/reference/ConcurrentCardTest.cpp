// Two workstations change the same row: the card saved second is refused instead of writing over
// the first one's change, and offers the current values.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/OperationTypeList.h"
#include "reference/OperationTypeCard.h"
#include "support/AppFixture.h"
#include "support/Workstation.h"

#include <functional>

namespace {

const QString kChanged = QStringLiteral("Запись изменена другим пользователем. Показать текущие значения?");

class ConcurrentCardTest : public testsupport::DemoAppTest {
protected:
    platform::db::Dataset& types() { return dataModule->operationTypes; }
    void withList(const std::function<void(OperationTypeList&)>& drive)
    {
        host.once<OperationTypeList>([drive](OperationTypeList& list) { drive(list); });
        mainWindowScreen->operationTypesCommand->trigger();
    }
    QString stored(int id) const
    {
        return value(QStringLiteral("select concat(s_caption, '|', s_description) from mnf_operation.operation_type where id = %1").arg(id));
    }
    // The other workstation saves the same card (its statement, its own connection).
    void savedElsewhere(testsupport::OtherWorkstation& other, int id, const QString& caption, const QString& description)
    {
        other.connection().exec("update mnf_operation.operation_type set s_caption = $1, s_description = $2 where id = $3",
                                {platform::db::Value(caption), platform::db::Value(description), platform::db::Value(id)});
    }
};

TEST_F(ConcurrentCardTest, CardSavedSecondIsRefusedAndKeepsTheFirstChange)
{
    testsupport::OtherWorkstation other(*db);
    withList([&](OperationTypeList& list) {
        ASSERT_TRUE(types().locate("id", 4));
        host.once<OperationTypeCard>([&](OperationTypeCard& card) {
            EXPECT_EQ(card.nameBox->text(), "Покраска");
            card.descriptionBox->setText("Окраска жидкая");
            savedElsewhere(other, 4, "Покраска", "Окраска порошковая, две камеры");

            prompter.answerYes(kChanged);
            card.saveButton->click();
            EXPECT_TRUE(card.isVisible()) << "the card stays open";
            EXPECT_EQ(stored(4), "Покраска|Окраска порошковая, две камеры") << "the first change is kept";
            EXPECT_EQ(card.descriptionBox->text(), "Окраска порошковая, две камеры") << "the card shows the current values";

            // Seen: saved again, it writes.
            card.descriptionBox->setText("Окраска жидкая");
            card.saveButton->click();
            EXPECT_FALSE(card.isVisible());
        });
        list.changeButton->click();
    });
    EXPECT_EQ(stored(4), "Покраска|Окраска жидкая");
}

// A row another workstation changed after the list showed it is not deleted: the user is told,
// the list shows the current values, and a delete of the row as now seen goes through.
TEST_F(ConcurrentCardTest, RowChangedElsewhereIsNotDeletedUntilSeen)
{
    sql("insert into mnf_operation.operation_type (id, s_caption, s_description) values (90, 'Шлифовка', 'вручную')");
    testsupport::OtherWorkstation other(*db);
    withList([&](OperationTypeList& list) {
        ASSERT_TRUE(types().locate("id", 90));
        savedElsewhere(other, 90, "Шлифовка", "станком");
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsWarning(
            "Запись изменена другим пользователем и не удалена. Список показывает её текущие значения."));
        EXPECT_EQ(stored(90), "Шлифовка|станком");
        ASSERT_TRUE(types().locate("id", 90));
        EXPECT_EQ(types().field("s_description").asString(), "станком") << "the list shows the current values";

        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(value("select count(*) from mnf_operation.operation_type where id = 90"), "0");
    });
}

} // namespace

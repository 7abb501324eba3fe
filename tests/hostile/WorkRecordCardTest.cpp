// Hostile input into the work-record card of the production journal: the quantity, the hours and
// the defects of a new record on a line in production, the rest filled validly.
#include "hostile/Sweep.h"
#include "production/JournalFixture.h"

namespace {

using namespace hostile;
using namespace journaltest;

class HostileWorkRecordTest : public JournalTest {};

TEST_F(HostileWorkRecordTest, RecordBoxesStoreWhatIsTypedOrRefuseWithoutWriting)
{
    const QString newest = QStringLiteral(
        "select coalesce((select %1::text from accounts_dep.smena where id_doc_item = %2 and data = current_date "
        "order by id desc limit 1), '<none>')");
    const QStringList tables{"accounts_dep.smena", "accounts_dep.h_tabel", "mnf_app.app_spec",
                             "mnf_proc_tech.tp_operation", "stk_stocks.stock"};
    withJournal([&](ProductionJournal& journal) {
        // The record just made is taken away again, so that every save starts from the same line.
        auto reset = [this] {
            sql(QStringLiteral("delete from accounts_dep.smena where id_doc_item = %1 and data = current_date").arg(kBracketLine));
        };
        auto record = [&](const Enter& enter) {
            withNewRecord(journal, [&](WorkRecordEditor& editor) {
                fill(editor, kBracket, kBracketLine, kPopov, QStringLiteral("10"), QStringLiteral("8"));
                prompter.clear();
                enter(editor);
                editor.saveButton->click();
                editor.exitButton->click();
            });
        };
        const std::vector<Card> cards{
            {"запись о работе", tables,
             {{"Кол-во", Kind::Integer /* pieces are whole */, member<WorkRecordEditor>(&WorkRecordEditor::quantityBox), newest.arg("kol_vo").arg(kBracketLine)},
              {"Время", Kind::Integer, member<WorkRecordEditor>(&WorkRecordEditor::hoursBox), newest.arg("time").arg(kBracketLine)},
              {"Брак", Kind::Integer, member<WorkRecordEditor>(&WorkRecordEditor::defectsBox), newest.arg("brak").arg(kBracketLine)}},
             reset,
             record},
        };
        hostile::report("work records", hostile::sweep(cards, prompter, *db));
    });
}

} // namespace

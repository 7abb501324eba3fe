// The production journal and the record editor over the demo plant, driven as a shift master does:
// logged in, the journal from "Производство" / "Табель", the editor with the real worker picker.
//
// Demo lines in production (state 2): line 3, Стеллаж СТ-2000 x20 (order 2), cutting done, welding
// 8 of 20 (rate 55), today's records in shift 1 (Павлов, 2) and overtime (Степанов, 1); line 4,
// Кронштейн КР-40 окрашенный x200 (order 2), nothing recorded, first operation cutting at 4.50,
// mass 0.6 of Лист 08пс 2,0 мм (item 2: 740 in the raw store, 150 of it reserved).
#pragma once

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "production/RecordEditing.h"
#include "production/WorkRecordEditor.h"
#include "production/ProductionJournal.h"
#include "reference/WorkerList.h"
#include "support/AppFixture.h"
#include "support/Picks.h"
#include "support/UserActions.h"

#include <QDate>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace journaltest {

inline const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");
inline const QString kTooMany = QStringLiteral("Количество изделий не может быть больше требуемого!");

inline constexpr int kRack = 14;    // Стеллаж СТ-2000
inline constexpr int kBracket = 13; // Кронштейн КР-40 окрашенный
inline constexpr int kRackLine = 3;
inline constexpr int kBracketLine = 4;
inline constexpr int kPopov = 5;
inline constexpr int kLebedev = 6;
inline constexpr int kNovikov = 7;
inline constexpr int kStepanov = 9;
inline constexpr int kPavlov = 10;
inline constexpr int kSemenov = 11;

class JournalTest : public testsupport::DemoAppTest {
protected:
    // Logs in (the shift master by default) and opens the journal from "Производство" / "Табель".
    void withJournal(const std::function<void(ProductionJournal&)>& drive, const QString& name = QStringLiteral("master"),
                     const QString& password = QStringLiteral("master1"))
    {
        login(name, password, [&](MainWindow& main) {
            host.once<ProductionJournal>([&](ProductionJournal& journal) { drive(journal); });
            main.journalCommand->trigger();
        });
    }

    // "Добавить" in the journal, with the editor driven by drive.
    void withNewRecord(ProductionJournal& journal, const std::function<void(WorkRecordEditor&)>& drive)
    {
        host.once<WorkRecordEditor>([&](WorkRecordEditor& editor) { drive(editor); });
        journal.addButton->click();
    }

    static void chooseLine(WorkRecordEditor& editor, int product, int line) { recordediting::chooseLine(editor, product, line); }

    // The next worker pick (the personnel list in mode 11) chooses this person.
    void scriptWorkerPick(int personId) { testsupport::scriptWorkerPick(host, 11, personId); }

    // Fills the editor for a line as a user does: product, line, worker, quantity, hours and
    // defects, then leaves the quantity box.
    void fill(WorkRecordEditor& editor, int product, int line, int worker, const QString& quantity, const QString& hours,
              const QString& defects = QStringLiteral("0"))
    {
        chooseLine(editor, product, line);
        if (worker != 0) {
            scriptWorkerPick(worker);
            editor.pickWorkerButton->click();
        }
        editor.quantityBox->setText(quantity);
        editor.hoursBox->setText(hours);
        editor.defectsBox->setText(defects);
        editor.quantityBoxLeft();
    }

    // The journal list of the shift shown: "worker:quantity:hours" of each row, in the list's order.
    static QString shown(ProductionJournal& journal)
    {
        QStringList rows;
        for (int row = 0; row < journal.recordsGrid->model()->rowCount(); ++row)
            rows << testsupport::cell(journal.recordsGrid, row, 0) + ":" + testsupport::cell(journal.recordsGrid, row, 6) + ":"
                        + testsupport::cell(journal.recordsGrid, row, 5);
        return rows.join(QLatin1Char(' '));
    }

    // A worker's hours in the time sheet on a day in a shift ("-" without a row).
    QString sheet(int worker, int shift, const QDate& day) const
    {
        return value(QStringLiteral("select coalesce((select d%1::text from accounts_dep.h_tabel where w_id = %2 and smena = %3 "
                                    "and month = %4 and year = %5), '-')")
                         .arg(day.day())
                         .arg(worker)
                         .arg(shift)
                         .arg(day.month())
                         .arg(day.year()));
    }
    // "worker:quantity:defects:hours" of a line's records made today, in the order made.
    QString todays(int line) const
    {
        return value(QStringLiteral("select coalesce(string_agg(w_id || ':' || kol_vo || ':' || brak || ':' || time, ' ' order by id), '') "
                                    "from accounts_dep.smena where id_doc_item = %1 and data = current_date")
                         .arg(line));
    }
};

} // namespace journaltest

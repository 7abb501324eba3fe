// Shift record entry: one piece of a worker's work on a production line with its pay; then the brigade it is divided among.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/Decimal.h"
#include "platform/ui/DataText.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace production {

// The record editor on a new record of the date in the session's shift, or on the current record
// of the journal's shift list. `shiftList` is read again by a save or a division; each returns
// whether it was.
bool addWorkRecord(const QDate& date, platform::db::Dataset& shiftList);
bool changeWorkRecord(platform::db::Dataset& shiftList);

} // namespace production

class TForm11 : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the production journal.
    static constexpr int kModeAdd = 1;
    static constexpr int kModeChange = 2;

    explicit TForm11(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    // Esc and the window's close button leave as "Выход" does.
    void reject() override;


    void LCB_id_docCloseUp();      // a product chosen: its lines in production
    void LCB_id_doc_itemCloseUp(); // a line chosen: its remainder and first open operation
    void Button3Click();           // "..." (or a click on Edit1): the worker picker in mode 11
    void Edit3Exit();              // leaving the quantity: hours checked, rate and amount shown
    void Edit6Exit();              // leaving the hours
    void Edit4Exit();              // leaving the defects
    void Button1Click();           // "Запись"
    void Button7Click();           // brigade "Добавить"
    void Button8Click();           // brigade "Удалить"
    void Button9Click();           // brigade "Сохранить": divides the record on the server
    void Button2Click();           // "Выход": drops a brigade that was not divided

    QGroupBox* GroupBox1; // "Закрыто мастером"
    QLabel* ProductLabel;
    platform::ui::LookupCombo* LCB_id_doc;      // the product
    platform::ui::LookupCombo* LCB_id_doc_item; // the production line
    QPushButton* Button3;                       // "..."
    QLineEdit* Edit1;                           // the worker's name (read-only)
    platform::ui::DataText* DBText1;            // the operation
    QLineEdit* Edit3;                           // quantity
    QLineEdit* Edit6;                           // hours
    platform::ui::DatePicker* DTimeP;           // the day of the work
    QLineEdit* Edit4;                           // defects
    QLineEdit* Edit7;                           // "Цена база"
    QLineEdit* Edit8;                           // "Цена итог"
    QLineEdit* Edit5;                           // "Сумма"
    QPushButton* Button1;                       // "Запись"
    QLabel* Label10;                            // the record's id
    platform::ui::Grid* DBGrid2;                // the brigade
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button2;

    // The products that have lines in production, and the lines of one product (id_ii).
    platform::db::Dataset app_spec;
    platform::db::Dataset app_doc_by_gds;
    // A saved record's product and order (s_id), for change mode.
    platform::db::Dataset v_mnf_requisition;
    platform::db::Dataset v_mnf_requisition_item;
    // The open operations of a line (app_spec_id), the first one first.
    platform::db::Dataset tp_operation;
    // The brigade of a record (s_id).
    platform::db::Dataset fio_smena_gds;

    int WorkerId = 0;
    int RecordWorkerId = 0; // the worker of the record saved since add mode was prepared
    int MemberId = 0;       // the person last picked for the brigade
    qint64 RecordId = 0;    // the record being changed or just saved
    qint64 ProductId = 0;
    qint64 OperationId = 0;
    qint64 OrderDocId = 0;
    qint64 OrderLineId = 0;
    platform::db::Decimal Price;  // the operation's rate
    platform::db::Decimal MaxQty; // the most that may be recorded
    // Whether a save or a division of this opening has already read the journal's list again.
    bool ListReopened = false;

private:
    // The worker picker in mode 11: writes the name box and the worker it hands back; whether a
    // worker was handed back (not the record's own).
    bool pickWorker();

    friend bool production::addWorkRecord(const QDate&, platform::db::Dataset&);
    friend bool production::changeWorkRecord(platform::db::Dataset&);
    // A new record of the date; a change of the shift list's current record; and what the
    // shift list gets back after a change.
    void PrepareAdd(const QDate& date, platform::db::Dataset& shiftList);
    void PrepareChange(platform::db::Dataset& record);
    void RestoreAfterChange();
    // The journal's list of the session's shift, which a save or a division reads again.
    platform::db::Dataset* shiftList_ = nullptr;
    void buildRecordBoxes();
    void buildBrigade();
    void wire();

    void recordNew(const platform::db::Decimal& quantity, int defects, int hours);
    void saveChange(int hours);
    void enterBrigadeState();
    bool hoursAreWhole();
    // What leaving the quantity does; the quantity, or nullopt when a box holds no fit number.
    std::optional<platform::db::Decimal> leaveQuantity();
    void showAmount(const platform::db::Decimal& quantity);

    bool opened_ = false; // activated since shown (a picker closing activates it again)
};

extern ui::OnFirstUse<TForm11> Form11;

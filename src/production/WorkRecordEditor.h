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

class WorkRecordEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the production journal.
    static constexpr int kModeAdd = 1;
    static constexpr int kModeChange = 2;

    explicit WorkRecordEditor(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    // Esc and the window's close button leave as "Выход" does.
    void reject() override;

    void productChosen();   // a product chosen: its lines in production
    void lineChosen();      // a line chosen: its remainder and first open operation
    void chooseWorker();    // "..." (or a click on workerBox): the worker picker in mode 11
    void quantityBoxLeft(); // leaving the quantity: hours checked, rate and amount shown
    void hoursBoxLeft();    // leaving the hours
    void defectsBoxLeft();  // leaving the defects
    void save();            // "Запись"
    void addMember();       // brigade "Добавить"
    void removeMember();    // brigade "Удалить"
    void divideRecord();    // brigade "Сохранить": divides the record on the server
    void leave();           // "Выход": drops a brigade that was not divided

    QGroupBox* recordGroup; // "Закрыто мастером"
    QLabel* productLabel;
    platform::ui::LookupCombo* productBox;   // the product
    platform::ui::LookupCombo* orderLineBox; // the production line
    QPushButton* pickWorkerButton;           // "..."
    QLineEdit* workerBox;                    // the worker's name (read-only)
    platform::ui::DataText* operationText;   // the operation
    QLineEdit* quantityBox;
    QLineEdit* hoursBox;
    platform::ui::DatePicker* workDate;      // the day of the work
    QLineEdit* defectsBox;
    QLineEdit* basePriceBox;         // "Цена база"
    QLineEdit* finalPriceBox;        // "Цена итог"
    QLineEdit* amountBox;            // "Сумма"
    QPushButton* saveButton;         // "Запись"
    QLabel* recordIdLabel;           // the record's id
    platform::ui::Grid* brigadeGrid; // the brigade
    QPushButton* addMemberButton;
    QPushButton* removeMemberButton;
    QPushButton* divideButton;
    QPushButton* exitButton;

    // The products that have lines in production, and the lines of one product (id_ii).
    platform::db::Dataset productsInProduction;
    platform::db::Dataset productLines;
    // A saved record's product and order (s_id), for change mode.
    platform::db::Dataset recordProduct;
    platform::db::Dataset recordOrder;
    // The open operations of a line (app_spec_id), the first one first.
    platform::db::Dataset openOperations;
    // The brigade of a record (s_id).
    platform::db::Dataset brigade;

    int workerId = 0;
    int recordWorkerId = 0; // the worker of the record saved since add mode was prepared
    int memberId = 0;       // the person last picked for the brigade
    qint64 recordId = 0;    // the record being changed or just saved
    qint64 productId = 0;
    qint64 operationId = 0;
    qint64 orderId = 0;
    qint64 orderLineId = 0;
    platform::db::Decimal rate;        // the operation's rate
    platform::db::Decimal maxQuantity; // the most that may be recorded
    // Whether a save or a division of this opening has already read the journal's list again.
    bool listReopened = false;

private:
    // The worker picker in mode 11: writes the name box and the worker it hands back; whether a
    // worker was handed back (not the record's own).
    bool pickWorker();

    friend bool production::addWorkRecord(const QDate&, platform::db::Dataset&);
    friend bool production::changeWorkRecord(platform::db::Dataset&);
    // A new record of the date; a change of the shift list's current record; and what the
    // shift list gets back after a change.
    void prepareAdd(const QDate& date, platform::db::Dataset& shiftList);
    void prepareChange(platform::db::Dataset& record);
    void restoreAfterChange();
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

extern ui::OnFirstUse<WorkRecordEditor> workRecordEditor;

// Production journal: the work records of one date and shift; also holds the login values other screens read.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

class ProductionJournal : public ui::Screen {
    Q_OBJECT
public:
    explicit ProductionJournal(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    // The list of the session's shift: shift1Records to overtimeRecords for shifts 1 to 4 (4 is overtime),
    // shift1Records for any other value.
    platform::db::Dataset& currentShiftList() const;

    void dateChanged();          // another date: the four lists of that date
    void shiftChosen(int shift); // a shift button checked: its list in the grid
    void addRecord();            // "Добавить": the record editor in add mode
    void changeRecord();         // "Изменить": the record editor on the current record
    void showOrders();           // "Заявки": the production orders with "Очистить работы"
    void readAgain();            // "Обновить"

    QRadioButton* shift1Radio;
    QRadioButton* shift2Radio;
    QRadioButton* shift3Radio;
    QRadioButton* overtimeRadio;
    platform::ui::DatePicker* journalDate;
    QCheckBox* weekendCheck; // "Выходной": checked on Saturdays and Sundays
    platform::ui::Grid* recordsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* ordersButton;
    QPushButton* refreshButton;
    QPushButton* exitButton;

private:
    bool opened_ = false; // activated since shown (its own dialogs closing activate it again)
    // Reads the four lists of the date in journalDate again, in one round trip.
    void openShiftLists();
    void showWeekend();
    // What the login may do here: the record buttons for full rights; an economist only looks.
    void applyRights();

    platform::db::Dataset* shiftLists_[4]; // shift1Records .. overtimeRecords
};

extern ui::OnFirstUse<ProductionJournal> productionJournal;

namespace production {

// "Табель" (the production journal) as the menu opens it: today's records of the session's shift.
void showJournal();

} // namespace production

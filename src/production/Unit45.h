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

class TForm45 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm45(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    // The list of the session's shift: shift1Records to overtimeRecords for shifts 1 to 4 (4 is overtime),
    // shift1Records for any other value.
    platform::db::Dataset& ShiftList() const;

    void DateTChange();              // another date: the four lists of that date
    void RadioButtonClick(int shift); // a shift button checked: its list in the grid
    void Button1Click();             // "Добавить": the record editor in add mode
    void Button2Click();             // "Изменить": the record editor on the current record
    void Button7Click();             // "Заявки": the production orders with "Очистить работы"
    void Button8Click();             // "Обновить"

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    platform::ui::DatePicker* DateT;
    QCheckBox* CBox1; // "Выходной": checked on Saturdays and Sundays
    platform::ui::Grid* DBGrid2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button4;

private:
    bool opened_ = false; // activated since shown (its own dialogs closing activate it again)
    // Reads the four lists of the date in DateT again, in one round trip.
    void openShiftLists();
    void showWeekend();
    // What the login may do here: the record buttons for full rights; an economist only looks.
    void applyRights();

    platform::db::Dataset* shiftLists_[4]; // shift1Records .. overtimeRecords
};

extern ui::OnFirstUse<TForm45> Form45;

namespace production {

// "Табель" (the production journal) as the menu opens it: today's records of the session's shift.
void showJournal();

} // namespace production

// A worker's work records of a month (opened from the piece-rate pay): date, shift, product, operation, hours, quantity, defects, rate and pay.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QPushButton>

class TForm69 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm69(QWidget* parent = nullptr);

    // Opens the worker's records of the month in one shift (1 .. 4) or all (0), shows the screen
    // modally and closes the list again.
    void ShowRecords(int workerId, const QString& fio, int year, int month, int shift);

    platform::db::Dataset works;

    QLabel* Label1; // the worker and the month
    platform::ui::Grid* DBGrid1;
    QPushButton* Button4; // "Выход"
};

extern ui::OnFirstUse<TForm69> Form69;

namespace production {

// A worker's records of the month in one shift (1 .. 4) or all (0), shown modally.
void showWorkerRecords(int workerId, const QString& name, int year, int month, int shift);

} // namespace production

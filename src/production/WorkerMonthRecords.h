// A worker's work records of a month (opened from the piece-rate pay): date, shift, product, operation, hours, quantity, defects, rate and pay.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLabel>
#include <QPushButton>

class WorkerMonthRecords : public ui::Screen {
    Q_OBJECT
public:
    explicit WorkerMonthRecords(QWidget* parent = nullptr);

    // Opens the worker's records of the month in one shift (1 .. 4) or all (0), shows the screen
    // modally and closes the list again.
    void showRecords(int workerId, const QString& fio, int year, int month, int shift);

    platform::db::Dataset works;

    QLabel* workerMonthLabel; // the worker and the month
    platform::ui::Grid* recordsGrid;
    QPushButton* exitButton; // "Выход"
};

extern ui::OnFirstUse<WorkerMonthRecords> workerMonthRecords;

namespace production {

// A worker's records of the month in one shift (1 .. 4) or all (0), shown modally.
void showWorkerRecords(int workerId, const QString& name, int year, int month, int shift);

} // namespace production

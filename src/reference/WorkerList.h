// Personnel list: employees with position, department and role; also the worker picker.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class WorkerList : public ui::Screen {
    Q_OBJECT
public:
    explicit WorkerList(QWidget* parent = nullptr);
    // The worker picker other screens ask for (see ui::Pickers): shown in pick mode `mode` for a
    // caller holding `heldId` (the record's worker in mode 11, the header's person in 43 and 61);
    // returns what the pick hands back (also left in chosenWorker).
    ui::PickedWorker showAsPicker(int mode, int heldId);
    void FormActivate() override;

    void addWorker(); // "Добавить"
    void changeOrPick(); // "Изменить", or "Выбрать" in pick mode; also a double click
    void deleteWorker(); // "Удалить"

    platform::ui::Grid* workersGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox;
    QPushButton* exitButton;

    // 1 when the last pick in mode 11 handed a worker back, else 0; reset on each activation.
    int workerPicked = 0;

    // The id the caller of a pick holds, set by the opener next to Tag; what the last pick handed
    // back, reset on each activation.
    int heldWorkerId = 0;
    ui::PickedWorker chosenWorker;

private:
    void changeWorker();
    void pickForRecord();
    void pickForHeader();
};

extern ui::OnFirstUse<WorkerList> workerList;

namespace reference {

// "Персонал" as the menu opens it: the employees, with "Добавить" and "Удалить".
void showPersonnel();
// Offers the worker pickers of this list to the other screens (at start-up; the list is made on
// the first pick).
void offerWorkerPickers();

} // namespace reference

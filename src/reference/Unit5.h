// Personnel list: employees with position, department and role; also the worker picker.
#pragma once

#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"

#include <QLineEdit>
#include <QPushButton>

class TForm5 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    // The worker picker other screens ask for (see ui::Pickers): shown in pick mode `mode`;
    // returns Picked.
    int showAsPicker(int mode);
    void FormActivate() override;

    void Button1Click(); // "Добавить"
    void Button2Click(); // "Изменить", or "Выбрать" in pick mode; also a double click
    void Button3Click(); // "Удалить"

    platform::ui::Grid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // search
    QPushButton* Button4;

    // 1 when the last pick in mode 11 handed a worker back, else 0; reset on each activation.
    int Picked = 0;

    // The callers of the pick modes, set by the opener next to Tag.
    ui::WorkerPickCaller11* Caller11 = nullptr;
    ui::WorkerPickCallerHeader* Caller43 = nullptr;
    ui::WorkerPickCallerHeader* Caller61 = nullptr;

private:
    void changeWorker();
    void pickForRecord(ui::WorkerPickCaller11* caller);
    void pickForHeader(ui::WorkerPickCallerHeader* caller);
};

extern ui::OnFirstUse<TForm5> Form5;

namespace reference {

// "Персонал" as the menu opens it: the employees, with "Добавить" and "Удалить".
void showPersonnel();
// Offers the worker pickers of this list to the other screens (at start-up; the list is made on
// the first pick).
void offerWorkerPickers();

} // namespace reference

// Worker card: surname, first name, patronymic, position, department and role of one employee.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QLineEdit>
#include <QPushButton>

class TForm2 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void Button1Click(); // "Записать"

    // Opens the three lists of the card (when closed), each sorted by caption.
    void OpenTables();
    // Closes the three lists.
    void CloseTables();

    // The longest surname, first name and patronymic: joined with two blanks they still fit the
    // person's caption column (254 characters).
    static constexpr int kNameLength = 84;

    QLineEdit* Edit1; // Фамилия
    QLineEdit* Edit2; // Имя
    QLineEdit* Edit3; // Отчество
    platform::ui::LookupCombo* LCB_staffpos;
    platform::ui::LookupCombo* LCB_department;
    platform::ui::LookupCombo* LCB_roles;
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    // The card's own lists: whole tables, sorted by caption on the client.
    platform::db::Dataset staffpos;
    platform::db::Dataset department;
    platform::db::Dataset roles;
    // Insert, update and delete of a person.

    // The person being changed (set by the list in change mode).
    int EditedId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm2> Form2;

namespace reference {

// What the worker card shows of a worker when it opens to change him.
struct WorkerValues {
    QString surname;
    QString firstName;
    QString patronymic;
    qint64 roleId = 0;
    qint64 departmentId = 0;
    qint64 positionId = 0;
};

// The worker card, empty, for a new worker (the lookup boxes on the first position, role and
// department); a save adds him to the personnel list and makes him its current row. Returns
// whether the worker was saved.
bool addWorker();
// The worker card showing the person personId, for a change; a save writes it and reopens the
// personnel list on his row. Returns whether the change was saved.
bool changeWorker(int personId, const WorkerValues& worker);

} // namespace reference

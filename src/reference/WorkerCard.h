// Worker card: surname, first name, patronymic, position, departments and role of one employee.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "platform/ui/LookupCombo.h"

#include <QLineEdit>
#include <QPushButton>

class WorkerCard : public ui::Screen {
    Q_OBJECT
public:
    explicit WorkerCard(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void save(); // "Записать"

    // Opens the three lists of the card (when closed), each sorted by caption.
    void openLists();
    // Closes the three lists.
    void closeLists();

    // The longest surname, first name and patronymic: joined with two blanks they still fit the
    // person's caption column (254 characters).
    static constexpr int kNameLength = 84;

    QLineEdit* surnameBox; // Фамилия
    QLineEdit* firstNameBox; // Имя
    QLineEdit* patronymicBox; // Отчество
    platform::ui::LookupCombo* positionBox;
    platform::ui::LookupCombo* departmentBox;
    platform::ui::LookupCombo* roleBox;
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The card's own lists: whole tables, sorted by caption on the client.
    platform::db::Dataset positions;
    platform::db::Dataset departments;
    platform::db::Dataset roles;
    // Insert, update and delete of a person.

    // The person being changed (set by the list in change mode).
    int editedPersonId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<WorkerCard> workerCard;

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
// departments); a save adds him to the personnel list and makes him its current row. Returns
// whether the worker was saved.
bool addWorker();
// The worker card showing the person personId, for a change; a save writes it and reopens the
// personnel list on his row. Returns whether the change was saved.
bool changeWorker(int personId, const WorkerValues& worker);

} // namespace reference

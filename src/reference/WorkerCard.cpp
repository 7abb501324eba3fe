/*
 * Edits one employee through three name edits and three lookup boxes. Each box is backed by the
 * card's own sorted copy of the position, department or role table. fields_ binds every widget to
 * a person column and computes s_caption from the names. addWorker and changeWorker fill the card,
 * set Tag (1 for insert, 2 for update) and open the lists before the modal show. save() passes
 * both statements and dataModule->workers to saveCard, adding the person id when updating.
 * FormClose closes the lists again, so each show must reopen them.
 */
#include "reference/WorkerCard.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<WorkerCard> workerCard;

namespace {

// s_caption here is never typed in; fields_ computes it from the three names.
constexpr const char* kInsertPerson =
    R"sql(INSERT INTO cmn_contractor.person (s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role)VALUES(:s_caption, :s_second_name, :s_first_name, :s_third_name, :id_staffpos, :id_department, :id_role))sql";
constexpr const char* kUpdatePerson =
    R"sql(UPDATE cmn_contractor.person SET s_caption=:s_caption, s_second_name=:s_second_name, s_first_name=:s_first_name, s_third_name=:s_third_name, id_staffpos=:id_staffpos, id_department=:id_department, id_role=:id_role where cmn_contractor.person.id=:id)sql";

constexpr const char* kStaffposTable = "hrms_staffpos.staffpos";
constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kRolesTable = "adm_role.roles";
constexpr const char* kByCaption = "s_caption ASC";

} // namespace

WorkerCard::WorkerCard(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop),
      positions(dataModule->connection),
      departments(dataModule->connection),
      roles(dataModule->connection)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Работники"));
    positions.setTable(QString::fromLatin1(kStaffposTable));
    departments.setTable(QString::fromLatin1(kDepartmentTable));
    roles.setTable(QString::fromLatin1(kRolesTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о работнике"));
    surnameBox = card.addEdit(QStringLiteral("Фамилия"), kNameLength);
    firstNameBox = card.addEdit(QStringLiteral("Имя"), kNameLength);
    patronymicBox = card.addEdit(QStringLiteral("Отчество"), kNameLength);
    positionBox = card.addLookup(QStringLiteral("Должность"));
    departmentBox = card.addLookup(QStringLiteral("Подразделение"));
    roleBox = card.addLookup(QStringLiteral("Роль"));
    positionBox->setList(&positions, QStringLiteral("id"), QStringLiteral("s_caption"));
    departmentBox->setList(&departments, QStringLiteral("id"), QStringLiteral("s_caption"));
    roleBox->setList(&roles, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(418, 220));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    using Rule = ui::CardFields::Rule;
    fields_.text(surnameBox, QStringLiteral("s_second_name"), Rule::Required);
    fields_.text(firstNameBox, QStringLiteral("s_first_name"), Rule::Required);
    fields_.text(patronymicBox, QStringLiteral("s_third_name"), Rule::Required);
    // All six fields are required, so none of the three keys can be left unset.
    fields_.key(roleBox, QStringLiteral("id_role"), Rule::Required);
    fields_.key(departmentBox, QStringLiteral("id_department"), Rule::Required);
    fields_.key(positionBox, QStringLiteral("id_staffpos"), Rule::Required);
    // The full name: surname, first name and patronymic separated by single blanks.
    fields_.computed(QStringLiteral("s_caption"), [this] {
        return QStringList{surnameBox->text().trimmed(), firstNameBox->text().trimmed(), patronymicBox->text().trimmed()}.join(QLatin1Char(' '));
    });
    connectHandler(saveButton, &QPushButton::clicked, this, &WorkerCard::save);
}

void WorkerCard::FormCreate()
{
    // The base FormCreate runs before the wheel keys are installed.
    Screen::FormCreate();
    ui::installWheelKeys(*this, {roleBox, positionBox, departmentBox});
}

void WorkerCard::FormActivate()
{
    surnameBox->setFocus();
}

void WorkerCard::FormClose()
{
    closeLists();
}

void WorkerCard::openLists()
{
    // The lists are opened in a fixed order, each sorted by caption.
    for (platform::db::Dataset* list : {&positions, &roles, &departments})
        ui::openSorted(*list, QString::fromLatin1(kByCaption));
}

void WorkerCard::closeLists()
{
    positions.close();
    roles.close();
    departments.close();
}

void WorkerCard::save()
{
    const bool inserting = Tag == 1;
    // An update binds :id to editedPersonId, which changeWorker set; an insert passes no extra
    // parameters.
    ui::saveCard(*this, fields_, {kInsertPerson, kUpdatePerson, &dataModule->workers, true}, inserting,
                 inserting ? platform::db::Params{} : platform::db::Params{{QStringLiteral("id"), editedPersonId}});
}

namespace reference {

bool addWorker()
{
    WorkerCard& card = *workerCard;
    card.surnameBox->clear();
    card.firstNameBox->clear();
    card.patronymicBox->clear();
    card.setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    // Tag 1 makes save() insert.
    card.Tag = 1;
    // The lookup boxes keep the position, departments and role chosen last.
    card.openLists();
    card.positions.first();
    card.roles.first();
    card.departments.first();
    return card.showModal() == platform::ui::mrOk;
}

bool changeWorker(int personId, const WorkerValues& worker)
{
    WorkerCard& card = *workerCard;
    card.setWindowTitle(QStringLiteral("Изменение данных работника"));
    card.Tag = 2;
    // openLists skips lists that are already open, so closing them first forces all three tables
    // to be read again.
    card.closeLists();
    card.openLists();
    card.surnameBox->setText(worker.surname);
    card.firstNameBox->setText(worker.firstName);
    card.patronymicBox->setText(worker.patronymic);
    // The keys are set after the lists are opened, so each box can find its row.
    card.roleBox->setKeyValue(worker.roleId);
    card.departmentBox->setKeyValue(worker.departmentId);
    card.positionBox->setKeyValue(worker.positionId);
    // Read by save() for the update's :id.
    card.editedPersonId = personId;
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

/*
 * Edits one worker in a modal card with three name boxes and three lookups. The lookups' lists are
 * the card's own datasets on the data module's connection, sorted by caption when opened.
 * addWorker and changeWorker fill the card, set Tag (1 insert, 2 change) and open those lists
 * before showing it; the lists are closed again when the card closes. On save, fields_ gathers the
 * names, the three ids and a computed full name. saveCard then runs either the insert or the
 * update against the workers dataset, with EditedId as :id for the update.
 */
#include "reference/Unit2.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm2> Form2;

namespace {

constexpr const char* kInsertPerson =
    R"sql(INSERT INTO cmn_contractor.person (s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role)VALUES(:s_caption, :s_second_name, :s_first_name, :s_third_name, :id_staffpos, :id_department, :id_role))sql";
constexpr const char* kUpdatePerson =
    R"sql(UPDATE cmn_contractor.person SET s_caption=:s_caption, s_second_name=:s_second_name, s_first_name=:s_first_name, s_third_name=:s_third_name, id_staffpos=:id_staffpos, id_department=:id_department, id_role=:id_role where cmn_contractor.person.id=:id)sql";

constexpr const char* kStaffposTable = "hrms_staffpos.staffpos";
constexpr const char* kDepartmentTable = "cmn_department.department";
constexpr const char* kRolesTable = "adm_role.roles";
constexpr const char* kByCaption = "s_caption ASC";

} // namespace

TForm2::TForm2(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop),
      staffpos(dataModule->connection),
      department(dataModule->connection),
      roles(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Работники"));
    staffpos.setTable(QString::fromLatin1(kStaffposTable));
    department.setTable(QString::fromLatin1(kDepartmentTable));
    roles.setTable(QString::fromLatin1(kRolesTable));

    ui::CardBuilder card(*this, QStringLiteral("Данные о работнике"));
    Edit1 = card.addEdit(QStringLiteral("Фамилия"), kNameLength);
    Edit2 = card.addEdit(QStringLiteral("Имя"), kNameLength);
    Edit3 = card.addEdit(QStringLiteral("Отчество"), kNameLength);
    LCB_staffpos = card.addLookup(QStringLiteral("Должность"));
    LCB_department = card.addLookup(QStringLiteral("Подразделение"));
    LCB_roles = card.addLookup(QStringLiteral("Роль"));
    LCB_staffpos->setList(&staffpos, QStringLiteral("id"), QStringLiteral("s_caption"));
    LCB_department->setList(&department, QStringLiteral("id"), QStringLiteral("s_caption"));
    LCB_roles->setList(&roles, QStringLiteral("id"), QStringLiteral("s_caption"));
    const auto buttons = card.finish(QSize(418, 220));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    using Rule = ui::CardFields::Rule;
    fields_.text(Edit1, QStringLiteral("s_second_name"), Rule::Required);
    fields_.text(Edit2, QStringLiteral("s_first_name"), Rule::Required);
    fields_.text(Edit3, QStringLiteral("s_third_name"), Rule::Required);
    // All three lookups are required, so a worker cannot be saved without a position, department
    // and role.
    fields_.key(LCB_roles, QStringLiteral("id_role"), Rule::Required);
    fields_.key(LCB_department, QStringLiteral("id_department"), Rule::Required);
    fields_.key(LCB_staffpos, QStringLiteral("id_staffpos"), Rule::Required);
    // The full name: surname, first name and patronymic separated by single blanks.
    fields_.computed(QStringLiteral("s_caption"), [this] {
        // Each part is trimmed before the join; e.g. ' Иванов', 'Иван ' and 'Иванович' give
        // 'Иванов Иван Иванович'.
        return QStringList{Edit1->text().trimmed(), Edit2->text().trimmed(), Edit3->text().trimmed()}.join(QLatin1Char(' '));
    });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::FormCreate()
{
    Screen::FormCreate();
    // Runs after the base setup, on the three lookup boxes.
    ui::installWheelKeys(*this, {LCB_roles, LCB_staffpos, LCB_department});
}

void TForm2::FormActivate()
{
    // Each activation puts the cursor in the surname box.
    Edit1->setFocus();
}

void TForm2::FormClose()
{
    CloseTables();
}

void TForm2::OpenTables()
{
    for (platform::db::Dataset* list : {&staffpos, &roles, &department})
        ui::openSorted(*list, QString::fromLatin1(kByCaption));
}

void TForm2::CloseTables()
{
    staffpos.close();
    roles.close();
    department.close();
}

void TForm2::Button1Click()
{
    const bool inserting = Tag == 1;
    // Only the update gets a parameter: for changeWorker(42, …) it is id=42, matching the
    // statement's where clause.
    ui::saveCard(*this, fields_, {kInsertPerson, kUpdatePerson, &dataModule->workers, true}, inserting,
                 inserting ? platform::db::Params{} : platform::db::Params{{QStringLiteral("id"), EditedId}});
}

namespace reference {

bool addWorker()
{
    TForm2& card = *Form2;
    card.Edit1->clear();
    card.Edit2->clear();
    card.Edit3->clear();
    card.setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    card.Tag = 1;
    // The lookup boxes keep the position, department and role chosen last.
    card.OpenTables();
    card.staffpos.first();
    card.roles.first();
    card.department.first();
    return card.showModal() == platform::ui::mrOk;
}

bool changeWorker(int personId, const WorkerValues& worker)
{
    TForm2& card = *Form2;
    card.setWindowTitle(QStringLiteral("Изменение данных работника"));
    card.Tag = 2;
    // Closing first makes OpenTables load the lists afresh, so rows added since the last open are
    // offered.
    card.CloseTables();
    card.OpenTables();
    card.Edit1->setText(worker.surname);
    card.Edit2->setText(worker.firstName);
    card.Edit3->setText(worker.patronymic);
    // The keys are set only after OpenTables, on lists that are already loaded.
    card.LCB_roles->setKeyValue(worker.roleId);
    card.LCB_department->setKeyValue(worker.departmentId);
    card.LCB_staffpos->setKeyValue(worker.positionId);
    // Set before the card is shown, because the save reads it for the :id parameter.
    card.EditedId = personId;
    return card.showModal() == platform::ui::mrOk;
}

} // namespace reference

// Hostile input into the reference cards and the item cards: every box of each, changed on a demo
// row through its list as the main menu opens it.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "hostile/Sweep.h"
#include "items/OperationEditor.h"
#include "items/ItemList.h"
#include "items/ProcessEditor.h"
#include "items/ProcessList.h"
#include "items/ItemEditor.h"
#include "reference/CounterpartyCard.h"
#include "reference/WorkerCard.h"
#include "reference/PositionList.h"
#include "reference/PositionCard.h"
#include "reference/NomenclatureKindList.h"
#include "reference/NomenclatureKindCard.h"
#include "reference/DepartmentList.h"
#include "reference/DepartmentCard.h"
#include "reference/CounterpartyList.h"
#include "reference/RoleAdministration.h"
#include "reference/WorkerList.h"
#include "reference/RoleCard.h"
#include "reference/OperationTypeList.h"
#include "reference/OperationTypeCard.h"
#include "support/AppFixture.h"

#include <map>

namespace {

using namespace hostile;

// A fixture whose helpers build a Card's save step from a menu command, a list and a card form.
class HostileReferenceTest : public testsupport::DemoAppTest {
protected:
    // Opens the list from the menu command, makes the row current, opens the card with the list's
    // button and, on the card, enters the text and clicks the card's save button.
    template <typename List, typename CardForm>
    std::function<void(const Enter&)> change(QAction* command, platform::db::Dataset& rows, int id,
                                             QPushButton* List::*open, QPushButton* CardForm::*save)
    {
        // The dataset is captured by pointer and the rest by value, because the step runs later,
        // once per input. Handlers are armed from the inside out, and the command is triggered
        // last.
        return [this, command, rows = &rows, id, open, save](const Enter& enter) {
            host.once<List>([&](List& list) {
                // EXPECT rather than ASSERT, so a missing row is recorded without returning before
                // the card handler is armed.
                EXPECT_TRUE(rows->locate("id", id)) << "row " << id << " not listed";
                host.once<CardForm>([&](CardForm& card) {
                    enter(card);
                    (card.*save)->click();
                });
                (list.*open)->click();
            });
            // Triggering the command opens the list, whose handler clicks open, whose card handler
            // enters and saves.
            command->trigger();
        };
    }
    // The same for "Добавить": the card opens empty, fill puts valid values into the boxes it requires.
    template <typename List, typename CardForm>
    std::function<void(const Enter&)> add(QAction* command, QPushButton* List::*open, QPushButton* CardForm::*save,
                                          std::function<void(CardForm&)> fill)
    {
        // fill runs before enter, so if fill also sets the box under test, the hostile text
        // overwrites its valid value.
        return [this, command, open, save, fill](const Enter& enter) {
            host.once<List>([&](List& list) {
                host.once<CardForm>([&](CardForm& card) {
                    fill(card);
                    enter(card);
                    (card.*save)->click();
                });
                (list.*open)->click();
            });
            command->trigger();
        };
    }
};

// Table names used three ways: as the card's snapshot table, as the key into the id map, and as
// the table a box's readBack queries.
const char* const kPerson = "cmn_contractor.person";
const char* const kPosition = "hrms_staffpos.staffpos";
const char* const kKind = "cmn_inventory_items.nomenclature";
const char* const kDepartment = "cmn_department.department";
const char* const kOperationType = "mnf_operation.operation_type";
const char* const kCounterparty = "cmn_contractor.jur_person";
const char* const kRole = "adm_role.roles";
const char* const kItem = "cmn_inventory_items.inventory_items";

// The statement that reads a column of the card's row back (the row changed, or the one added).
using ReadBack = std::function<QString(const char* table, const char* column)>;

// The boxes of the reference and item cards, whether a record is changed or added.
struct ReferenceBoxes {
    // One box list per card, in the order of the table constants above.
    std::vector<Box> person, position, kind, department, operationType, counterparty, role, item;
};

// read supplies each box's readBack query, so one list serves both tests: the change test reads a
// fixed id and the add test reads the newest row. The counterparty boxes pass trims = false, so a
// blanks-only input must be stored as typed rather than as empty.
ReferenceBoxes referenceBoxes(const ReadBack& read)
{
    return {
        {{"Фамилия", Kind::Text, member<WorkerCard>(&WorkerCard::surnameBox), read(kPerson, "s_second_name")},
         {"Имя", Kind::Text, member<WorkerCard>(&WorkerCard::firstNameBox), read(kPerson, "s_first_name")},
         {"Отчество", Kind::Text, member<WorkerCard>(&WorkerCard::patronymicBox), read(kPerson, "s_third_name")}},
        {{"Наименование", Kind::Text, member<PositionCard>(&PositionCard::nameBox), read(kPosition, "s_caption")},
         {"Описание", Kind::Text, member<PositionCard>(&PositionCard::descriptionBox), read(kPosition, "s_description")}},
        {{"Наименование", Kind::Text, member<NomenclatureKindCard>(&NomenclatureKindCard::nameBox), read(kKind, "s_caption")}},
        {{"Наименование", Kind::Text, member<DepartmentCard>(&DepartmentCard::nameBox), read(kDepartment, "s_caption")},
         {"Описание", Kind::Text, member<DepartmentCard>(&DepartmentCard::descriptionBox), read(kDepartment, "s_description")}},
        {{"Операция", Kind::Text, member<OperationTypeCard>(&OperationTypeCard::nameBox), read(kOperationType, "s_caption")},
         {"Описание", Kind::Text, member<OperationTypeCard>(&OperationTypeCard::descriptionBox), read(kOperationType, "s_description")}},
        {{"Полное ниамен.", Kind::Text, member<CounterpartyCard>(&CounterpartyCard::fullNameBox), read(kCounterparty, "s_full_caption"), false},
         {"Наименование", Kind::Text, member<CounterpartyCard>(&CounterpartyCard::shortNameBox), read(kCounterparty, "s_caption"), false},
         {"ИНН", Kind::Text, member<CounterpartyCard>(&CounterpartyCard::innBox), read(kCounterparty, "s_inn"), false},
         {"ОГРН", Kind::Text, member<CounterpartyCard>(&CounterpartyCard::ogrnBox), read(kCounterparty, "s_ogrn"), false}},
        {{"Наименование", Kind::Text, member<RoleCard>(&RoleCard::nameBox), read(kRole, "s_caption")},
         {"Ситемное имя", Kind::Text, member<RoleCard>(&RoleCard::systemNameBox), read(kRole, "s_name")}},
        {{"Наименование", Kind::Text, member<ItemEditor>(&ItemEditor::nameBox), read(kItem, "marka")},
         {"Длина (мм)", Kind::Decimal, member<ItemEditor>(&ItemEditor::lengthBox), read(kItem, "width")},
         {"Толщина (мм)", Kind::Decimal, member<ItemEditor>(&ItemEditor::thicknessBox), read(kItem, "thick")},
         {"Масса", Kind::Decimal, member<ItemEditor>(&ItemEditor::massBox), read(kItem, "massa")},
         {"Расход краски", Kind::Decimal, member<ItemEditor>(&ItemEditor::paintUseBox), read(kItem, "ral_cons")}},
    };
}

// The first arg fills %1 and %2, and the second fills %3. For example,
// column("cmn_contractor.person", "s_first_name", 2) gives "select coalesce(s_first_name::text,
// '<null>') from cmn_contractor.person where id = 2".
QString column(const char* table, const char* name, int id)
{
    return QStringLiteral("select coalesce(%2::text, '<null>') from %1 where id = %3")
        .arg(QLatin1String(table), QLatin1String(name))
        .arg(id);
}

// The column of the row added last.
QString newest(const char* table, const char* name)
{
    return QStringLiteral("select coalesce((select %2::text from %1 order by id desc limit 1), '<none>')")
        .arg(QLatin1String(table), QLatin1String(name));
}

TEST_F(HostileReferenceTest, EveryBoxStoresWhatIsTypedOrRefusesWithoutWriting)
{
    // A short alias, captured by the operation card's step below.
    auto* dm = dataModule;
    // The row each card changes.
    const std::map<QString, int> ids{{kPerson, 2},     {kPosition, 6},     {kKind, 4}, {kDepartment, 3},
                                     {kOperationType, 7}, {kCounterparty, 7}, {kRole, 7}, {kItem, 1}};
    // ids.at throws for a table that is not in the map, so each table read here must have an
    // entry.
    const ReferenceBoxes boxes =
        referenceBoxes([&](const char* table, const char* name) { return column(table, name, ids.at(table)); });
    // The process and operation cards use fixed ids (7 and 8) directly rather than the map.
    const char* process = "mnf_proc_tech.proc_tech";
    const char* operation = "mnf_operation.operation";
    prompter.alwaysAnswerYes(QStringLiteral("Сохранить изменения?")); // the process editor asks before saving

    // None of these cards has a reset, because each save changes the same existing row again.
    const std::vector<Card> cards{
        {"работник", {kPerson},
         boxes.person,
         {},
         change<WorkerList, WorkerCard>(mainWindowScreen->personnelCommand, dm->workers, ids.at(kPerson), &WorkerList::changeButton, &WorkerCard::saveButton)},
        {"должность", {kPosition},
         boxes.position,
         {},
         change<PositionList, PositionCard>(mainWindowScreen->positionsCommand, dm->positions, ids.at(kPosition), &PositionList::changeButton, &PositionCard::saveButton)},
        {"вид номенклатуры", {kKind},
         boxes.kind,
         {},
         change<NomenclatureKindList, NomenclatureKindCard>(mainWindowScreen->nomenclatureKindsCommand, dm->nomenclature, ids.at(kKind), &NomenclatureKindList::changeButton, &NomenclatureKindCard::saveButton)},
        {"подразделение", {kDepartment},
         boxes.department,
         {},
         change<DepartmentList, DepartmentCard>(mainWindowScreen->departmentsCommand, dm->departments, ids.at(kDepartment), &DepartmentList::changeButton, &DepartmentCard::saveButton)},
        {"вид операции", {kOperationType},
         boxes.operationType,
         {},
         change<OperationTypeList, OperationTypeCard>(mainWindowScreen->operationTypesCommand, dm->operationTypes, ids.at(kOperationType), &OperationTypeList::changeButton, &OperationTypeCard::saveButton)},
        {"контрагент", {kCounterparty},
         boxes.counterparty,
         {},
         change<CounterpartyList, CounterpartyCard>(mainWindowScreen->counterpartiesCommand, dm->counterparties, ids.at(kCounterparty), &CounterpartyList::changeButton, &CounterpartyCard::saveButton)},
        {"роль", {kRole},
         boxes.role,
         {},
         change<RoleAdministration, RoleCard>(mainWindowScreen->roleAdministrationCommand, dm->roles, ids.at(kRole), &RoleAdministration::changeButton, &RoleCard::saveButton)},
        {"ТМЦ", {kItem},
         boxes.item,
         {},
         change<ItemList, ItemEditor>(mainWindowScreen->itemsCommand, dm->items, ids.at(kItem), &ItemList::changeButton, &ItemEditor::saveButton)},
        {"техпроцесс", {process},
         {{"Наименование ТП:", Kind::Text, member<ProcessEditor>(&ProcessEditor::nameBox), column(process, "s_caption", 7)}},
         {},
         change<ProcessList, ProcessEditor>(mainWindowScreen->processesCommand, dm->processes, 7, &ProcessList::changeButton, &ProcessEditor::saveButton)},
        {"операция техпроцесса", {operation},
         {{"№ по порядку", Kind::Integer, member<OperationEditor>(&OperationEditor::numberBox), column(operation, "orderby", 8)},
          {"Цена", Kind::Decimal, member<OperationEditor>(&OperationEditor::priceBox), column(operation, "price", 8)}},
         {},
         [this, dm](const Enter& enter) {
             // The operation card is reached through three levels: process list, process editor,
             // then operation editor. The handlers are nested in that order and armed before the
             // command fires.
             host.once<ProcessList>([&](ProcessList& list) {
                 EXPECT_TRUE(dm->processes.locate("id", 4));
                 host.once<ProcessEditor>([&](ProcessEditor& editor) {
                     // On failure, the ASSERT returns from this handler before the operation
                     // handler is armed, so enter never runs and Run::save reports that the card
                     // was not opened.
                     ASSERT_TRUE(dm->operations.locate("id", 8));
                     host.once<OperationEditor>([&](OperationEditor& card) {
                         enter(card);
                         card.saveButton->click();
                     });
                     // The record number less one is taken as the grid row, so the double-click
                     // opens the operation that locate made current.
                     editor.operationsGrid->doubleClickRow(dm->operations.recNo() - 1);
                 });
                 list.changeButton->click();
             });
             // Triggering the command starts the chain.
             mainWindowScreen->processesCommand->trigger();
         }},
    };
    // Prints and records how many reference and item boxes were swept.
    hostile::report("reference and items", hostile::sweep(cards, prompter, *db));
}

TEST_F(HostileReferenceTest, EveryBoxOfANewRecordStoresWhatIsTypedOrRefusesWithoutWriting)
{
    // newest is the ReadBack, so every box reads the row with the highest id, which is the one the
    // last successful save added.
    const ReferenceBoxes boxes = referenceBoxes(newest);

    // There is no reset: each stored save adds a further row, and newest reads the latest. The
    // nomenclature-kind fill is empty because its only box is the one under test.
    const std::vector<Card> cards{
        {"новый работник", {kPerson},
         boxes.person,
         {},
         add<WorkerList, WorkerCard>(mainWindowScreen->personnelCommand, &WorkerList::addButton, &WorkerCard::saveButton, [](WorkerCard& card) {
             // Every box this card requires gets a valid value, the lookup boxes by key, so that
             // only the box under test can cause a refusal.
             card.surnameBox->setText("Иванов");
             card.firstNameBox->setText("Иван");
             card.patronymicBox->setText("Иванович");
             card.positionBox->setKeyValue(6);
             card.departmentBox->setKeyValue(4);
             card.roleBox->setKeyValue(3);
         })},
        {"новая должность", {kPosition},
         boxes.position,
         {},
         add<PositionList, PositionCard>(mainWindowScreen->positionsCommand, &PositionList::addButton, &PositionCard::saveButton,
                               [](PositionCard& card) { card.nameBox->setText("Шлифовщик"); })},
        {"новый вид номенклатуры", {kKind},
         boxes.kind,
         {},
         add<NomenclatureKindList, NomenclatureKindCard>(mainWindowScreen->nomenclatureKindsCommand, &NomenclatureKindList::addButton, &NomenclatureKindCard::saveButton, [](NomenclatureKindCard&) {})},
        {"новое подразделение", {kDepartment},
         boxes.department,
         {},
         add<DepartmentList, DepartmentCard>(mainWindowScreen->departmentsCommand, &DepartmentList::addButton, &DepartmentCard::saveButton,
                               [](DepartmentCard& card) { card.nameBox->setText("Участок сборки"); })},
        {"новый вид операции", {kOperationType},
         boxes.operationType,
         {},
         add<OperationTypeList, OperationTypeCard>(mainWindowScreen->operationTypesCommand, &OperationTypeList::addButton, &OperationTypeCard::saveButton,
                             [](OperationTypeCard& card) { card.nameBox->setText("Шлифовка"); })},
        {"новый контрагент", {kCounterparty},
         boxes.counterparty,
         {},
         add<CounterpartyList, CounterpartyCard>(mainWindowScreen->counterpartiesCommand, &CounterpartyList::addButton, &CounterpartyCard::saveButton,
                               [](CounterpartyCard& card) { card.fullNameBox->setText("ООО «Ромашка»"); })},
        {"новая роль", {kRole},
         boxes.role,
         {},
         add<RoleAdministration, RoleCard>(mainWindowScreen->roleAdministrationCommand, &RoleAdministration::addButton, &RoleCard::saveButton, [](RoleCard& card) {
             // Both required role boxes are filled; the box under test then overwrites one of
             // them.
             card.nameBox->setText("Контролёр");
             card.systemNameBox->setText("qc");
         })},
        {"новая ТМЦ", {kItem},
         boxes.item,
         {},
         add<ItemList, ItemEditor>(mainWindowScreen->itemsCommand, &ItemList::addButton, &ItemEditor::saveButton, [](ItemEditor& card) {
             // The name, type and unit are filled so that a save can succeed whichever box is
             // under test.
             card.nameBox->setText("Уголок 40х40");
             card.typeBox->setKeyValue(2);
             card.unitBox->setKeyValue(4);
         })},
    };
    // Prints and records how many boxes of new records were swept.
    hostile::report("new reference records and items", hostile::sweep(cards, prompter, *db));
}

} // namespace

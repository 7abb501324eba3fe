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
#include "reference/Unit14.h"
#include "reference/Unit2.h"
#include "reference/Unit26.h"
#include "reference/Unit27.h"
#include "reference/Unit28.h"
#include "reference/Unit29.h"
#include "reference/Unit30.h"
#include "reference/Unit31.h"
#include "reference/Unit34.h"
#include "reference/Unit35.h"
#include "reference/Unit5.h"
#include "reference/Unit58.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "support/AppFixture.h"

#include <map>

namespace {

using namespace hostile;

class HostileReferenceTest : public testsupport::DemoAppTest {
protected:
    // Opens the list from the menu command, makes the row current, opens the card with the list's
    // button and, on the card, enters the text and clicks the card's save button.
    template <typename List, typename CardForm>
    std::function<void(const Enter&)> change(QAction* command, platform::db::Dataset& rows, int id,
                                             QPushButton* List::*open, QPushButton* CardForm::*save)
    {
        return [this, command, rows = &rows, id, open, save](const Enter& enter) {
            host.once<List>([&](List& list) {
                EXPECT_TRUE(rows->locate("id", id)) << "row " << id << " not listed";
                host.once<CardForm>([&](CardForm& card) {
                    enter(card);
                    (card.*save)->click();
                });
                (list.*open)->click();
            });
            command->trigger();
        };
    }
    // The same for "Добавить": the card opens empty, fill puts valid values into the boxes it requires.
    template <typename List, typename CardForm>
    std::function<void(const Enter&)> add(QAction* command, QPushButton* List::*open, QPushButton* CardForm::*save,
                                          std::function<void(CardForm&)> fill)
    {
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
    std::vector<Box> person, position, kind, department, operationType, counterparty, role, item;
};

ReferenceBoxes referenceBoxes(const ReadBack& read)
{
    return {
        {{"Фамилия", Kind::Text, member<TForm2>(&TForm2::Edit1), read(kPerson, "s_second_name")},
         {"Имя", Kind::Text, member<TForm2>(&TForm2::Edit2), read(kPerson, "s_first_name")},
         {"Отчество", Kind::Text, member<TForm2>(&TForm2::Edit3), read(kPerson, "s_third_name")}},
        {{"Наименование", Kind::Text, member<TForm27>(&TForm27::Edit1), read(kPosition, "s_caption")},
         {"Описание", Kind::Text, member<TForm27>(&TForm27::Edit2), read(kPosition, "s_description")}},
        {{"Наименование", Kind::Text, member<TForm29>(&TForm29::Edit1), read(kKind, "s_caption")}},
        {{"Наименование", Kind::Text, member<TForm31>(&TForm31::Edit1), read(kDepartment, "s_caption")},
         {"Описание", Kind::Text, member<TForm31>(&TForm31::Edit2), read(kDepartment, "s_description")}},
        {{"Операция", Kind::Text, member<TForm9>(&TForm9::Edit1), read(kOperationType, "s_caption")},
         {"Описание", Kind::Text, member<TForm9>(&TForm9::Edit2), read(kOperationType, "s_description")}},
        {{"Полное ниамен.", Kind::Text, member<TForm14>(&TForm14::Edit1), read(kCounterparty, "s_full_caption"), false},
         {"Наименование", Kind::Text, member<TForm14>(&TForm14::Edit2), read(kCounterparty, "s_caption"), false},
         {"ИНН", Kind::Text, member<TForm14>(&TForm14::Edit3), read(kCounterparty, "s_inn"), false},
         {"ОГРН", Kind::Text, member<TForm14>(&TForm14::Edit4), read(kCounterparty, "s_ogrn"), false}},
        {{"Наименование", Kind::Text, member<TForm58>(&TForm58::Edit2), read(kRole, "s_caption")},
         {"Ситемное имя", Kind::Text, member<TForm58>(&TForm58::Edit1), read(kRole, "s_name")}},
        {{"Наименование", Kind::Text, member<ItemEditor>(&ItemEditor::nameBox), read(kItem, "marka")},
         {"Длина (мм)", Kind::Decimal, member<ItemEditor>(&ItemEditor::lengthBox), read(kItem, "width")},
         {"Толщина (мм)", Kind::Decimal, member<ItemEditor>(&ItemEditor::thicknessBox), read(kItem, "thick")},
         {"Масса", Kind::Decimal, member<ItemEditor>(&ItemEditor::massBox), read(kItem, "massa")},
         {"Расход краски", Kind::Decimal, member<ItemEditor>(&ItemEditor::paintUseBox), read(kItem, "ral_cons")}},
    };
}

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
    auto* dm = dataModule;
    // The row each card changes.
    const std::map<QString, int> ids{{kPerson, 2},     {kPosition, 6},     {kKind, 4}, {kDepartment, 3},
                                     {kOperationType, 7}, {kCounterparty, 7}, {kRole, 7}, {kItem, 1}};
    const ReferenceBoxes boxes =
        referenceBoxes([&](const char* table, const char* name) { return column(table, name, ids.at(table)); });
    const char* process = "mnf_proc_tech.proc_tech";
    const char* operation = "mnf_operation.operation";
    prompter.alwaysAnswerYes(QStringLiteral("Сохранить изменения?")); // the process editor asks before saving

    const std::vector<Card> cards{
        {"работник", {kPerson},
         boxes.person,
         {},
         change<TForm5, TForm2>(mainWindowScreen->personnelCommand, dm->workers, ids.at(kPerson), &TForm5::Button2, &TForm2::Button1)},
        {"должность", {kPosition},
         boxes.position,
         {},
         change<TForm26, TForm27>(mainWindowScreen->positionsCommand, dm->positions, ids.at(kPosition), &TForm26::Button2, &TForm27::Button1)},
        {"вид номенклатуры", {kKind},
         boxes.kind,
         {},
         change<TForm28, TForm29>(mainWindowScreen->nomenclatureKindsCommand, dm->nomenclature, ids.at(kKind), &TForm28::Button2, &TForm29::Button1)},
        {"подразделение", {kDepartment},
         boxes.department,
         {},
         change<TForm30, TForm31>(mainWindowScreen->departmentsCommand, dm->departments, ids.at(kDepartment), &TForm30::Button2, &TForm31::Button1)},
        {"вид операции", {kOperationType},
         boxes.operationType,
         {},
         change<TForm8, TForm9>(mainWindowScreen->operationTypesCommand, dm->operationTypes, ids.at(kOperationType), &TForm8::Button2, &TForm9::Button1)},
        {"контрагент", {kCounterparty},
         boxes.counterparty,
         {},
         change<TForm34, TForm14>(mainWindowScreen->counterpartiesCommand, dm->counterparties, ids.at(kCounterparty), &TForm34::Button2, &TForm14::Button5)},
        {"роль", {kRole},
         boxes.role,
         {},
         change<TForm35, TForm58>(mainWindowScreen->roleAdministrationCommand, dm->roles, ids.at(kRole), &TForm35::Button2, &TForm58::Button5)},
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
             host.once<ProcessList>([&](ProcessList& list) {
                 EXPECT_TRUE(dm->processes.locate("id", 4));
                 host.once<ProcessEditor>([&](ProcessEditor& editor) {
                     ASSERT_TRUE(dm->operations.locate("id", 8));
                     host.once<OperationEditor>([&](OperationEditor& card) {
                         enter(card);
                         card.saveButton->click();
                     });
                     editor.operationsGrid->doubleClickRow(dm->operations.recNo() - 1);
                 });
                 list.changeButton->click();
             });
             mainWindowScreen->processesCommand->trigger();
         }},
    };
    hostile::report("reference and items", hostile::sweep(cards, prompter, *db));
}

TEST_F(HostileReferenceTest, EveryBoxOfANewRecordStoresWhatIsTypedOrRefusesWithoutWriting)
{
    const ReferenceBoxes boxes = referenceBoxes(newest);

    const std::vector<Card> cards{
        {"новый работник", {kPerson},
         boxes.person,
         {},
         add<TForm5, TForm2>(mainWindowScreen->personnelCommand, &TForm5::Button1, &TForm2::Button1, [](TForm2& card) {
             card.Edit1->setText("Иванов");
             card.Edit2->setText("Иван");
             card.Edit3->setText("Иванович");
             card.LCB_staffpos->setKeyValue(6);
             card.LCB_department->setKeyValue(4);
             card.LCB_roles->setKeyValue(3);
         })},
        {"новая должность", {kPosition},
         boxes.position,
         {},
         add<TForm26, TForm27>(mainWindowScreen->positionsCommand, &TForm26::Button1, &TForm27::Button1,
                               [](TForm27& card) { card.Edit1->setText("Шлифовщик"); })},
        {"новый вид номенклатуры", {kKind},
         boxes.kind,
         {},
         add<TForm28, TForm29>(mainWindowScreen->nomenclatureKindsCommand, &TForm28::Button5, &TForm29::Button1, [](TForm29&) {})},
        {"новое подразделение", {kDepartment},
         boxes.department,
         {},
         add<TForm30, TForm31>(mainWindowScreen->departmentsCommand, &TForm30::Button5, &TForm31::Button1,
                               [](TForm31& card) { card.Edit1->setText("Участок сборки"); })},
        {"новый вид операции", {kOperationType},
         boxes.operationType,
         {},
         add<TForm8, TForm9>(mainWindowScreen->operationTypesCommand, &TForm8::Button1, &TForm9::Button1,
                             [](TForm9& card) { card.Edit1->setText("Шлифовка"); })},
        {"новый контрагент", {kCounterparty},
         boxes.counterparty,
         {},
         add<TForm34, TForm14>(mainWindowScreen->counterpartiesCommand, &TForm34::Button1, &TForm14::Button5,
                               [](TForm14& card) { card.Edit1->setText("ООО «Ромашка»"); })},
        {"новая роль", {kRole},
         boxes.role,
         {},
         add<TForm35, TForm58>(mainWindowScreen->roleAdministrationCommand, &TForm35::Button1, &TForm58::Button5, [](TForm58& card) {
             card.Edit2->setText("Контролёр");
             card.Edit1->setText("qc");
         })},
        {"новая ТМЦ", {kItem},
         boxes.item,
         {},
         add<ItemList, ItemEditor>(mainWindowScreen->itemsCommand, &ItemList::addButton, &ItemEditor::saveButton, [](ItemEditor& card) {
             card.nameBox->setText("Уголок 40х40");
             card.typeBox->setKeyValue(2);
             card.unitBox->setKeyValue(4);
         })},
    };
    hostile::report("new reference records and items", hostile::sweep(cards, prompter, *db));
}

} // namespace

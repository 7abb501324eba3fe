/*
 * Shows the shared operation types dataset with a caption search and works in two modes selected
 * by Tag. With Tag 0, as showOperationTypes sets it, "Изменить" opens the type card. With any
 * other Tag, the same button records the current type in chosenOperationType and closes the list
 * with mrOk. offerOperationTypePicker installs a function in ui::pickers() that opens the list in
 * mode 1 and returns the pick. That function leaves chosenOperationType empty again for the next
 * pick.
 */
#include "reference/OperationTypeList.h"

#include "data/DataModule.h"
#include "platform/db/DatasetLoan.h"
#include "platform/ui/Handler.h"
#include "reference/OperationTypeCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

ui::OnFirstUse<OperationTypeList> operationTypeList;

namespace {

constexpr const char* kDeleteOperationType = R"sql(delete from mnf_operation.operation_type where id=:id)sql";

// The typed text becomes s_caption like '<text>%', a match on the start of the caption.
constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

OperationTypeList::OperationTypeList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::NoSystemMenu)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Операции"));
    operationTypesGrid = new platform::ui::Grid(&dataModule->operationTypes, {
        {"s_caption", "Операции", 220},
        {"s_description", "Описание", 380}});
    ui::buildListScreen(*this, operationTypesGrid, QSize(646, 641), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, dataModule->operationTypes, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &OperationTypeList::addOperationType);
    connectHandler(changeButton, &QPushButton::clicked, this, &OperationTypeList::changeOrPick);
    connectHandler(deleteButton, &QPushButton::clicked, this, &OperationTypeList::deleteOperationType);
}

void OperationTypeList::FormActivate()
{
    // The search box is focused only when it is shown.
    if (searchBox->isVisible())
        searchBox->setFocus();
}

void OperationTypeList::addOperationType()
{
    reference::addOperationType();
}

void OperationTypeList::changeOrPick()
{
    auto& operation_type = dataModule->operationTypes;
    if (operation_type.isEmpty())
        return;
    // The row number is saved before either branch, so the position is put back after a change or
    // a pick.
    const int recNo = operation_type.recNo();
    // Tag 0 is the menu mode; mode 1 comes from the picker function below.
    if (Tag != 0)
        pickForOperation();
    else
        changeOperationType();
    // A save has reopened the list: back to the row it stood on.
    if (!operation_type.isEmpty())
        operation_type.setRecNo(recNo);
}

void OperationTypeList::changeOperationType()
{
    auto& operation_type = dataModule->operationTypes;
    reference::changeOperationType(operation_type.field("s_caption").asString().trimmed(),
                                   operation_type.field("s_description").asString().trimmed());
}

void OperationTypeList::pickForOperation()
{
    auto& operation_type = dataModule->operationTypes;
    // The name and id are read before closeModal ends the modal showing with mrOk.
    chosenOperationType.name = operation_type.field("s_caption").asString().trimmed();
    chosenOperationType.id = operation_type.field("id").asInt();
    closeModal(platform::ui::mrOk);
}

void OperationTypeList::deleteOperationType()
{
    auto& operation_type = dataModule->operationTypes;
    // Without a current row there is nothing to delete.
    if (operation_type.isEmpty())
        return;
    ui::deleteCurrentRow(operation_type, QString::fromLatin1(kDeleteOperationType));
}

namespace reference {

void showOperationTypes()
{
    OperationTypeList& list = *operationTypeList;
    // Mode 0, so "Изменить" opens the card rather than picking.
    list.Tag = 0;
    dataModule->operationTypes.open();
    // The menu mode shows "Добавить" and "Удалить"; the picker scope below also receives these
    // buttons.
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    dataModule->operationTypes.close();
}

void offerOperationTypePicker()
{
    // The operation editor's picker (mode 1): afterwards the list is itself again.
    ui::pickers().operationType = [] {
        // The member is cleared first, so closing the list without a pick returns an empty value.
        operationTypeList->chosenOperationType = {};
        platform::db::DatasetLoan types(dataModule->operationTypes);
        types->open();
        ui::PickerScope(*operationTypeList, 1, operationTypeList->addButton, operationTypeList->changeButton, operationTypeList->deleteButton, operationTypeList->searchBox).show();
        // Hands back the pick and empties the member again: exchange returns the old value and
        // stores {} in its place.
        return std::exchange(operationTypeList->chosenOperationType, {});
    };
}

} // namespace reference

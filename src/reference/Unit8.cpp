/*
 * Lists the operation types of dataModule->operationTypes in a grid, with a search box that
 * filters by caption prefix. Button1 opens the Unit9 card for a new type, Button2 either changes
 * the current row there or, when Tag is not 0, picks it, and Button3 deletes it.
 * showOperationTypes opens the dataset only for the span of one modal show with Tag 0.
 * offerOperationTypePicker registers a picker that borrows the dataset, shows the form through
 * PickerScope in mode 1 and hands back Chosen.
 */
#include "reference/Unit8.h"

#include "data/DataModule.h"
#include "platform/db/DatasetLoan.h"
#include "platform/ui/Handler.h"
#include "reference/Unit9.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

// Every function below reaches the form through this object, so the form is only built when one of
// them first runs.
ui::OnFirstUse<TForm8> Form8;

namespace {

constexpr const char* kDeleteOperationType = R"sql(delete from mnf_operation.operation_type where id=:id)sql";

// The search box text goes between this prefix and kSearchSuffix, so typing Св filters on
// s_caption like 'Св%', a prefix match.
constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

TForm8::TForm8(QWidget* parent)
    : Screen(parent, ui::WindowVariant::NoSystemMenu)
{
    setWindowTitle(QStringLiteral("Операции"));
    DBGrid1 = new platform::ui::Grid(&dataModule->operationTypes, {
        {"s_caption", "Операции", 220},
        {"s_description", "Описание", 380}});
    // The connects below use Button1 to Button3 and Edit1, so they need this call to have created
    // the widgets first.
    ui::buildListScreen(*this, DBGrid1, QSize(646, 641), {Button1, Button2, Button3, Edit1, Button4});

    ui::installSearch(Edit1, dataModule->operationTypes, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm8::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm8::Button3Click);
}

void TForm8::FormActivate()
{
    // The search box can be hidden, and only a shown box takes the focus.
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm8::Button1Click()
{
    reference::addOperationType();
}

void TForm8::Button2Click()
{
    auto& operation_type = dataModule->operationTypes;
    // An empty list has no current row to change or pick.
    if (operation_type.isEmpty())
        return;
    // Kept before the card opens. For example, on row 5 a save reopens the list and moves the
    // cursor elsewhere, and setRecNo(5) then puts it back.
    const int recNo = operation_type.recNo();
    if (Tag != 0)
        pickForOperation();
    else
        changeOperationType();
    // A save has reopened the list: back to the row it stood on.
    if (!operation_type.isEmpty())
        operation_type.setRecNo(recNo);
}

void TForm8::changeOperationType()
{
    auto& operation_type = dataModule->operationTypes;
    // The card gets the trimmed caption and description. It sets its own Tag to 2, so its save
    // becomes an update.
    reference::changeOperationType(operation_type.field("s_caption").asString().trimmed(),
                                   operation_type.field("s_description").asString().trimmed());
}

void TForm8::pickForOperation()
{
    auto& operation_type = dataModule->operationTypes;
    // Filled before closeModal, because the picker lambda reads Chosen once show() returns.
    Chosen.name = operation_type.field("s_caption").asString().trimmed();
    Chosen.id = operation_type.field("id").asInt();
    closeModal(platform::ui::mrOk);
}

void TForm8::Button3Click()
{
    auto& operation_type = dataModule->operationTypes;
    if (operation_type.isEmpty())
        return;
    ui::deleteCurrentRow(operation_type, QString::fromLatin1(kDeleteOperationType));
}

namespace reference {

void showOperationTypes()
{
    TForm8& list = *Form8;
    // Tag 0 makes Button2 change the row rather than pick it.
    list.Tag = 0;
    dataModule->operationTypes.open();
    // Add and delete are shown explicitly, so this mode has them whatever state the form was last
    // left in.
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    // The dataset is open only while the modal list is on screen.
    dataModule->operationTypes.close();
}

void offerOperationTypePicker()
{
    // The operation editor's picker (mode 1): afterwards the list is itself again.
    ui::pickers().operationType = [] {
        // Cleared first, so a cancelled pick hands back an empty value and not the previous
        // choice.
        Form8->Chosen = {};
        platform::db::DatasetLoan types(dataModule->operationTypes);
        types->open();
        ui::PickerScope(*Form8, 1, Form8->Button1, Form8->Button2, Form8->Button3, Form8->Edit1).show();
        // Returns the pick and leaves Chosen empty for the next run.
        return std::exchange(Form8->Chosen, {});
    };
}

} // namespace reference

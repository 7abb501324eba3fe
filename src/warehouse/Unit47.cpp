/*
 * Lists the data module's issueLines and issues the production line of the selected line.
 * showMaterialDemand opens issueLines, shows the screen modally and closes them again; FormClose
 * also switches their filter off. Button1Click, run by the button and by a double click, skips
 * lines of kind kIssuedWithTheLine and accepted lines, then calls movements::issueLine and reports
 * a missing store, paint store or operations. The "..." of the store column opens the store
 * chooser for the line's item.
 */
#include "warehouse/Unit47.h"

#include "data/DataModule.h"
#include "movements/Issue.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "warehouse/Unit57.h"

using movements::IssueOutcome;
using platform::ui::connectHandler;

ui::OnFirstUse<TForm47> Form47;

namespace {

// Paints and the like go out only together with the rest of their production line.
constexpr int kIssuedWithTheLine = 7;

const QString kNoStore = QStringLiteral("Необходимо указать склад отгрузки ТМЦ!");
const QString kNoPaintStore = QStringLiteral("Необходимо указать склад отгрузки для краски!");
const QString kNoOperations = QStringLiteral("Нет опреаций!");

} // namespace

TForm47::TForm47(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Потребность ТМЦ (47)"));
    // The "..." on this column triggers DBGridEh1EditButtonClick.
    platform::ui::GridColumn store{"s_caption", "Склад отгрузки", 200};
    store.ellipsis = true;
    DBGridEh1 = new platform::ui::Grid(&dataModule->issueLines, {
        {"marka", "Марка", 250},
        store,
        {"cnt_gds", "Количество", 90},
        {"msm_caption", "Ед. изм.", 60},
        {"d_datetime", "Дата", 150},
        {"id_app_doc", "Заявка", 60},
        {"id_app_spec", "Стр. спец.", 70},
        {"yesno", "Отпущено", 80}});

    Button1 = new QPushButton(QStringLiteral("Отгрузить"));
    ui::buildWorkListScreen(*this, DBGridEh1, QSize(1020, 520), {Button1}, {Edit2, Button4});

    connectHandler(Button1, &QPushButton::clicked, this, &TForm47::Button1Click);
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm47::Button1Click);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm47::DBGridEh1EditButtonClick);
}

void TForm47::FormClose()
{
    dataModule->issueLines.setFiltered(false);
    dataModule->issueLines.close();
}

void TForm47::DBGridEh1EditButtonClick()
{
    auto& lines = dataModule->issueLines;
    // An accepted line keeps its store; the chooser opens only for lines not yet issued.
    if (!lines.active() || lines.isEmpty() || lines.field("accept").asBool())
        return;
    // The chooser is given the line's item id (ii_id).
    warehouse::chooseIssueStore(lines.field("ii_id").asInt64());
}

void TForm47::Button1Click()
{
    auto& lines = dataModule->issueLines;
    if (!lines.active() || lines.isEmpty())
        return;
    // Such lines and already accepted lines are skipped without a message.
    if (lines.field("id_nom").asInt() == kIssuedWithTheLine || lines.field("accept").asBool())
        return;
    // The cursor shows busy for as long as the issue runs.
    platform::ui::BusyCursor busy;
    // The issue lines are handed over to be reopened, so the list shows the result.
    switch (movements::issueLine(dataModule->connection, lines.field("id").asInt64(), {{&lines}})) {
    case IssueOutcome::Issued:
        break;
    case IssueOutcome::NoStore:
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoStore);
        break;
    case IssueOutcome::NoPaintStore:
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPaintStore);
        break;
    case IssueOutcome::NoOperations:
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoOperations);
        break;
    case IssueOutcome::AlreadyIssued: // at another workstation meanwhile: the list shows it
    case IssueOutcome::LineGone:
        ui::refresh(lines);
        break;
    }
}

namespace warehouse {

void showMaterialDemand()
{
    TForm47& demand = *Form47;
    auto& lines = dataModule->issueLines;
    // Each opening resets Tag to 0 and makes "Отгрузить" visible.
    demand.Tag = 0;
    lines.open();
    demand.Button1->setVisible(true);
    demand.showModal();
    lines.close();
}

} // namespace warehouse

/*
 * A work list over the data module's issueLines. The ellipsis of the store column opens
 * IssueStorePicker for the line's item, and "Отгрузить" or a double click issues the line through
 * movements::issueLine, which reopens issueLines. showMaterialDemand opens the lines for the modal
 * session, and FormClose switches their filter off and closes them.
 */
#include "warehouse/MaterialIssue.h"

#include "data/DataModule.h"
#include "movements/Issue.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "warehouse/IssueStorePicker.h"

using movements::IssueOutcome;
using platform::ui::connectHandler;

ui::OnFirstUse<MaterialIssue> materialIssue;

namespace {

// Paints and the like go out only together with the rest of their production line.
constexpr int kIssuedWithTheLine = 7;

const QString kNoStore = QStringLiteral("Необходимо указать склад отгрузки ТМЦ!");
const QString kNoPaintStore = QStringLiteral("Необходимо указать склад отгрузки для краски!");
const QString kNoOperations = QStringLiteral("Нет опреаций!");

} // namespace

MaterialIssue::MaterialIssue(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("Потребность ТМЦ (47)"));
    // Only the store column gets the ellipsis, which calls chooseStore.
    platform::ui::GridColumn store{"s_caption", "Склад отгрузки", 200};
    store.ellipsis = true;
    issueLinesGrid = new platform::ui::Grid(&dataModule->issueLines, {
        {"marka", "Марка", 250},
        store,
        {"cnt_gds", "Количество", 90},
        {"msm_caption", "Ед. изм.", 60},
        {"d_datetime", "Дата", 150},
        {"id_app_doc", "Заявка", 60},
        {"id_app_spec", "Стр. спец.", 70},
        {"yesno", "Отпущено", 80}});

    issueButton = new QPushButton(QStringLiteral("Отгрузить"));
    // searchBox and exitButton are made by buildWorkListScreen.
    ui::buildWorkListScreen(*this, issueLinesGrid, QSize(1020, 520), {issueButton}, {searchBox, exitButton});

    connectHandler(issueButton, &QPushButton::clicked, this, &MaterialIssue::issueCurrentLine);
    connectHandler(issueLinesGrid, &platform::ui::Grid::rowDoubleClicked, this, &MaterialIssue::issueCurrentLine);
    connectHandler(issueLinesGrid, &platform::ui::Grid::ellipsisClicked, this, &MaterialIssue::chooseStore);
}

void MaterialIssue::FormClose()
{
    // The filter goes off so the next open of issueLines lists every line.
    dataModule->issueLines.setFiltered(false);
    dataModule->issueLines.close();
}

void MaterialIssue::chooseStore()
{
    auto& lines = dataModule->issueLines;
    // An issued line keeps its store: no picker opens for it.
    if (!lines.active() || lines.isEmpty() || lines.field("accept").asBool())
        return;
    // The result is not used; the picker reopens or refreshes issueLines itself.
    warehouse::chooseIssueStore(lines.field("ii_id").asInt64());
}

void MaterialIssue::issueCurrentLine()
{
    auto& lines = dataModule->issueLines;
    if (!lines.active() || lines.isEmpty())
        return;
    // Lines of nomenclature kind 7 and lines already issued are ignored without a message.
    if (lines.field("id_nom").asInt() == kIssuedWithTheLine || lines.field("accept").asBool())
        return;
    platform::ui::BusyCursor busy;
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
    // Both cases only refresh the list, so the line's new state shows.
    case IssueOutcome::AlreadyIssued: // at another workstation meanwhile: the list shows it
    case IssueOutcome::LineGone:
        ui::refresh(lines);
        break;
    }
}

namespace warehouse {

void showMaterialDemand()
{
    MaterialIssue& demand = *materialIssue;
    auto& lines = dataModule->issueLines;
    // The issue button is made visible each time the list opens from here.
    demand.Tag = 0;
    lines.open();
    demand.issueButton->setVisible(true);
    demand.showModal();
    lines.close();
}

} // namespace warehouse

/*
 * Builds list screens and runs their reads and writes. buildListScreen and buildWorkListScreen lay
 * out a grid over a bottom panel, RecordHeader adds read-only boxes above it, and installSearch
 * and installTitleSort turn the search box text and title clicks into dataset filters and sort
 * orders. The write helpers run the statements and the list's reopening in one unit of work. The
 * delete helpers add the confirmation and keep the list on its row. Guarded deletes report a row
 * changed elsewhere, and document deletes are refused while accepted lines exist.
 */
#include "ui/ListScreen.h"

#include "platform/db/RowVersion.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ui {

using platform::db::Dataset;

namespace {

// Up/Down in the search box move the list; variant A swallows the editing keys after that.
class SearchKeyFilter : public QObject {
public:
    SearchKeyFilter(QObject* parent, Dataset& dataset, SearchKeys keys)
        : QObject(parent), dataset_(dataset), keys_(keys) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down are always swallowed, even when the dataset is closed; only then are they
        // ignored.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            platform::ui::runGuarded([&] {
                if (dataset_.active())
                    key->key() == Qt::Key_Up ? dataset_.prior() : dataset_.next();
            });
            return true;
        }
        if (keys_ == SearchKeys::B)
            return false;
        // Variant A: typed characters and Backspace still reach the box, and so do Ctrl+A (the whole
        // text selected, to type over it), copy and paste; Enter and Esc reach the screen.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
        // Tab and Backtab also pass, so the focus can still leave the box. Left, Right, Home, End,
        // Delete and every other editing key are dropped.
        const bool passes = typed || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return
                            || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab
                            || key->key() == Qt::Key_Backtab || key->matches(QKeySequence::Paste)
                            || key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy);
        return !passes;
    }

private:
    Dataset& dataset_;
    SearchKeys keys_;
};

} // namespace

ListPanel buildListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize)
{
    ListPanel panel{new QPushButton(QStringLiteral("Добавить")), new QPushButton(QStringLiteral("Изменить")),
                    new QPushButton(QStringLiteral("Удалить")), new QLineEdit, new QPushButton(QStringLiteral("Выход"))};
    // Enter on the screen presses "Добавить" unless another button has the focus.
    panel.add->setDefault(true);
    panel.search->setMinimumWidth(200);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(panel.add);
    bottom->addWidget(panel.change);
    bottom->addWidget(panel.remove);
    bottom->addSpacing(12);
    bottom->addWidget(panel.search, 1);
    bottom->addSpacing(12);
    bottom->addWidget(panel.exit);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    form.resize(clientSize);
    platform::ui::connectHandler(panel.exit, &QPushButton::clicked, &form, [&form] { form.closeModal(platform::ui::mrCancel); });
    // The connection's context is the change button, which dropChangeButton uses to cut this link
    // alone. A disabled button does not react to a double click.
    QObject::connect(grid, &platform::ui::Grid::rowDoubleClicked, panel.change, [change = panel.change] {
        if (change->isEnabled())
            change->click();
    });
    return panel;
}

void dropChangeButton(const ListPanel& panel, platform::ui::Grid* grid)
{
    // Disconnecting by receiver removes every link from the grid's double click to this button, so
    // a double click then does nothing on the screen.
    QObject::disconnect(grid, &platform::ui::Grid::rowDoubleClicked, panel.change, nullptr);
    panel.change->setEnabled(false);
    panel.change->hide();
}

RecordHeader::RecordHeader(const QString& title)
    : group_(new QGroupBox(title)), grid_(new QGridLayout(group_))
{
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setVerticalSpacing(3);
    // Boxes go in grid columns 1 and 3, labels in 0 and 2. With a 3:1 stretch, a box in header
    // column 0 gets three times the spare width of one in header column 1.
    grid_->setColumnStretch(1, 3);
    grid_->setColumnStretch(3, 1);
}

QLineEdit* RecordHeader::add(int row, int column, const QString& label, const QString& field)
{
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    // Disabled as well as read-only, so header boxes are never reached by Tab and cannot get the
    // focus.
    box->setEnabled(false);
    auto* caption = new QLabel(label);
    caption->setBuddy(box);
    grid_->addWidget(caption, row, column * 2);
    grid_->addWidget(box, row, column * 2 + 1);
    boxes_.emplace_back(box, field);
    return box;
}

QLabel* RecordHeader::placeAbove(platform::ui::Form& screen, const QString& linesCaption)
{
    auto* caption = new QLabel(linesCaption);
    // Relies on the screen's layout being the QVBoxLayout built by buildListScreen, so it is
    // called after that. Index 0 and 1 put the header and caption above the grid.
    auto* layout = static_cast<QVBoxLayout*>(screen.layout());
    layout->insertWidget(0, group_);
    layout->insertWidget(1, caption);
    return caption;
}

void RecordHeader::show(const Dataset& list)
{
    const bool row = list.active() && !list.isEmpty();
    // With no current row every header box is cleared, not left with the old values.
    for (const auto& [box, field] : boxes_)
        box->setText(row ? platform::ui::displayText(list.field(field)) : QString());
}

void buildListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize,
                     ListPanelMembers members)
{
    const ListPanel panel = buildListScreen(form, grid, clientSize);
    // Copies the panel's button and box pointers into the given members.
    members.add = panel.add;
    members.change = panel.change;
    members.remove = panel.remove;
    members.search = panel.search;
    members.exit = panel.exit;
}

void installSearch(QLineEdit* box, Dataset& dataset, const QString& prefix, const QString& suffix, SearchKeys keys)
{
    box->installEventFilter(new SearchKeyFilter(box, dataset, keys));
    // The dataset is captured by reference, so it has to outlive the search box.
    platform::ui::connectHandler(box, &QLineEdit::textChanged, box, [&dataset, prefix, suffix](const QString& text) {
        applySearch(dataset, prefix, suffix, text);
    });
}

void installSearch(QLineEdit* box, Dataset& dataset, std::function<QString(const QString& literal)> expression,
                   SearchKeys keys)
{
    box->installEventFilter(new SearchKeyFilter(box, dataset, keys));
    platform::ui::connectHandler(box, &QLineEdit::textChanged, box,
                                 [&dataset, expression = std::move(expression)](const QString& text) {
                                     // An empty text turns filtering off instead of filtering on
                                     // an empty literal.
                                     if (text.isEmpty()) {
                                         dataset.setFiltered(false);
                                         return;
                                     }
                                     dataset.setFilter(expression(platform::db::filterLiteral(text)));
                                     dataset.setFiltered(true);
                                 });
}

void applySearch(Dataset& dataset, const QString& prefix, const QString& suffix, const QString& text)
{
    // The filter is prefix + quoted text + suffix; clearing the box shows all rows again.
    if (text.isEmpty()) {
        dataset.setFiltered(false);
        return;
    }
    dataset.setFilter(prefix + platform::db::filterLiteral(text) + suffix);
    dataset.setFiltered(true);
}

QString nextSort(const QString& currentSort, const TitleSortPair& pair)
{
    // Any "DESC" in the current sort, even one for another column, gives the ascending order;
    // otherwise the descending one. So the first click on a column under an ascending or empty
    // sort sorts it descending, and the next click sorts it ascending.
    return currentSort.contains(QLatin1String("DESC")) ? pair.ascending : pair.descending;
}

void installTitleSort(platform::ui::Grid* grid, std::vector<TitleSortPair> pairs)
{
    platform::ui::connectHandler(grid, &platform::ui::Grid::titleClicked, grid,
                                 [grid, pairs = std::move(pairs)](int, const QString& field) {
                                     Dataset* dataset = grid->dataset();
                                     if (!dataset || !dataset->active())
                                         return;
                                     for (const TitleSortPair& pair : pairs) {
                                         // Field names match case-insensitively. A title with no
                                         // pair, or a click on a closed dataset, leaves the sort
                                         // unchanged.
                                         if (pair.field.compare(field, Qt::CaseInsensitive) == 0) {
                                             dataset->setSort(nextSort(dataset->sort(), pair));
                                             return;
                                         }
                                     }
                                 });
}

int countOf(Dataset& query, const platform::db::Params& params)
{
    // Closed first so the new parameters apply. The query has to return a "cnt" column, and it is
    // left closed afterwards.
    query.close();
    for (const auto& [name, value] : params)
        query.setParam(name, value);
    query.open();
    const int count = query.field(QStringLiteral("cnt")).asInt();
    query.close();
    return count;
}

void openSorted(Dataset& dataset, const QString& sort)
{
    // An open dataset is left as it is, so the given sort is applied only on the first open.
    if (dataset.active())
        return;
    dataset.open();
    dataset.setSort(sort);
}

void reopen(Dataset& dataset, bool keepSort)
{
    const QString sort = dataset.sort();
    dataset.close();
    dataset.open();
    // The remembered sort is put back only when asked and when one was set; otherwise the
    // dataset's own order applies.
    if (keepSort && !sort.isEmpty())
        dataset.setSort(sort);
}

void refresh(Dataset& dataset, bool keepSort)
{
    // The record number is taken before the reopening and put back afterwards when rows remain, so
    // the cursor stays at the same position, not on the same id.
    const int recNo = dataset.recNo();
    reopen(dataset, keepSort);
    if (!dataset.isEmpty())
        dataset.setRecNo(recNo);
}

void reopenAll(const platform::db::Reopens& lists)
{
    if (lists.empty())
        return;
    // All lists are reopened on the first list's connection in a single committed unit of work; an
    // empty set does nothing.
    platform::db::runAction(lists.front().dataset->connection(), [&](platform::db::UnitOfWork& work) {
        work.reopen(lists);
        work.commit();
    });
}

void writeAndReopen(Dataset& list, const std::function<void(platform::db::UnitOfWork&)>& statements, bool keepRow,
                    bool keepSort)
{
    // The commit comes after the reopening, so the list is read in the same unit of work as the
    // write.
    platform::db::runAction(list.connection(), [&](platform::db::UnitOfWork& work) {
        statements(work);
        work.reopen(list, keepRow, keepSort);
        work.commit();
    });
}

bool confirmDelete(Dataset& dataset, const std::function<void()>& remove, const QString& question)
{
    // The position is kept from before the question and restored whatever the answer, when rows
    // remain. The return value is the answer, not whether the removal wrote anything.
    const int recNo = dataset.recNo();
    const bool yes = platform::ui::Prompter::confirmDestructive(platform::ui::kDeleteTitle, question,
                                                                platform::ui::MessageKind::Question);
    if (yes)
        remove();
    if (!dataset.isEmpty())
        dataset.setRecNo(recNo);
    return yes;
}

bool deleteRow(Dataset& dataset, const std::function<void(platform::db::UnitOfWork&)>& statements,
               const QString& question, bool keepSort)
{
    // keepRow is false: after a delete the list does not look for the deleted row, and
    // confirmDelete restores the position instead.
    return confirmDelete(dataset, [&] { writeAndReopen(dataset, statements, false, keepSort); }, question);
}

bool deleteCurrentRow(Dataset& dataset, const QString& deleteSql, const QString& question, bool keepSort)
{
    // Read before the question, so the dataset must be on a row when this is called.
    const qint64 id = dataset.field(QStringLiteral("id")).asInt64();
    // Only while the row is as the list shows it: a row another workstation changed meanwhile stays,
    // and the list, read again with the delete, shows its current values.
    platform::db::Params params{{QStringLiteral("id"), id}};
    const QString sql = platform::db::guardedWrite(deleteSql, platform::db::rowVersion(dataset), params);
    std::shared_ptr<const platform::db::Result> deleted;
    const bool yes = deleteRow(
        dataset, [&](platform::db::UnitOfWork& work) { deleted = work.query(sql, params); }, question, keepSort);
    // The warning appears only when nothing was deleted and the row is still in the reopened list,
    // that is, changed elsewhere. A row already gone elsewhere gives no message.
    if (yes && deleted && deleted->affectedRows() == 0 && dataset.locate(QStringLiteral("id"), id))
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, kRowChangedNotDeleted);
    return yes;
}

void deleteDocument(Dataset& list, const DocumentDelete& document)
{
    if (!list.active() || list.isEmpty())
        return;
    const qint64 id = list.field(QStringLiteral("id")).asInt64();
    // A document with accepted lines is refused before any question is asked.
    if (countOf(*document.acceptedLines, {{document.countParam, id}}) != 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, document.refusal);
        return;
    }
    bool refused = false;
    // document.remove returns true when it refused the delete; then the list is put back on the
    // document and the refusal is shown.
    confirmDelete(list, [&] { refused = document.remove(id); }, document.question);
    if (refused) {
        list.locate(QStringLiteral("id"), id);
        platform::ui::Prompter::error(platform::ui::kErrorTitle, document.refusal);
    }
}

void buildWorkListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize,
                         std::initializer_list<QPushButton*> buttons, WorkPanelMembers members)
{
    members.edit = new QLineEdit;
    members.exit = new QPushButton(QStringLiteral("Выход"));
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : buttons)
        bottom->addWidget(button);
    // The first given button becomes the default, so Enter presses it.
    if (buttons.size() > 0)
        (*buttons.begin())->setDefault(true);
    bottom->addSpacing(12);
    bottom->addWidget(members.edit, 1);
    bottom->addSpacing(12);
    bottom->addWidget(members.exit);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    form.resize(clientSize);
    platform::ui::connectHandler(members.exit, &QPushButton::clicked, &form,
                                 [&form] { form.closeModal(platform::ui::mrCancel); });
}

} // namespace ui

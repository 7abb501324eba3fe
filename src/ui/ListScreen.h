// What every list screen shares: the grid and bottom panel, the search box, title-click sort,
// refreshing after a change and the delete protocol.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QGridLayout;

namespace ui {

// The bottom panel of a list screen, left to right.
struct ListPanel {
    QPushButton* add;    // "Добавить", the default button (Enter)
    QPushButton* change; // "Изменить"
    QPushButton* remove; // "Удалить"
    QLineEdit* search;   // the search box
    QPushButton* exit;   // "Выход", the cancel button (Esc): closes the list with the cancel result
};

// Lays the list screen out: the grid filling the window over the bottom panel; sets the
// client size. A double click on the grid does what "Изменить" does.
ListPanel buildListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize);

// The screen's members that receive the panel's controls, as the screen names them.
struct ListPanelMembers {
    QPushButton*& add;
    QPushButton*& change;
    QPushButton*& remove;
    QLineEdit*& search;
    QPushButton*& exit;
};
// The same, putting the controls into the screen's members:
//   ui::buildListScreen(*this, workersGrid, QSize(770, 574), {addButton, changeButton, deleteButton, searchBox, exitButton});
void buildListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize,
                     ListPanelMembers members);

// A lines screen without "Изменить": the button is hidden and a double click no longer presses it
// (the screen connects its own double click, if any).
void dropChangeButton(const ListPanel& panel, platform::ui::Grid* grid);

// The header of a lines screen: the current row of the list that opened it, in read-only boxes
// with their labels, in two columns of a group box above the lines and their caption.
//   numberBox = header.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
//   header.placeAbove(*this, QStringLiteral("Спецификация:"));
//   header.show(dataModule->orders);   // on activation
class RecordHeader {
public:
    explicit RecordHeader(const QString& title);

    // A read-only box showing the field, at a row and a column (0 or 1) of the group.
    QLineEdit* add(int row, int column, const QString& label, const QString& field);
    // Puts the group and the lines' caption at the top of the screen; returns the caption.
    QLabel* placeAbove(platform::ui::Form& screen, const QString& linesCaption);
    // Fills the boxes from the list's current row (empty when it has none) as the list shows it.
    void show(const platform::db::Dataset& list);

    QGroupBox* group() const { return group_; }

private:
    QGroupBox* group_;
    QGridLayout* grid_;
    std::vector<std::pair<QLineEdit*, QString>> boxes_;
};

// Keys in the search box: Up moves the list one row back, Down one forward. Variant A then
// swallows every key that is not a typed character or Backspace (so Left, Right, Home, End and
// Delete do not reach the box); variant B swallows only Up and Down.
enum class SearchKeys { A, B };

// Each change of the box's text filters the list on the client: prefix + text + suffix, the
// text taken literally (a typed quote is just a character); an empty box switches the filter off.
// For example prefix "s_caption like '", suffix "%'".
void installSearch(QLineEdit* box, platform::db::Dataset& dataset, const QString& prefix, const QString& suffix,
                   SearchKeys keys);
// The same with the whole filter made from the typed text (already escaped as a literal), for a
// search over more than one field.
void installSearch(QLineEdit* box, platform::db::Dataset& dataset,
                   std::function<QString(const QString& literal)> expression, SearchKeys keys);
// What one change of the search text does (also for a list that applies its search again on activation).
void applySearch(platform::db::Dataset& dataset, const QString& prefix, const QString& suffix, const QString& text);

// A column's two sort strings: a title click sorts descending when the current sort string does
// not contain "DESC", else ascending.
struct TitleSortPair {
    QString field;
    QString descending;
    QString ascending;
};
void installTitleSort(platform::ui::Grid* grid, std::vector<TitleSortPair> pairs);
// The sort string a title click on this pair gives, from the current sort string.
QString nextSort(const QString& currentSort, const TitleSortPair& pair);

// A counting query ("select count(...) as cnt ...") opened with these parameters: its cnt. The
// query is closed again.
int countOf(platform::db::Dataset& query, const platform::db::Params& params);

// Opens the dataset when it is closed, and sorts it (the lists a card chooses from).
void openSorted(platform::db::Dataset& dataset, const QString& sort);

// Refreshing a list after a change: remembers the record number, closes and reopens the dataset
// (keeping its client-side sort when asked), and returns to the remembered record number.
void refresh(platform::db::Dataset& dataset, bool keepSort = false);
// Closes and reopens keeping the sort; the list starts at its first row.
void reopen(platform::db::Dataset& dataset, bool keepSort = false);

// Closes and reopens several lists in one round trip (each on its first row, its sort dropped,
// unless the Reopen says otherwise).
void reopenAll(const platform::db::Reopens& lists);

// One user action that writes and then shows the list it changed: the statements queued by
// `statements` run in one unit of work (retried after a deadlock), committed in the same round
// trip as the reopen of the list (which keeps its row and, when asked, its sort).
void writeAndReopen(platform::db::Dataset& list, const std::function<void(platform::db::UnitOfWork&)>& statements,
                    bool keepRow = true, bool keepSort = false);

// The delete protocol: remembers the record number and asks the question (title "Удаление");
// only on Yes runs the statements and reopens the list in the same round trip. Then, whatever
// the answer, if the list has rows it returns to the remembered record number. Returns whether
// the user said Yes.
bool deleteRow(platform::db::Dataset& dataset, const std::function<void(platform::db::UnitOfWork&)>& statements,
               const QString& question = QStringLiteral("Удалить строку?"), bool keepSort = false);
// The same protocol around a movement that deletes and reopens the list itself: only on Yes runs
// `remove`; then returns to the remembered record number.
bool confirmDelete(platform::db::Dataset& dataset, const std::function<void()>& remove,
                   const QString& question = QStringLiteral("Удалить строку?"));

// What a delete or a write from a list says of a row another workstation changed meanwhile (the
// row stays as it is; the list, read again, shows it).
inline const QString kRowChangedNotDeleted =
    QStringLiteral("Запись изменена другим пользователем и не удалена. Список показывает её текущие значения.");
inline const QString kRowChangedNotWritten =
    QStringLiteral("Запись изменена другим пользователем и не записана. Список показывает её текущие значения.");
// The usual delete: one statement removing the current row by its "id" (":id" in the text), only
// while the row is as the list shows it; otherwise the row stays and the user is told so.
bool deleteCurrentRow(platform::db::Dataset& dataset, const QString& deleteSql,
                      const QString& question = QStringLiteral("Удалить строку?"), bool keepSort = false);

// Deleting the current document of a list, which must stay once some of its lines are accepted.
struct DocumentDelete {
    // Counts the accepted lines before the question: its parameter `countParam` gets the
    // document's id; its column "cnt".
    platform::db::Dataset* acceptedLines;
    QString countParam;
    QString question;
    QString refusal; // shown when the document has accepted lines
    // After a Yes: the movement that deletes the document and reopens the list; returns whether
    // it refused because lines were accepted meanwhile.
    std::function<bool(qint64 id)> remove;
};
// The count first (refused at once with `refusal` when not 0), then the delete protocol around
// the movement. A document whose lines were accepted at another workstation while the question
// was up stays, becomes the current row and `refusal` is shown. Does nothing on an empty list.
void deleteDocument(platform::db::Dataset& list, const DocumentDelete& document);

// A list that does its own work instead of adding, changing and deleting: the grid filling the
// window over the screen's own buttons (left to right; the first is the default button), an edit
// box without behaviour filling the middle, and "Выход" (the cancel button: closes the list). The
// screen connects its buttons and the grid's double click itself.
//   ui::buildWorkListScreen(*this, linesGrid, QSize(1200, 600), {launchButton}, {searchBox, exitButton});
struct WorkPanelMembers {
    QLineEdit*& edit;
    QPushButton*& exit;
};
void buildWorkListScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize,
                         std::initializer_list<QPushButton*> buttons, WorkPanelMembers members);

} // namespace ui

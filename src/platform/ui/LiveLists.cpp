/*
 * Keeps open lists in step with changes made to the database elsewhere. For each followed
 * connection a db::Listener reports changed families, a reopened connection, or its end. changed
 * gathers these in Followed and arms a single-shot timer, so readings come at most once per
 * kIntervalMs. readDue rereads the affected lists on the screen the user works in and marks the
 * rest stale; formActivated rereads a form's stale lists when it comes forward. read fetches all
 * due statements in one pipeline, then keeps each list's current row by id and its grids' scroll
 * positions.
 */
#include "platform/ui/LiveLists.h"

#include "platform/db/Dataset.h"
#include "platform/db/Families.h"
#include "platform/db/Listener.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

namespace platform::ui {

// One per followed connection, held in followed_ through a pointer. The lambdas connected in
// follow capture its address, so it must not move while it is followed.
struct LiveLists::Followed {
    db::Connection* connection = nullptr;
    std::unique_ptr<db::Listener> listener;
    QSet<QString> pending;       // families changed since the last reading
    bool everything = false;     // the connection was opened again: every list
    QTimer timer;
    QElapsedTimer sinceReading;
    QSet<db::Dataset*> stale;    // lists changed while their screen was not active
};

namespace {

// The families a list's statement reads, worked out once per text.
const QStringList& familiesOf(const db::Dataset& list)
{
    // Keyed by the statement text and never cleared, so each distinct text is parsed only once for
    // the whole program.
    static QHash<QString, QStringList> cache;
    const QString sql = list.sql();
    auto it = cache.find(sql);
    if (it == cache.end())
        it = cache.insert(sql, db::readFamilies(sql));
    return *it;
}

bool reads(const db::Dataset& list, const QSet<QString>& families)
{
    // kAllFamilies, put in by a reopened connection, makes every list count as reading a changed
    // family.
    if (families.contains(db::kAllFamilies))
        return true;
    for (const QString& f : familiesOf(list))
        if (families.contains(f))
            return true;
    return false;
}

// Whether the grid is on the screen the user works in: shown, and its screen active with nothing
// over it (a message box or another screen waiting for the user keeps the list as it is).
bool onTop(const Grid* grid)
{
    if (!grid->isVisible())
        return false;
    QWidget* window = grid->window();
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window belonging to another window keeps this grid's list as it is.
    if (modal && modal != window)
        return false;
    if (const auto* form = qobject_cast<const Form*>(window))
        return form->isActiveForm() && !form->hasModalChild();
    return true;
}

QList<Grid*> gridsOf(const db::Connection& connection)
{
    QList<Grid*> grids;
    // Scans every widget of the application on each call; a grid without a dataset is skipped.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* grid = qobject_cast<Grid*>(w);
        if (grid && grid->dataset() && &grid->dataset()->connection() == &connection)
            grids.push_back(grid);
    }
    return grids;
}

} // namespace

LiveLists& LiveLists::instance()
{
    static LiveLists* lists = new LiveLists; // lives as long as the program
    return *lists;
}

LiveLists::LiveLists()
{
    // Every Form that is activated reports here, which is how stale lists get read when their
    // screen comes forward.
    Form::setActivationObserver([this](Form& form) { formActivated(&form); });
}

LiveLists::~LiveLists() = default;

LiveLists::Followed* LiveLists::followed(const db::Connection& connection) const
{
    for (const auto& f : followed_)
        if (f->connection == &connection)
            return f.get();
    return nullptr;
}

void LiveLists::follow(db::Connection& connection)
{
    // Following a connection twice is a no-op.
    if (followed(connection))
        return;
    auto f = std::make_unique<Followed>();
    Followed& ref = *f;
    ref.connection = &connection;
    ref.listener = std::make_unique<db::Listener>(connection);
    ref.timer.setSingleShot(true);
    connect(&ref.timer, &QTimer::timeout, this, [this, &ref] { readDue(ref); });
    connect(ref.listener.get(), &db::Listener::changed, this,
            [this, &ref](const QStringList& families) { changed(ref, families, false); });
    connect(ref.listener.get(), &db::Listener::reopened, this, [this, &ref] { changed(ref, {}, true); });
    // gone arrives from the listener itself, so unfollow must not destroy it on the spot.
    connect(ref.listener.get(), &db::Listener::gone, this, [this, &ref] { unfollow(*ref.connection); });
    followed_.push_back(std::move(f));
}

void LiveLists::unfollow(db::Connection& connection)
{
    for (auto it = followed_.begin(); it != followed_.end(); ++it) {
        if ((*it)->connection == &connection) {
            // Perhaps called from its own listener: it goes once that has returned.
            std::shared_ptr<Followed> doomed(it->release());
            followed_.erase(it);
            doomed->timer.stop();
            doomed->connection = nullptr;
            QTimer::singleShot(0, [doomed] {});
            return;
        }
    }
}

void LiveLists::changed(Followed& f, const QStringList& families, bool everything)
{
    for (const QString& family : families)
        f.pending.insert(family);
    // Once set, it stays set until the next readDue takes it.
    f.everything = f.everything || everything;
    if (!families.isEmpty())
        emit familiesChanged(families);
    if (f.timer.isActive())
        return; // gathered into the reading already due
    // With kIntervalMs as K and the last reading 300 ms ago, the timer waits K − 300 ms. With no
    // reading yet, or one more than K ago, the wait clamps to 0.
    const qint64 since = f.sinceReading.isValid() ? f.sinceReading.elapsed() : kIntervalMs;
    f.timer.start(int(std::max<qint64>(0, kIntervalMs - since)));
}

void LiveLists::watch(db::Dataset* list)
{
    // Shared by all connections: each list gets its reset and destroyed handlers once, and leaves
    // the set when it is destroyed.
    static QSet<db::Dataset*> watched;
    if (watched.contains(list))
        return;
    watched.insert(list);
    // A list closed (and so read again by its screen) is no longer behind.
    connect(list, &db::Dataset::reset, this, [this, list] {
        // A list reset while inactive was closed.
        if (!list->active())
            for (auto& f : followed_)
                f->stale.remove(list);
    });
    connect(list, &QObject::destroyed, this, [this, list] {
        watched.remove(list);
        for (auto& f : followed_)
            f->stale.remove(list);
    });
}

void LiveLists::readDue(Followed& f)
{
    if (f.connection->inWork()) { // an action in progress: after it
        // The pending families are left untouched, so nothing gathered is lost by the delay.
        f.timer.start(kIntervalMs);
        return;
    }
    QSet<QString> families;
    // Swapping empties pending, so changes arriving during this reading gather for the next one.
    families.swap(f.pending);
    if (f.everything)
        families.insert(db::kAllFamilies);
    f.everything = false;
    QList<db::Dataset*> due;
    for (Grid* grid : gridsOf(*f.connection)) {
        db::Dataset* list = grid->dataset();
        if (!list->active())
            continue;
        // A list marked stale earlier is read even when no family in this batch touches it.
        const bool behind = f.stale.contains(list) || reads(*list, families);
        if (!behind)
            continue;
        if (onTop(grid)) {
            // Several grids may show one dataset; it is read only once.
            if (!due.contains(list))
                due.push_back(list);
        } else {
            watch(list);
            f.stale.insert(list);
        }
    }
    for (db::Dataset* list : due)
        f.stale.remove(list);
    read(f, due);
}

// Only stale lists whose grid sits on this form are read, and only when the connection is idle;
// stale lists on other forms stay marked.
void LiveLists::formActivated(QWidget* form)
{
    for (auto& f : followed_) {
        if (f->stale.isEmpty() || f->connection->inWork())
            continue;
        QList<db::Dataset*> due;
        for (Grid* grid : gridsOf(*f->connection)) {
            db::Dataset* list = grid->dataset();
            if (grid->window() == form && list->active() && f->stale.contains(list) && onTop(grid) && !due.contains(list))
                due.push_back(list);
        }
        for (db::Dataset* list : due)
            f->stale.remove(list);
        read(*f, due);
    }
}

void LiveLists::read(Followed& f, const QList<db::Dataset*>& lists)
{
    // An empty batch does nothing and does not restart the interval clock.
    if (lists.isEmpty())
        return;
    f.sinceReading.restart();
    struct Place {
        QVariant key;
        std::vector<std::pair<QPointer<Grid>, std::pair<int, int>>> scroll;
    };
    std::vector<db::Statement> statements;
    std::vector<Place> places;
    const QList<Grid*> grids = gridsOf(*f.connection);
    for (db::Dataset* list : lists) {
        statements.push_back(list->statement());
        Place place;
        // Only a list with an id field and a current row records where it stood. Integer and
        // decimal ids are kept as 64-bit numbers, any other id as text.
        if (list->fieldIndex(QStringLiteral("id")) >= 0 && list->recNo() > 0) {
            const db::Field id = list->field(QStringLiteral("id"));
            if (id.type() == db::Field::Type::Integer || id.type() == db::Field::Type::Decimal)
                place.key = QVariant(id.asInt64());
            else
                place.key = id.asString();
        }
        for (Grid* grid : grids)
            if (grid->dataset() == list)
                place.scroll.push_back({grid, {grid->verticalScrollBar()->value(), grid->horizontalScrollBar()->value()}});
        places.push_back(std::move(place));
    }
    std::vector<db::Result> results;
    try {
        // All statements go in one pipeline; results come back in the order of lists.
        results = f.connection->pipeline(statements);
    } catch (const platform::Error&) {
        // Not read now (the connection lost, most likely): read when the screen is next activated
        // or the connection is back.
        for (db::Dataset* list : lists) {
            watch(list);
            f.stale.insert(list);
        }
        return;
    }
    for (int i = 0; i < lists.size(); ++i) {
        db::Dataset* list = lists[i];
        const Place& place = places[std::size_t(i)];
        list->reopenWith(results[std::size_t(i)], true, true);
        // Ids are compared as text, so a number key matches its field. When the reopened list
        // already stands on the same id, nothing moves; when the id is gone, the list returns to
        // the row the reopening left.
        if (place.key.isValid() && !list->isEmpty() && list->field(QStringLiteral("id")).asString() != place.key.toString()) {
            const int recNo = list->recNo();
            if (!list->locate(QStringLiteral("id"), place.key))
                list->setRecNo(recNo);
        }
        for (const auto& [grid, values] : place.scroll) {
            if (!grid)
                continue;
            grid->verticalScrollBar()->setValue(values.first);
            grid->horizontalScrollBar()->setValue(values.second);
        }
    }
    // Counts batches read without error; listsRead reports how many lists this one held.
    ++readings_;
    emit listsRead(int(lists.size()));
}

} // namespace platform::ui

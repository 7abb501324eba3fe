// Lists that follow the other workstations. For each connection it follows, a listener hears which
// table families another workstation's commit changed; every grid of that connection whose list
// reads one of them (the tables after from / join in its statement) is read again:
//  - a list on the active screen at once, at most every 300 ms while changes keep coming (the
//    changes in between gathered into one reading), in one round trip for all of them, keeping
//    its sort, filter, current row (by its "id" when it has one) and scroll position;
//  - a list of a screen that is hidden or under another window when its screen is next activated.
// When the connection was lost and is opened again, every list counts as changed.
#pragma once

#include "platform/db/Connection.h"

#include <QObject>
#include <memory>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace platform::ui {

class LiveLists : public QObject {
    Q_OBJECT
public:
    static LiveLists& instance();

    // The lists of this connection follow the other workstations (the connection listens).
    void follow(db::Connection& connection);
    void unfollow(db::Connection& connection);

    // The shortest time between two readings of a connection's lists while changes keep coming.
    static constexpr int kIntervalMs = 300;

    // Readings made so far (for tests and the benchmark).
    quint64 readings() const { return readings_; }

signals:
    // A reading of these lists has been shown.
    void listsRead(int lists);
    // Another workstation's commit changed these table families (heard at once, before any list
    // is read again).
    void familiesChanged(const QStringList& families);

private:
    LiveLists();
    ~LiveLists() override;
    struct Followed;
    Followed* followed(const db::Connection& connection) const;
    void changed(Followed& f, const QStringList& families, bool everything);
    void readDue(Followed& f);
    void formActivated(QWidget* form);
    void read(Followed& f, const QList<db::Dataset*>& lists);
    void watch(db::Dataset* dataset);

    std::vector<std::unique_ptr<Followed>> followed_;
    quint64 readings_ = 0;
};

} // namespace platform::ui

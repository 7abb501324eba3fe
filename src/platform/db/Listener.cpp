/*
 * Turns notices that arrive on the program's own connection into `changed` and `reopened` signals.
 * The constructor registers as the connection's observer, starts listening and watches its socket.
 * Socket activity calls readNow, and a connection report calls noticesArrived; both reach handOver
 * only outside a transaction. handOver drops this connection's own notices and those on other
 * channels, then merges the families. When handOver finds the connection lost, it stops watching
 * and starts the reopen timer. tryReopen then reopens the connection, and connectionOpened watches
 * the new socket and reports it.
 */
#include "platform/db/Listener.h"

#include "platform/db/Families.h"

#include <QSocketNotifier>
#include <algorithm>

namespace platform::db {

namespace {
// The pause after each failed reopen doubles from this: 500, 1000, 2000 … 16000, then 30000 (32000
// capped) for every later try.
constexpr int kFirstReopenDelayMs = 500;
constexpr int kLastReopenDelayMs = 30000;
} // namespace

Listener::Listener(Connection& connection, QObject* parent) : QObject(parent), connection_(connection)
{
    reopenTimer_.setSingleShot(true);
    connect(&reopenTimer_, &QTimer::timeout, this, &Listener::tryReopen);
    connection_.setObserver(this);
    connection_.listen();
    watchSocket();
}

Listener::~Listener()
{
    // After connectionGone the connection no longer exists, so it must not be touched here.
    if (alive_)
        connection_.setObserver(nullptr);
}

void Listener::connectionClosed()
{
    delete notifier_;
    notifier_ = nullptr;
    socket_ = -1;
}

void Listener::connectionGone()
{
    alive_ = false;
    connectionClosed();
    reopenTimer_.stop();
    emit gone();
}

void Listener::watchSocket()
{
    const int socket = connection_.isOpen() ? connection_.socket() : -1;
    // The same socket, still watched and enabled, keeps its notifier; a reopened connection
    // usually brings a new socket number, which gets a fresh one.
    if (notifier_ && socket == socket_ && notifier_->isEnabled())
        return;
    delete notifier_;
    notifier_ = nullptr;
    socket_ = socket;
    if (socket < 0)
        return;
    notifier_ = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readNow(); });
}

void Listener::readNow()
{
    if (!alive_ || connection_.inTransaction())
        return; // read after the action
    handOver();
}

void Listener::noticesArrived()
{
    // Inside a round trip: handed over once the action is done.
    if (handOverQueued_)
        return;
    handOverQueued_ = true;
    // The flag collapses a burst of reports into one queued handOver, run after the current round
    // trip has returned to the event loop.
    QMetaObject::invokeMethod(this, [this] {
        handOverQueued_ = false;
        if (alive_ && !connection_.inTransaction())
            handOver();
    }, Qt::QueuedConnection);
}

void Listener::connectionOpened()
{
    // Inside a round trip or an open(): watch the new socket and tell the lists afterwards.
    reopenTimer_.stop();
    reopenDelayMs_ = 0;
    // Deferred because this runs inside a round trip or open(); alive_ is checked again since the
    // connection may be gone by then.
    QMetaObject::invokeMethod(this, [this] {
        if (!alive_)
            return;
        watchSocket();
        emit reopened();
    }, Qt::QueuedConnection);
}

void Listener::handOver()
{
    // Notices from our own backend are skipped: the acting workstation rereads its lists with its
    // commit.
    const int own = connection_.backendPid();
    QStringList families;
    for (const Notice& notice : connection_.takeNotices()) {
        if (notice.backendPid == own || notice.channel != QLatin1String(kChangesChannel))
            continue;
        for (const QString& f : familiesOfPayload(notice.payload))
            if (!families.contains(f))
                families.push_back(f);
    }
    if (connection_.lost()) {
        // A closed socket reads as ready for ever: stop watching it until the connection is back.
        delete notifier_;
        notifier_ = nullptr;
        socket_ = -1;
        if (!reopenTimer_.isActive()) {
            // The first loss waits 500 ms; later losses before a successful reopen double the
            // pause, for example 500, 1000, 2000.
            reopenDelayMs_ = reopenDelayMs_ == 0 ? kFirstReopenDelayMs : std::min(reopenDelayMs_ * 2, kLastReopenDelayMs);
            reopenTimer_.start(reopenDelayMs_);
        }
    }
    if (!families.isEmpty())
        emit changed(families);
}

void Listener::tryReopen()
{
    if (!alive_ || !connection_.lost())
        return;
    if (connection_.inWork()) {
        // While a unit of work runs the connection cannot be swapped; the same pause is tried
        // again.
        reopenTimer_.start(reopenDelayMs_);
        return;
    }
    try {
        connection_.reopenIfLost(); // connectionOpened() follows
    } catch (const DbError&) {
        // A failed reopen doubles the pause up to 30000 ms; the timer keeps retrying until
        // connectionOpened resets it.
        reopenDelayMs_ = std::min(reopenDelayMs_ * 2, kLastReopenDelayMs);
        reopenTimer_.start(reopenDelayMs_);
    }
}

} // namespace platform::db

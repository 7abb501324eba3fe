// Listening for the other workstations' changes on the program's own connection: the event loop
// watches the connection's socket, and the notices are read between actions (no polling, no
// second connection). Notices this connection sent itself are passed over: the acting
// workstation has read its lists again with its commit.
//
// When the server ends the connection the listener opens it again (after a pause, longer while it
// keeps failing); listening resumes with it, and `reopened` says that anything may have changed.
#pragma once

#include "platform/db/Connection.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class QSocketNotifier;

namespace platform::db {

class Listener : public QObject, private ConnectionObserver {
    Q_OBJECT
public:
    explicit Listener(Connection& connection, QObject* parent = nullptr);
    ~Listener() override;

    Connection& connection() const { return connection_; }
    // Reads the notices waiting now (the socket's notice does this by itself).
    void readNow();

signals:
    // Another workstation committed a change of these families ("*": anything).
    void changed(const QStringList& families);
    // The connection was opened again: whatever was missed meanwhile may have changed.
    void reopened();
    // The connection is being destroyed: the listener is to go too.
    void gone();

private:
    void noticesArrived() override;
    void connectionOpened() override;
    void connectionClosed() override;
    void connectionGone() override;
    void watchSocket();
    void handOver();
    void tryReopen();

    Connection& connection_;
    QSocketNotifier* notifier_ = nullptr;
    int socket_ = -1;
    QTimer reopenTimer_;
    int reopenDelayMs_ = 0;
    bool handOverQueued_ = false;
    bool alive_ = true; // the connection still exists
};

} // namespace platform::db

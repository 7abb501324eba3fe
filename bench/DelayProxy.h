// A TCP proxy on 127.0.0.1 in front of the database's Unix socket that holds every chunk of
// bytes for a fixed time in each direction: a slow office link made on one machine. An action's
// time through it divided by the round-trip time (twice the delay) is its number of round trips.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class DelayProxy {
public:
    DelayProxy(std::string unixSocket, std::chrono::milliseconds delay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    int port() const { return port_; }
    std::chrono::milliseconds delay() const { return delay_; }

private:
    struct Link;
    void acceptLoop();

    std::string unixSocket_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex linksMutex_;
    std::vector<std::unique_ptr<Link>> links_;
};

} // namespace bench

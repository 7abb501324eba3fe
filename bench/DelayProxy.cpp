/*
 * Relays TCP connections made to a loopback port to a Unix socket, holding each chunk of bytes for
 * a fixed delay in both directions. The accept thread opens a Unix connection for each accepted
 * client and keeps a Link for the pair. A Link owns both sockets and two DelayedPipe objects, one
 * per direction. Each pipe has a reader thread that queues what it receives and a writer thread
 * that sends it when due. Teardown runs in a fixed order: shutting the sockets ends the readers,
 * the writers then finish their queues, the threads are joined, and only then are the descriptors
 * closed.
 */
#include "DelayProxy.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// One direction of a link: a reader queues each chunk with the time it may leave, a writer
// sends it then. The writer ends the direction after the reader saw the end.
class DelayedPipe {
public:
    // The threads start in the body, so every member they use, including the mutex and queue, is
    // already built.
    DelayedPipe(int from, int to, std::chrono::milliseconds delay) : from_(from), to_(to), delay_(delay)
    {
        reader_ = std::thread([this] { read(); });
        writer_ = std::thread([this] { write(); });
    }
    // Joining blocks until the reader has seen the end of its socket, so something must shut that
    // socket down first; Link's destructor does.
    ~DelayedPipe()
    {
        reader_.join();
        writer_.join();
    }

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes; // empty: the end
    };

    // The delay counts from arrival, so it never adds up. With a delay of 50 ms, chunks received
    // at 0 ms and 5 ms leave at 50 ms and 55 ms. Due times only grow, so the queue stays in order.
    // A result of n <= 0 (end, error or shutdown) queues an empty chunk as the end marker.
    void read()
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(from_, buffer, sizeof buffer, 0);
            std::lock_guard lock(mutex_);
            queue_.push_back({Clock::now() + delay_, n > 0 ? std::string(buffer, std::size_t(n)) : std::string()});
            ready_.notify_one();
            if (n <= 0)
                return;
        }
    }

    void write()
    {
        for (;;) {
            Chunk chunk;
            {
                // The lock is held only to take a chunk; sleeping happens outside it, so the
                // reader can keep queueing.
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                chunk = std::move(queue_.front());
                queue_.pop_front();
            }
            std::this_thread::sleep_until(chunk.due);
            // Passing the end on as a write shutdown lets the far side see end of stream while its
            // other direction still works.
            if (chunk.bytes.empty()) {
                ::shutdown(to_, SHUT_WR);
                return;
            }
            std::size_t sent = 0;
            while (sent < chunk.bytes.size()) {
                // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. On a failed send, the
                // rest of the chunk is dropped, but the loop goes on until the end marker.
                const ssize_t n = ::send(to_, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
        }
    }

    int from_;
    int to_;
    std::chrono::milliseconds delay_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Chunk> queue_;
    std::thread reader_;
    std::thread writer_;
};

} // namespace

// A socket closed when it goes (after the pipes that use it have stopped).
struct Socket {
    int fd;
    ~Socket() { ::close(fd); }
};

struct DelayProxy::Link {
    Link(int client, int server, std::chrono::milliseconds delay)
        : client{client}, server{server}, up(client, server, delay), down(server, client, delay)
    {
    }
    // Shutting both sockets in both directions makes every blocked recv return, so all four
    // threads can end before the pipes join them.
    ~Link()
    {
        ::shutdown(client.fd, SHUT_RDWR);
        ::shutdown(server.fd, SHUT_RDWR);
    }
    // Order matters: members are destroyed in reverse, so down and up join their threads before
    // server and client close the descriptors.
    Socket client;
    Socket server;
    DelayedPipe up;
    DelayedPipe down;
};

DelayProxy::DelayProxy(std::string unixSocket, std::chrono::milliseconds delay)
    : unixSocket_(std::move(unixSocket)), delay_(delay)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname reads back the chosen port for
    // port().
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("proxy: cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

DelayProxy::~DelayProxy()
{
    // The shutdown makes a blocked accept fail, so the acceptor sees stopping_ and returns. Each
    // Link cleared after that blocks until its four threads end.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(linksMutex_);
    links_.clear();
}

void DelayProxy::acceptLoop()
{
    while (!stopping_) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed and at most size - 1 bytes are copied, so sun_path stays
        // terminated.
        std::strncpy(address.sun_path, unixSocket_.c_str(), sizeof address.sun_path - 1);
        // When the database cannot be reached, this client is dropped and the loop keeps
        // accepting.
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        std::lock_guard lock(linksMutex_);
        links_.push_back(std::make_unique<Link>(client, server, delay_));
    }
}

} // namespace bench

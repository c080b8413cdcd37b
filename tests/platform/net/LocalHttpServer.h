#pragma once

// A tiny HTTP server for tests, on 127.0.0.1 at a port the system picks, answering on a thread of its own, one
// connection at a time. Each route's response is sent as written (status line, headers, body), or as its answer
// function writes it from the request's head, then the server closes its side and waits for the client to close,
// so the client sees an orderly end of the stream. Faults: a held route sends its response (nothing, or a part)
// and then nothing more until the client gives up; a reset route drops the connection after its response, as a
// server that died would. Requests for other paths get a 404.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        std::string response;
        bool hold = false;
        // Called on the server's thread with the request's head; its bytes are sent instead of `response`.
        std::function<std::string(const std::string& request)> answer = {};
        bool reset = false;
    };

    explicit LocalHttpServer(std::map<std::string, Route> answers) : routes(std::move(answers))
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 8) != 0)
            throw std::runtime_error("the test server cannot listen");
        port = PortOf(listener);
        thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer()
    {
        stopping.store(true);
        // Wakes the accept below.
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int RequestsSeen() const { return requests.load(); }
    // The head (request line and headers) of every request so far, in order.
    std::vector<std::string> Heads() const
    {
        std::lock_guard lock(mutex);
        return heads;
    }
    // Blocks until `count` requests in all have arrived.
    void WaitUntilSeen(int count) const
    {
        for (int seen = requests.load(); seen < count; seen = requests.load())
            requests.wait(seen);
    }

    // A port on 127.0.0.1 that nothing listens on: bound, then closed, so connecting to it is refused.
    static int ClosedPort()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int closed = PortOf(fd);
        ::close(fd);
        return closed;
    }

    static std::string Response(const std::string& status, const std::string& body, const std::string& headers = "")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + headers + "\r\n" + body;
    }

private:
    static sockaddr_in Loopback(int atPort)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(atPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static int PortOf(int fd)
    {
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        return ntohs(bound.sin_port);
    }

    void Serve()
    {
        for (;;) {
            int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                if (stopping.load())
                    return;
                continue;
            }
            Answer(connection);
            ::close(connection);
        }
    }

    // Waits for the socket to be readable, giving up when the server stops.
    bool Readable(int connection) const
    {
        pollfd ready{connection, POLLIN, 0};
        while (!stopping.load()) {
            if (::poll(&ready, 1, 50) > 0)
                return true;
        }
        return false;
    }

    void Answer(int connection)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(connection))
                return;
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<size_t>(got));
        }
        std::string head = request.substr(0, request.find("\r\n\r\n"));
        {
            std::lock_guard lock(mutex);
            heads.push_back(head);
        }
        requests.fetch_add(1);
        requests.notify_all();
        // "GET /path HTTP/1.1"
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto route = routes.find(path);
        if (route == routes.end()) {
            Send(connection, Response("404 Not Found", ""));
        } else {
            Send(connection, route->second.answer ? route->second.answer(head) : route->second.response);
            if (route->second.reset) {
                // Closed at once with no linger: the client's next read meets a reset.
                linger abort{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                return;
            }
        }
        if (route == routes.end() || !route->second.hold)
            ::shutdown(connection, SHUT_WR);
        // Until the client closes: closing first with its bytes unread would reset the connection.
        while (Readable(connection) && ::recv(connection, buffer, sizeof buffer, 0) > 0) {}
    }

    static void Send(int connection, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    const std::map<std::string, Route> routes;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    std::vector<std::string> heads;
    std::thread thread;
};

// Feeds arbitrary bytes to the HTTP client as a server's whole answer (status line, headers, body), sent over a
// loopback connection and then closed, and checks what the downloader relies on: the request always ends, a
// success has a status below 400 and no error text, and every failure says what went wrong.
//
// Every request goes to the local server, also those that an answer redirects elsewhere: plain http is fetched
// only from loopback, and the server is set as the proxy for every scheme, so libcurl never resolves or connects
// to any other host.

#include "FuzzFolder.h"

#include "platform/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// One connection at a time: reads the request head, sends the current answer, closes its side, and waits a
// little for the client to close.
class AnswerServer {
public:
    AnswerServer()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fuzzing::Check(listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::listen(listener, 16) == 0,
                       "the loopback server listens");
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    void SetAnswer(std::string bytes)
    {
        std::lock_guard lock(mutex);
        answer = std::move(bytes);
    }
    int Port() const { return port; }

private:
    void Serve()
    {
        for (;;) {
            int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Answer(connection);
            ::close(connection);
        }
    }

    void Answer(int connection)
    {
        std::string request;
        char buffer[4096];
        pollfd ready{connection, POLLIN, 0};
        while (request.find("\r\n\r\n") == std::string::npos && ::poll(&ready, 1, 1000) > 0) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<size_t>(got));
        }
        std::string bytes;
        {
            std::lock_guard lock(mutex);
            bytes = answer;
        }
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return;
            sent += static_cast<size_t>(count);
        }
        ::shutdown(connection, SHUT_WR);
        while (::poll(&ready, 1, 100) > 0 && ::recv(connection, buffer, sizeof buffer, 0) > 0) {}
    }

    int listener = -1;
    int port = 0;
    std::mutex mutex;
    std::string answer;
};

AnswerServer& Server()
{
    static AnswerServer* server = [] {
        auto* made = new AnswerServer;
        std::string proxy = "http://127.0.0.1:" + std::to_string(made->Port());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::setenv(name, proxy.c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
        return made;
    }();
    return *server;
}

} // namespace

// libcurl's process-wide set-up is never undone (platform/net/CurlLibrary.h), so what it and its TLS library hold
// at exit is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\nleak:libssl.so\nleak:libcurl.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    using platform::HttpResult;
    AnswerServer& server = Server();
    // One try each: a retry would meet the same answer, only later.
    static platform::HttpClient client(platform::HttpClient::Delivery::AtWaitForIdle,
                                       platform::HttpSettings{.attempts = 1});

    server.SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
    static const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/addon.mcaddon";
    auto request = client.Get(url);
    client.WaitForIdle();

    Check(request->IsDone(), "a request has ended after WaitForIdle");
    HttpResult result = request->Result();
    Check(result != HttpResult::InProgress, "an ended request has a result");
    if (result == HttpResult::Success) {
        Check(request->StatusCode() < 400, "a success has a status below 400");
        Check(request->Error().empty(), "a success has no error text");
        Check(request->Progress() == 1.0f, "a success has all its body");
    } else {
        Check(!request->Error().empty(), "a failure says what went wrong");
    }
    return 0;
}

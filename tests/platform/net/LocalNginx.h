#pragma once

// Debian's nginx serving a folder on 127.0.0.1 at a free port, as a CDN serves the catalogue: static files with
// ETags and byte ranges, JSON gzipped for clients that accept it (a file's .gz copy when there is one), and the same
// files slowly under /slow/. Its configuration, pid file, logs and temporary folders live in a temporary folder of
// its own, removed with the object; it runs as the current user in the foreground (one process, no daemon), started
// with posix_spawn and an argument vector, and is stopped with the object. Running() is false, with Error() saying
// why, when nginx is not installed or would not start.

#include "tests/support/RunProgram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class LocalNginx {
public:
    // The nginx binary: /usr/sbin/nginx, where Debian puts it (often outside a user's PATH), else the first on PATH.
    static std::filesystem::path Binary()
    {
        std::vector<std::filesystem::path> places{"/usr/sbin/nginx"};
        if (const char* path = std::getenv("PATH")) {
            std::stringstream folders(path);
            for (std::string folder; std::getline(folders, folder, ':');)
                if (!folder.empty())
                    places.push_back(std::filesystem::path(folder) / "nginx");
        }
        for (auto& place : places)
            if (::access(place.c_str(), X_OK) == 0)
                return place;
        return {};
    }

    explicit LocalNginx(std::filesystem::path served) : root(std::move(served))
    {
        std::filesystem::path binary = Binary();
        if (binary.empty()) {
            error = "nginx is not installed (Debian: nginx)";
            return;
        }
        std::string made = (std::filesystem::temp_directory_path() / "modshelf-nginx-XXXXXX").string();
        if (!::mkdtemp(made.data())) {
            error = "no temporary folder for nginx";
            return;
        }
        prefix = made;
        std::filesystem::create_directories(prefix / "temp");
        // A port can be taken between its choice and nginx's bind: a few tries with fresh ports.
        for (int attempt = 0; attempt < 5 && pid <= 0; ++attempt)
            Start(binary);
    }
    ~LocalNginx()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        std::error_code ignored;
        if (!prefix.empty())
            std::filesystem::remove_all(prefix, ignored);
    }
    LocalNginx(const LocalNginx&) = delete;
    LocalNginx& operator=(const LocalNginx&) = delete;

    bool Running() const { return pid > 0; }
    const std::string& Error() const { return error; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // One line per request: "METHOD PATH STATUS BYTES-SENT RANGE-HEADER".
    std::vector<std::string> AccessLog() const
    {
        std::vector<std::string> lines;
        std::ifstream log(prefix / "access.log");
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

private:
    static int FreePort()
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    bool Accepts() const
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    std::string Configuration() const
    {
        std::string p = prefix.string();
        std::string temp = p + "/temp/";
        std::ostringstream conf;
        // As root nginx would hand its work to "nobody", who cannot read a private temporary folder.
        if (::geteuid() == 0)
            conf << "user root;\n";
        conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
             << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log warn;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n"
             << "  log_format plain '$request_method $uri $status $body_bytes_sent \"$http_range\"';\n"
             << "  access_log " << p << "/access.log plain;\n"
             << "  client_body_temp_path " << temp << "body;\n  proxy_temp_path " << temp << "proxy;\n"
             << "  fastcgi_temp_path " << temp << "fastcgi;\n  uwsgi_temp_path " << temp << "uwsgi;\n"
             << "  scgi_temp_path " << temp << "scgi;\n"
             << "  types { application/json json; image/png png; }\n  default_type application/octet-stream;\n"
             << "  sendfile on;\n  etag on;\n"
             // A file with its .gz copy beside it is sent as that copy, as a CDN sends its cached one; others
             // are compressed on each request.
             << "  gzip on;\n  gzip_types application/json;\n  gzip_min_length 32;\n  gzip_static on;\n"
             // Under /slow/ the same files come at 512 KB/s, but for range requests: a download there can be
             // stopped part way, and taken up again at full speed.
             << "  map $http_range $whole_file_rate { \"\" 512k; default 0; }\n"
             << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root.string() << ";\n"
             << "    location /slow/ { alias " << root.string() << "/; limit_rate $whole_file_rate; }\n  }\n"
             << "}\n";
        return conf.str();
    }

    void Start(const std::filesystem::path& binary)
    {
        port = FreePort();
        std::filesystem::path conf = prefix / "nginx.conf";
        std::ofstream(conf) << Configuration();
        std::string output = (prefix / "output.log").string();
        std::vector<std::string> args{
            binary.string(), "-p", prefix.string() + "/", "-e", (prefix / "error.log").string(), "-c", conf.string()};
        pid_t started = StartProgram(args, output, output);
        if (started < 0) {
            error = "nginx could not be started";
            return;
        }
        // Ready once it accepts; gone if it could not bind or read its configuration.
        for (int wait = 0; wait < 500; ++wait) {
            int status = 0;
            if (::waitpid(started, &status, WNOHANG) == started) {
                std::ifstream log(prefix / "error.log");
                error = "nginx stopped at once: " + std::string(std::istreambuf_iterator<char>(log), {});
                return;
            }
            if (Accepts()) {
                pid = started;
                error.clear();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(started, SIGKILL);
        ::waitpid(started, nullptr, 0);
        error = "nginx did not accept connections within 5 s";
    }

    std::filesystem::path root;
    std::filesystem::path prefix;
    int port = 0;
    pid_t pid = -1;
    std::string error;
};

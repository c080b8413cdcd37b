#include "platform/host/DataFolderLock.h"

#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char ShownAnswer[] = "shown\n";
// A first run that is still starting takes the request once its window loop runs.
constexpr int AnswerWaitMilliseconds = 5000;

std::string Why(int error) { return std::generic_category().message(error); }

// The abstract socket's address for the lock file open as `fd`: the same for every process that opens that file.
bool AddressOf(int fd, sockaddr_un& address, socklen_t& length)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract namespace.
    int written =
        std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "modshelf-%llx-%llx",
                      static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(written));
    return true;
}

bool SameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

} // namespace

DataFolderLock::DataFolderLock(std::filesystem::path f, int descriptor) : file(std::move(f)), fd(descriptor) {}

DataFolderLock::~DataFolderLock()
{
    if (listener >= 0)
        ::close(listener);
    ::close(fd);
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dataFolder, std::string& problem,
                                                     bool& inUse)
{
    inUse = false;
    std::filesystem::path file = dataFolder / FileName;
    // Close-on-exec, so that a program the app starts (the system's opener) never keeps the folder locked.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot use the data folder " + dataFolder.string() + ": cannot open its lock " + file.string() +
                  ": " + Why(errno);
        return nullptr;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        inUse = true;
        problem = "the data folder " + dataFolder.string() +
                  " is in use by another run of Modshelf, which holds its lock " + file.string();
        return nullptr;
    }
    // A file system without locks still runs the app, as it did before there was a lock.
    if (locked != 0)
        Log::Warning("Cannot lock " + file.string() + ": " + Why(errno) +
                     "; another run on the same data folder would not be noticed.");
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(file), fd));
}

bool DataFolderLock::Listen()
{
    sockaddr_un address{};
    socklen_t length = 0;
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0 || !AddressOf(fd, address, length) ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(socket, 4) != 0) {
        Log::Warning("A second launch on this data folder cannot bring this window to the front: " + Why(errno) + ".");
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    listener = socket;
    return true;
}

bool DataFolderLock::TakeShowRequest()
{
    bool asked = false;
    while (listener >= 0) {
        FileDescriptor peer(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer.IsOpen())
            break;
        if (!SameUser(peer.Get()))
            continue;
        // The answer fits the socket's buffer: the send neither blocks nor is cut.
        (void)::send(peer.Get(), ShownAnswer, sizeof ShownAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        asked = true;
    }
    return asked;
}

bool DataFolderLock::AskToShow(const std::filesystem::path& dataFolder)
{
    FileDescriptor lockFile(::open((dataFolder / FileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    sockaddr_un address{};
    socklen_t length = 0;
    if (!lockFile.IsOpen() || !AddressOf(lockFile.Get(), address, length))
        return false;
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Connecting is the request; nothing else is sent.
    if (!socket.IsOpen() || ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        !SameUser(socket.Get()))
        return false;
    pollfd ready{socket.Get(), POLLIN, 0};
    int polled;
    while ((polled = ::poll(&ready, 1, AnswerWaitMilliseconds)) < 0 && errno == EINTR) {}
    if (polled <= 0)
        return false;
    char answer[sizeof ShownAnswer] = {};
    ssize_t got = ::recv(socket.Get(), answer, sizeof answer - 1, 0);
    return got == static_cast<ssize_t>(sizeof ShownAnswer - 1) && std::strcmp(answer, ShownAnswer) == 0;
}

} // namespace platform

#pragma once

// An open file descriptor, closed with the object, so that every way out of a function that reads or writes a file
// (an early return, an exception from a callback) closes it. Owned by one thread at a time.

#include <unistd.h>
#include <utility>

namespace platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;

    int Get() const { return fd; }
    bool IsOpen() const { return fd >= 0; }
    // What close gave (0, or -1 with errno set); later calls do nothing and give 0.
    int Close()
    {
        int closed = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return closed;
    }

private:
    int fd;
};

} // namespace platform

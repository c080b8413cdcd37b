#include "platform/crypto/HashingFileBuffer.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

HashingFileBuffer::HashingFileBuffer(const std::filesystem::path& path, size_t maxBytes)
    : file(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), limit(maxBytes), sound(file.IsOpen()), piece(64 * 1024)
{}

HashingFileBuffer::int_type HashingFileBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!sound)
        return traits_type::eof();
    ssize_t got = 0;
    do
        got = ::read(file.Get(), piece.data(), piece.size());
    while (got < 0 && errno == EINTR);
    if (got <= 0 || total + static_cast<size_t>(got) > limit) {
        sound = got == 0;
        return traits_type::eof();
    }
    total += static_cast<size_t>(got);
    digest.Update(std::span(reinterpret_cast<const unsigned char*>(piece.data()), static_cast<size_t>(got)));
    setg(piece.data(), piece.data(), piece.data() + got);
    return traits_type::to_int_type(piece[0]);
}

Result<Blake2b512Digest> HashingFileBuffer::Finish()
{
    while (underflow() != traits_type::eof())
        setg(piece.data(), egptr(), egptr());
    if (!sound)
        return Error{ErrorKind::Failed, "Cannot read the whole file", "",
                     "it could not be read, or it is larger than " + std::to_string(limit) + " bytes"};
    return digest.Finish();
}

} // namespace platform

#pragma once

// A file read once, front to back, in pieces through a std::streambuf (a parser reads it as a std::istream), each
// piece handed to BLAKE2b-512 as it is read: a large signed file is checked and parsed without ever being held
// whole. Past `limit` bytes, or on a failed read, the stream ends early and Sound() turns false. One thread.

#include "platform/crypto/Ed25519.h"
#include "platform/files/FileDescriptor.h"

#include <filesystem>
#include <streambuf>
#include <vector>

namespace platform {

class HashingFileBuffer : public std::streambuf {
public:
    HashingFileBuffer(const std::filesystem::path& file, size_t limit);

    // False when the file could not be opened or read whole, or holds more than the limit.
    bool Sound() const { return sound; }
    // The digest of the whole file: what the reader left unread is read (and hashed) first; an Error when the file
    // was not read whole. Once.
    Result<Blake2b512Digest> Finish();

protected:
    int_type underflow() override;

private:
    FileDescriptor file;
    size_t limit;
    size_t total = 0;
    bool sound;
    Blake2b512Stream digest;
    std::vector<char> piece;
};

} // namespace platform

#pragma once

// The file a download is written into, in the folder its caller gave, named after its address, with what the
// server said of the file (its validators) kept beside it, so that a later download of the same address takes up
// where this one stopped only while the server still has the same file. Whole, it is renamed to its finished name
// for the caller to check and move into place: a partial file never carries that name, nor any the caller uses.
// One object on one thread (the HTTP client's worker); two objects never hold one address at once.

#include "platform/base/Result.h"
#include "platform/files/FileDescriptor.h"
#include "platform/net/HttpOptions.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class PartialDownload {
public:
    PartialDownload(std::filesystem::path folder, std::string url);

    // Opens the partial file, or creates it (and the folder) when there is none.
    [[nodiscard]] Status Open();

    // The bytes a range request may take up from: the partial file's length while validators that a server can
    // compare (a strong ETag or a Last-Modified) are stored for this address; else 0.
    std::uint64_t Resumable() const;
    // The If-Range value for a request from Resumable(); empty when it is 0.
    std::string IfRange() const;
    const HttpValidators& Held() const { return held; }
    std::uint64_t Length() const { return length; }

    // Empties the file for a body from its first byte, the version `fresh` names, and stores `fresh` beside it
    // (written atomically) or, when they cannot be compared later, removes what was stored.
    [[nodiscard]] Status Restart(const HttpValidators& fresh);
    [[nodiscard]] Status Append(const char* data, size_t size);
    // The file made whole: flushed to the disk and renamed to its finished name, replacing an earlier one there;
    // its validators are removed.
    [[nodiscard]] Result<std::filesystem::path> Finish();
    // Removes the file and its validators: what it holds can never be finished (a body over the cap).
    void Discard();

    std::filesystem::path PartialPath() const { return folder / (base + ".partial"); }
    std::filesystem::path ValidatorsPath() const { return folder / (base + ".partial.json"); }
    std::filesystem::path FinishedPath() const { return folder / (base + ".download"); }

private:
    Status Failure(const char* what, const std::filesystem::path& where, int error) const;

    const std::filesystem::path folder;
    const std::string url;
    // "download-" and 16 hex digits of a hash of the address; the stored validators name the address itself, so a
    // second address of the same hash starts afresh instead of taking up the first one's bytes.
    const std::string base;
    std::optional<FileDescriptor> file;
    std::uint64_t length = 0;
    HttpValidators held;
    bool heldForThisAddress = false;
};

} // namespace platform

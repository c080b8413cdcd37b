#pragma once

// One online add-on's file on its way from the catalogue's server: downloaded into a folder of its own (the partial
// file stays there when the transfer stops, so the next Start takes it up), then held to the index's size and
// SHA-256 on the worker through `offload`. A file that fails the check is deleted; only a Ready file, in that folder,
// is ever handed on. A file finished by an earlier run is checked before anything is fetched again.
// UI thread: Start, Cancel and Poll (once a frame); the continuation of `offload` runs there too. Destruction
// cancels the transfer and drops any check still out.

#include "app/catalogue/CatalogueEntry.h"
#include "app/catalogue/WorkerOffload.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class HttpClient;
class HttpRequest;
} // namespace platform

class AddonDownload {
public:
    // The folder in private storage where online add-ons are downloaded to, partial files and all.
    static constexpr const char* Folder = "downloads";

    enum class State { Idle, Downloading, Checking, Ready, Failed };
    // Why a download failed, as a person is told.
    enum class Failure { None, NoNetwork, ServerRefused, NotAsPromised, CutShort, NotStored, Other };

    AddonDownload(platform::HttpClient& http, std::filesystem::path folder, WorkerOffload offload);
    ~AddonDownload();
    AddonDownload(const AddonDownload&) = delete;
    AddonDownload& operator=(const AddonDownload&) = delete;

    // Fetches `url`, which the index describes as `expected`; the same file already Ready, or on its way, is kept.
    void Start(std::string url, CatalogueFile expected);
    // Stops the transfer, keeping its partial file; the state goes back to Idle. A check under way is not stopped.
    void Cancel();
    void Poll();
    // Whether a download of `url` into `folder` ended whole, so that Start checks it and fetches nothing. A stat;
    // any thread.
    static bool IsFinished(const std::filesystem::path& folder, const std::string& url);

    State CurrentState() const { return state; }
    Failure LastFailure() const { return failure; }
    // The server's status for ServerRefused.
    long StatusCode() const { return status; }
    std::uint64_t BytesReceived() const;
    // The file's size as the index gives it.
    std::uint64_t TotalBytes() const { return expected.size; }
    const CatalogueFile& Expected() const { return expected; }
    // Ready: the checked file.
    const std::filesystem::path& File() const { return file; }

private:
    void Fetch();
    void Check(std::filesystem::path candidate, bool fetchWhenRefused);
    void Fail(Failure why, std::string cause);

    platform::HttpClient& http;
    const std::filesystem::path folder;
    WorkerOffload offload;
    std::string url;
    CatalogueFile expected;
    State state = State::Idle;
    Failure failure = Failure::None;
    long status = 0;
    std::shared_ptr<platform::HttpRequest> request;
    std::filesystem::path file;
    // A check's continuation finds the download it was made for through this: gone, or moved on to another Start,
    // it does nothing.
    std::shared_ptr<std::uint64_t> generation = std::make_shared<std::uint64_t>(0);
};

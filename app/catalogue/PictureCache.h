#pragma once

// The online catalogue's pictures (thumbnails, screenshots) kept on disk for the list and the gallery, at most
// maxBytes of them, the least recently used going first. Request answers from the folder at once or starts one
// download of the address on the HTTP client's worker; Poll, once a frame, takes in the downloads that ended and
// hands each to the background worker, which checks it and moves it into place. A picture whose size and SHA-256
// are the index's is stored and Arrived is raised with its address when the worker is done; one that is not is
// removed, logged with why, and not asked for again in this run. The order file is written on the worker too.
// At most maxFetches downloads are under way: one more cancels the one asked for least recently (a list scrolled
// fast has left that picture behind; its partial file stays for a resume), so what a fetch holds stays bounded however
// many entries pass by while the server is slow or unreachable.
// UI thread only; the client must outlive the cache.
//
// On disk: FOLDER/<sha256> per picture, so a new index's picture never takes an old one's name, renamed there from
// FOLDER/partial/ only once the client has flushed it whole and it passed its check: a crash never leaves a
// half-written picture under a picture's name. FOLDER/order names the pictures from least to most recently used; it
// is written atomically when Poll changed the set, and at destruction, never on a mere use, so a crash loses at
// most the latest uses' order. At construction the worker reads it against the folder: a picture it does not name
// (one that arrived after its last write) counts as used after those it names, in the order the pictures were
// written; a name whose file is gone is dropped; an order file that cannot be read is rebuilt from the folder alone.
// Until that read is back, Request answers none and keeps the address: then a stored picture raises Arrived and a
// missing one is fetched, so no download starts before the leftovers of an earlier run are cleared.

#include "app/catalogue/CatalogueEntry.h"
#include "app/catalogue/WorkerOffload.h"
#include "platform/base/Event.h"
#include "platform/base/Result.h"
#include "platform/base/ThreadChecker.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform {
class HttpClient;
class HttpRequest;
} // namespace platform

class PictureCache {
public:
    // The app's bound for the folder.
    static constexpr std::uint64_t DefaultMaxBytes = std::uint64_t{64} << 20;
    // A few screenfuls of thumbnails.
    static constexpr size_t DefaultMaxFetches = 32;

    // `offload` runs the disk work in the order given: the folder's first read, the checks of arrived pictures and
    // the order's writes.
    PictureCache(std::filesystem::path folder, platform::HttpClient& http, std::uint64_t maxBytes,
                 WorkerOffload offload, size_t maxFetches = DefaultMaxFetches);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The stored picture `expected` names, marked as just used; else none, and a download of `absoluteUrl` is
    // started unless one is under way or the address was refused in this run.
    std::optional<std::filesystem::path> Request(const std::string& absoluteUrl, const CatalogueFile& expected);

    // Takes in the downloads that ended since the last call (the owner's Update calls it each frame): raises
    // Arrived for each picture stored, after the pictures over the bound are evicted.
    void Poll();

    // The address given to Request, once its picture is stored.
    platform::Event<const std::string&> Arrived;

    std::uint64_t StoredBytes() const { return shelf.storedBytes; }

private:
    struct Picture {
        std::uint64_t size = 0;
        // Higher is more recent.
        std::uint64_t lastUse = 0;
    };
    struct Fetch {
        std::shared_ptr<platform::HttpRequest> request;
        CatalogueFile expected;
        // Higher is asked for more recently.
        std::uint64_t lastAsked = 0;
    };
    // What the folder holds, by SHA-256, and the order of its uses.
    struct Shelf {
        std::map<std::string, Picture> pictures;
        std::uint64_t storedBytes = 0;
        std::uint64_t uses = 0;
        bool orderChanged = false;

        void Add(const std::string& sha256, std::uint64_t size);
        void Forget(const std::string& sha256);
        // Removes the least recently used pictures, never `kept`, from `folder` until it is within `maxBytes`.
        void Evict(const std::filesystem::path& folder, std::uint64_t maxBytes, const std::string& kept);
        std::string OrderText() const;
    };

    // On the worker: the folder and its order as they are, the order written again when it had to change.
    static Shelf Load(const std::filesystem::path& folder, std::uint64_t maxBytes);
    void Loaded(Shelf loaded);
    // Hands a finished download to the worker for its check; Stored takes the answer.
    void Take(const std::string& url, const Fetch& fetch);
    void Stored(const std::string& url, const CatalogueFile& expected, const platform::Status& checked);
    void Refuse(const std::string& url, const std::string& why);
    // Cancels the fetch asked for least recently.
    void CancelOldestFetch();
    void WriteOrder();
    static void WriteOrderNow(const std::filesystem::path& file, const std::string& text);

    platform::ThreadChecker uiThread;
    const std::filesystem::path folder;
    const std::filesystem::path partialFolder;
    platform::HttpClient& http;
    const std::uint64_t maxBytes;
    WorkerOffload offload;
    Shelf shelf;
    bool loaded = false;
    // Asked for before the folder was read, by address: looked at again once it is.
    std::map<std::string, CatalogueFile> waiting;
    const size_t maxFetches;
    // By address.
    std::map<std::string, Fetch> fetches;
    std::uint64_t asks = 0;
    std::set<std::string> refused;
    // Addresses whose picture the worker is checking.
    std::set<std::string> checking;
};

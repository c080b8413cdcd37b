/*
 * Stores pictures under their hashes and tracks their sizes and last uses in a Shelf. A missing
 * picture travels from Request into fetches, from there through Poll and Take to the worker, and
 * back through Stored, which shelves it, evicts others and raises Arrived. Load builds the first
 * Shelf on the worker and Loaded hands it over; from then on the UI thread alone touches it. The
 * worker's jobs therefore carry copies of what they need and leave the members alone.
 */
#include "app/catalogue/PictureCache.h"

#include "app/catalogue/DownloadCheck.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr const char* OrderName = "order";
constexpr const char* PartialName = "partial";
// Load compares the order file's first line with this exactly; a file with any other heading is
// rebuilt from the folder.
constexpr const char* OrderHeading = "modshelf pictures 1";
// Far above the order of a full cache of small thumbnails.
constexpr size_t MaxOrderBytes = size_t{4} << 20;

// The only names the cache gives its pictures, so nothing an index says can reach another path.
bool IsPictureName(std::string_view name) { return platform::Sha256Digest::FromHex(name).has_value(); }

// Worth another try later in the run: the network, not the picture, failed.
bool MayPass(platform::HttpResult result)
{
    using platform::HttpResult;
    // After these results the address stays open, so the next Request downloads it again. Take
    // refuses it for the rest of the run after any other failure.
    return result == HttpResult::NoNetwork || result == HttpResult::CutShort || result == HttpResult::Cancelled ||
           result == HttpResult::StorageError;
}

} // namespace

PictureCache::PictureCache(std::filesystem::path cacheFolder, platform::HttpClient& client, std::uint64_t bound,
                           WorkerOffload worker, size_t fetchBound)
    : folder(std::move(cacheFolder)), partialFolder(folder / PartialName), http(client), maxBytes(bound),
      offload(std::move(worker)), maxFetches(fetchBound)
{
    // A folder of many pictures takes a while to list and stat: a start's frame never waits for it.
    auto read = std::make_shared<Shelf>();
    // The job fills a shared Shelf and not the member, which the UI thread may be reading
    // meanwhile.
    offload([read, folder = folder, bound] { *read = Load(folder, bound); },
            [this, read] { Loaded(std::move(*read)); });
}

PictureCache::~PictureCache()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    for (auto& [url, fetch] : fetches)
        http.Cancel(fetch.request);
    // At the end of the run the worker may be gone: the last order is written here.
    if (shelf.orderChanged)
        WriteOrderNow(folder / OrderName, shelf.OrderText());
}

// Add numbers pictures in the order of its calls, so the order of the steps here becomes the order
// of use. If the order file names A and B and the folder also holds C, they get lastUse 1, 2 and
// 3, and A is evicted first.
PictureCache::Shelf PictureCache::Load(const std::filesystem::path& folder, std::uint64_t maxBytes)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        platform::Log::Warning("Cannot create the picture cache " + folder.string() + ": " + error.message());
    // A partial picture of an earlier run is not worth its room: pictures are small, and would escape the bound.
    std::filesystem::remove_all(folder / PartialName, error);

    struct Found {
        std::string name;
        std::uint64_t size;
        std::filesystem::file_time_type written;
    };
    std::map<std::string, Found> found;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::string name = item.path().filename().string();
        std::error_code statError;
        // The name test also passes over the order file and the partial folder. Links are tested
        // for separately because is_regular_file follows them.
        if (!IsPictureName(name) || item.is_symlink(statError) || !item.is_regular_file(statError))
            continue;
        std::uint64_t size = item.file_size(statError);
        auto written = item.last_write_time(statError);
        if (!statError)
            found[name] = Found{name, size, written};
    }

    Shelf shelf;
    std::vector<std::string> named;
    std::string damage;
    auto order = platform::ReadWholeFile(folder / OrderName, "the picture cache's order", MaxOrderBytes);
    if (order) {
        std::istringstream lines(std::string(order->begin(), order->end()));
        std::string line;
        // An empty file fails here too and counts as damaged. A missing one does not: its pictures
        // are simply all unnamed.
        if (!std::getline(lines, line) || line != OrderHeading)
            damage = std::string("its first line is not \"") + OrderHeading + "\"";
        for (int number = 2; damage.empty() && std::getline(lines, line); ++number) {
            if (IsPictureName(line))
                named.push_back(line);
            else
                damage = "line " + std::to_string(number) + " is not a picture's name";
        }
    } else if (order.GetError().kind != platform::ErrorKind::Missing) {
        damage = order.GetError().Message();
    }
    if (!damage.empty()) {
        platform::Log::Warning("The picture cache's order " + (folder / OrderName).string() +
                               " is rebuilt from the folder: " + damage);
        // Ours, and written again below: whatever stands there (a folder, say) would stop that.
        std::filesystem::remove_all(folder / OrderName, error);
        // Names read before the damaged line are dropped as well, so the whole order then comes
        // from the write times.
        named.clear();
        shelf.orderChanged = true;
    }

    for (const std::string& name : named) {
        auto file = found.find(name);
        // Either the file is gone or the name came twice, its first mention having taken it out of
        // found. The order file is then out of date and has to be rewritten.
        if (file == found.end() || shelf.pictures.contains(name)) {
            shelf.orderChanged = true;
            continue;
        }
        shelf.Add(name, file->second.size);
        found.erase(file);
    }
    std::vector<Found> unnamed;
    // Only pictures the order file did not name are left in found by now.
    for (auto& [name, file] : found)
        unnamed.push_back(file);
    std::stable_sort(unnamed.begin(), unnamed.end(),
                     [](const Found& a, const Found& b) { return a.written < b.written; });
    for (const Found& file : unnamed) {
        shelf.Add(file.name, file.size);
        shelf.orderChanged = true;
    }
    // The bound may be smaller than in the run that filled the folder.
    shelf.Evict(folder, maxBytes, "");
    if (shelf.orderChanged)
        WriteOrderNow(folder / OrderName, shelf.OrderText());
    // On the UI thread the flag then stands for changes made after this write.
    shelf.orderChanged = false;
    return shelf;
}

void PictureCache::Loaded(Shelf read)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    shelf = std::move(read);
    loaded = true;
    // Moved out first: a listener of Arrived may ask again.
    std::map<std::string, CatalogueFile> asked = std::move(waiting);
    // A moved-from map may hold anything, so it is emptied explicitly.
    waiting.clear();
    // With loaded set, Request now answers from the shelf or starts the download. Only stored
    // pictures raise Arrived here; the others do so from Stored.
    for (const auto& [url, expected] : asked)
        if (Request(url, expected))
            Arrived.Invoke(url);
}

std::optional<std::filesystem::path> PictureCache::Request(const std::string& absoluteUrl,
                                                           const CatalogueFile& expected)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!loaded) {
        // Keyed by address, so asking again before the folder is read leaves one entry, with the
        // latest expectation.
        waiting[absoluteUrl] = expected;
        return std::nullopt;
    }
    const std::string name = expected.sha256.Hex();
    // A shelved picture of another size than the index gives is not served; it falls through to a
    // download, and Stored replaces the entry.
    if (auto stored = shelf.pictures.find(name);
        stored != shelf.pictures.end() && stored->second.size == expected.size) {
        std::filesystem::path file = folder / name;
        std::error_code error;
        // Gone behind the cache's back (a user clearing storage): fetched again below.
        if (std::filesystem::file_size(file, error) == expected.size && !error) {
            // Takes the highest use number, so this picture is now the last to be evicted.
            stored->second.lastUse = ++shelf.uses;
            shelf.orderChanged = true;
            return file;
        }
        // Its bytes must stop counting towards the bound once the file is gone or altered.
        shelf.Forget(name);
    }
    if (auto under = fetches.find(absoluteUrl); under != fetches.end()) {
        // Asking again only renews the rank, so pictures still wanted are the last to be
        // cancelled.
        under->second.lastAsked = ++asks;
        return std::nullopt;
    }
    if (refused.contains(absoluteUrl) || checking.contains(absoluteUrl))
        return std::nullopt;
    // Evicting everything else would still not make room for it, so it is refused before any
    // download.
    if (expected.size > maxBytes) {
        Refuse(absoluteUrl,
               "it has " + std::to_string(expected.size) + " bytes, more than the cache's " + std::to_string(maxBytes));
        return std::nullopt;
    }
    // The emptiness test matters for a maxFetches of 0: the size test alone would stay true and
    // call CancelOldestFetch on an empty map.
    while (!fetches.empty() && fetches.size() >= maxFetches)
        CancelOldestFetch();
    fetches[absoluteUrl] = Fetch{http.Download(absoluteUrl, partialFolder, expected.size), expected, ++asks};
    return std::nullopt;
}

void PictureCache::CancelOldestFetch()
{
    // Needs at least one fetch. With lastAsked of 4, 9 and 7, the fetch with 4 is cancelled.
    auto oldest = std::min_element(fetches.begin(), fetches.end(), [](const auto& a, const auto& b) {
        return a.second.lastAsked < b.second.lastAsked;
    });
    http.Cancel(oldest->second.request);
    fetches.erase(oldest);
}

void PictureCache::Poll()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Taken out of the list first: a listener of Arrived may start fetches of its own.
    std::vector<std::pair<std::string, Fetch>> ended;
    for (auto fetch = fetches.begin(); fetch != fetches.end();) {
        if (!fetch->second.request->IsDone()) {
            ++fetch;
            continue;
        }
        // The fetch is moved out before erase destroys its entry; the address is copied because
        // map keys are const.
        ended.emplace_back(fetch->first, std::move(fetch->second));
        fetch = fetches.erase(fetch);
    }
    for (auto& [url, fetch] : ended)
        Take(url, fetch);
}

void PictureCache::Take(const std::string& url, const Fetch& fetch)
{
    const platform::HttpRequest& request = *fetch.request;
    if (request.Result() != platform::HttpResult::Success) {
        if (MayPass(request.Result()))
            platform::Log::Info("The picture " + url + " did not arrive: " + request.Outcome().GetError().Message());
        else
            Refuse(url, request.Outcome().GetError().Message());
        return;
    }
    // Hashing the picture and moving it into place are the worker's: a frame never waits for the disk.
    checking.insert(url);
    // Shared by both closures: the worker writes the outcome, and the continuation reads it
    // afterwards on the UI thread.
    auto checked = std::make_shared<platform::Status>();
    offload(
        [checked, expected = fetch.expected, file = request.File(), target = folder / fetch.expected.sha256.Hex()] {
            std::error_code error;
            *checked = DownloadCheck::File(expected, file);
            // The file gets its final name only after passing the check. The partial folder lies
            // inside the cache's folder, so this is normally a plain rename on one file system.
            if (*checked) {
                std::filesystem::rename(file, target, error);
                if (error)
                    *checked = platform::Error{platform::ErrorKind::Failed, "Cannot keep the picture in",
                                               target.parent_path().string(), error.message()};
            }
            // Reached after a failed check and after a failed rename alike, so the rejected file
            // does not linger in the partial folder.
            if (!*checked)
                std::filesystem::remove(file, error);
        },
        [this, checked, url, expected = fetch.expected] { Stored(url, expected, *checked); });
}

void PictureCache::Stored(const std::string& url, const CatalogueFile& expected, const platform::Status& checked)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    checking.erase(url);
    if (!checked) {
        // Only a picture that breaks the index's word condemns its address. Other failures, such
        // as the rename's Failed, are logged and leave it open to another Request.
        if (checked.GetError().kind == platform::ErrorKind::Invalid)
            Refuse(url, checked.GetError().Message());
        else
            platform::Log::Warning("The picture " + url + " is not kept: " + checked.GetError().Message());
        return;
    }
    const std::string sha256 = expected.sha256.Hex();
    // Two addresses can lead to the same picture, or an entry of another size may stand here. It
    // must go before Add, which expects a new name.
    if (shelf.pictures.contains(sha256))
        shelf.Forget(sha256);
    shelf.Add(sha256, expected.size);
    // The new picture is spared so that a listener of Arrived finds it. Request turned away
    // anything larger than the bound, so evicting the others is enough.
    shelf.Evict(folder, maxBytes, sha256);
    WriteOrder();
    Arrived.Invoke(url);
}

void PictureCache::Refuse(const std::string& url, const std::string& why)
{
    // insert reports whether the address is new, which limits the warning to one per address.
    if (refused.insert(url).second)
        platform::Log::Warning("The picture " + url + " is not shown: " + why);
}

void PictureCache::Shelf::Add(const std::string& sha256, std::uint64_t size)
{
    // The name must not be shelved already: adding a 100-byte picture twice would leave one entry
    // but count 200 bytes.
    pictures[sha256] = Picture{size, ++uses};
    storedBytes += size;
}

void PictureCache::Shelf::Evict(const std::filesystem::path& folder, std::uint64_t maxBytes, const std::string& kept)
{
    // With a bound of 100 and pictures of 40, 50 and 30 bytes, oldest first, the total of 120
    // costs the first one; 80 then fits and the loop ends.
    while (storedBytes > maxBytes) {
        auto oldest = pictures.end();
        for (auto picture = pictures.begin(); picture != pictures.end(); ++picture)
            if (picture->first != kept &&
                (oldest == pictures.end() || picture->second.lastUse < oldest->second.lastUse))
                oldest = picture;
        // Nothing but the spared picture is left to remove.
        if (oldest == pictures.end())
            return;
        // Copied, because Forget erases the entry that holds this string.
        std::string sha256 = oldest->first;
        std::error_code error;
        // A file already gone gives false without an error and no warning. The entry is forgotten
        // even when removal fails, or the loop would pick the same picture forever.
        if (!std::filesystem::remove(folder / sha256, error) && error)
            platform::Log::Warning("Cannot remove the picture " + (folder / sha256).string() + ": " + error.message());
        Forget(sha256);
    }
}

void PictureCache::Shelf::Forget(const std::string& sha256)
{
    // The name must be on the shelf, since the result of find is used unchecked.
    auto picture = pictures.find(sha256);
    storedBytes -= picture->second.size;
    pictures.erase(picture);
    orderChanged = true;
}

std::string PictureCache::Shelf::OrderText() const
{
    // Pairs sort by use number first, and those numbers are unique, so the pointers never decide.
    // Uses 7, 3 and 9 are written as 3, 7, 9. The pointers stay valid because the map does not
    // change meanwhile.
    std::vector<std::pair<std::uint64_t, const std::string*>> byUse;
    for (const auto& [sha256, picture] : pictures)
        byUse.emplace_back(picture.lastUse, &sha256);
    std::sort(byUse.begin(), byUse.end());
    std::string text = std::string(OrderHeading) + "\n";
    for (const auto& [use, sha256] : byUse)
        text += *sha256 + "\n";
    return text;
}

void PictureCache::WriteOrderNow(const std::filesystem::path& file, const std::string& text)
{
    // A failure is only logged, as Load can rebuild the order from the folder.
    if (platform::Status written = platform::WriteFileAtomically(file, text); !written)
        platform::Log::Warning("Cannot keep the picture cache's order: " + written.GetError().Message());
}

void PictureCache::WriteOrder()
{
    // The worker runs what it is given in order, so the last order written is the newest.
    offload([file = folder / OrderName, text = shelf.OrderText()] { WriteOrderNow(file, text); }, [] {});
    // The job already holds its own copy of the text, so the flag now marks only later changes,
    // and without any the destructor writes nothing.
    shelf.orderChanged = false;
}

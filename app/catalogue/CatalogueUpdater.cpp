/*
 * Runs one update round at a time: the index is requested, then its signature, then both go to the
 * store as offloaded work, and a continuation takes over what the store holds. Poll moves the
 * requests forward, and Finish ends the round from whichever step stopped it. `busy` spans the
 * whole round, the offloaded part included. Start has to come first, because the stored copy
 * decides which validators the first request carries.
 */
#include "app/catalogue/CatalogueUpdater.h"

#include "platform/crypto/MinisignPublicKey.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <utility>

using platform::Log;

namespace {

// A minisign signature is a few hundred bytes; this is far more.
constexpr std::uint64_t MaxSignatureBytes = 4096;

// A view of the same memory, not a copy: the request that owns the bytes must outlive it.
std::string_view AsText(std::span<const unsigned char> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

CatalogueUpdater::CatalogueUpdater(CatalogueSettings s, std::filesystem::path f, platform::HttpClient& h, Offload o,
                                   Clock c, Held told)
    : settings(std::move(s)), folder(std::move(f)), http(h), offload(std::move(o)), clock(std::move(c)),
      onHeld(std::move(told))
{
    // Leaving here keeps `store` null, which switches updates off: Start and RequestUpdate return
    // at once, and Poll finds neither a request nor a `lastEnded`.
    if (!settings.IsOnline())
        return;
    platform::Result<platform::MinisignPublicKey> key = platform::MinisignPublicKey::Parse(settings.publicKey);
    if (!key) {
        Log::Warning("The online catalogue is not used: its public key cannot be used (" + key.GetError().Message() +
                     ").");
        return;
    }
    store = std::make_shared<CatalogueStore>(folder, key.Value());
}

void CatalogueUpdater::Start()
{
    if (!store)
        return;
    // Set before the work is handed over, so a RequestUpdate during loading is noted in `wanted`
    // and starts no second round.
    busy = true;
    struct Loaded {
        std::shared_ptr<const CatalogueIndex> held;
        platform::HttpValidators validators;
    };
    // The work fills this block and the continuation reads it afterwards, so `held` and
    // `heldValidators` are written on the UI thread alone.
    auto loadedPair = std::make_shared<Loaded>();
    offload(
        [store = store, loadedPair, folder = folder] {
            // A stored pair that fails is logged by the store, and the built-in catalogue stays.
            (void)store->LoadStored();
            loadedPair->held = store->Held();
            if (loadedPair->held)
                loadedPair->validators =
                    StoredValidators(folder, loadedPair->held->sequence).value_or(platform::HttpValidators{});
        },
        [this, loadedPair] {
            // The stored copy is announced before the fetch begins, so there is something to show
            // while the server is asked.
            held = loadedPair->held;
            if (held) {
                heldValidators = loadedPair->validators;
                onHeld(held, settings.url);
            }
            loaded = true;
            busy = false;
            // Called directly, since no round has ended yet. Fetch clears `wanted`, so this round
            // also answers a request made while loading.
            Fetch();
        });
}

void CatalogueUpdater::RequestUpdate()
{
    if (!store)
        return;
    if (busy || !loaded) {
        wanted = true;
        return;
    }
    // A request inside the interval is dropped, not remembered; Poll fetches once the interval is
    // over.
    if (lastEnded && WithinInterval())
        return;
    Fetch();
}

bool CatalogueUpdater::WithinInterval() const
{
    // Reads `lastEnded` unchecked, so callers test it first. With an interval of 600 seconds and a
    // round ended at 1000, this is true at 1599 and false at 1600.
    return clock() - *lastEnded < std::chrono::duration<double>(settings.updateInterval).count();
}

void CatalogueUpdater::Fetch()
{
    wanted = false;
    busy = true;
    platform::HttpGetOptions options;
    // With nothing held no validators are sent, because a 304 would then leave the app without any
    // index.
    options.held = held ? heldValidators : platform::HttpValidators{};
    options.maxBytes = CatalogueLimits{}.maxBytes;
    options.compressed = true;
    indexRequest = http.Get(settings.url, options);
    signatureRequest.reset();
}

void CatalogueUpdater::Poll()
{
    // Finish sets `lastEnded` after failures too, so an offline round is tried again after the
    // interval and not on the next frame.
    if (!busy && lastEnded && !WithinInterval()) {
        Fetch();
        return;
    }
    if (indexRequest && indexRequest->IsDone()) {
        // Moved out of the member, so the next Poll does not handle the same finished request
        // again.
        std::shared_ptr<platform::HttpRequest> index = std::move(indexRequest);
        switch (index->Result()) {
        case platform::HttpResult::NotModified:
            // The index itself stays, so onHeld is not called. The fresh validators are kept in
            // memory only; the file is left as it was.
            heldValidators = index->Validators();
            Finish(Outcome::Current);
            return;
        case platform::HttpResult::Success:
            // The signature is fetched after the index, so a publisher who uploads both in that order is never seen
            // half way with an old index and a new signature.
            signatureRequest = http.Get(settings.url + ".minisig", {.maxBytes = MaxSignatureBytes});
            // The round is not over: `busy` stays true and the index's body waits here until a
            // later Poll sees the signature done.
            pendingIndex = std::move(index);
            return;
        case platform::HttpResult::NoNetwork:
            Log::Info("The catalogue was not updated: " + index->Error());
            Finish(Outcome::Offline);
            return;
        default:
            Log::Warning("The catalogue was not updated: " + index->Error());
            Finish(Outcome::Failed);
            return;
        }
    }
    if (signatureRequest && signatureRequest->IsDone()) {
        std::shared_ptr<platform::HttpRequest> signature = std::move(signatureRequest);
        std::shared_ptr<platform::HttpRequest> index = std::move(pendingIndex);
        if (signature->Result() != platform::HttpResult::Success) {
            Log::Warning("The catalogue was not updated: its signature could not be fetched: " + signature->Error());
            Finish(signature->Result() == platform::HttpResult::NoNetwork ? Outcome::Offline : Outcome::Failed);
            return;
        }
        AcceptPair(std::move(index), std::move(signature));
    }
}

void CatalogueUpdater::AcceptPair(std::shared_ptr<platform::HttpRequest> index,
                                  std::shared_ptr<platform::HttpRequest> signature)
{
    // Taken before `index` is moved into the work, because the continuation needs them as well.
    const platform::HttpValidators validators = index->Validators();
    struct Answer {
        bool accepted = false;
        std::shared_ptr<const CatalogueIndex> held;
    };
    auto answer = std::make_shared<Answer>();
    offload(
        [folder = folder, store = store, answer, validators, index = std::move(index),
         signature = std::move(signature)] {
            // The bodies are read where they stand (a done request's never change), so no megabytes are copied on
            // the UI thread. The store logs why it refused.
            platform::Result<CatalogueStore::Acceptance> accepted =
                store->Accept(AsText(index->Bytes()), AsText(signature->Bytes()));
            answer->accepted = accepted.Ok();
            // The validators are written after the pair and under its sequence. If the app ends
            // between the two writes for a newer index, the old file still names the earlier
            // sequence and StoredValidators ignores it.
            answer->held = store->Held();
            if (accepted && answer->held)
                StoreValidators(folder, answer->held->sequence, validators);
        },
        [this, answer, validators] {
            if (!answer->accepted) {
                Finish(Outcome::Failed);
                return;
            }
            // Done for an unchanged index too, since the server may send the same bytes under a
            // new etag.
            heldValidators = validators;
            // Compares the objects, not their contents: when the store still holds the same one,
            // onHeld is not called again.
            if (answer->held != held) {
                std::shared_ptr<const CatalogueIndex> previous = std::exchange(held, answer->held);
                onHeld(held, settings.url);
                // Thousands of entries take longer to free than a frame lasts: the last hold on them is let go on
                // the worker.
                offload([previous = std::move(previous)]() mutable { previous.reset(); }, [] {});
            }
            Finish(Outcome::Current);
        });
}

void CatalogueUpdater::Finish(Outcome ended)
{
    // The round is marked as ended before OutcomeChanged fires, so a listener finds IsBusy false
    // and the new outcome in place. Two offline rounds in a row fire it once.
    busy = false;
    lastEnded = clock();
    if (ended != outcome) {
        outcome = ended;
        OutcomeChanged.Invoke();
    }
    if (wanted)
        RequestUpdate();
}

std::optional<platform::HttpValidators> CatalogueUpdater::StoredValidators(const std::filesystem::path& folder,
                                                                           std::uint64_t sequence)
{
    auto read = platform::ReadWholeFile(folder / ValidatorsFile, "the catalogue's validators", 64 * 1024);
    if (!read)
        return std::nullopt;
    // The last argument turns exceptions off: malformed text gives a discarded value, which
    // is_object then refuses.
    nlohmann::json json = nlohmann::json::parse(read.Value(), nullptr, false);
    // Validators of another index than the held one would let a 304 keep the wrong one.
    if (!json.is_object() || json.value("sequence", std::uint64_t{0}) != sequence || !json["etag"].is_string() ||
        !json["lastModified"].is_string())
        return std::nullopt;
    return platform::HttpValidators{json["etag"].get<std::string>(), json["lastModified"].get<std::string>()};
}

void CatalogueUpdater::StoreValidators(const std::filesystem::path& folder, std::uint64_t sequence,
                                       const platform::HttpValidators& validators)
{
    nlohmann::json json{{"sequence", sequence}, {"etag", validators.etag}, {"lastModified", validators.lastModified}};
    // Only a warning, because the index is already accepted and validators merely save a transfer.
    if (platform::Status written = platform::WriteFileAtomically(folder / ValidatorsFile, json.dump()); !written)
        Log::Warning("The catalogue's validators were not kept; the next update fetches it whole: " +
                     written.GetError().Message());
}

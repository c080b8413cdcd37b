#pragma once

// Keeps the online catalogue current: Start loads the pair the store accepted last (so a start without network
// shows it at once), then asks the server; RequestUpdate asks again unless a request is under way or one ended
// less than the settings' interval ago, and Poll asks by itself once the interval has passed, so a run left open
// (or one that went offline) does not keep the last outcome for good. A request fetches index.json with the validators of the held copy (a 304
// changes nothing) and, when the index is new, index.json.minisig; the store accepts the pair or refuses it, and a
// refusal or a failure keeps what is held and is logged. Outcome() says how the last request ended, for the one
// quiet line the mods page may show.
// UI thread: Start, RequestUpdate and Poll (once a frame, which finishes what the HTTP client has delivered). The
// store's long work (verifying, parsing, writing) goes through `offload`, which runs it elsewhere and then calls its
// continuation on the UI thread; the store is touched by one offloaded task at a time.

#include "app/catalogue/CatalogueSettings.h"
#include "app/catalogue/CatalogueStore.h"
#include "platform/base/Event.h"
#include "platform/net/HttpOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class HttpClient;
class HttpRequest;
} // namespace platform

class CatalogueUpdater {
public:
    enum class Outcome {
        // No request has ended yet, or no online catalogue is configured.
        None,
        // The held index is the server's.
        Current,
        // The server could not be reached.
        Offline,
        // The server answered with something the store refused, or with an error.
        Failed,
    };

    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    using Offload = std::function<void(std::function<void()> work, std::function<void()> then)>;
    // Told on the UI thread with what is now held (null: nothing) and the address it came from.
    using Held = std::function<void(std::shared_ptr<const CatalogueIndex>, const std::string& address)>;

    static constexpr const char* ValidatorsFile = "validators.json";

    // `folder` is the store's (DATA/catalogue). Without a usable key nothing is loaded or fetched.
    CatalogueUpdater(CatalogueSettings settings, std::filesystem::path folder, platform::HttpClient& http,
                     Offload offload, Clock clock, Held onHeld);

    void Start();
    void RequestUpdate();
    void Poll();

    Outcome LastOutcome() const { return outcome; }
    bool IsBusy() const { return busy; }
    platform::Event<> OutcomeChanged;

private:
    void Fetch();
    // Whether the last request ended less than the interval ago; only once one has ended.
    bool WithinInterval() const;
    void Finish(Outcome ended);
    // Both done with Success.
    void AcceptPair(std::shared_ptr<platform::HttpRequest> index, std::shared_ptr<platform::HttpRequest> signature);
    // The validators of the held index, kept beside the store's pair with the sequence they belong to.
    // Any thread.
    static std::optional<platform::HttpValidators> StoredValidators(const std::filesystem::path& folder,
                                                                    std::uint64_t sequence);
    static void StoreValidators(const std::filesystem::path& folder, std::uint64_t sequence,
                                const platform::HttpValidators& validators);

    const CatalogueSettings settings;
    const std::filesystem::path folder;
    platform::HttpClient& http;
    Offload offload;
    Clock clock;
    Held onHeld;
    // Shared with offloaded work, which outlives no updater (the worker is waited for before the app ends).
    std::shared_ptr<CatalogueStore> store;
    std::shared_ptr<const CatalogueIndex> held;
    platform::HttpValidators heldValidators;
    std::shared_ptr<platform::HttpRequest> indexRequest;
    std::shared_ptr<platform::HttpRequest> signatureRequest;
    // The index fetched, while its signature is.
    std::shared_ptr<platform::HttpRequest> pendingIndex;
    bool loaded = false;
    bool busy = false;
    bool wanted = false;
    std::optional<double> lastEnded;
    Outcome outcome = Outcome::None;
};

/*
 * Wires the catalogue together from injected services and drives it by the component's calls.
 * Awake reads the settings and builds the picture cache and the updater from them, Start sets the
 * updater going, and Update polls both. What the updater finds reaches the model through a
 * callback, and Picture turns a stored file into a sprite reference.
 */
#include "app/catalogue/LiveCatalogue.h"

#include "app/catalogue/WorkerOffload.h"
#include "app/mods/ModDescriptionsSO.h"
#include "platform/base/Time.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/PrivateStorage.h"
#include "platform/host/CatalogueOverride.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SpriteCache.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"

void LiveCatalogue::Visit(platform::Fields& f)
{
    f.Required("modDescriptions", modDescriptions);
    f.InjectRequired("assets", assets);
    f.InjectRequired("storage", storage);
    f.InjectRequired("worker", worker);
    f.InjectRequired("http", http);
    // Optional: a run that names no catalogue of its own keeps the assets'.
    f.Inject("override", over);
    // Optional: without a renderer (tests) no picture is shown, though the cache still fills.
    f.Inject("sprites", sprites);
}

CatalogueSettings LiveCatalogue::ReadSettings() const
{
    // These defaults stand when the asset file is missing, unreadable or malformed; only a missing
    // file goes without a warning.
    CatalogueSettings settings;
    auto read = assets->ReadAll(CatalogueSettings::AssetFile);
    if (read) {
        auto parsed =
            CatalogueSettings::Parse(std::string_view(reinterpret_cast<const char*>(read->data()), read->size()));
        if (parsed)
            settings = parsed.Value();
        else
            platform::Log::Warning("The online catalogue is not used: " + parsed.GetError().Message());
    } else if (read.GetError().kind != platform::ErrorKind::Missing) {
        platform::Log::Warning("The online catalogue is not used: " + read.GetError().Message());
    }
    // Applied last and whatever became of the file, so the run's own values win over the assets'.
    if (over)
        settings.Apply(*over);
    return settings;
}

void LiveCatalogue::Awake()
{
    model.SetBuiltIn(modDescriptions->Data());
    CatalogueSettings settings = ReadSettings();
    // The settings must be consulted here, since they are moved into the updater below.
    if (settings.IsOnline()) {
        std::filesystem::path folder = storage->Root() / PicturesFolder;
        pictures.emplace(folder, *http, settings.thumbnailCacheBytes,
                         OffloadTo(*worker, GetEngine().Dispatcher(), *this));
        if (sprites)
            sprites->AddFolder(PicturesFolder, folder);
    }
    // Made with or without an online catalogue, which is why Start and Update can use it unchecked
    // after Awake.
    updater.emplace(
        std::move(settings), storage->Root() / Folder, *http, OffloadTo(*worker, GetEngine().Dispatcher(), *this),
        [] { return platform::Time::Realtime(); },
        [this](std::shared_ptr<const CatalogueIndex> index, const std::string& address) {
            model.SetOnline(std::move(index), address);
        });
}

void LiveCatalogue::Start() { updater->Start(); }

void LiveCatalogue::Update()
{
    updater->Poll();
    if (pictures)
        pictures->Poll();
}

std::optional<platform::SpriteRef> LiveCatalogue::Picture(const CatalogueFile& file)
{
    if (!pictures || file.url.empty())
        return std::nullopt;
    // A picture not yet stored gives none now, so the caller has to ask again later, for instance
    // when the cache raises Arrived.
    std::optional<std::filesystem::path> stored = pictures->Request(model.AddressOf(file), file);
    if (!stored)
        return std::nullopt;
    // The reference reads "pictures:" and then the file's SHA-256 name; the prefix must match the
    // name given to AddFolder in Awake.
    return platform::SpriteRef{std::string(PicturesFolder) + ":" + stored->filename().string(), std::nullopt};
}

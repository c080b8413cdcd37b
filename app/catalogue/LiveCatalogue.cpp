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
}

CatalogueSettings LiveCatalogue::ReadSettings() const
{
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
    if (over)
        settings.Apply(*over);
    return settings;
}

void LiveCatalogue::Awake()
{
    model.SetBuiltIn(modDescriptions->Data());
    updater.emplace(
        ReadSettings(), storage->Root() / Folder, *http, OffloadTo(*worker, GetEngine().Dispatcher(), *this),
        [] { return platform::Time::Realtime(); },
        [this](std::shared_ptr<const CatalogueIndex> index, const std::string& address) {
            model.SetOnline(std::move(index), address);
        });
}

void LiveCatalogue::Start() { updater->Start(); }

void LiveCatalogue::Update() { updater->Poll(); }

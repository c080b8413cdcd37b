#pragma once

// The catalogue's component on the core object: it builds the merged Catalogue from the scene's built-in entries,
// reads the assets' catalogue.json (with the run's CatalogueOverride over it), and runs the CatalogueUpdater, the
// store's work on the background worker, its continuations back on the UI thread. The installer binds the model
// and the updater in the container. With an online catalogue it also keeps the run's PictureCache (in private
// storage, bounded by the settings' thumbnail bound, polled each frame) and names its folder to the sprite cache,
// so a stored picture shows by the SHA-256 name the cache gave it and nothing else. UI thread only.

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueUpdater.h"
#include "app/catalogue/PictureCache.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/SpriteRef.h"

#include <memory>
#include <optional>

class ModDescriptionsSO;

namespace platform {
class AssetFiles;
class BackgroundWorker;
class HttpClient;
class PrivateStorage;
class SpriteCache;
struct CatalogueOverride;
} // namespace platform

class LiveCatalogue : public platform::Component {
public:
    // The store's folder in private storage.
    static constexpr const char* Folder = "catalogue";
    // The pictures' folder in private storage, and its name to the sprite cache.
    static constexpr const char* PicturesFolder = "pictures";

    void Visit(platform::Fields& f) override;

    Catalogue& Model() { return model; }
    // Null until the component has woken.
    CatalogueUpdater* Updater() { return updater ? &*updater : nullptr; }
    // Null without an online catalogue.
    PictureCache* Pictures() { return pictures ? &*pictures : nullptr; }
    // The sprite of one of an online entry's pictures once it is stored; else none, and its download is started.
    std::optional<platform::SpriteRef> Picture(const CatalogueFile& file);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    CatalogueSettings ReadSettings() const;

    ModDescriptionsSO* modDescriptions = nullptr;
    platform::AssetFiles* assets = nullptr;
    platform::PrivateStorage* storage = nullptr;
    platform::BackgroundWorker* worker = nullptr;
    platform::HttpClient* http = nullptr;
    platform::CatalogueOverride* over = nullptr;
    platform::SpriteCache* sprites = nullptr;
    Catalogue model;
    std::optional<CatalogueUpdater> updater;
    std::optional<PictureCache> pictures;
};

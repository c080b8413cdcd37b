#pragma once

// The catalogue's component on the core object: it builds the merged Catalogue from the scene's built-in entries,
// reads the assets' catalogue.json (with the run's CatalogueOverride over it), and runs the CatalogueUpdater, the
// store's work on the background worker, its continuations back on the UI thread. The installer binds the model
// and the updater in the container. UI thread only.

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueUpdater.h"
#include "platform/runtime/Component.h"

#include <memory>
#include <optional>

class ModDescriptionsSO;

namespace platform {
class AssetFiles;
class BackgroundWorker;
class HttpClient;
class PrivateStorage;
struct CatalogueOverride;
} // namespace platform

class LiveCatalogue : public platform::Component {
public:
    // The store's folder in private storage.
    static constexpr const char* Folder = "catalogue";

    void Visit(platform::Fields& f) override;

    Catalogue& Model() { return model; }
    // Null until the component has woken.
    CatalogueUpdater* Updater() { return updater ? &*updater : nullptr; }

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
    Catalogue model;
    std::optional<CatalogueUpdater> updater;
};

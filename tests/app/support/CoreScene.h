#pragma once

// The core object of the app's scene in a headless run: WindowsManager, AppCore, an AudioSource, SoundsManager and the
// add-on bridge on "Core", the installer that binds them, a catalogue, and page templates for MainMenu, Install, InstallResult,
// Saving and Message whose root carries a PageRecorder. The scene is started when this is built; AppCore's start-up
// routine begins with the run's first frame.

#include "app/core/AppComponents.h"
#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/ui/windows/IBasePage.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneLoader.h"
#include "tests/app/support/HeadlessRun.h"

#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

// A page's controller that writes down each Init: the page data it got ("locKey" or "id") and the thread it ran on.
class PageRecorder : public platform::Component, public IBasePage {
public:
    struct InitCall {
        std::string data;
        std::thread::id thread;
    };

    void Init(const PageConfig& cfg) override
    {
        std::string data;
        if (auto key = cfg.PageData().find("locKey"); key != cfg.PageData().end())
            data = std::any_cast<std::string>(key->second);
        if (auto id = cfg.PageData().find("id"); id != cfg.PageData().end())
            data = std::to_string(std::any_cast<std::int32_t>(id->second));
        inits.push_back({data, std::this_thread::get_id()});
    }

    std::vector<InitCall> inits;
};

class CoreScene {
public:
    // `catalogue` lists the catalogue's file names in mod id order.
    CoreScene(HeadlessRun& headless, const std::vector<std::string>& catalogue) : run(headless)
    {
        std::string pages;
        for (const char* type : {"MainMenu", "Install", "InstallResult", "Saving", "Message"}) {
            run.dir.Write(std::string("assets/prefabs/") + type + ".json",
                          R"({"name": ")" + std::string(type) + R"(", "components": [{"type": "PageRecorder"}]})");
            pages += std::string(pages.empty() ? "" : ",") + R"({"type": ")" + type + R"(", "prefab": "prefabs/)" +
                     type + R"(.json"})";
        }
        std::string data;
        for (const auto& fileName : catalogue)
            data += std::string(data.empty() ? "" : ",") + R"({"fileName": ")" + fileName + R"("})";
        run.dir.Write("assets/core.scene.json", R"({"objects": [
            {"name": "Installer", "components": [{"type": "GameInstaller", "appCore": "Core"}]},
            {"name": "Core", "components": [
                {"type": "WindowsManager", "pagesRoot": "Pages", "pages": [)" +
                                                    pages + R"(]},
                {"type": "AppCore", "modDescriptions": "Catalogue"},
                {"type": "AudioSource"},
                {"type": "SoundsManager", "clickClip": "sounds/click.wav"},
                {"type": "MinecraftPlugin"}]},
            {"name": "Pages"},
            {"name": "Catalogue", "components": [{"type": "ModDescriptionsSO", "data": [)" +
                                                    data + R"(], "subMods": []}]}]})");

        auto registry = std::make_shared<platform::ComponentRegistry>();
        RegisterAppComponents(*registry);
        registry->Register<platform::AudioSource>("AudioSource");
        registry->Register<PageRecorder>("PageRecorder");
        platform::SceneLoader loader(run.engine, registry, run.AssetsRoot());
        std::vector<std::unique_ptr<platform::GameObject>> roots;
        if (auto loaded = loader.LoadScene("core.scene.json", roots); !loaded)
            throw std::runtime_error(loaded.GetError().Message());
        run.engine.StartScene(std::move(roots));
        wm = run.engine.Container().Resolve<WindowsManager>();
        core = run.engine.Container().Resolve<CoreV2::Core::AppCore>();
        sounds = run.engine.Container().Resolve<CoreV2::Core::SoundsManager>();
        bridge = run.engine.Container().Resolve<MinecraftPlugin>();
        source = run.engine.FindComponent<platform::AudioSource>();
        if (!wm || !core || !sounds || !bridge || !source)
            throw std::runtime_error("the core scene did not bind its services");
    }

    // Bottom first, by type name.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (PageType type : wm->PagesStack())
            names.push_back(ToString(type));
        return names;
    }
    // The active page instances, in the order they were created.
    std::vector<std::string> Active() const
    {
        std::vector<std::string> names;
        for (auto& [type, instance] : wm->OpenedPages()) {
            if (instance->ActiveSelf())
                names.push_back(ToString(type));
        }
        return names;
    }
    // The recorder of the page of `type`, or null when the page was never opened.
    PageRecorder* Page(PageType type) const
    {
        platform::GameObject* page = wm->OpenedPage(type);
        return page ? page->GetComponent<PageRecorder>() : nullptr;
    }
    // The page data of every Init of the page of `type`, in order.
    std::vector<std::string> Inits(PageType type) const
    {
        std::vector<std::string> data;
        if (PageRecorder* page = Page(type)) {
            for (auto& call : page->inits)
                data.push_back(call.data);
        }
        return data;
    }

    HeadlessRun& run;
    WindowsManager* wm = nullptr;
    CoreV2::Core::AppCore* core = nullptr;
    CoreV2::Core::SoundsManager* sounds = nullptr;
    MinecraftPlugin* bridge = nullptr;
    platform::AudioSource* source = nullptr;
};

} // namespace apptest

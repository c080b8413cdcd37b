#include "app/ui/windows/WindowsManager.h"

#include "app/ui/windows/BackKeyReceiver.h"
#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/IBasePage.h"
#include "app/ui/windows/PageConfigBuilder.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

using platform::GameObject;

void WindowsManager::Visit(platform::Fields& f)
{
    f.Required("pagesRoot", pagesRoot);
    f.Field("pages", pages);
    // Optional: without the draw order only the page on top of the stack takes the back key (BackKeyReceiver.h).
    f.Inject("ui", ui);
}

void WindowsManager::ShowWindow(const PageConfig& cfg, bool overPrevious)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (!overPrevious)
        HideCurrent();
    PageType type = cfg.GetPageType();
    GameObject* instance = OpenedPage(type);
    if (instance) {
        instance->SetActive(true);
    } else {
        auto entry = std::find_if(pages.begin(), pages.end(), [type](const Page& p) { return p.type == type; });
        if (entry == pages.end() || entry->prefab.IsEmpty() || !pagesRoot) {
            platform::Log::Error("Cannot find prefab for type <" + ToString(type) + "> or type is incorrect!");
            return;
        }
        instance = &platform::Instantiate(entry->prefab, *pagesRoot);
        // Entries whose instance was destroyed would only pile up.
        std::erase_if(openedPages, [](auto& opened) { return opened.second.IsEmpty(); });
        openedPages.emplace_back(type, instance);
    }
    pagesStack.push_back(type);

    for (size_t i = 0; i < instance->ComponentCount(); ++i) {
        if (auto* page = dynamic_cast<IBasePage*>(&instance->ComponentAt(i))) {
            page->Init(cfg);
            break;
        }
    }
}

void WindowsManager::HideWindow(PageType type)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    GameObject* instance = OpenedPage(type);
    if (!instance)
        return;
    if (!pagesStack.empty())
        pagesStack.pop_back();
    instance->SetActive(false);
}

void WindowsManager::Update()
{
    if (!platform::Input::GetKeyDown(platform::Key::Back))
        return;
    if (auto* screen = CoreV2::UI::FindBackKeyReceiver(*this, ui))
        screen->OnBackKey();
}

void WindowsManager::HideCurrent()
{
    if (pagesStack.empty())
        return;
    if (GameObject* top = OpenedPage(pagesStack.back()))
        top->SetActive(false);
}

void WindowsManager::GoBack()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (pagesStack.empty())
        return;
    PageType top = pagesStack.back();
    pagesStack.pop_back();
    if (GameObject* instance = OpenedPage(top))
        instance->SetActive(false);
    if (pagesStack.empty())
        return;
    if (GameObject* beneath = OpenedPage(pagesStack.back()))
        beneath->SetActive(true);
}

std::vector<std::pair<PageType, GameObject*>> WindowsManager::OpenedPages() const
{
    std::vector<std::pair<PageType, GameObject*>> result;
    for (auto& [type, instance] : openedPages) {
        if (GameObject* object = instance.Get())
            result.emplace_back(type, object);
    }
    return result;
}

GameObject* WindowsManager::OpenedPage(PageType type) const
{
    for (auto& [opened, instance] : openedPages) {
        if (opened == type && !instance.IsEmpty())
            return instance.Get();
    }
    return nullptr;
}

void WindowsManager::ShowPage(PageType type, bool overPrevious)
{
    ShowWindow(PageConfigBuilder(type).Build(), overPrevious);
}

void WindowsManager::ShowMainScreen() { ShowPage(PageType::MainMenu, false); }
void WindowsManager::ShowSettingsPopup() { ShowPage(PageType::Settings, false); }

void WindowsManager::ShowConsentPage(PageConfig::Callback onConsentShown)
{
    ShowWindow(PageConfigBuilder(PageType::Consent).AddCallback("onClose", std::move(onConsentShown)).Build(), false);
}

void WindowsManager::HideConsentPage() { HideWindow(PageType::Consent); }
void WindowsManager::ShowPolicyScreen() { ShowPage(PageType::Privacy, false); }
void WindowsManager::ShowInstructionScreen() { ShowPage(PageType::Instruction, false); }
void WindowsManager::ShowModsScreen() { ShowPage(PageType::Mods, false); }

void WindowsManager::ShowModDescriptionScreen(int id)
{
    ShowWindow(PageConfigBuilder(PageType::ModDescription).AddData("id", id).Build(), false);
}

void WindowsManager::ShowInstallModScreen(int id)
{
    ShowWindow(PageConfigBuilder(PageType::Install).AddData("id", id).Build(), false);
}

void WindowsManager::HideInstallModScreen() { HideWindow(PageType::Install); }

void WindowsManager::ShowInstallModResultScreen(const std::string& savedWhere,
                                                const std::vector<std::string>& alsoNeeds)
{
    PageConfigBuilder config(PageType::InstallResult);
    if (!savedWhere.empty())
        config.AddData("savedWhere", savedWhere);
    // Page data holds text: the names go as one list.
    std::string names;
    for (const std::string& name : alsoNeeds)
        names += (names.empty() ? "" : ", ") + name;
    if (!names.empty())
        config.AddData("alsoNeeds", names);
    ShowInstallResult(config.Build());
}

void WindowsManager::ShowInstallModFailureScreen(InstallFailure failure)
{
    ShowInstallResult(
        PageConfigBuilder(PageType::InstallResult).AddData("failure", std::string(PageDataCode(failure))).Build());
}

void WindowsManager::ShowInstallResult(const PageConfig& config)
{
    HideWindow(PageType::Install);
    ShowWindow(config, false);
}

void WindowsManager::HideInstallModResultScreen() { HideWindow(PageType::InstallResult); }

void WindowsManager::ShowWatchAdPopup(PageConfig::Callback onOkCallback, PageConfig::Callback onCancelCallback)
{
    ShowWindow(PageConfigBuilder(PageType::WatchAds)
                   .AddCallback("onOk", std::move(onOkCallback))
                   .AddCallback("onCancel", std::move(onCancelCallback))
                   .Build(),
               false);
}

void WindowsManager::ShowVersionsPopup(int id)
{
    ShowWindow(PageConfigBuilder(PageType::Versions).AddData("id", id).Build(), false);
}

void WindowsManager::ShowSavingPopup() { ShowPage(PageType::Saving, true); }

void WindowsManager::HideSavingPopup()
{
    HideWindow(PageType::Saving);
    ShowUniversalMessage("file_saved");
}

void WindowsManager::ShowUniversalMessage(const std::string& localizedKey)
{
    ShowWindow(PageConfigBuilder(PageType::Message).AddData("locKey", localizedKey).Build(), true);
}

void WindowsManager::HideUniversalMessage() { HideWindow(PageType::Message); }

#pragma once

// Opens, hides and goes back between the app's pages. A page is created from its template the first time its type
// is shown and is then only activated and deactivated; instances are never destroyed or reordered. The back stack
// holds page types, possibly the same one several times, and each type on it has an instance.
// Each back key press goes, once, to the screen on top (BackKeyReceiver.h), which decides what it does.
// UI thread only: work that follows another thread's callback reaches it through the main-thread dispatcher.

#include "app/ui/windows/InstallFailure.h"
#include "app/ui/windows/Page.h"
#include "app/ui/windows/PageConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
class UiSystem;
}

class WindowsManager : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Hides the current page unless `overPrevious`, then shows, pushes and initialises the page of cfg's type.
    void ShowWindow(const PageConfig& cfg, bool overPrevious);
    // Pops the top of the stack, whatever it holds, and hides the page of `type`; nothing if it was never opened.
    void HideWindow(PageType type);
    // Pops and hides the top page and shows the one beneath it without initialising it again.
    void GoBack();

    void ShowMainScreen();
    void ShowSettingsPopup();
    void ShowConsentPage(PageConfig::Callback onConsentShown);
    void HideConsentPage();
    void ShowPolicyScreen();
    void ShowInstructionScreen();
    void ShowModsScreen();
    void ShowModDescriptionScreen(int id);
    void ShowInstallModScreen(int id);
    void HideInstallModScreen();
    // `savedWhere`, after a manual save: where the file went; `alsoNeeds`: the packs the add-on needs and does not
    // hold, by name or uuid. The page shows each that is given.
    void ShowInstallModResultScreen(const std::string& savedWhere = {}, const std::vector<std::string>& alsoNeeds = {});
    // The same page in its failure state: what went wrong and what to try.
    void ShowInstallModFailureScreen(InstallFailure failure);
    void HideInstallModResultScreen();
    void ShowWatchAdPopup(PageConfig::Callback onOkCallback, PageConfig::Callback onCancelCallback);
    void ShowVersionsPopup(int id);
    void ShowSavingPopup();
    void HideSavingPopup();
    void ShowUniversalMessage(const std::string& localizedKey);
    void HideUniversalMessage();

    // Bottom first.
    const std::vector<PageType>& PagesStack() const { return pagesStack; }
    // Instances in the order they were created.
    std::vector<std::pair<PageType, platform::GameObject*>> OpenedPages() const;
    platform::GameObject* OpenedPage(PageType type) const;

protected:
    void Update() override;

private:
    void HideCurrent();
    void ShowInstallResult(const PageConfig& config);
    void ShowPage(PageType type, bool overPrevious);

    platform::UiSystem* ui = nullptr;
    platform::GameObject* pagesRoot = nullptr;
    std::vector<Page> pages;
    std::vector<std::pair<PageType, platform::Weak<platform::GameObject>>> openedPages;
    std::vector<PageType> pagesStack;
};

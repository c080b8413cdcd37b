#pragma once

// The page after an install: besides back and rate-us, the way back to the main menu, which hides both install
// pages, opens the menu and asks for the banner once a paced interstitial has closed (or at once when none shows).
// A second tap before that has happened does nothing. After a manual save it says where the file went.
// UI thread only, except the interstitial's callback.

#include "app/ui/screens/InstallScreen/InstallScreenBaseController.h"
#include "app/ui/windows/InstallFailure.h"
#include "platform/jobs/Job.h"

#include <optional>

namespace CoreV2::UI::InstallScreen {

class InstallResultScreenView;

class InstallScreenResultController : public InstallScreenBaseController {
public:
    // A "savedWhere" text in the page data (a manual save) is shown as the place of the file, under the text for a
    // saved file; without it the page has the text for a hand-over to the game and no place. An "alsoNeeds" text
    // (a list of names) shows the note that the add-on needs those packs too.
    // A "failure" code (InstallFailure.h) shows the failure state instead: its own title, mark, heading and what to
    // try, without rate-us.
    void Init(const PageConfig& cfg) override;
    // Turns the page shown into the failure state, for a failure learnt after it opened.
    void ShowFailure(InstallFailure failure);

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;

    platform::Job BackToModsJob();

private:
    void OnBackToModsButtonClick();
    void ShowOutcome(std::optional<InstallFailure> failure, bool saved, bool needsMore);

    InstallResultScreenView* currentView = nullptr;
    bool leavingToMenu = false;
};

} // namespace CoreV2::UI::InstallScreen

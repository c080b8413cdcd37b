#pragma once

// The widgets both install pages share, and those of each: back and rate-us on both; the two ways of installing on
// the install page; the way back to the main menu, the mark of success or failure, where a manually saved file went and what else
// the add-on needs on the result page; the download of an online add-on on the install page.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
class GameObject;
class Label;
class LocalizedLabel;
class RectTransform;
} // namespace platform

namespace CoreV2::UI::InstallScreen {

class InstallScreenViewBase : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* BackButton() const { return backButton; }
    platform::Button* RateUsButton() const { return rateUsButton; }

private:
    platform::Button* backButton = nullptr;
    platform::Button* rateUsButton = nullptr;
};

class InstallScreenView : public InstallScreenViewBase {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* InstallModButton() const { return installModButton; }
    platform::Button* InstallModManuallyButton() const { return installModManuallyButton; }
    // Over the two ways while an online add-on's file is fetched and checked, or after that failed: what is
    // happening or what went wrong, the bar and its figures, and the way to try again.
    platform::GameObject* DownloadPanel() const { return downloadPanel; }
    platform::LocalizedLabel* DownloadText() const { return downloadText; }
    platform::RectTransform* DownloadFill() const { return downloadFill; }
    platform::LocalizedLabel* DownloadFigures() const { return downloadFigures; }
    platform::Button* RetryButton() const { return retryButton; }

private:
    platform::Button* installModButton = nullptr;
    platform::Button* installModManuallyButton = nullptr;
    platform::GameObject* downloadPanel = nullptr;
    platform::LocalizedLabel* downloadText = nullptr;
    platform::RectTransform* downloadFill = nullptr;
    platform::LocalizedLabel* downloadFigures = nullptr;
    platform::Button* retryButton = nullptr;
};

class InstallResultScreenView : public InstallScreenViewBase {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* BackToModsButton() const { return backToModsButton; }
    // What tells success from failure: the page's title, the mark and the heading.
    platform::LocalizedLabel* Title() const { return title; }
    platform::GameObject* Badge() const { return badge; }
    platform::GameObject* FailedBadge() const { return failedBadge; }
    platform::LocalizedLabel* Heading() const { return heading; }
    // After a failure, in place of the texts below: what to try.
    platform::LocalizedLabel* FailedText() const { return failedText; }
    // What happens next: after a hand-over to the game, or after a manual save.
    platform::GameObject* HandedOverText() const { return handedOverText; }
    platform::GameObject* SavedText() const { return savedText; }
    // The lines that say where a manually saved file went, and the label of the place itself.
    platform::GameObject* SavedWhere() const { return savedWhere; }
    platform::Label* SavedWherePath() const { return savedWherePath; }
    // The note on the packs the add-on needs and does not hold, and the label of their names.
    platform::GameObject* AlsoNeeds() const { return alsoNeeds; }
    platform::Label* AlsoNeedsNames() const { return alsoNeedsNames; }

private:
    platform::Button* backToModsButton = nullptr;
    platform::LocalizedLabel* title = nullptr;
    platform::GameObject* badge = nullptr;
    platform::GameObject* failedBadge = nullptr;
    platform::LocalizedLabel* heading = nullptr;
    platform::LocalizedLabel* failedText = nullptr;
    platform::GameObject* handedOverText = nullptr;
    platform::GameObject* savedText = nullptr;
    platform::GameObject* savedWhere = nullptr;
    platform::Label* savedWherePath = nullptr;
    platform::GameObject* alsoNeeds = nullptr;
    platform::Label* alsoNeedsNames = nullptr;
};

} // namespace CoreV2::UI::InstallScreen

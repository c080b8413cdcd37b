// The shipped pages as a user meets them: the app started headless in this process on the shipped assets and the
// shipped device profile's screen, every page shown by the windows manager with real texts (each add-on's title,
// description and versions, every message) in every shipped locale, and each active widget checked.

#include "app/automation/AdsCommands.h"
#include "app/automation/WindowsManagerCommands.h"
#include "app/core/AppComponents.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "app/ui/utils/LinkInText.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/host/Host.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs one check on the active widgets.
using PageCheck = std::function<void(platform::Engine&, const std::string& where, std::set<std::string>& faults)>;

// The keys of the shipped messages: every "msg_" key and the save reports.
std::vector<std::string> MessageKeys()
{
    std::ifstream in(fs::path(MODSHELF_ASSETS_DIR) / "localization/en/Translations.json");
    auto table = nlohmann::json::parse(in);
    std::vector<std::string> keys{std::string(ModTextKeys::FileSaved), std::string(ModTextKeys::FileSaveFailed)};
    for (const auto& [key, value] : table.items()) {
        if (key.starts_with("msg_"))
            keys.push_back(key);
    }
    return keys;
}

// Each way the windows manager shows a page, with the texts the app gives it.
std::vector<std::pair<std::string, std::function<void(WindowsManager&)>>> Showings(platform::Engine& engine)
{
    std::vector<std::pair<std::string, std::function<void(WindowsManager&)>>> showings = {
        {"MainMenu", [](WindowsManager& m) { m.ShowMainScreen(); }},
        {"Mods", [](WindowsManager& m) { m.ShowModsScreen(); }},
        {"Settings", [](WindowsManager& m) { m.ShowSettingsPopup(); }},
        {"Privacy", [](WindowsManager& m) { m.ShowPolicyScreen(); }},
        {"Instruction", [](WindowsManager& m) { m.ShowInstructionScreen(); }},
        {"Consent", [](WindowsManager& m) { m.ShowConsentPage([] {}); }},
        {"WatchAds", [](WindowsManager& m) { m.ShowWatchAdPopup([] {}, [] {}); }},
        {"Saving", [](WindowsManager& m) { m.ShowSavingPopup(); }},
        {"InstallResult", [](WindowsManager& m) { m.ShowInstallModResultScreen(); }},
    };
    for (auto failure : {InstallFailure::NotSaved, InstallFailure::Damaged, InstallFailure::NotOpened})
        showings.emplace_back("InstallResult " + std::string(PageDataCode(failure)),
                              [failure](WindowsManager& m) { m.ShowInstallModFailureScreen(failure); });
    auto* catalogue = engine.FindComponent<ModDescriptionsSO>();
    const int mods = catalogue ? static_cast<int>(catalogue->Data().size()) : 0;
    for (int id = 0; id < mods; ++id) {
        const std::string& file = catalogue->Data()[static_cast<size_t>(id)].fileName;
        std::string n = std::to_string(id);
        showings.emplace_back("ModDescription " + n, [id](WindowsManager& m) { m.ShowModDescriptionScreen(id); });
        showings.emplace_back("Versions " + n, [id](WindowsManager& m) { m.ShowVersionsPopup(id); });
        showings.emplace_back("Install " + n, [id](WindowsManager& m) { m.ShowInstallModScreen(id); });
        showings.emplace_back("InstallResult saved " + n, [file](WindowsManager& m) {
            m.ShowInstallModResultScreen("/home/someone/Downloads/" + file);
        });
    }
    // The install page's download panel in each of its states, over the first add-on's page: the online entries
    // that reach them come from a server, which this run has none of.
    for (const char* key :
         {"download_running", "download_checking", "download_no_network", "download_refused",
          "download_not_as_promised", "download_cut_short", "download_not_stored", "download_failed"}) {
        bool running = std::string_view(key) == "download_running" || std::string_view(key) == "download_checking";
        showings.emplace_back("Install download " + std::string(key), [key, running](WindowsManager& m) {
            m.ShowInstallModScreen(0);
            auto* view = m.OpenedPage(PageType::Install)->GetComponent<CoreV2::UI::InstallScreen::InstallScreenView>();
            view->DownloadPanel()->SetActive(true);
            view->DownloadText()->SetKey(key);
            view->DownloadText()->SetArgument("status", "503");
            view->DownloadFigures()->Owner().SetActive(running);
            view->DownloadFigures()->SetArgument("received", "12.5 MB");
            view->DownloadFigures()->SetArgument("total", "125.5 MB");
            view->DownloadFigures()->SetArgument("percent", "100");
            view->RetryButton()->Owner().SetActive(!running);
        });
    }
    for (const std::string& key : MessageKeys())
        showings.emplace_back("Message " + key, [key](WindowsManager& m) { m.ShowUniversalMessage(key); });
    return showings;
}

// Starts the shipped app, passes the launch, then shows every page in every locale, a second apart so that every
// opening animation has ended, and runs `check` on each. The faults found, each once.
std::set<std::string> CheckEveryPage(const PageCheck& check)
{
    std::string scriptPath = (fs::temp_directory_path() / "modshelf-pages-XXXXXX").string();
    int fd = mkstemp(scriptPath.data());
    if (fd < 0)
        return {"cannot make a script file"};
    close(fd);
    std::ofstream(scriptPath) << "frames 1\nwait 1\nframes 1\nwait 5.1\ntap Consent/RejectAllButton\n"
                                 "ads admob.interstitial nofill\nads unity.video nofill\nads admob.banner nofill\n"
                                 "pages check\n";
    std::set<std::string> faults;
    bool ran = false;
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = RegisterAppComponents;
    app.registerScriptCommands = [&](platform::ScriptRunner& runner, platform::Engine& engine) {
        AddWindowsManagerCommands(runner, engine);
        AddAdsCommands(runner, engine);
        runner.AddCommand("pages check", [&](const platform::ScriptCommand&) {
            ran = true;
            auto* manager = engine.FindComponent<WindowsManager>();
            auto* localization = engine.Container().Resolve<platform::Localization>();
            if (!manager || !localization) {
                faults.insert("the app has no windows manager or localization");
                return;
            }
            auto showings = Showings(engine);
            std::vector<platform::Locale> locales = localization->AvailableLocales();
            for (const platform::Locale& locale : locales) {
                localization->SetSelectedLocale(locale);
                for (const auto& [page, show] : showings) {
                    show(*manager);
                    for (int i = 0; i < 60; ++i)
                        engine.RunFrame(1.0 / 60);
                    engine.Container().Resolve<platform::UiSystem>()->Layout();
                    check(engine, locale.code + " " + page, faults);
                }
            }
        });
    };
    std::vector<std::string> args = {"modshelf", "--headless", "--script", scriptPath, "--assets", MODSHELF_ASSETS_DIR};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = platform::RunHost(static_cast<int>(args.size()), argv.data(), app);
    fs::remove(scriptPath);
    if (status != 0 || !ran)
        faults.insert("the app's script stopped with status " + std::to_string(status));
    return faults;
}

TEST(ShippedPages, EveryTextFitsItsBoxInEveryLocale)
{
    auto faults = CheckEveryPage([](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        for (platform::GameObject* object : engine.Container().Resolve<platform::UiSystem>()->ObjectsInDrawOrder()) {
            auto* label = object->GetComponent<platform::Label>();
            if (label && label->Enabled() && !label->TextFits())
                found.insert(where.substr(0, where.find(' ')) + ": " + object->Path() + " \"" + label->Text() + "\"");
        }
    });
    for (const std::string& fault : faults)
        ADD_FAILURE() << "cut: " << fault;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(platform::Color c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(platform::Color a, platform::Color b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

platform::Color Over(platform::Color top, platform::Color below)
{
    auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

// What a graphic at `point` is seen against: the images drawn before `drawn` that cover the point, composited from
// the nearest opaque plain colour up; none when a picture lies beneath first.
std::optional<platform::Color> Backdrop(const std::vector<platform::GameObject*>& order, size_t drawn,
                                        platform::Vec2 point)
{
    std::vector<platform::Color> layers;
    for (size_t i = drawn; i-- > 0;) {
        auto* image = order[i]->GetComponent<platform::Image>();
        auto* rect = order[i]->GetComponent<platform::RectTransform>();
        if (!image || !image->Enabled() || !rect || !rect->WorldRect().Contains(point))
            continue;
        if (!image->Sprite().IsEmpty())
            return std::nullopt;
        layers.push_back(image->GetColor());
        if (image->GetColor().a >= 1)
            break;
    }
    if (layers.empty() || layers.back().a < 1)
        return std::nullopt;
    platform::Color seen = layers.back();
    for (size_t i = layers.size() - 1; i-- > 0;)
        seen = Over(layers[i], seen);
    return seen;
}

// The canvas is a phone screen 1080 pixels wide at three pixels to the dp, so WCAG's large text (18 pt, or 14 pt
// bold; a point is 4/3 dp) starts at 72 canvas units, or 56 in bold.
bool IsLargeText(const platform::Label& label)
{
    bool bold = label.Text().starts_with("<b>");
    return label.fontSize >= (bold ? 56 : 72);
}

// The drawn parts of toggles that say where the control is and what state it is in: a gallery dot (its face, or the
// mark that shows it on) and a check box. WCAG asks 3:1 of them against what lies beneath.
bool IsTogglePart(platform::GameObject& object)
{
    static const std::set<std::string> parts = {"Face", "Overlay", "Box"};
    if (!parts.contains(object.Name()))
        return false;
    for (platform::GameObject* up = object.Parent(); up; up = up->Parent()) {
        if (up->GetComponent<platform::Toggle>())
            return true;
    }
    return false;
}

TEST(ShippedPages, EveryTextAndTogglePartStandsOutFromWhatIsBeneathIt)
{
    auto faults = CheckEveryPage([](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        std::vector<platform::GameObject*> order =
            engine.Container().Resolve<platform::UiSystem>()->ObjectsInDrawOrder();
        for (size_t i = 0; i < order.size(); ++i) {
            auto* part = order[i]->GetComponent<platform::Image>();
            auto* partRect = order[i]->GetComponent<platform::RectTransform>();
            if (part && part->Enabled() && partRect && IsTogglePart(*order[i])) {
                // A dot's mark covers its face whole: each is seen against what is beneath the control.
                std::vector<platform::GameObject*> beneath;
                std::copy_if(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i), std::back_inserter(beneath),
                             [](platform::GameObject* o) { return !IsTogglePart(*o); });
                platform::Rect box = partRect->WorldRect();
                auto backdrop = Backdrop(beneath, beneath.size(), {box.x + box.width / 2, box.y + box.height / 2});
                // Nothing beneath: a part scrolled off the screen (a chip past the row's end), which shows nothing.
                double ratio = backdrop ? Contrast(Over(part->GetColor(), *backdrop), *backdrop) : 0;
                if (backdrop && ratio < 3.0) {
                    std::ostringstream fault;
                    fault << order[i]->Path() << " " << std::round(ratio * 100) / 100 << ":1, needs 3:1";
                    found.insert(fault.str());
                }
            }
            auto* label = order[i]->GetComponent<platform::Label>();
            auto* rect = order[i]->GetComponent<platform::RectTransform>();
            if (!label || !label->Enabled() || label->Text().empty() || !rect)
                continue;
            platform::Rect box = rect->WorldRect();
            auto backdrop = Backdrop(order, i, {box.x + box.width / 2, box.y + box.height / 2});
            if (!backdrop)
                continue;
            double ratio = Contrast(Over(label->GetColor(), *backdrop), *backdrop);
            double needed = IsLargeText(*label) ? 3.0 : 4.5;
            if (ratio < needed) {
                std::ostringstream fault;
                fault << order[i]->Path() << " " << std::round(ratio * 100) / 100 << ":1, needs " << needed << ":1";
                found.insert(fault.str());
            }
        }
        (void)where;
    });
    for (const std::string& fault : faults)
        ADD_FAILURE() << "low contrast: " << fault;
}

// The ad networks' banner is 50 dp tall along the bottom; ad policy asks that nothing tappable sits right against it.
TEST(ShippedPages, EveryButtonStandsClearOfTheBanner)
{
    constexpr float BannerUnits = 50 * platform::AdOverlay::UnitsPerDp;
    // 32 px at the shipped profile's 540x960, which draws the 1080x1920 canvas at half scale.
    constexpr float ClearanceUnits = 64;
    auto faults = CheckEveryPage([&](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        for (platform::GameObject* object : engine.Container().Resolve<platform::UiSystem>()->ObjectsInDrawOrder()) {
            auto* button = object->GetComponent<platform::Button>();
            auto* rect = object->GetComponent<platform::RectTransform>();
            // The ad stand-ins' own strips are the banner, and a popup's backdrop is the page around its card.
            if (!button || !rect || !button->Enabled() || object->Path().starts_with("AdStandIns/") ||
                object->Name() == "BackdropButton")
                continue;
            // What a list scrolls may pass under the banner; its own frame stops above it.
            bool scrolled = false;
            for (platform::GameObject* up = object->Parent(); up && !scrolled; up = up->Parent())
                scrolled = up->GetComponent<platform::ScrollRect>() != nullptr;
            if (scrolled)
                continue;
            float bottomUnits = rect->WorldRect().y / rect->ScaleFactor();
            if (bottomUnits < BannerUnits + ClearanceUnits)
                found.insert(where.substr(0, where.find(' ')) + ": " + object->Path() + " ends " +
                             std::to_string(static_cast<int>((bottomUnits - BannerUnits) / 2)) +
                             " px above the banner");
        }
    });
    for (const std::string& fault : faults)
        ADD_FAILURE() << "too close: " << fault;
}

// What a tap on `object` reaches: the nearest button or toggle at or above it.
platform::GameObject* TapHandler(platform::GameObject* object)
{
    for (; object; object = object->Parent()) {
        auto* button = object->GetComponent<platform::Button>();
        auto* toggle = object->GetComponent<platform::Toggle>();
        if ((button && button->Enabled()) || (toggle && toggle->Enabled()))
            return object;
    }
    return nullptr;
}

// How far a tap on each link of a label's text may land and still open it, in canvas units: the run of points from
// the middle of each stretch of the link, across and down, that the label takes and that mean that link.
std::vector<std::pair<std::string, platform::Vec2>> LinkHitSizes(platform::GameObject& object)
{
    std::vector<std::pair<std::string, platform::Vec2>> sizes;
    auto* label = object.GetComponent<platform::Label>();
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (!object.GetComponent<CoreV2::UI::Utils::LinkInText>() || !label || !label->Enabled() ||
        !label->RaycastTarget() || !rect)
        return sizes;
    platform::Rect box = rect->WorldRect();
    float scale = rect->ScaleFactor();
    for (int link = 0; !label->LinkId(link).empty(); ++link) {
        for (const platform::Rect& drawn : label->LinkRects(link)) {
            platform::Vec2 middle{drawn.x + drawn.width / 2, drawn.y + drawn.height / 2};
            auto run = [&](platform::Vec2 step) {
                int pixels = 0;
                for (platform::Vec2 p = middle + step; box.Contains(p) && label->LinkAt(p) == link; p = p + step)
                    ++pixels;
                return static_cast<float>(pixels);
            };
            sizes.emplace_back(label->LinkId(link), platform::Vec2{(run({1, 0}) + run({-1, 0}) + 1) / scale,
                                                                   (run({0, 1}) + run({0, -1}) + 1) / scale});
        }
    }
    return sizes;
}

// A thumb needs 48 dp; the hit area is every graphic that takes a tap for the control, whatever it draws, and for a
// link in a text what a tap that opens it may miss it by.
TEST(ShippedPages, EveryTappableControlIsBigEnoughForAThumb)
{
    constexpr float ThumbUnits = 48 * platform::AdOverlay::UnitsPerDp;
    auto dp = [](float units) { return std::to_string(static_cast<int>(units / platform::AdOverlay::UnitsPerDp)); };
    auto measure = [&](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        std::string locale = where.substr(0, where.find(' '));
        std::map<platform::GameObject*, platform::Rect> hits;
        for (platform::GameObject* object : engine.Container().Resolve<platform::UiSystem>()->ObjectsInDrawOrder()) {
            for (const auto& [link, size] : LinkHitSizes(*object)) {
                if (size.x + 0.5f < ThumbUnits || size.y + 0.5f < ThumbUnits)
                    found.insert(locale + ": the link " + link + " in " + object->Path() + " takes taps on " +
                                 dp(size.x) + "x" + dp(size.y) + " dp");
            }
            auto* graphic = object->GetComponent<platform::Graphic>();
            auto* rect = object->GetComponent<platform::RectTransform>();
            platform::GameObject* handler = TapHandler(object);
            if (!graphic || !graphic->Enabled() || !graphic->RaycastTarget() || !rect || !handler)
                continue;
            platform::Rect r = rect->WorldRect();
            float scale = rect->ScaleFactor();
            r = {r.x / scale, r.y / scale, r.width / scale, r.height / scale};
            auto [at, fresh] = hits.try_emplace(handler, r);
            if (!fresh) {
                platform::Rect& u = at->second;
                float right = std::max(u.x + u.width, r.x + r.width), top = std::max(u.y + u.height, r.y + r.height);
                u.x = std::min(u.x, r.x);
                u.y = std::min(u.y, r.y);
                u.width = right - u.x;
                u.height = top - u.y;
            }
        }
        for (const auto& [handler, hit] : hits) {
            if (hit.width + 0.5f < ThumbUnits || hit.height + 0.5f < ThumbUnits)
                found.insert(locale + ": " + handler->Path() + " takes taps on " + dp(hit.width) + "x" +
                             dp(hit.height) + " dp");
        }
    };
    auto faults = CheckEveryPage([&](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        measure(engine, where, found);
        // The ad stand-in's full-screen ad, over the menu as an app-open ad would be.
        platform::GameObject* ad = engine.Find("AdStandIns/TestFullScreenAd");
        if (!where.ends_with(" MainMenu") || !ad || ad->ActiveSelf())
            return;
        ad->SetActive(true);
        engine.Container().Resolve<platform::UiSystem>()->Layout();
        measure(engine, where, found);
        ad->SetActive(false);
        engine.Container().Resolve<platform::UiSystem>()->Layout();
    });
    for (const std::string& fault : faults)
        ADD_FAILURE() << "too small to tap: " << fault;
}

} // namespace

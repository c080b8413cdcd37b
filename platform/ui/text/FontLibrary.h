#pragma once

// Opens DejaVu Sans, regular and bold, and keeps one TTF_Font per (pixel size, bold) for as long as it lives.
// A face whose file is missing or unreadable is reported once, as one error entry naming the file; text in that
// face is then measured and drawn as outlined boxes of a fixed advance, so it still lays out and still shows.
// (A missing bold file borrows the regular face, emboldened.) UI thread only, as SDL_ttf is.

#include "platform/base/ThreadChecker.h"
#include "platform/files/MappedFile.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

struct TtfLibrary;

// In pixels; descent counts downward from the baseline.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;

    int Height() const { return ascent + descent; }
};

class FontLibrary {
public:
    static constexpr std::string_view DefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr std::string_view RegularFile = "DejaVuSans.ttf";
    static constexpr std::string_view BoldFile = "DejaVuSans-Bold.ttf";

    explicit FontLibrary(std::filesystem::path directory = std::filesystem::path(DefaultDirectory));
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Sizes are clamped to FontSize's range. Null when no file of the face could be loaded: draw boxes then.
    TTF_Font* Font(int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize, bool bold);
    int TextWidth(std::string_view utf8, int pixelSize, bool bold);

    // The box every code point takes in a face that could not be loaded.
    static int FallbackAdvance(int pixelSize);
    static FontMetrics FallbackMetrics(int pixelSize);

private:
    struct Face {
        // Fonts read from here lazily, so it lives as long as they do; mapped, so only the glyphs drawn are held.
        std::optional<MappedFile> file;
        bool tried = false;
        bool usable = false;
    };
    struct CloseFont {
        void operator()(TTF_Font* font) const;
    };

    // Reads and checks the face's file the first time it is asked for; logs once when that fails.
    bool LoadFace(bool bold);
    bool StartTtf();

    ThreadChecker uiThread;
    std::filesystem::path directory;
    bool ttfTried = false;
    bool ttfStarted = false;
    // Non-null once SDL_ttf is open; every font comes from it.
    const TtfLibrary* ttf = nullptr;
    Face faces[2]; // regular, bold
    std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, CloseFont>> fonts;
};

} // namespace platform

#include "platform/ui/text/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/text/TtfLibrary.h"
#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

// Checking a face means opening it once; the size is one labels use anyway.
constexpr int ProbeSize = 16;

constexpr size_t MaxFaceBytes = size_t{64} << 20;

int ClampSize(int pixelSize) { return std::clamp(pixelSize, FontSize::MinPixels, FontSize::MaxPixels); }

SDL_RWops* ReadFrom(std::string_view bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

} // namespace

void FontLibrary::CloseFont::operator()(TTF_Font* font) const
{
    // A font exists only once SDL_ttf is open.
    OpenTtfLibrary()->CloseFont(font);
}

FontLibrary::FontLibrary(std::filesystem::path dir) : directory(std::move(dir)) {}

FontLibrary::~FontLibrary()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    fonts.clear();
    if (ttfStarted)
        ttf->Quit();
}

bool FontLibrary::StartTtf()
{
    if (!ttfTried) {
        ttfTried = true;
        std::string why;
        ttf = OpenTtfLibrary(&why);
        // SDL_ttf counts its users, so several libraries may each start it once.
        ttfStarted = ttf && ttf->Init() == 0;
        if (ttf && !ttfStarted)
            why = TTF_GetError();
        if (!ttfStarted)
            Log::Error("SDL_ttf could not start (" + why + "); text is drawn as boxes.");
    }
    return ttfStarted;
}

bool FontLibrary::LoadFace(bool bold)
{
    Face& face = faces[bold ? 1 : 0];
    if (face.tried)
        return face.usable;
    face.tried = true;
    std::filesystem::path file = directory / (bold ? BoldFile : RegularFile);
    const char* consequence = bold ? "; bold text uses the regular face." : "; text in this face is drawn as boxes.";

    // A face is well under a few megabytes; the limit only keeps a wrong file from being mapped whole.
    Result<MappedFile> mapped = MappedFile::Open(file, "Font file", MaxFaceBytes, MappedFile::Access::Scattered);
    if (!mapped) {
        bool missing = mapped.GetError().kind == ErrorKind::Missing;
        Log::Error("Font file " + file.string() + (missing ? " does not exist" : " could not be read") + consequence);
        return false;
    }
    face.file = std::move(mapped.Value());
    if (!StartTtf())
        return false;
    SDL_RWops* source = ReadFrom(face.file->Text());
    TTF_Font* probe = source ? ttf->OpenFontRW(source, 1, ProbeSize) : nullptr;
    if (!probe) {
        face.file.reset();
        Log::Error("Font file " + file.string() + " is not a font SDL_ttf can read (" + TTF_GetError() + ")" +
                   consequence);
        return false;
    }
    fonts[{ProbeSize, bold}].reset(probe);
    face.usable = true;
    return true;
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    pixelSize = ClampSize(pixelSize);
    auto found = fonts.find({pixelSize, bold});
    if (found != fonts.end())
        return found->second.get();

    bool emboldened = false;
    const Face* face = nullptr;
    if (LoadFace(bold)) {
        face = &faces[bold ? 1 : 0];
    } else if (bold && LoadFace(false)) {
        face = &faces[0];
        emboldened = true;
    }
    if (!face)
        return nullptr;
    found = fonts.find({pixelSize, bold}); // loading the face may have opened this very size
    if (found != fonts.end())
        return found->second.get();
    SDL_RWops* source = ReadFrom(face->file->Text());
    TTF_Font* font = source ? ttf->OpenFontRW(source, 1, pixelSize) : nullptr;
    if (font && emboldened)
        ttf->SetFontStyle(font, TTF_STYLE_BOLD);
    // A font that checked out once and fails at another size is out of memory; boxes for that size then.
    fonts[{pixelSize, bold}].reset(font);
    return font;
}

FontMetrics FontLibrary::Metrics(int pixelSize, bool bold)
{
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return FallbackMetrics(pixelSize);
    return {ttf->FontAscent(font), -ttf->FontDescent(font), ttf->FontLineSkip(font)};
}

int FontLibrary::TextWidth(std::string_view utf8, int pixelSize, bool bold)
{
    if (utf8.empty())
        return 0;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return static_cast<int>(Utf8::CountCodePoints(utf8)) * FallbackAdvance(pixelSize);
    int width = 0, height = 0;
    if (ttf->SizeUTF8(font, std::string(utf8).c_str(), &width, &height) != 0)
        return static_cast<int>(Utf8::CountCodePoints(utf8)) * FallbackAdvance(pixelSize);
    return width;
}

int FontLibrary::FallbackAdvance(int pixelSize)
{
    pixelSize = ClampSize(pixelSize);
    // About DejaVu Sans's average advance, so a fallback label wraps roughly where the real one would.
    return std::max(1, static_cast<int>(std::lround(pixelSize * 0.6)));
}

FontMetrics FontLibrary::FallbackMetrics(int pixelSize)
{
    pixelSize = ClampSize(pixelSize);
    int ascent = std::max(1, static_cast<int>(std::lround(pixelSize * 0.93)));
    int descent = static_cast<int>(std::lround(pixelSize * 0.24));
    return {ascent, descent, ascent + descent};
}

} // namespace platform

// Feeds arbitrary bytes to the save name a manual install derives from an add-on's file name, and on to the public
// folder as the plugin writes it. Checks that a refused name throws only std::out_of_range, that a derived name is
// valid UTF-8, and that a name the plugin accepts as plain lands as exactly one file of that name in the folder,
// never outside it.

#include "FuzzFolder.h"

#include "app/mods/ModDescription.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PlainFileName.h"
#include "platform/ui/text/Utf8.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

bool ValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size(); pos += platform::Utf8::SequenceLength(text, pos)) {
        if (platform::Utf8::SequenceLength(text, pos) == 0)
            return false;
    }
    return true;
}

void CheckSaved(const std::string& name)
{
    using fuzzing::Check;
    if (!platform::IsPlainFileName(name))
        return;
    const auto& folder = fuzzing::FreshFolder();
    const auto publicFolder = folder / "public";
    std::filesystem::create_directories(publicFolder);
    bool written = platform::WriteFileAtomically(publicFolder / name, "add-on").Ok();
    // Names longer than the file system takes fail cleanly; nothing else may.
    Check(written || name.size() > 255, "a plain name of a legal length is written");
    size_t inFolder = 0;
    for (const auto& entry : std::filesystem::directory_iterator(publicFolder)) {
        ++inFolder;
        Check(entry.path().filename().string() == name, "the file has exactly the save name");
    }
    Check(inFolder == (written ? 1u : 0u), "one file in the folder, no temporary file left");
    size_t beside = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++beside;
    Check(beside == 1, "nothing is written outside the folder");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ModDescription mod;
    mod.fileName.assign(reinterpret_cast<const char*>(data), size);
    CheckSaved(mod.fileName);
    std::string saveName;
    try {
        saveName = mod.GetSaveName();
    } catch (const std::out_of_range&) {
        return 0;
    }
    fuzzing::Check(ValidUtf8(saveName), "a save name is valid UTF-8");
    CheckSaved(saveName);
    return 0;
}

// Feeds arbitrary bytes to the device profile reader as the profile's file, with its plugin, ads and review
// sections. A read either succeeds, with a screen the host can make, or gives one error naming the file.

#include "platform/host/DeviceProfile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("modshelf-fuzz-device-" + std::to_string(::getpid()) + ".json");
    static const int removeAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    });
    (void)removeAtExit;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::DeviceProfile profile;
    if (platform::Status loaded = platform::DeviceProfile::Load(file.string(), profile); !loaded) {
        if (!loaded.GetError().where.starts_with(file.string() + ": "))
            std::abort();
        return 0;
    }
    const platform::Rect& safe = profile.safeArea;
    bool screenFits = profile.screenWidth >= 1 && profile.screenWidth <= platform::DeviceProfile::MaxScreenSide &&
                      profile.screenHeight >= 1 && profile.screenHeight <= platform::DeviceProfile::MaxScreenSide;
    bool safeAreaFits = safe.x >= 0 && safe.y >= 0 && safe.width >= 0 && safe.height >= 0 &&
                        safe.x + safe.width <= profile.screenWidth && safe.y + safe.height <= profile.screenHeight;
    if (!screenFits || !safeAreaFits)
        std::abort();
    return 0;
}

#pragma once

// Helpers the file-reading fuzz targets share: one scratch folder per process, emptied for every input, and a log
// sink that counts what the code under test reports.

#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzing {

inline void Check(bool holds, const char* promise)
{
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

// A folder of this process's own under the temporary directory, made on first use and emptied on each call.
inline const std::filesystem::path& FreshFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "modshelf-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr, "the scratch folder can be made");
        return std::filesystem::path(pattern);
    }();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts the entries written while it is installed; nothing is printed, so a fuzz run's output stays readable.
class CountingSink : public platform::LogSink {
public:
    void Write(const platform::LogEntry& entry) override
    {
        ++entries;
        if (entry.level == platform::LogLevel::Error || entry.level == platform::LogLevel::Exception)
            ++errors;
    }
    std::atomic<int> entries{0};
    std::atomic<int> errors{0};
};

} // namespace fuzzing

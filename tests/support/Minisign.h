#pragma once

// Debian's minisign run by tests to make real keys and signatures: an unencrypted key pair in a folder, and
// signatures of files in both of minisign's formats. The program is started with an argument vector, never a shell.

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace minisign {

inline int Run(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "minisign");
    return RunProgram(std::move(arguments));
}

inline bool Installed() { return Run({"-v"}) == 0; }

inline std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A key pair in `folder`: NAME.pub and NAME.key.
struct KeyPair {
    std::filesystem::path publicFile;
    std::filesystem::path secretFile;

    std::string PublicText() const { return Read(publicFile); }
};

inline KeyPair MakeKeyPair(const std::filesystem::path& folder, const std::string& name)
{
    KeyPair pair{folder / (name + ".pub"), folder / (name + ".key")};
    EXPECT_EQ(Run({"-G", "-W", "-p", pair.publicFile.string(), "-s", pair.secretFile.string()}), 0);
    return pair;
}

enum class Format { Prehashed, Legacy };

// Signs `file` into `file`.minisig and returns the signature's text.
inline std::string Sign(const KeyPair& key, const std::filesystem::path& file, Format format = Format::Prehashed)
{
    std::vector<std::string> arguments = {"-S", "-s", key.secretFile.string(), "-m", file.string()};
    if (format == Format::Legacy)
        arguments.push_back("-l");
    EXPECT_EQ(Run(arguments), 0);
    return Read(file.string() + ".minisig");
}

} // namespace minisign

#define SKIP_WITHOUT_MINISIGN()                                                                                        \
    do {                                                                                                               \
        if (!minisign::Installed())                                                                                    \
            GTEST_SKIP() << "minisign is not installed (Debian: minisign)";                                            \
    } while (false)

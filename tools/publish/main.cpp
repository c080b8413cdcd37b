// modshelf-publish --in FOLDER --out FOLDER [--sequence N] [--sign SECRETKEY]: makes a catalogue folder to serve
// (docs/catalogue.md). Exit status 0 when written, 1 when refused (the reason on standard error), 2 on bad options.

#include "tools/publish/Publisher.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* Usage = "usage: modshelf-publish --in FOLDER --out FOLDER [--sequence N] [--sign SECRETKEY]\n";

// Hands back the status 2 for main to return, so a call site reports and leaves in one statement.
int BadOptions(const std::string& why)
{
    std::cerr << "modshelf-publish: " << why << "\n" << Usage;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    PublishOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        // Tested before a value is demanded, since help takes none; a bad option earlier on the
        // line is still refused first.
        if (option == "--help" || option == "-h") {
            std::cout << Usage;
            return 0;
        }
        // This runs before the name is looked at, so an unknown option in last place is reported
        // as missing its value.
        if (i + 1 >= argc)
            return BadOptions("missing the value of " + std::string(option));
        // Moves i onto the value so that the loop's own step reaches the next option. The value is
        // taken even if it starts with dashes: `--in --out x` sets in to "--out", then stops at x.
        std::string_view value = argv[++i];
        if (option == "--in") {
            options.in = value;
        } else if (option == "--out") {
            options.out = value;
        } else if (option == "--sign") {
            options.secretKey = value;
        } else if (option == "--sequence") {
            std::uint64_t sequence = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), sequence);
            // from_chars stops quietly at the first non-digit, so "12x" gives 12 without an error
            // and only the end check refuses it; "-1" and numbers beyond 64 bits set error.
            if (error != std::errc() || end != value.data() + value.size() || value.empty())
                return BadOptions("--sequence needs a whole number, not " + std::string(value));
            options.sequence = sequence;
        } else {
            return BadOptions("unknown option " + std::string(option));
        }
    }
    // Waits until the loop ends because options come in any order; an empty value counts as not
    // given.
    if (options.in.empty() || options.out.empty())
        return BadOptions("--in and --out are needed");
    platform::Status published = Publish(options, std::cout);
    if (!published) {
        std::cerr << "modshelf-publish: " << published.GetError().Message() << "\n";
        return 1;
    }
    return 0;
}

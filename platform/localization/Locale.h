#pragma once

// One language the app can be shown in: the code its text tables are filed under ("en", "pt-BR") and its name in
// that language, as a language picker lists it ("Português (Brasil)"). A plain value; the code is its identity.

#include <string>

namespace platform {

struct Locale {
    std::string code;
    std::string nativeName;

    bool operator==(const Locale&) const = default;
};

} // namespace platform

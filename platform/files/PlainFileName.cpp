#include "platform/files/PlainFileName.h"

#include <algorithm>

namespace platform {

bool IsPlainFileName(std::string_view name)
{
    auto refused = [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    };
    return !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), refused);
}

} // namespace platform

/*
 * Turns a mangled type name into readable C++, or returns it unchanged when it cannot be
 * demangled.
 */
#include "platform/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

std::string DemangledName(const char* mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with std::free.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace platform

#pragma once

// Readable C++ type names for messages.

#include <string>
#include <typeinfo>

namespace platform {

std::string DemangledName(const char* mangled);
inline std::string DemangledName(const std::type_info& type) { return DemangledName(type.name()); }

template <class T>
std::string TypeNameOf()
{
    return DemangledName(typeid(T));
}

} // namespace platform

#include "platform/util/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* soname) : name(soname), handle(dlopen(soname, RTLD_LAZY | RTLD_LOCAL))
{
    if (!handle) {
        // dlerror's text names the library.
        const char* why = dlerror();
        error = why ? why : name + ": cannot be opened";
    }
}

void* SharedLibrary::Address(const char* symbol)
{
    if (!handle)
        return nullptr;
    void* address = dlsym(handle, symbol);
    if (!address)
        error = name + ": no symbol " + symbol;
    return address;
}

} // namespace platform

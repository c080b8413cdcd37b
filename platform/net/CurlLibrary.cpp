#include "platform/net/CurlLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<CurlLibrary> Open()
{
    SharedLibrary shared(MODSHELF_CURL_SONAME);
    CurlLibrary c{};
    decltype(&curl_global_init) globalInit = nullptr;
    bool bound = shared.IsOpen() && shared.Bind(globalInit, "curl_global_init") &&
                 shared.Bind(c.EasyInit, "curl_easy_init") && shared.Bind(c.EasyCleanup, "curl_easy_cleanup") &&
                 shared.Bind(c.EasySetopt, "curl_easy_setopt") && shared.Bind(c.EasyGetinfo, "curl_easy_getinfo") &&
                 shared.Bind(c.EasyPerform, "curl_easy_perform") && shared.Bind(c.EasyStrerror, "curl_easy_strerror") &&
                 shared.Bind(c.SlistAppend, "curl_slist_append") && shared.Bind(c.SlistFreeAll, "curl_slist_free_all");
    if (!bound)
        return {std::nullopt, "libcurl could not be opened: " + shared.Error()};
    if (CURLcode status = globalInit(CURL_GLOBAL_DEFAULT); status != CURLE_OK)
        return {std::nullopt, std::string("libcurl could not be initialised: ") + c.EasyStrerror(status)};
    return {c, {}};
}

} // namespace

const CurlLibrary* OpenCurlLibrary(std::string* error) { return OpenOnce<CurlLibrary>(Open, error); }

} // namespace platform

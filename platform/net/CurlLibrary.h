#pragma once

// libcurl, opened on first use rather than linked (see platform/util/SharedLibrary.h): it pulls in TLS, LDAP,
// Kerberos, SSH and more, and its process-wide set-up reads the TLS configuration, all of which a run that downloads
// nothing never needs. Only the calls the HTTP client makes are bound.

#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
    decltype(&curl_easy_init) EasyInit;
    decltype(&curl_easy_cleanup) EasyCleanup;
    decltype(&curl_easy_setopt) EasySetopt;
    decltype(&curl_easy_getinfo) EasyGetinfo;
    decltype(&curl_easy_perform) EasyPerform;
    decltype(&curl_easy_strerror) EasyStrerror;
    decltype(&curl_slist_append) SlistAppend;
    decltype(&curl_slist_free_all) SlistFreeAll;
};

// The library, opened and set up (curl_global_init) by the first call in the process, from any thread; later calls
// wait for it and get the same answer. Null when it cannot be opened or set up, with `error` (when given) saying
// why. The set-up is never undone: other code in the process may use libcurl too, and the cleanup is not safe
// while any handle lives.
const CurlLibrary* OpenCurlLibrary(std::string* error = nullptr);

} // namespace platform

/*
 * Runs two predicates over tables of address strings: one tells whether a text is an http or https
 * address that names a host, the other whether it may be fetched, which rules out plain http to
 * hosts other than loopback. The rows are independent, and a failing one prints its address while
 * the rest still run.
 */
#include "platform/net/WebAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, TakesHttpAndHttpsWithAHostOnly)
{
    struct Case {
        const char* url;
        bool taken;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HtTp://example.org", true},
        {"http://example.org/a b", true},
        {"https://user:pw@example.org:8443/p?q=1#f", true},
        {"http://[::1]:8080/", true},
        {"http://e?", true},
        // Nothing names a host: the path, query or fragment follows at once, or only a user or a port is there.
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q=1", false},
        {"https://#top", false},
        {"http://user@/", false},
        {"http://:80/", false},
        {"https://user@:443", false},
        {"http://:[::1]/", false},
        {"http://[]/", false},
        {"http://[::1/", false},
        {"file:///etc/passwd", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsWebAddress(c.url), c.taken) << c.url;
}

TEST(WebAddress, FetchesHttpsAnywhereAndPlainHttpOnlyFromLoopback)
{
    struct Case {
        const char* url;
        bool fetched;
    };
    const Case cases[] = {
        {"https://cdn.example.org/index.json", true},
        {"HTTPS://cdn.example.org", true},
        {"http://127.0.0.1:8080/index.json", true},
        {"http://127.255.0.9/", true},
        {"http://localhost:80/a", true},
        {"http://LocalHost/a", true},
        {"http://[::1]:8080/", true},
        {"http://user@127.0.0.1/", true},
        {"http://example.org/index.json", false},
        {"http://10.0.0.1/", false},
        {"http://128.0.0.1/", false},
        {"http://[::2]/", false},
        // The host is what follows the user's part, whatever the user's part says.
        {"http://127.0.0.1@example.org/", false},
        {"http://127.0.0.1:80@example.org/", false},
        {"http://localhost.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        // Spellings that some resolvers read as loopback and others not.
        {"http://127.1/", false},
        {"http://0177.0.0.1/", false},
        {"http://0x7f.0.0.1/", false},
        {"http://127.0.0.1./", false},
        {"http://127.0.0.1000/", false},
        {"http://localhost./", false},
        {"ftp://127.0.0.1/", false},
        {"http:///etc/passwd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsFetchableAddress(c.url), c.fetched) << c.url;
}

} // namespace

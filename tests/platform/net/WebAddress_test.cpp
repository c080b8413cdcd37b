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

} // namespace

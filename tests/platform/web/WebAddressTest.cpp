/*
 * Tests WebAddress, which splits a URL into its parts or refuses it, and answers two questions on
 * the result: whether a secret may travel to it, and whether two addresses share an origin. Both
 * tests walk a table of URLs with the expected answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/web/WebAddress.h"

using engine::WebAddress;

TEST(WebAddress, ParsesWebAddressesAndTellsWhichMayCarryASecret) {
    struct Case {
        const char* url;
        bool parses;
        const char* host;
        bool loopback;
        bool secureOrLoopback;
    };
    const Case cases[] = {
        {"https://api.example.com/lmf/fetchproject.php", true, "api.example.com", false, true},
        {"http://api.example.com", true, "api.example.com", false, false},
        {"http://127.0.0.1:8080", true, "127.0.0.1", true, true},
        {"http://127.9.9.9/", true, "127.9.9.9", true, true},
        {"http://localhost:8080/", true, "localhost", true, true},
        {"HTTP://LOCALHOST/", true, "localhost", true, true},
        {"http://[::1]:8080/", true, "::1", true, true},
        {"http://128.0.0.1/", true, "128.0.0.1", false, false},
        {"http://localhost.evil.com/", true, "localhost.evil.com", false, false},
        {"http://127.0.0.1.evil.com/", true, "127.0.0.1.evil.com", false, false},
        {"ftp://127.0.0.1/", false, "", false, false},
        {"file:///etc/passwd", false, "", false, false},
        {"127.0.0.1:8080", false, "", false, false},
        {"https://", false, "", false, false},
        {"https://host/a b", false, "", false, false},
        {"", false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto a = WebAddress::Parse(c.url);
        ASSERT_EQ(a.has_value(), c.parses);
        // For a refused URL there is no address to ask, so the row's other columns go unused.
        if (!a) continue;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->IsLoopback(), c.loopback);
        EXPECT_EQ(a->IsSecureOrLoopback(), c.secureOrLoopback);
    }
}

TEST(WebAddress, AnOriginIsTheSchemeTheHostAndThePortWithTheSchemesOwnPortFilledIn) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b?x=1", true},
        {"https://API.example.com/a", "https://api.example.com:443/b", true},
        {"http://example.com/", "http://example.com:80/", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/", false},
        {"http://127.0.0.1:8080/", "http://localhost:8080/", false},
        {"http://example.com/", "https://example.com/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto a = WebAddress::Parse(c.a);
        const auto b = WebAddress::Parse(c.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->SameOrigin(*b), c.same);
    }
}

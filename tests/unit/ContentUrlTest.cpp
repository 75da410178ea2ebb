// Content server addresses: the base URL setting and names as URL segments.
#include <gtest/gtest.h>

#include "content/ContentServer.h"
#include "engine/Settings.h"

TEST(ContentUrl, BaseUrlAlwaysEndsWithASlash) {
    // The settings object is shared, so the second Set replaces the first address. A slash already
    // there is not doubled and a missing one is added.
    auto& s = engine::Settings::Get();
    s.Set("content_url", "http://127.0.0.1:9/");
    EXPECT_EQ(content::ContentUrl("WordServer/Quibbly/webp/a.webp"), "http://127.0.0.1:9/WordServer/Quibbly/webp/a.webp");
    s.Set("content_url", "http://127.0.0.1:9/cdn");
    EXPECT_EQ(content::ContentBaseUrl(), "http://127.0.0.1:9/cdn/");
}

// A slash inside a name becomes %2F, so it cannot start a new segment. Escaping works byte by
// byte: the accented letter is two bytes in UTF-8 and gives two escapes.
TEST(ContentUrl, NamesArePercentEncodedIntoOneSegment) {
    struct Case {
        const char* name;
        const char* segment;
    } cases[] = {
        {"level_001_room", "level_001_room"},
        {"two words", "two%20words"},
        {"a/b", "a%2Fb"},
        {"..", ".."},
        {"x?y#z&w", "x%3Fy%23z%26w"},
        {"100%", "100%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"~tilde-._", "~tilde-._"},
    };
    for (const auto& c : cases) EXPECT_EQ(content::EscapeUrlSegment(c.name), c.segment) << c.name;
}

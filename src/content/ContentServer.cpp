/*
 * Builds content-server URLs by joining strings, reading the base from the settings on each call.
 * ContentUrl does not escape its path, so names must go through EscapeUrlSegment first.
 */
#include "content/ContentServer.h"

#include "engine/Settings.h"

namespace content {

std::string ContentBaseUrl() {
    std::string base = engine::Settings::Get().GetString("content_url");
    // An empty setting gets no slash; ContentUrl then returns the bare path.
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string ContentUrl(const std::string& path) { return ContentBaseUrl() + path; }

std::string EscapeUrlSegment(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    // The bytes must be unsigned, or those from 0x80 up could give a negative index into hex. A
    // space (0x20) becomes "%20".
    for (unsigned char c : name) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace content

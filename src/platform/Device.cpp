/*
 * Sends web, mail and store addresses to the desktop opener and answers queries about the system
 * and the packages listed in a setting. Mail and store requests are built into an address here and
 * end in OpenURL, which checks the scheme and decides between logging and opening. Nothing is kept
 * between calls: settings are read anew, so a change takes effect at the next call.
 */
#include "platform/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/Host.h"

namespace platform {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool HasAllowedScheme(const std::string& url) {
    std::string l = Lower(url);
    for (const char* scheme : {"http://", "https://", "mailto:", "market://"})
        if (l.rfind(scheme, 0) == 0) return true;
    return false;
}

// The bytes are taken as unsigned: as signed chars, UTF-8 bytes above 0x7f would be negative and
// count as control characters.
bool HasControlCharacters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

bool Device::OnlyLogs() {
    auto& s = engine::Settings::Get();
    return s.GetBool("headless") || !s.GetBool("open_links", true);
}

bool Device::OpenURL(const std::string& url) {
    if (url.empty() || HasControlCharacters(url) || !HasAllowedScheme(url)) {
        engine::LogWarning("open URL refused: " + url);
        return false;
    }
    engine::Log("open URL " + url);
    // Counts as success although nothing opens, so callers behave the same in headless runs.
    if (OnlyLogs()) return true;
    return host::OpenAddress(url);
}

std::string Device::PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
        else {
            // Works byte by byte: a space (0x20) becomes "%20", and a two-byte UTF-8 letter
            // becomes two such groups.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Device::SystemDescription() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string Device::Model() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return u.machine;
}

bool Device::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
    return OpenMailEncoded(address, subject, PercentEncode(body));
}

bool Device::OpenMailEncoded(const std::string& address, const std::string& subject, const std::string& encodedBody) {
    // The address is inserted unencoded, so characters that would end it or begin the query part
    // are refused.
    if (address.empty() || HasControlCharacters(address) || address.find_first_of("?&/ ") != std::string::npos) {
        engine::LogWarning("open mail refused: " + address);
        return false;
    }
    return OpenURL("mailto:" + address + "?subject=" + PercentEncode(subject) + "&body=" + encodedBody);
}

bool Device::OpenStorePage(const std::string& packageId) {
    std::string base = engine::Settings::Get().GetString("store_url");
    if (base.empty()) {
        engine::LogWarning("open store page: no store_url setting for " + packageId);
        return false;
    }
    return OpenURL(base + PercentEncode(packageId));
}

std::vector<std::string> Device::InstalledApps() {
    std::string raw = engine::Settings::Get().GetString("installed_apps");
    std::vector<std::string> out;
    // Parsing without exceptions turns text that is not JSON into a discarded value, which is no
    // array and so falls through to the comma list.
    auto j = nlohmann::json::parse(raw, nullptr, false);
    if (j.is_array()) {
        for (auto& v : j)
            if (v.is_string()) out.push_back(v.get<std::string>());
        return out;
    }
    size_t start = 0;
    // With "a,b," the last round starts at 4, the string's size; substr allows that and yields an
    // empty piece, which is dropped.
    while (start <= raw.size()) {
        size_t comma = raw.find(',', start);
        std::string piece = Trim(raw.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!piece.empty()) out.push_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool Device::IsPackageInstalled(const std::string& packageId) {
    if (packageId.empty()) return false;
    auto apps = InstalledApps();
    return std::find(apps.begin(), apps.end(), packageId) != apps.end();
}

}  // namespace platform

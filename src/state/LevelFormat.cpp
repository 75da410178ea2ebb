/*
 * Turns level text into structs and back, with no state kept between calls. The readers first cut
 * the text with Split, whose parts are views into the caller's text, and copy what they keep into
 * strings. ParseLevelConfig then passes the numeric columns through ParseDecimal and ParseWhole,
 * while WriteLevelConfig prints them through FormatDecimal, so a finite number survives the round
 * trip.
 */
#include "state/LevelFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace state {
namespace {

// Returns at least one part: n separators give n + 1 parts, empty ones included. "a,,b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t p = text.find(sep, start);
        if (p == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, p - start));
        start = p + 1;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The line must hold a comma, because field 1 is read unchecked; both callers test for one first.
// "7,cat\r" gives "cat".
std::string IdOf(std::string_view line) {
    auto fields = Split(line, ',');
    std::string_view id = fields[1];
    if (!id.empty() && id.back() == '\r') id.remove_suffix(1);
    return std::string(id);
}

}  // namespace

std::vector<std::string> ParsePictureList(std::string_view text) {
    std::vector<std::string> ids;
    auto lines = Split(text, '\n');
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find(',') != std::string_view::npos) ids.push_back(IdOf(lines[i]));
    return ids;
}

bool ParsePictureListStrict(std::string_view text, std::vector<std::string>& ids) {
    ids.clear();
    auto lines = Split(text, '\n');
    // A final line break leaves an empty last line without a comma, which fails this reading but
    // is skipped by ParsePictureList.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find(',') == std::string_view::npos) return false;
        ids.push_back(IdOf(lines[i]));
    }
    return true;
}

std::string WritePictureList(const std::vector<std::string>& ids, std::string_view header) {
    std::string out(header);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        out += "\r\n";
        out += std::to_string(i + 1);
        out += ',';
        out += ids[i];
    }
    return out;
}

// An empty line after a final line break is counted too: "h\na\nb" gives 2, "h\na\nb\n" gives 3.
int CountListEntries(std::string_view text) { return static_cast<int>(Split(text, '\n').size()) - 1; }

bool ParseDecimal(std::string_view text, double& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus is dropped here. Without the second
    // test "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // The number must use up the whole text, so "1.5x" fails, though out already holds 1.5 by
    // then. isfinite turns away "inf" and "nan", which from_chars accepts.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseWhole(std::string_view text, int& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12.0" stops at the point and fails the end check; a value outside the range of int fails
    // through ec.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

std::string FormatDecimal(double v) {
    if (v == 0) return "0";  // also folds -0
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

LevelConfig ParseLevelConfig(std::string_view text) {
    LevelConfig cfg;
    auto lines = Split(text, '\n');
    // Split never returns an empty vector, so there is always a part to pop. A text without any
    // line feed yields no rows and no errors.
    lines.pop_back();  // the text after the last line feed
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto cols = Split(lines[i], '\t');
        std::string where = "line " + std::to_string(i + 1) + ": ";
        // Columns after the seventh are ignored, not reported.
        if (cols.size() < 7) {
            cfg.errors.push_back(where + "expected 7 tab-separated columns, found " + std::to_string(cols.size()));
            continue;
        }
        DifferenceRow r;
        r.sprite = std::string(cols[0]);
        double* nums[5] = {&r.x, &r.y, &r.w, &r.h, &r.angle};
        bool ok = true;
        // nums follows the order of columns 1 to 5, hence the + 1. The loop stops at the first bad
        // column, so a line adds at most one error.
        for (int c = 0; c < 5 && ok; ++c) {
            if (!ParseDecimal(cols[static_cast<std::size_t>(c) + 1], *nums[c])) {
                cfg.errors.push_back(where + "column " + std::to_string(c + 1) + " is not a number");
                ok = false;
            }
        }
        if (ok && !ParseWhole(cols[6], r.type)) {
            cfg.errors.push_back(where + "column 6 is not a whole number");
            ok = false;
        }
        if (ok) cfg.rows.push_back(std::move(r));
    }
    return cfg;
}

std::string WriteLevelConfig(const std::vector<DifferenceRow>& rows) {
    std::string out;
    for (const auto& r : rows) {
        out += r.sprite;
        for (double v : {r.x, r.y, r.w, r.h, r.angle}) {
            out += '\t';
            out += FormatDecimal(v);
        }
        out += '\t';
        out += std::to_string(r.type);
        out += '\n';
    }
    return out;
}

}  // namespace state

/*
 * Holds a date and time as one count of seconds from 0001-01-01 and converts it to and from
 * calendar parts and text. The two day conversions are inverses that the accessors, Format and
 * ParseExact build on. LocalClock supplies the current time, either from the system or from a set
 * start that moves with frame time.
 */
#include "engine/DateTime.h"

#include <cctype>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to year/month/day (civil calendar).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Rounds down for negative years too; an era is 400 years, or 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // (153 * month + 2) / 5 gives the days before a month counted from March = 0: 0 for March, 31
    // for April, 61 for May.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days from 0001-01-01 to 1970-01-01; days_from_civil counts from 1970.
    return era * 146097 + std::int64_t(doe) - 719468 + 719162;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // The two shifts add up to 306, the days from 0000-03-01, where the eras start, to 0001-01-01.
    z -= 719162;  // to days since 1970
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out the leap days, so the last day of a leap year does not spill into
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February get back the year that counting from March took away.
    y = int(std::int64_t(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : k[m - 1];
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // Nothing is checked here; an hour of 24 simply lands on the next day at 0.
    return FromSeconds(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::SystemNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0. The result is local wall time with no zone
    // kept.
    return FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

int DateTime::Year() const { int y, m, d; CivilFromDays(seconds_ / 86400, y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(seconds_ / 86400, y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(seconds_ / 86400, y, m, d); return d; }

int DateTime::DayOfYear() const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    // 1 January is day 1, and 1 February is day 32.
    return int(seconds_ / 86400 - DaysFromCivil(y, 1, 1)) + 1;
}

std::string DateTime::Format(const std::string& p) const {
    int y, m, d;
    CivilFromDays(seconds_ / 86400, y, m, d);
    auto two = [](int v) { std::string s = std::to_string(v); return s.size() < 2 ? "0" + s : s; };
    std::string out;
    for (size_t i = 0; i < p.size();) {
        // Tokens are case-sensitive: "MM" is the month and "mm" the minute. Text that matches no
        // token is copied as it is.
        auto at = [&](const char* tok) { return p.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
        if (at("yyyy")) { std::string s = std::to_string(y); out += std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s; i += 4; }
        else if (at("MM")) { out += two(m); i += 2; }
        else if (at("dd")) { out += two(d); i += 2; }
        else if (at("HH")) { out += two(Hour()); i += 2; }
        else if (at("mm")) { out += two(Minute()); i += 2; }
        else if (at("ss")) { out += two(Second()); i += 2; }
        else out += p[i++];
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(const std::string& t, const std::string& p) {
    // The date parts start out invalid, so a pattern lacking one of them fails the last check;
    // missing time parts count as 0.
    int y = -1, mo = -1, d = -1, h = 0, mi = 0, s = 0;
    size_t ti = 0;
    auto digits = [&](size_t n, int& v) {
        // Fields have a fixed width, so "2024-2-01" does not fit "yyyy-MM-dd".
        if (ti + n > t.size()) return false;
        v = 0;
        for (size_t k = 0; k < n; ++k) {
            char c = t[ti + k];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + (c - '0');
        }
        ti += n;
        return true;
    };
    for (size_t i = 0; i < p.size();) {
        auto at = [&](const char* tok) { return p.compare(i, std::char_traits<char>::length(tok), tok) == 0; };
        bool ok = true;
        if (at("yyyy")) { ok = digits(4, y); i += 4; }
        else if (at("MM")) { ok = digits(2, mo); i += 2; }
        else if (at("dd")) { ok = digits(2, d); i += 2; }
        else if (at("HH")) { ok = digits(2, h); i += 2; }
        else if (at("mm")) { ok = digits(2, mi); i += 2; }
        else if (at("ss")) { ok = digits(2, s); i += 2; }
        else { ok = ti < t.size() && t[ti] == p[i]; ++ti; ++i; }
        if (!ok) return std::nullopt;
    }
    // Text left over fails as well. The month is tested before DaysInMonth, which uses it as an
    // array index; 2023-02-29 is refused because that month has 28 days.
    if (ti != t.size() || y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return FromParts(y, mo, d, h, mi, s);
}

LocalClock& LocalClock::Get() {
    static LocalClock c;
    return c;
}

void LocalClock::SetStart(DateTime start, double frameTimeAtStart) {
    fixed_ = true;
    start_ = start;
    startFrameTime_ = frameTimeAtStart;
    // Frame time begins level with the start, so Now returns exactly start until it moves on.
    frameTime_ = frameTimeAtStart;
    offset_ = 0;
}

void LocalClock::UseSystemTime() {
    fixed_ = false;
    offset_ = 0;
}

DateTime LocalClock::Now() const {
    if (!fixed_) return DateTime::SystemNow().AddSeconds(offset_);
    // Fractions are cut off: 2.9 seconds of frame time after a start at 10:00:00 gives 10:00:02,
    // before the offset.
    return start_.AddSeconds(std::int64_t(frameTime_ - startFrameTime_) + offset_);
}

}  // namespace engine

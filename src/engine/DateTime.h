#pragma once
// Local calendar date-time with whole-second precision, counted from
// 0001-01-01 00:00:00 (proleptic Gregorian), so the zero value is year 1.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DateTime {
public:
    DateTime() = default;
    static DateTime FromSeconds(std::int64_t s) { DateTime d; d.seconds_ = s; return d; }
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The machine's local time now.
    static DateTime SystemNow();

    std::int64_t seconds() const { return seconds_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int((seconds_ % 86400) / 3600); }
    int Minute() const { return int((seconds_ % 3600) / 60); }
    int Second() const { return int(seconds_ % 60); }
    int DayOfYear() const;  // 1..366
    DateTime Date() const { return FromSeconds(seconds_ - seconds_ % 86400); }
    DateTime AddSeconds(std::int64_t s) const { return FromSeconds(seconds_ + s); }
    DateTime AddDays(int d) const { return FromSeconds(seconds_ + std::int64_t(d) * 86400); }

    // Patterns use yyyy, MM, dd, HH, mm, ss; every other character is literal.
    std::string Format(const std::string& pattern) const;
    // Exact parse: the whole string must match the pattern, fields in range.
    static std::optional<DateTime> ParseExact(const std::string& text, const std::string& pattern);

    auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t seconds_ = 0;
};

// The game's local clock: a start date-time (the machine's, or --clock) moved
// on by the frame clock and by explicit offsets.
class LocalClock {
public:
    static LocalClock& Get();
    void SetStart(DateTime start, double frameTimeAtStart);
    void UseSystemTime();
    void Offset(std::int64_t seconds) { offset_ += seconds; }
    // Current local date-time given the frame clock's reading.
    DateTime Now() const;
    void SetFrameTime(double t) { frameTime_ = t; }

private:
    bool fixed_ = false;
    DateTime start_;
    double startFrameTime_ = 0;
    double frameTime_ = 0;
    std::int64_t offset_ = 0;
};

}  // namespace engine

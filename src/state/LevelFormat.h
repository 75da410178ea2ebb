#pragma once
// The two text formats of level content: picture lists (main, special and
// album lists) and level configuration files (one difference row per line).
// Readers follow the game's rules exactly; writers produce text those rules
// read back unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace state {

// Picture list: line 0 is a header; every later line holding a comma gives its
// second field (one trailing CR removed) as the picture id; lines without a
// comma are skipped.
std::vector<std::string> ParsePictureList(std::string_view text);
// The stricter reading of the built-in-only readers: every line after the
// header must hold a comma. Returns false (ids left partial) when one does not.
bool ParsePictureListStrict(std::string_view text, std::vector<std::string>& ids);
// Header, then one "position,id" line per id (position 1-based), lines joined
// with CR LF and no line break after the last line.
std::string WritePictureList(const std::vector<std::string>& ids, std::string_view header = "Index,Picture");
// Number of lines minus one (the header), as the new-picture count is read.
int CountListEntries(std::string_view text);

// One difference: centre and size as fractions of the picture (0, 0 at its
// top-left corner), angle in degrees, mark shape (a MarkType value).
struct DifferenceRow {
    std::string sprite;   // column 0, a per-difference sprite name
    double x = 0, y = 0;  // markPosition
    double w = 0, h = 0;  // markSize
    double angle = 0;     // markAngle
    int type = 0;         // markType
};

struct LevelConfig {
    std::vector<DifferenceRow> rows;
    // One message per malformed line ("line N: ..."); such lines are left out.
    std::vector<std::string> errors;
};

// Lines end with LF; whatever follows the last LF is ignored. Columns are tab
// separated; numbers use a point as decimal separator; column 6 may carry
// surrounding whitespace (a trailing CR).
LevelConfig ParseLevelConfig(std::string_view text);
// Every row ends with LF; numbers in the shortest form that reads back exactly.
std::string WriteLevelConfig(const std::vector<DifferenceRow>& rows);

// Locale-independent number reading: the text, less surrounding whitespace,
// must be one decimal number (optional sign, digits, point, exponent).
bool ParseDecimal(std::string_view text, double& out);
bool ParseWhole(std::string_view text, int& out);  // surrounding whitespace allowed
std::string FormatDecimal(double v);

}  // namespace state

/*
 * Splits a text file into rows of cells at line ends and commas, with no quoting rules, and serves
 * the cells by zero-based row and column. Each load replaces the whole shared table, so a caller
 * must take what it needs before the next one.
 */
#include "state/CSVReader.h"

#include <fstream>

#include "engine/Log.h"
#include "state/LevelFormat.h"

namespace state {

CSVReader& CSVReader::GetInstance() {
    static CSVReader reader;
    return reader;
}

void CSVReader::loadFile(const std::string& path, const std::string& fileName) {
    rows_.clear();
    std::string full = path + "//" + fileName;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        engine::LogError("File cannot find ! " + full);
        return;
    }
    engine::Log("File Find in " + full);
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the '\r' of a CRLF ending, which would otherwise stay in the row's
        // last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (true) {
            std::size_t comma = line.find(',', start);
            // Empty cells are kept: "a,,b" gives "a", "" and "b", and an empty line gives a row
            // with one empty cell.
            cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows_.push_back(std::move(cells));
    }
}

std::string CSVReader::getString(std::size_t row, std::size_t col) const {
    if (row >= rows_.size() || col >= rows_[row].size()) {
        engine::LogError("CSVReader: no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
        return "";
    }
    return rows_[row][col];
}

int CSVReader::getInt(std::size_t row, std::size_t col) const {
    int v = 0;
    if (!ParseWhole(getString(row, col), v)) {
        engine::LogError("CSVReader: not a whole number at row " + std::to_string(row) + ", column " + std::to_string(col));
        return 0;
    }
    return v;
}

}  // namespace state

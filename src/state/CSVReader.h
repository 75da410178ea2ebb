#pragma once
// CSVReader: one comma-separated table, kept in its single instance until
// the next load.
#include <string>
#include <vector>

namespace state {

class CSVReader {
public:
    static CSVReader& GetInstance();

    // Reads path + "//" + fileName; an unreadable file leaves the table empty.
    void loadFile(const std::string& path, const std::string& fileName);
    // A cell outside the table reads as "" (logged).
    std::string getString(std::size_t row, std::size_t col) const;
    // The cell as a whole number; 0 (logged) when it is not one.
    int getInt(std::size_t row, std::size_t col) const;
    std::size_t rowCount() const { return rows_.size(); }

private:
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace state

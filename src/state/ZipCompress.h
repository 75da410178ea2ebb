#pragma once
// ZipCompress: reads the text inside a password-protected zip archive. The
// password is the "archive_password" setting. With several entries the last
// one read wins.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace state {

class ZipCompress {
public:
    // From the built-in resource filePathName.
    static bool UnzipFile(const std::string& filePathName, std::string& backStr);
    static bool UnzipBytes(const std::vector<std::uint8_t>& bytes, std::string& backStr);
    static bool UnzipStream(std::istream& in, std::string& backStr);
};

}  // namespace state

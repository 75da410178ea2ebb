#pragma once
// A fresh game state for each test: an empty preference store, temporary
// built-in, streaming and data folders, the settings the state code reads,
// and the analytics queues and readiness back to a fresh run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The built-in resources root (also the streaming root) and the data folder.
    std::filesystem::path assets, data;

    // Writes a built-in text resource the way the content build stores it:
    // ciphered, plus the 9 trailing characters.
    void WriteBuiltIn(const std::string& resource, const std::string& plain);
    void WriteFile(const std::filesystem::path& path, const std::string& bytes);
    // A small lossless WebP of the given size and colour.
    static std::string MakeWebp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                std::uint8_t a = 255);

    // A level configuration of n well-formed rows.
    static std::string Rows(int n, double x = 0.5);
    // A picture list (header, "i,id" lines, CR LF).
    static std::string List(const std::vector<std::string>& ids);

    // One built-in level: list entry, configuration and both pictures.
    void AddBuiltInLevel(const std::string& id, int rows = 5);
    // The downloaded copy of a level.
    void AddCachedLevel(const std::string& id, int rows = 5, bool withModified = true);

    std::filesystem::path root_;
};

// Events a service stand-in sent this run, as "event key=value" lines.
std::vector<std::string> SentLines(const std::string& service);

}  // namespace testsupport

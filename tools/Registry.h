#pragma once
// Subcommands and build steps of quibbly-content register themselves from their
// own source files, so each generator stays in its own unit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// config/settings.json found from the tool's own place: beside it (the build
// copies config/ there) or in a folder above it (a build inside the sources).
std::filesystem::path DefaultSettings();

struct BuildContext {
    std::filesystem::path out;    // build folder: writes out/assets and out/server
    std::uint64_t seed = 1;
    bool small = false;           // a few items of each kind, for unit tests
    std::filesystem::path settings = DefaultSettings();  // loaded before the steps
    std::filesystem::path assets() const { return out / "assets"; }
    std::filesystem::path server() const { return out / "server"; }
};

// A build step; steps run in ascending order. Returns 0 on success.
using BuildStep = std::function<int(const BuildContext&)>;
// A subcommand gets its arguments after the command name. Returns the exit code.
using Command = std::function<int(const std::vector<std::string>&)>;

struct Registry {
    struct Step { std::string name; int order; BuildStep fn; };
    struct Cmd { std::string name; std::string usage; Command fn; };
    std::vector<Step> steps;
    std::vector<Cmd> commands;
    static Registry& Get();
};

struct RegisterStep {
    RegisterStep(std::string name, int order, BuildStep fn);
};
struct RegisterCommand {
    RegisterCommand(std::string name, std::string usage, Command fn);
};

}  // namespace tools

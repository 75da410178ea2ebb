// validate DIR: proves a built content tree; one line per fault on stdout,
// exit status 1 when there is any.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Registry.h"
#include "engine/Settings.h"
#include "validate/Validator.h"

namespace tools {
namespace {

int Validate(const std::vector<std::string>& args) {
    std::filesystem::path dir;
    std::string settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) settings = args[++i];
        else if (dir.empty()) dir = args[i];
        else throw std::runtime_error("unexpected argument " + args[i]);
    }
    if (dir.empty()) throw std::runtime_error("usage: validate DIR [--settings FILE]");
    // The key of the built-in copies: the tree's own copy of the settings,
    // unless one is named.
    if (settings.empty()) settings = (dir / "assets" / "settings.json").string();
    if (!std::filesystem::exists(settings)) settings = DefaultSettings().string();
    if (!engine::Settings::Get().LoadFile(settings)) throw std::runtime_error("cannot read settings " + settings);
    ValidateResult r = ValidateTree(dir);
    for (const auto& f : r.faults) std::printf("%s\n", f.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "validate: %d levels, %zu faults; closest first pictures %d bits apart (%s)\n", r.levels,
                 r.faults.size(), r.closest, r.closestPair.c_str());
    return r.faults.empty() ? 0 : 1;
}

RegisterCommand validateCmd("validate", "validate DIR [--settings FILE]", Validate);

}  // namespace
}  // namespace tools

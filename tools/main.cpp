// quibbly-content: builds, validates and serves the game's content.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "Registry.h"
#include "engine/Settings.h"

namespace tools {

// The function-local static is built on the first call, so registrar objects constructed before
// main can add to it whichever source file initialises first.
Registry& Registry::Get() {
    static Registry r;
    return r;
}

RegisterStep::RegisterStep(std::string name, int order, BuildStep fn) {
    Registry::Get().steps.push_back({std::move(name), order, std::move(fn)});
}

RegisterCommand::RegisterCommand(std::string name, std::string usage, Command fn) {
    Registry::Get().commands.push_back({std::move(name), std::move(usage), std::move(fn)});
}

std::filesystem::path DefaultSettings() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "config/settings.json";
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        fs::path candidate = dir / "config" / "settings.json";
        if (fs::is_regular_file(candidate, ec)) return candidate;
        // The root's parent is the root itself, so without this break the loop would never end.
        if (dir == dir.root_path()) break;
    }
    return "config/settings.json";
}

namespace {

int Build(const std::vector<std::string>& args) {
    BuildContext ctx;
    ctx.out = "build";
    std::vector<std::string> only;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it as
        // an option. With "--out x --small", i goes from 0 to 1 here, then to 2 in the loop.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::runtime_error("missing value for " + a);
            return args[++i];
        };
        if (a == "--out") ctx.out = value();
        else if (a == "--seed") ctx.seed = std::stoull(value());
        else if (a == "--small") ctx.small = true;
        else if (a == "--only") only.push_back(value());
        else if (a == "--settings") ctx.settings = value();
        else throw std::runtime_error("unknown option " + a);
    }
    // Keys and passwords of the built-in copies come from the settings file.
    if (!engine::Settings::Get().LoadFile(ctx.settings.string()))
        throw std::runtime_error("cannot read settings " + ctx.settings.string());
    // Sorts a copy, leaving the registry in registration order. The stable sort keeps steps of
    // equal order as they were registered.
    auto steps = Registry::Get().steps;
    std::stable_sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& s : steps) {
        // Repeated --only options add up and select steps without changing their order; with none
        // given, every step runs.
        if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
        auto t0 = std::chrono::steady_clock::now();
        int rc = s.fn(ctx);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "content: %-12s %s (%.1f s)\n", s.name.c_str(), rc == 0 ? "ok" : "FAILED", secs);
        // The first failing step ends the build, and its code becomes the exit status through
        // main.
        if (rc != 0) return rc;
    }
    return 0;
}

// Constructed before main runs, which is how the command lookup there finds "build".
RegisterCommand buildCmd("build", "build --out DIR [--seed N] [--small] [--only STEP] [--settings FILE]", Build);

void Usage(std::ostream& out) {
    out << "usage: quibbly-content COMMAND ...\n";
    for (auto& c : Registry::Get().commands) out << "  " << c.usage << "\n";
    out << "  help | --help\n"
           "settings default to config/settings.json found from the tool's own folder\n";
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) {
    using namespace tools;
    if (argc < 2) { Usage(std::cerr); return 2; }
    std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        Usage(std::cout);
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (auto& c : Registry::Get().commands) {
        if (c.name != name) continue;
        // Bad options and failed settings loads arrive here as exceptions and exit with 2, like
        // usage errors.
        try {
            return c.fn(args);
        } catch (const std::exception& e) {
            std::cerr << "quibbly-content " << name << ": " << e.what() << "\n";
            return 2;
        }
    }
    std::cerr << "quibbly-content: unknown command " << name << "\n";
    Usage(std::cerr);
    return 2;
}

// quibbly: command line, settings and the frame loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Script.h"
#include "engine/Settings.h"
#include "engine/StartupTrace.h"
#include "platform/Host.h"
#include "platform/Platform.h"
#include "platform/TextLibraries.h"
#include "platform/TextureCache.h"
#include "scenes/LoaderScene.h"
#include "scenes/Scenes.h"
#include "state/AssetsReader.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string dataDir;
    std::string assets;
    std::string contentUrl;
    std::vector<std::pair<std::string, std::string>> sets;
    bool headless = false;
    std::string script;
    std::optional<long long> frames;
    std::optional<unsigned long long> seed;
    std::optional<engine::DateTime> clock;
    bool testMode = false;
    std::string screenshotDir;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quibbly: %s\n", message.c_str());
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        auto value = [&]() -> std::string {
            if (hasInline) return inlineValue;
            if (i + 1 >= argc) Fail(a + ": missing value");
            return argv[++i];
        };
        auto flag = [&] {
            if (hasInline) Fail(a + ": takes no value");
        };
        if (a == "--data-dir") {
            o.dataDir = value();
            // An empty path would quietly mean the player's own data folder.
            if (o.dataDir.empty()) Fail("--data-dir: empty path");
        }
        else if (a == "--assets") o.assets = value();
        else if (a == "--content-url") o.contentUrl = value();
        else if (a == "--screenshot-dir") o.screenshotDir = value();
        else if (a == "--set") {
            std::string kv = value();
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) Fail("--set: expected KEY=VALUE, got '" + kv + "'");
            o.sets.push_back({kv.substr(0, eq), kv.substr(eq + 1)});
        } else if (a == "--headless") { flag(); o.headless = true; }
        else if (a == "--test-mode") { flag(); o.testMode = true; }
        else if (a == "--script") o.script = value();
        else if (a == "--frames") {
            std::string v = value();
            long long n;
            if (!engine::ScriptRunner::ParseInt(v, n) || n < 0) Fail("--frames: expected a whole number, got '" + v + "'");
            o.frames = n;
        } else if (a == "--seed") {
            std::string v = value();
            long long n;
            if (!engine::ScriptRunner::ParseInt(v, n) || n < 0) Fail("--seed: expected a whole number, got '" + v + "'");
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--clock") {
            std::string v = value();
            auto t = engine::DateTime::ParseExact(v, "yyyy/MM/dd HH:mm:ss");
            if (!t) Fail("--clock: expected \"yyyy/MM/dd HH:mm:ss\", got '" + v + "'");
            o.clock = *t;
        } else {
            Fail("unknown option " + a);
        }
    }
    return o;
}

// The assets folder: the option, else next to the binary's build tree.
fs::path FindAssets(const Options& o, const char* argv0) {
    if (!o.assets.empty()) return o.assets;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets", fs::path("build/assets")})
        if (fs::exists(p / "settings.json")) return p;
    return "build/assets";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    startup::Mark("main");
    Options opt = Parse(argc, argv);
    if (!opt.headless) platform::Platform::PrepareWindow();
    // The first screen draws no text: the text libraries load beside the
    // window's making, before any text asks for them.
    platform::LoadTextLibrariesAhead();

    fs::path assets = FindAssets(opt, argv[0]);
    if (std::error_code ec; !fs::is_directory(assets, ec))
        Fail((opt.assets.empty() ? "no assets folder found at " : "--assets: no folder ") + assets.string());
    auto& settings = Settings::Get();
    if (std::string why; !settings.LoadFile((assets / "settings.json").string(), &why)) Fail(why);
    if (!opt.contentUrl.empty()) settings.Set("content_url", opt.contentUrl);
    for (auto& [k, v] : opt.sets) settings.Set(k, v);
    if (opt.testMode) settings.Set("test_mode", "1");
    if (opt.headless) settings.Set("headless", "1");
    if (!opt.screenshotDir.empty()) settings.Set("screenshot_dir", opt.screenshotDir);

    fs::path data = opt.dataDir.empty() ? Resources::DefaultPersistentRoot() : fs::path(opt.dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) Fail("--data-dir: cannot create " + data.string());
    SetLogRotation(std::uintmax_t(std::max(0.0, settings.GetFloat("log_max_bytes", 2 << 20))),
                   settings.GetInt("log_keep_files", 3));
    SetLogFile((data / "quibbly.log").string());
    if (opt.headless) SetLogQuiet(settings.GetBool("quiet", true));
    startup::Mark("settings and log");

    auto& resources = Resources::Get();
    resources.SetResourcesRoot(assets);
    resources.SetPersistentRoot(data);
    platform::host::PrepareDataFolder(data);
    // The preference store and the built-in content are files alone: they
    // are opened and checked while the window opens. Until they are, nothing
    // reads the store and no setting changes.
    struct Checked {
        bool store = false, content = false;
        std::string why;  // the built-in content's fault
    };
    platform::ReadCpuFeatures();
    auto checked = std::async(platform::host::BackgroundLaunch(), [&data, window = !opt.headless] {
        Checked c;
        // The loading screen's pictures (of the player's theme) decode while
        // the window opens. A first start (no store yet) has the default
        // theme: its pictures need not wait for the store to be made.
        std::error_code missing;
        const bool first = !fs::exists(data / PreferenceStore::kDefaultFileName, missing) && !missing;
        if (first && window) platform::PrefetchSprites(scenes::LoaderSprites());
        {
            startup::Beside traced("preference store");
            c.store = PreferenceStore::Default().Open(data / PreferenceStore::kDefaultFileName);
        }
        if (!first && c.store && window) platform::PrefetchSprites(scenes::LoaderSprites());
        startup::Beside traced("built-in content check");
        c.content = c.store && state::AssetsReader::CheckBuiltInContent(c.why);
        return c;
    });

    Random::Get().Seed(opt.seed.value_or(opt.headless ? 1 : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())));

    // A script plays on the manual clock, in a window too: its frames come as
    // fast as they are drawn and every run is the same.
    const bool scripted = opt.headless || !opt.script.empty();
    std::unique_ptr<Clock> clock;
    if (scripted) clock = std::make_unique<ManualClock>(1.0 / 60.0);
    else clock = std::make_unique<RealClock>();
    Engine engine(std::move(clock));
    if (opt.clock) LocalClock::Get().SetStart(*opt.clock, engine.clock().Now());

    auto platform = platform::Platform::Create(engine, opt.headless, settings.GetInt("window_width", 540),
                                               settings.GetInt("window_height", 960));
    startup::Mark("platform");
    Checked done = checked.get();
    if (!done.store) {
        // Playing on would lose every bit of progress without a word.
        std::string why = "cannot open the preference store in " + data.string() + "; progress could not be saved";
        if (!opt.headless) platform::ShowStartupError(why);
        std::fprintf(stderr, "quibbly: %s\n", why.c_str());
        std::exit(1);
    }
    if (!done.content) Fail(done.why);
    startup::Mark("preference store and built-in content");
    if (!platform) Fail(opt.headless ? "cannot create the offscreen renderer" : "cannot open a window");
    // Headless frames are drawn only when a shot asks for one, or each frame
    // when their hashes are written down. Nothing shows before the first
    // scene is up: those frames are not drawn.
    if (!opt.headless || !settings.GetString("frame_hashes").empty())
        engine.onRender = [&] {
            if (!engine.activeSceneName().empty()) platform->Render();
        };
    platform::RegisterScriptCommands();

    std::string first = scenes::RegisterAll(engine);
    // "start_scene" opens another registered scene first (the engine demo, tools).
    if (std::string chosen = settings.GetString("start_scene"); !chosen.empty()) {
        if (!engine.HasScene(chosen)) Fail("--set start_scene: no scene named '" + chosen + "'");
        first = chosen;
    }
    engine.LoadScene(first);
    startup::Mark("scenes registered");

    auto finish = [] {
        PreferenceStore::Default().Close();
        SetLogFile("");
    };
    if (scripted) {
        ScriptRunner runner(engine);
        if (!opt.script.empty()) {
            std::string error;
            if (!runner.LoadFile(opt.script, error)) Fail(opt.script + ": " + error);
        }
        // Let the first scene come up before the script starts.
        for (int i = 0; i < 4 && !engine.quitRequested(); ++i) ScriptRunner::StepPaced(engine);
        runner.RunAll();
        if (opt.frames && !runner.failed())
            for (long long i = 0; i < *opt.frames && !engine.quitRequested(); ++i) ScriptRunner::StepPaced(engine);
        int rc = 0;
        if (runner.failed()) {
            std::fprintf(stderr, "quibbly: %s\n", runner.failure().c_str());
            rc = 1;
        }
        finish();
        return rc;
    }
    long long count = 0;
    platform::host::RunFrames(
        [&] {
            if (engine.quitRequested()) return false;
            platform->PumpEvents();
            engine.Step();
            return !(opt.frames && ++count >= *opt.frames);
        },
        // The first scene takes a few frames to come up; those show nothing,
        // so they run back to back instead of at 60 a second, up to the
        // first frame drawn (the frame a scene comes up in is not).
        [&] { return platform->frameCounts().frames > 0; }, finish);
    return 0;
}

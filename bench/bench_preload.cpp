// Preloading a window of 10 levels (30 files) from the content server on
// loopback, against curl's own parallel mode fetching the same 30 files.
//
// The game's frames run back to back on the manual clock (a headless run), so
// the figure is the downloader's own cost: its walkers start one request a
// frame per walker, the requests overlap, every file is written through a
// temporary file and synced. The baseline is one `curl --parallel` process
// writing the same files (its start-up included), and the same followed by a
// data sync of each file, which is what the game's cache writes add.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/AssetsDownload.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/GameCommon.h"
#include "state/LevelFormat.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFirst = 151, kWindow = 10;

std::string Id(int level) { return "bench_" + std::to_string(level); }

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A level-sized lossy WebP with grain: the downloader saves only pictures
// that decode.
std::string Picture(std::mt19937& rng) {
    const int w = 921, h = 614;
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = (std::size_t(y) * w + x) * 3;
            rgb[i] = std::uint8_t((x * 255) / w ^ (rng() & 31));
            rgb[i + 1] = std::uint8_t((y * 255) / h ^ (rng() & 31));
            rgb[i + 2] = std::uint8_t(((x + y) * 3) & 255);
        }
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeRGB(rgb.data(), w, h, w * 3, 60, &out);
    std::string bytes(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return bytes;
}

pid_t Spawn(const std::vector<std::string>& args, int outFd) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// The content tree, the server process and the game's state, made once.
struct World {
    fs::path root, serverRoot, data, curlOut;
    pid_t server = -1;
    int port = 0;
    std::vector<std::string> urls, files;
    std::unique_ptr<engine::Engine> engine;
    content::AssetsDownload* downloader = nullptr;

    World() {
        char tmpl[] = "/tmp/bench-preload-XXXXXX";
        root = mkdtemp(tmpl);
        serverRoot = root / "server";
        data = root / "data";
        curlOut = root / "curl";
        std::mt19937 rng(7);
        std::vector<std::string> ids;
        for (int level = 1; level <= kFirst + kWindow; ++level) ids.push_back(Id(level));
        Write(data / "PictureList.txt", state::WritePictureList(ids));
        std::string base = "WordServer/Quibbly/";
        std::vector<state::DifferenceRow> rows;
        for (int i = 0; i < 5; ++i) rows.push_back({"d", 0.2 + 0.1 * i, 0.5, 0.1, 0.1, 0, 1});
        for (int level = kFirst; level < kFirst + kWindow; ++level) {
            std::string id = Id(level);
            for (std::string name : {id, id + "-Modified"}) {
                Write(serverRoot / (base + "webp/" + name + ".webp"), Picture(rng));
                urls.push_back(base + "webp/" + name + ".webp");
                files.push_back("Webp/" + name + ".webp");
            }
            Write(serverRoot / (base + "levelConfig/" + id + ".txt"), state::WriteLevelConfig(rows));
            urls.push_back(base + "levelConfig/" + id + ".txt");
            files.push_back("levelconfig/" + id + ".txt");
        }
        StartServer();

        auto& s = engine::Settings::Get();
        s.Set("content_url", "http://127.0.0.1:" + std::to_string(port) + "/");
        s.Set("headless", "1");
        engine::SetLogQuiet(true);
        engine::Resources::Get().SetResourcesRoot(root / "assets");
        engine::Resources::Get().SetPersistentRoot(data);
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        downloader = engine->persistentRoot().AddChild("AssetsDownload")->AddComponent<content::AssetsDownload>();
        downloader->levelUpdate.reset();  // no start-up fetches
        state::GameCommon::SetLevel(kFirst);
        engine->Step();
        for (int i = 0; i < 30; ++i) {  // let the manifest request fail and go
            engine->Step();
            engine::HttpClient::Get().Wait(5);
        }
    }

    void StartServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        // build/bench/bench_preload -> build/tools/quibbly-content
        std::error_code ec;
        fs::path exe = fs::canonical("/proc/self/exe", ec);
        std::string tool = (exe.parent_path().parent_path() / "tools" / "quibbly-content").string();
        server = Spawn({tool, "serve", "--root", serverRoot.string(), "--port", "0"}, fds[1]);
        close(fds[1]);
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(fds[0]);
        const std::string prefix = "listening 127.0.0.1:";
        if (line.rfind(prefix, 0) == 0) port = std::stoi(line.substr(prefix.size()));
    }

    ~World() {
        engine.reset();
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        fs::remove_all(root);
    }

    bool AllThere(const fs::path& dir) const {
        for (auto& f : files)
            if (!fs::exists(dir / f)) return false;
        return true;
    }
};

World& TheWorld() {
    static World w;
    return w;
}

void BM_PreloadWindow(benchmark::State& st) {
    World& w = TheWorld();
    if (w.port == 0) {
        st.SkipWithError("content server did not start (build quibbly-content)");
        return;
    }
    long frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        fs::remove_all(w.data / "Webp");
        fs::remove_all(w.data / "levelconfig");
        st.ResumeTiming();
        w.downloader->DownloadMainList_Range(kWindow, nullptr);
        // Bounded: a file that never arrives (a wrong name, a dead server)
        // fails the run instead of spinning.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (w.downloader->requestsInFlight() > 0 || !w.AllThere(w.data)) {
            if (std::chrono::steady_clock::now() > deadline) {
                st.SkipWithError("preload did not finish within 10 s");
                return;
            }
            w.engine->Step();
            ++frames;
        }
    }
    st.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    st.counters["files"] = double(w.files.size());
}
BENCHMARK(BM_PreloadWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// curl --parallel writing the 30 files; with `synced`, each file is then
// flushed to disk as the game's cache writes are (like for like durability).
void CurlParallel(benchmark::State& st, bool synced) {
    World& w = TheWorld();
    if (w.port == 0) {
        st.SkipWithError("content server did not start (build quibbly-content)");
        return;
    }
    std::vector<std::string> args = {"curl", "--parallel", "--parallel-max", "50", "--silent", "--no-progress-meter", "--fail"};
    std::string base = "http://127.0.0.1:" + std::to_string(w.port) + "/";
    for (size_t i = 0; i < w.urls.size(); ++i) {
        args.push_back("-o");
        args.push_back((w.curlOut / w.files[i]).string());
        args.push_back(base + w.urls[i]);
    }
    for (auto _ : st) {
        st.PauseTiming();
        fs::remove_all(w.curlOut);
        fs::create_directories(w.curlOut / "Webp");
        fs::create_directories(w.curlOut / "levelconfig");
        st.ResumeTiming();
        pid_t pid = Spawn(args, -1);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) st.SkipWithError("curl failed");
        if (!synced) continue;
        for (auto& f : w.files) {
            int fd = open((w.curlOut / f).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            fdatasync(fd);
            close(fd);
        }
    }
}

void BM_CurlParallel(benchmark::State& st) { CurlParallel(st, false); }
void BM_CurlParallelSynced(benchmark::State& st) { CurlParallel(st, true); }
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlParallelSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

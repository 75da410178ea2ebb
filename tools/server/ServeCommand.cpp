// serve --root DIR --port P: the content tree over HTTP on 127.0.0.1. The
// first line on stdout is "listening 127.0.0.1:PORT" (with --port 0 the port
// is a free one). SIGINT or SIGTERM stop it.
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "Registry.h"
#include "server/HttpServer.h"

namespace tools {
namespace {

std::atomic<bool>* g_stop = nullptr;

extern "C" void OnSignal(int) {
    if (g_stop) g_stop->store(true);
}

// The whole text as a number in [lo, hi]; anything else is refused, never
// wrapped into another value.
int Whole(const std::string& option, const std::string& text, long lo, long hi) {
    std::size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || v < lo || v > hi)
        throw std::runtime_error(option + ": expected a whole number from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ", got '" + text + "'");
    return int(v);
}

int Serve(const std::vector<std::string>& args) {
    ServerOptions opt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::runtime_error("missing value for " + a);
            return args[++i];
        };
        if (a == "--root") opt.root = value();
        else if (a == "--port") opt.port = Whole(a, value(), 0, 65535);
        else if (a == "--delay-ms") opt.delayMs = Whole(a, value(), 0, 3600000);
        else if (a == "--fail-every") opt.failEvery = Whole(a, value(), 0, 1000000);
        else if (a == "--cut-every") opt.cutEvery = Whole(a, value(), 0, 1000000);
        else if (a == "--reset-every") opt.resetEvery = Whole(a, value(), 0, 1000000);
        else if (a == "--verbose") opt.verbose = true;
        else throw std::runtime_error("unknown option " + a);
    }
    if (opt.root.empty()) throw std::runtime_error("serve needs --root DIR");
    HttpServer server(opt);
    int port = server.Start();
    g_stop = &server.StopFlag();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("listening 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    server.Run();
    g_stop = nullptr;
    return 0;
}

RegisterCommand serveCmd("serve",
                         "serve --root DIR --port P [--delay-ms MS] [--fail-every K] [--cut-every K] [--reset-every K] [--verbose]",
                         Serve);

}  // namespace
}  // namespace tools

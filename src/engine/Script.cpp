#include "engine/Script.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#else
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Settings.h"

namespace engine {
namespace {

struct CommandDef {
    ScriptRunner::Validator validate;
    ScriptRunner::Expander expand;
};

using Action = ScriptRunner::Action;

std::map<std::string, ScriptRunner::DumpProvider>& Providers();

std::string NeedArgs(const ScriptLine& l, size_t n) {
    if (l.args.size() != n)
        return l.name + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
               std::to_string(l.args.size());
    return "";
}

// Validator: exactly these many numbers (non-negative where asked).
ScriptRunner::Validator Numbers(size_t n, bool nonNegative = false) {
    return [n, nonNegative](const ScriptLine& l) -> std::string {
        if (auto e = NeedArgs(l, n); !e.empty()) return e;
        for (auto& a : l.args) {
            double v;
            if (!ScriptRunner::ParseNumber(a, v)) return l.name + ": '" + a + "' is not a number";
            if (nonNegative && v < 0) return l.name + ": '" + a + "' must not be negative";
        }
        return "";
    };
}

double Num(const std::string& s) {
    double v = 0;
    ScriptRunner::ParseNumber(s, v);
    return v;
}

void Push(Engine& e, InputEvent::Type type, int id, Vec2 design) {
    InputEvent ev;
    ev.type = type;
    ev.id = id;
    ev.position = e.DesignToWorld(design);
    e.input.Push(ev);
}

// tap drives finger 0, or the left mouse button when script_pointer=mouse.
bool UseMouse(ScriptRunner&) { return Settings::Get().GetString("script_pointer") == "mouse"; }

std::map<std::string, CommandDef>& Commands() {
    static std::map<std::string, CommandDef> commands = [] {
        std::map<std::string, CommandDef> c;
        c["wait"] = {[](const ScriptLine& l) -> std::string {
                         if (auto e = NeedArgs(l, 1); !e.empty()) return e;
                         double v;
                         if (!ScriptRunner::ParseSeconds(l.args[0], v))
                             return "wait: '" + l.args[0] + "' is not a number of seconds from 0 to 1000000";
                         return "";
                     },
                     [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                         out.push_back({nullptr, r.FramesFor(Num(l.args[0]))});
                     }};
        c["frames"] = {[](const ScriptLine& l) -> std::string {
                           if (auto e = NeedArgs(l, 1); !e.empty()) return e;
                           long long n;
                           if (!ScriptRunner::ParseInt(l.args[0], n) || n < 0 || n > INT32_MAX)
                               return "frames: '" + l.args[0] + "' is not a whole number of frames";
                           return "";
                       },
                       [](ScriptRunner&, const ScriptLine& l, std::vector<Action>& out) {
                           out.push_back({nullptr, int(std::stoll(l.args[0]))});
                       }};
        auto pointer = [](InputEvent::Type touch) {
            return [touch](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                Vec2 p{float(Num(l.args[0])), float(Num(l.args[1]))};
                Engine* e = &r.engine();
                out.push_back({[e, touch, p] { Push(*e, touch, 0, p); }, 1});
            };
        };
        c["down"] = {Numbers(2), pointer(InputEvent::Type::TouchDown)};
        c["up"] = {Numbers(2), pointer(InputEvent::Type::TouchUp)};
        c["move"] = {Numbers(2), pointer(InputEvent::Type::TouchMove)};
        c["tap"] = {Numbers(2), [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                        Vec2 p{float(Num(l.args[0])), float(Num(l.args[1]))};
                        Engine* e = &r.engine();
                        bool mouse = UseMouse(r);
                        out.push_back({[e, p, mouse] {
                                           Push(*e, mouse ? InputEvent::Type::MouseDown : InputEvent::Type::TouchDown, 0, p);
                                       }, 1});
                        out.push_back({[e, p, mouse] {
                                           Push(*e, mouse ? InputEvent::Type::MouseUp : InputEvent::Type::TouchUp, 0, p);
                                       }, 1});
                    }};
        c["drag"] = {[](const ScriptLine& l) -> std::string {
                         if (auto e = Numbers(5)(l); !e.empty()) return e;
                         double secs;
                         if (!ScriptRunner::ParseSeconds(l.args[4], secs, ScriptRunner::kMaxGestureSeconds))
                             return "drag: the duration must be 0 to 60 seconds";
                         return "";
                     },
                     [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                         Vec2 a{float(Num(l.args[0])), float(Num(l.args[1]))};
                         Vec2 b{float(Num(l.args[2])), float(Num(l.args[3]))};
                         int n = std::max(1, r.FramesFor(Num(l.args[4])));
                         Engine* e = &r.engine();
                         out.push_back({[e, a] { Push(*e, InputEvent::Type::TouchDown, 0, a); }, 1});
                         for (int i = 1; i <= n; ++i) {
                             Vec2 p = Vec2::Lerp(a, b, float(i) / float(n));
                             out.push_back({[e, p] { Push(*e, InputEvent::Type::TouchMove, 0, p); }, 1});
                         }
                         out.push_back({[e, b] { Push(*e, InputEvent::Type::TouchUp, 0, b); }, 1});
                     }};
        // wheel X Y STEPS: the mouse moves to the point and the wheel turns
        // (positive away from the user, as the platform reports it).
        c["wheel"] = {Numbers(3), [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                          Vec2 p{float(Num(l.args[0])), float(Num(l.args[1]))};
                          float steps = float(Num(l.args[2]));
                          Engine* e = &r.engine();
                          out.push_back({[e, p, steps] {
                                             Push(*e, InputEvent::Type::MouseMove, 0, p);
                                             InputEvent ev;
                                             ev.type = InputEvent::Type::Wheel;
                                             ev.wheel = steps;
                                             e->input.Push(ev);
                                         }, 1});
                      }};
        c["pinch"] = {[](const ScriptLine& l) -> std::string {
                          if (auto e = Numbers(4)(l); !e.empty()) return e;
                          float scale;
                          double secs;
                          if (!ScriptRunner::ParseFloat(l.args[2], scale) || scale <= 0)
                              return "pinch: the scale must be above 0";
                          if (!ScriptRunner::ParseSeconds(l.args[3], secs, ScriptRunner::kMaxGestureSeconds))
                              return "pinch: the duration must be 0 to 60 seconds";
                          return "";
                      },
                      [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                          Vec2 c{float(Num(l.args[0])), float(Num(l.args[1]))};
                          float scale = float(Num(l.args[2]));
                          int n = std::max(1, r.FramesFor(Num(l.args[3])));
                          const float half = 100;  // fingers start 200 design units apart
                          Engine* e = &r.engine();
                          out.push_back({[e, c, half] {
                                             Push(*e, InputEvent::Type::TouchDown, 0, {c.x - half, c.y});
                                             Push(*e, InputEvent::Type::TouchDown, 1, {c.x + half, c.y});
                                         }, 1});
                          for (int i = 1; i <= n; ++i) {
                              float d = half * (1 + (scale - 1) * float(i) / float(n));
                              out.push_back({[e, c, d] {
                                                 Push(*e, InputEvent::Type::TouchMove, 0, {c.x - d, c.y});
                                                 Push(*e, InputEvent::Type::TouchMove, 1, {c.x + d, c.y});
                                             }, 1});
                          }
                          float d = half * scale;
                          out.push_back({[e, c, d] {
                                             Push(*e, InputEvent::Type::TouchUp, 0, {c.x - d, c.y});
                                             Push(*e, InputEvent::Type::TouchUp, 1, {c.x + d, c.y});
                                         }, 1});
                      }};
        c["key"] = {[](const ScriptLine& l) -> std::string {
                        if (auto e = NeedArgs(l, 1); !e.empty()) return e;
                        if (l.args[0] != "escape" && l.args[0] != "return" && l.args[0] != "space")
                            return "key: unknown key '" + l.args[0] + "'";
                        return "";
                    },
                    [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                        Key k = l.args[0] == "escape" ? Key::Escape : l.args[0] == "return" ? Key::Return : Key::Space;
                        Engine* e = &r.engine();
                        out.push_back({[e, k] {
                                           InputEvent ev;
                                           ev.type = InputEvent::Type::KeyDown;
                                           ev.key = k;
                                           e->input.Push(ev);
                                           ev.type = InputEvent::Type::KeyUp;
                                           e->input.Push(ev);
                                       }, 1});
                    }};
        c["focus"] = {[](const ScriptLine& l) -> std::string {
                          if (auto e = NeedArgs(l, 1); !e.empty()) return e;
                          if (l.args[0] != "lost" && l.args[0] != "gained") return "focus: expected lost or gained";
                          return "";
                      },
                      [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                          bool on = l.args[0] == "gained";
                          Engine* e = &r.engine();
                          out.push_back({[e, on] { e->SetFocus(on); }, 1});
                      }};
        for (const char* name : {"pause", "resume"}) {
            bool paused = std::string(name) == "pause";
            c[name] = {[](const ScriptLine& l) { return NeedArgs(l, 0); },
                       [paused](ScriptRunner& r, const ScriptLine&, std::vector<Action>& out) {
                           Engine* e = &r.engine();
                           out.push_back({[e, paused] { e->SetPause(paused); }, 1});
                       }};
        }
        c["clock"] = {[](const ScriptLine& l) -> std::string {
                          if (auto e = NeedArgs(l, 1); !e.empty()) return e;
                          double v;
                          if (l.args[0].empty() || l.args[0][0] != '+' || !ScriptRunner::ParseNumber(l.args[0].substr(1), v))
                              return "clock: expected +SECONDS, got '" + l.args[0] + "'";
                          return "";
                      },
                      [](ScriptRunner&, const ScriptLine& l, std::vector<Action>& out) {
                          auto s = std::int64_t(std::llround(Num(l.args[0].substr(1))));
                          out.push_back({[s] { LocalClock::Get().Offset(s); }, 0});
                      }};
        c["pref"] = {[](const ScriptLine& l) -> std::string {
                         if (auto e = NeedArgs(l, 3); !e.empty()) return e;
                         const std::string& t = l.args[1];
                         if (t == "int") {
                             long long v;
                             if (!ScriptRunner::ParseInt(l.args[2], v) || v < INT32_MIN || v > INT32_MAX)
                                 return "pref: '" + l.args[2] + "' is not an int";
                         } else if (t == "float") {
                             float v;
                             if (!ScriptRunner::ParseFloat(l.args[2], v)) return "pref: '" + l.args[2] + "' is not a float";
                         } else if (t != "string") {
                             return "pref: the type must be int, float or string, got '" + t + "'";
                         }
                         return "";
                     },
                     [](ScriptRunner&, const ScriptLine& l, std::vector<Action>& out) {
                         std::string key = l.args[0], type = l.args[1], value = l.args[2];
                         out.push_back({[key, type, value] {
                                            auto& store = PreferenceStore::Default();
                                            if (type == "int") store.SetInt(key, int(std::stoll(value)));
                                            else if (type == "float") store.SetFloat(key, float(Num(value)));
                                            else store.SetString(key, value);
                                        }, 0});
                     }};
        c["dump"] = {[](const ScriptLine& l) { return l.args.empty() ? NeedArgs(l, 1) : ""; },
                     [](ScriptRunner& r, const ScriptLine& l, std::vector<Action>& out) {
                         std::string path = l.args[0];
                         std::vector<std::string> parts(l.args.begin() + 1, l.args.end());
                         ScriptRunner* runner = &r;
                         out.push_back({[runner, path, parts] {
                                            for (const std::string& part : parts)
                                                if (!Providers().count(part)) return runner->Fail("dump: no part " + part);
                                            if (!runner->WriteDump(path, parts)) runner->Fail("dump: cannot write " + path);
                                        }, 0});
                     }};
        c["quit"] = {[](const ScriptLine& l) { return NeedArgs(l, 0); },
                     [](ScriptRunner& r, const ScriptLine&, std::vector<Action>& out) {
                         Engine* e = &r.engine();
                         out.push_back({[e] { e->RequestQuit(); }, 0});
                     }};
        return c;
    }();
    return commands;
}

std::map<std::string, ScriptRunner::DumpProvider>& Providers() {
    static std::map<std::string, ScriptRunner::DumpProvider> p;
    return p;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {}

void ScriptRunner::RegisterCommand(const std::string& name, Validator validate, Expander expand) {
    Commands()[name] = {std::move(validate), std::move(expand)};
}

void ScriptRunner::AddDumpProvider(const std::string& name, DumpProvider provider) {
    Providers()[name] = std::move(provider);
}

void ScriptRunner::RemoveDumpProvider(const std::string& name) { Providers().erase(name); }

bool ScriptRunner::ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Up to the end of the string itself: an embedded NUL is not a number's end.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ScriptRunner::ParseFloat(const std::string& s, float& out) {
    double v;
    if (!ParseNumber(s, v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

bool ScriptRunner::ParseSeconds(const std::string& s, double& out, double most) {
    return ParseNumber(s, out) && out >= 0 && out <= most;
}

bool ScriptRunner::ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && errno == 0;
}

void ScriptRunner::Fail(const std::string& message) {
    if (failure_.empty()) failure_ = message;
    next_ = actions_.size();
}

std::vector<std::string> ScriptRunner::Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0;
    for (char c : line) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && !std::isspace(u)) || u == 0x7f) {
            error = "control character " + std::to_string(int(u)) + " in the line";
            return {};
        }
    }
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string tok;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed double quote";
                return {};
            }
            tok = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                error = "text right after a closing quote";
                return {};
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

int ScriptRunner::FramesFor(double seconds) const {
    double step = 1.0 / 60.0;
    if (auto* m = dynamic_cast<ManualClock*>(&engine_.clock())) step = m->step();
    double frames = std::ceil(seconds / step - 1e-6);
    return frames >= double(INT32_MAX) ? INT32_MAX : frames <= 0 ? 0 : int(frames);
}

bool ScriptRunner::Load(const std::string& text, std::string& error) {
    std::vector<Action> actions;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        std::string tokErr;
        auto tokens = Tokenize(raw, tokErr);
        if (!tokErr.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + tokErr;
            return false;
        }
        if (tokens.empty()) continue;  // only white space (form feeds and the like)
        ScriptLine l{lineNo, tokens[0], {tokens.begin() + 1, tokens.end()}};
        auto it = Commands().find(l.name);
        if (it == Commands().end()) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + l.name + "'";
            return false;
        }
        // A command's own checks may miss a case; it is still this line's error.
        try {
            if (std::string why = it->second.validate(l); !why.empty()) {
                error = "line " + std::to_string(lineNo) + ": " + why;
                return false;
            }
            it->second.expand(*this, l, actions);
        } catch (const std::exception& e) {
            error = "line " + std::to_string(lineNo) + ": " + l.name + ": " + e.what();
            return false;
        }
    }
    actions_ = std::move(actions);
    next_ = 0;
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::is_directory(path, ec) ? "the script is a folder" : "cannot read script " + path;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        error = "cannot read script " + path;
        return false;
    }
    return Load(text, error);
}

void ScriptRunner::StepPaced(Engine& engine) {
    engine.Step();
    // Game time races ahead of the network on the manual clock; while requests
    // are out, a frame lasts until some answer moves or 16 ms have passed, so
    // time limits on requests mean what they say.
    if (HttpClient::Get().InFlight() > 0) HttpClient::Get().Wait(16);
}

bool ScriptRunner::RunNext() {
    if (finished() || engine_.quitRequested()) return false;
    Action a = actions_[next_++];
    if (a.run) a.run();
    for (int i = 0; i < a.frames && !engine_.quitRequested(); ++i) StepPaced(engine_);
    return !finished() && !engine_.quitRequested();
}

void ScriptRunner::RunAll() {
    while (RunNext()) {
    }
}

nlohmann::json ScriptRunner::Dump(const std::vector<std::string>& parts) const {
    nlohmann::json j;
    j["scene"] = engine_.activeSceneName();
    j["frame"] = engine_.time.frameCount;
    j["time"] = engine_.time.time;
    j["localTime"] = LocalClock::Get().Now().Format("yyyy/MM/dd HH:mm:ss");
    j["panels"] = nlohmann::json::array();
    for (auto& [name, provider] : Providers())
        if (parts.empty() || std::find(parts.begin(), parts.end(), name) != parts.end()) provider(j);
    if (parts.empty()) j["prefs"] = PreferenceStore::Default().ToJson();
#ifdef __EMSCRIPTEN__
    // The browser's heap: its whole size, and the part handed out so far.
    j["process"]["residentKB"] = emscripten_get_heap_size() / 1024;
    j["process"]["heapKB"] = reinterpret_cast<std::uintptr_t>(sbrk(0)) / 1024;
#else
    // What a long run holds in memory (resident set, from the kernel).
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    j["process"]["residentKB"] = resident * (sysconf(_SC_PAGESIZE) / 1024);
    // The most it ever held (the kernel's high-water mark).
    long peak = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atol(line + 6);
        std::fclose(f);
    }
    j["process"]["peakResidentKB"] = peak;
    // Live heap blocks: unlike the resident set, not kept up by freed memory
    // the allocator holds on to.
    struct mallinfo2 heap = mallinfo2();
    j["process"]["heapKB"] = (heap.uordblks + heap.hblkhd) / 1024;
#endif
    return j;
}

bool ScriptRunner::WriteDump(const std::string& path, const std::vector<std::string>& parts) const {
    std::ofstream out(path);
    if (!out) return false;
    // Stored text may hold any bytes; the dump must still be JSON.
    out << Dump(parts).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    out.flush();
    return bool(out);
}

}  // namespace engine

/*
 * Builds the console overlay in code and feeds it from a log hook. Ensure creates the canvas and
 * widgets, OnCreate settles which instance survives, and OnStart registers the hook. Kept messages
 * go straight to Append on the main thread; those from other threads wait in a locked list until
 * the next update or main-thread message. The group buttons write a test's group number to the
 * player preferences, and MarkGroups recolours them from what is stored there.
 */
#include "analytics/LogView.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "analytics/DevPanels.h"
#include "analytics/FlurryMsg.h"
#include "analytics/TestGroups.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "state/MPlayerPrefs.h"

namespace analytics {

namespace {

using engine::Color;
using engine::Node;
using devui::Box;
using devui::Label;
using devui::MakeButton;
using devui::TestMode;

constexpr int kCanvasOrder = 20000;  // above the scenes and their transition, below adverts
constexpr float kViewW = 956, kViewH = 390;
constexpr Color kGroup = Color::Hex(0x3a86ff), kChosen = Color::Hex(0xf77f00);

// Messages logged off the main thread wait here for the next frame.
std::mutex pendingLock;
// Holds pairs of log type number and text. Read or change it only while holding pendingLock.
std::vector<std::pair<int, std::string>> pending;
std::thread::id mainThread;

// One test's line in the panel: its preference key, how many group buttons to draw and the setter
// they call. A null setter means the buttons call SetGroup with the key instead.
struct Row {
    const char* key;
    int groups;
    void (LogView::*set)(int);
};

// The order here is the order of the rows on screen. Button counts come from each test's groups
// array, so a new group gets its button without a change here.
const Row kRows[] = {
    {TestGuide::key, int(TestGuide::groups.size()), &LogView::SetTestGuide},
    {TestBGM::key, int(TestBGM::groups.size()), &LogView::SetTestDefaultMusic},
    {TestUIChange2::key, int(TestUIChange2::groups.size()), &LogView::SetThemeChange},
    {TestCategoriesMode::key, int(TestCategoriesMode::groups.size()), &LogView::SetCategory},
    {SpecialLevelTest::key, int(SpecialLevelTest::groups.size()), &LogView::SetSpecial},
    {FrameTest::key, int(FrameTest::groups.size()), &LogView::SetFrameTest},
    {DailyTaskTest::key, int(DailyTaskTest::groups.size()), &LogView::SetDailyTask},
    {TimeItemTest::key, int(TimeItemTest::groups.size()), nullptr},
    {UIThemeTest::key, int(UIThemeTest::groups.size()), nullptr},
    {GuideTest::key, int(GuideTest::groups.size()), nullptr},
    {LevelPicTest::key, int(LevelPicTest::groups.size()), nullptr},
};

// Gives a null JSON value when no console exists, so the provider may still be asked after the
// view is gone.
nlohmann::json Dump() {
    nlohmann::json j;
    LogView* v = LogView::instance;
    if (!v) return nlohmann::json();
    j["shown"] = v->panel && v->panel->activeSelf();
    j["button"] = v->button ? v->button->text : "";
    j["lines"] = v->line;
    j["last"] = v->LastLines(40);
    return j;
}

}  // namespace

// A plain substring search, so one of the three markers anywhere in the message is enough.
bool LogView::Keeps(const std::string& message) {
    return message.find(FlurryMsg::kReportMarker) != std::string::npos ||
           message.find("DebugMessage") != std::string::npos || message.find("FBEvent") != std::string::npos;
}

const char* LogView::TypeName(int type) {
    switch (engine::LogType(type)) {
        case engine::LogType::Log: return "Log";
        case engine::LogType::Warning: return "Warning";
        case engine::LogType::Error: return "Error";
    }
    return "Log";
}

// Keeps one console alive. A second one marks itself passive before it is destroyed, so that
// OnStart would neither hook the log nor touch the widgets. Outside test mode the node is switched
// off and left passive in the same way.
void LogView::OnCreate() {
    if (instance && instance != this) {
        passive_ = true;
        Node::Destroy(node());
        return;
    }
    instance = this;
    if (engine::Engine* e = node()->engine()) e->DontDestroyOnLoad(node());
    if (!TestMode()) {
        node()->SetActive(false);
        passive_ = true;
        return;
    }
    // The lambda captures nothing and Dump looks up the instance on each call, so it holds no
    // pointer to a destroyed view.
    engine::ScriptRunner::AddDumpProvider("console", [](nlohmann::json& j) { j["console"] = Dump(); });
}

void LogView::OnStart() {
    if (passive_) return;
    KeepOnTop();
    if (engine::Engine* e = node()->engine())
        sceneListener_ = e->activeSceneChanged.AddListener([this](std::string, std::string) { KeepOnTop(); });
    if (panel) panel->SetActive(isShowing);
    if (isShowing && button) button->text = "收起";
    MarkGroups();
    // Must be set before the hook is added, because the hook compares against it to choose between
    // appending at once and queueing.
    mainThread = std::this_thread::get_id();
    hook_ = engine::AddLogHook([this](engine::LogType type, const std::string& message) {
        if (!Keeps(message)) return;
        if (std::this_thread::get_id() == mainThread) {
            OnLog(int(type), message);
            return;
        }
        std::lock_guard<std::mutex> g(pendingLock);
        pending.emplace_back(int(type), message);
    });
}

// Undoes what OnStart registered; both callbacks capture this and must not outlive it. The ids
// stay 0 on a passive view, which then has nothing to remove. The instance is cleared only by its
// owner, so destroying a duplicate leaves the surviving console registered.
void LogView::OnDestroy() {
    if (hook_) engine::RemoveLogHook(hook_);
    if (engine::Engine* e = engine::Engine::current(); e && sceneListener_) e->activeSceneChanged.RemoveListener(sceneListener_);
    if (instance == this) instance = nullptr;
}

// The console's canvas stays in front of whatever canvases a scene brings.
void LogView::KeepOnTop() {
    engine::Engine* e = node()->engine();
    if (!e || !canvas) return;
    // Starts from the base order and goes one above each other canvas below 30000. With another
    // canvas at 25000 the console gets 25001; one at 30000 or more is ignored and stays in front.
    int top = kCanvasOrder;
    for (Node* c : e->CanvasesInDrawOrder())
        if (c != canvas && c->sortOrder < 30000) top = std::max(top, c->sortOrder + 1);
    canvas->sortOrder = top;
    if (auto* cv = canvas->GetComponent<engine::Canvas>()) cv->sortingOrder = top;
}

void LogView::OnUpdate(float) { DrainPending(); }

// Swaps the queue out under the lock and appends after releasing it, so logging threads don't wait
// while the text and layout are updated.
void LogView::DrainPending() {
    std::vector<std::pair<int, std::string>> earlier;
    {
        std::lock_guard<std::mutex> g(pendingLock);
        earlier.swap(pending);
    }
    for (auto& [t, m] : earlier) Append(t, m);
}

void LogView::OnLog(int type, const std::string& message) {
    // What other threads logged comes first, keeping the order.
    DrainPending();
    Append(type, message);
}

// Adds one entry and resizes Content to suit. A message of 60 bytes sets the width to 20 * 60 + 68
// = 1268, while one of 45 or fewer leaves it alone. The height uses the count after the increment:
// the tenth entry gives 50 * 10 + 40 = 540.
void LogView::Append(int type, const std::string& message) {
    if (Content && message.size() > 45) Content->sizeDelta.x = 20.f * float(message.size()) + 68;
    m_logs += std::string(TypeName(type)) + " : " + message + "\n";
    ++line;
    ShowLogs();
    if (Content) Content->sizeDelta.y = 50.f * float(line) + 40;
    ScrollToNewest();
}

// Leaves the view where it is while the tester is dragging, so that incoming messages don't pull
// it away.
void LogView::ScrollToNewest() {
    auto* scroll = Content && Content->parent() ? Content->parent()->GetComponent<engine::ScrollRect>() : nullptr;
    if (scroll && !scroll->dragging()) scroll->SetNormalizedPosition({0, 1});
}

void LogView::ShowLogs() {
    if (Message) Message->text = m_logs;
}

// Decides by the panel's actual active state rather than isShowing, then brings both and the label
// into line.
void LogView::OnShowButtonClick() {
    if (panel && panel->activeSelf()) {
        HidePanel();
        return;
    }
    if (panel) panel->SetActive(true);
    isShowing = true;
    ShowLogs();
    // Seven entries need 50 * 7 + 40 = 390, exactly kViewH, so fewer than eight use the default
    // size. Eight need 440 and keep the width Append set.
    if (Content) Content->sizeDelta = line < 8 ? engine::Vec2{kViewW, kViewH} : engine::Vec2{Content->sizeDelta.x, 50.f * float(line) + 40};
    if (button) button->text = "收起";
    ScrollToNewest();
    MarkGroups();
}

// Only hides the panel; the hook stays registered and messages go on being collected.
void LogView::HidePanel() {
    if (panel) panel->SetActive(false);
    isShowing = false;
    if (button) button->text = "展开";
}

// Empties the collected text and resets the count and size together, since the height is worked
// out from the count. Messages still queued by other threads are kept and appear at the next
// drain.
void LogView::Clear() {
    m_logs.clear();
    if (Message) Message->text.clear();
    line = 0;
    if (Content) Content->sizeDelta = {kViewW, kViewH};
}

// Stores the number directly, without the test's OnAssigned step or its group report. The log line
// carries the DebugMessage marker, so it passes Keeps and shows up in the console itself.
void LogView::SetGroup(const std::string& key, int i) {
    state::MPlayerPrefs::SetInt(key, i);
    engine::Log("<DebugMessage> " + key + " set to group " + std::to_string(i));
    MarkGroups();
}

// The stored group of each test stands out.
void LogView::MarkGroups() {
    Node* groups = panel ? panel->Find("Groups") : nullptr;
    if (!groups) return;
    for (const Row& row : kRows) {
        Node* r = groups->Find(row.key);
        // A test without a stored key gets -1, which matches no button, so its whole row keeps the
        // plain colour.
        int stored = state::MPlayerPrefs::HasKey(row.key) ? state::MPlayerPrefs::GetInt(row.key) : -1;
        for (int g = 0; g < row.groups && r; ++g) {
            Node* b = r->Find(std::to_string(g));
            auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            Color c = g == stored ? kChosen : kGroup;
            button->normalColor = c;
            button->pressedColor = Color::Lerp(c, Color::Black(), 0.3f);
            if (auto* img = b->GetComponent<engine::Image>()) img->color = c;
        }
    }
}
// These setters share one signature so that kRows can point to them as member functions.
void LogView::SetFrameTest(int i) { SetGroup(FrameTest::key, i); }
void LogView::SetDailyTask(int i) { SetGroup(DailyTaskTest::key, i); }
void LogView::SetSpecial(int i) { SetGroup(SpecialLevelTest::key, i); }
void LogView::SetThemeChange(int i) { SetGroup(TestUIChange2::key, i); }
void LogView::SetCategory(int i) { SetGroup(TestCategoriesMode::key, i); }
void LogView::SetTestDefaultMusic(int i) { SetGroup(TestBGM::key, i); }
void LogView::SetTestGuide(int i) { SetGroup(TestGuide::key, i); }

// Splits on newlines and then drops the oldest. For "a\nb\nc\n" and n = 2 it returns b and c; the
// final newline adds no empty entry. A message with a newline inside counts as several lines here
// but as one in the line counter.
std::vector<std::string> LogView::LastLines(std::size_t n) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < m_logs.size()) {
        std::size_t end = m_logs.find('\n', start);
        if (end == std::string::npos) end = m_logs.size();
        lines.push_back(m_logs.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(n));
    return lines;
}

// Does nothing without an engine, outside test mode or when a console already exists, so repeated
// calls are harmless.
void LogView::Ensure() {
    engine::Engine* e = engine::Engine::current();
    if (!e || instance || !TestMode()) return;
    Node* c = e->CreateCanvas("LogView", kCanvasOrder, true);
    c->AddComponent<engine::CanvasScaler>();
    auto* view = c->AddComponent<LogView>();
    // Only the view that OnCreate accepted as the instance goes on to build widgets.
    if (instance != view) return;
    view->canvas = c;

    engine::Text* label = nullptr;
    auto* toggle = MakeButton(c, "LogButton", {0, 1}, {14, -262}, {150, 70}, "展开", Color::Hex(0x1c2541, 0.85f), &label);
    toggle->onClick.AddListener([view] { view->OnShowButtonClick(); });
    view->showButton = toggle->node();
    view->button = label;

    Node* panel = Box(c, "LogPanel", {0.5f, 1}, {0, -340}, {1020, 1200});
    panel->AddComponent<engine::Image>()->color = Color::Hex(0x0b132b, 0.9f);
    view->panel = panel;

    Node* scroll = Box(panel, "Scroll", {0.5f, 1}, {0, -20}, {kViewW, kViewH});
    scroll->AddComponent<engine::Image>()->color = Color::Hex(0x000000, 0.55f);
    scroll->AddComponent<engine::RectMask>();
    auto* rect = scroll->AddComponent<engine::ScrollRect>();
    rect->horizontal = true;
    rect->vertical = true;
    Node* content = Box(scroll, "Content", {0, 1}, {0, 0}, {kViewW, kViewH});
    rect->content = content;
    view->Content = content;
    Node* message = content->AddChild("Message");
    // Anchored to all of Content, so the text area grows when Append resizes it. The -24 and the
    // 12 offsets leave a margin of 12 on each side.
    message->anchorMin = {0, 0};
    message->anchorMax = {1, 1};
    message->pivot = {0, 1};
    message->sizeDelta = {-24, -24};
    message->localPosition = {12, -12, 0};
    view->Message = Label(message, "", 30, engine::TextAnchor::UpperLeft);
    view->Message->lineSpacing = 1.2f;  // 50 units a line, as Content is sized
    view->Message->color = Color::Hex(0xc6f6d5);

    auto* clear = MakeButton(panel, "Clear", {1, 1}, {-32, -426}, {180, 64}, "Clear", Color::Hex(0x9d0208));
    clear->onClick.AddListener([view] { view->Clear(); });
    Node* title = Box(panel, "Title", {0, 1}, {32, -426}, {560, 64});
    Label(title, "Test groups", 32, engine::TextAnchor::MiddleLeft)->color = Color::Hex(0xffd166);

    // The 11 is the number of entries in kRows and has to change with it. Each row is 56 high in a
    // step of 62, leaving a gap of 6.
    Node* groups = Box(panel, "Groups", {0.5f, 1}, {0, -500}, {kViewW, 11 * 62.f});
    float y = 0;
    for (const Row& row : kRows) {
        Node* r = Box(groups, row.key, {0, 1}, {0, y}, {kViewW, 56});
        r->AddComponent<engine::Image>()->color = Color::Hex(0xffffff, 0.06f);
        Node* name = Box(r, "Key", {0, 0.5f}, {16, 0}, {480, 56});
        Label(name, row.key, 28, engine::TextAnchor::MiddleLeft);
        for (int g = 0; g < row.groups; ++g) {
            // The node name is the group number, which MarkGroups uses to find the button again.
            // Offsets step by 130 for a width of 110, so group 2 sits at 560 + 260 = 820.
            auto* b = MakeButton(r, std::to_string(g), {0, 0.5f}, {560 + 130.f * float(g), 0}, {110, 50},
                                 "Group " + std::to_string(g), kGroup);
            b->node()->Find("Text")->GetComponent<engine::Text>()->fontSize = 24;
            auto set = row.set;
            std::string key = row.key;
            // The setter, key and group number are captured by value, because the click comes long
            // after the loop has ended.
            b->onClick.AddListener([view, set, key, g] {
                if (set) (view->*set)(g);
                else view->SetGroup(key, g);
            });
        }
        y -= 62;
    }
    // Starts hidden, matching isShowing's initial false and the button's first label.
    panel->SetActive(false);
}

}  // namespace analytics

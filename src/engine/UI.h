#pragma once
// UI components as data: the renderer draws Graphics, the event system raycasts
// them, and the interactive ones react to pointer events.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/MemoryCounters.h"
#include "engine/Node.h"

namespace engine {

// A listener list, Unity-event style. Listeners added while invoking run next time.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        listeners_.push_back({next_, std::move(fn)});
        return next_++;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int next_ = 1;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Something the renderer draws and the event system can hit.
class Graphic : public Behaviour {
public:
    Graphic() { roles_ |= kGraphic; }
    Color color = Color::White();
    bool raycastTarget = true;
    // Material: a name the renderer knows ("" = plain) and its parameters.
    std::string material;
    std::map<std::string, float> materialFloats;
    std::map<std::string, Vec4> materialVectors;
    void SetFloat(const std::string& name, float v) { materialFloats[name] = v; }
    void SetVector(const std::string& name, Vec4 v) { materialVectors[name] = v; }
    // Lets a graphic refuse hits at some points (a mask with a hole).
    virtual bool IsRaycastLocationValid(Vec2 /*world*/) const { return true; }
    // Alpha after every canvas group up the tree.
    float EffectiveAlpha() const;
};

// Leaves new bytes uninitialised: a decoder writes every pixel anyway, and
// zero-filling a level picture first costs a tenth of its decode.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    // Counted: these buffers are the decoded pictures.
    T* allocate(std::size_t n) {
        T* p = std::allocator<T>::allocate(n);
        memory::DecodedPixels().Add(std::int64_t(n * sizeof(T)));
        return p;
    }
    void deallocate(T* p, std::size_t n) noexcept {
        memory::DecodedPixels().Remove(std::int64_t(n * sizeof(T)));
        std::allocator<T>::deallocate(p, n);
    }
};

// The order of a pixel's four bytes in memory.
enum class PixelOrder : std::uint8_t { Rgba, Bgra };

// Memory lent by the renderer that shows pictures (a texture's own pixels),
// for an opaque picture to be decoded straight into: showing it then needs
// no copy. Lent and given back on the main thread; one decoding thread
// writes it in between. Should the lender go first, the pixels move into
// memory of the loan's own and `pixels` points there.
struct PixelLoan {
    virtual ~PixelLoan() = default;
    std::uint8_t* pixels = nullptr;  // width x height, four bytes a pixel in Bgra order, rows packed
    int width = 0, height = 0;
    // Held by the writer while it reads `pixels` and writes there, and by
    // the lender while it moves them: a lender that goes mid-decode (a
    // decode ahead outlives a resize) moves whole pixels, or the writer
    // writes into the moved ones.
    std::mutex writing;
};

class PixelLender {
public:
    // Memory for a width x height picture (kept only if it is opaque), or
    // null; asked for on the thread that draws.
    virtual std::shared_ptr<PixelLoan> Lend(int width, int height) = 0;
    // Output pixels per design unit where `node` is drawn (its canvas's
    // scale on the lender's output): a picture drawn no larger than its
    // size needs no more of its pixels than this share.
    virtual float DrawScale(const Node& node) const = 0;
    // The lender pictures are decoded for (main thread), or null.
    static inline PixelLender* current = nullptr;

protected:
    ~PixelLender() = default;
};

// Decoded pixels an Image can show instead of a sprite file (downloaded
// pictures live outside the assets tree). Four bytes a pixel in `order`,
// straight alpha, top row first. Pictures decode in the byte order of the
// renderer's own format where they can, so uploading them is a plain copy.
struct ImagePixels {
    int width = 0, height = 0;
    // Empty when the pixels are in `loan`.
    std::vector<std::uint8_t, UninitAllocator<std::uint8_t>> rgba;
    std::shared_ptr<PixelLoan> loan;
    PixelOrder order = PixelOrder::Rgba;
    // Known to have no alpha below 255 (checked where it was decoded), so
    // the upload need not look.
    bool opaque = false;

    const std::uint8_t* data() const { return loan ? loan->pixels : rgba.data(); }
    // Holds every pixel of its size.
    bool complete() const {
        std::size_t need = std::size_t(width) * std::size_t(height) * 4;
        return width > 0 && height > 0 &&
               (loan ? loan->pixels && loan->width == width && loan->height == height : rgba.size() >= need);
    }

    // One pixel as R, G, B, A whatever the order.
    std::array<std::uint8_t, 4> RgbaAt(int x, int y) const {
        const std::uint8_t* p = data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        if (order == PixelOrder::Bgra) return {p[2], p[1], p[0], p[3]};
        return {p[0], p[1], p[2], p[3]};
    }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Image() { roles_ |= kImage; }
    std::string sprite;          // texture path relative to the assets root
    std::shared_ptr<const ImagePixels> pixels;  // drawn instead of sprite when set
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;          // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: start edge
    bool fillClockwise = true;
    bool preserveAspect = false;
    float border[4] = {0, 0, 0, 0};  // sliced: left, bottom, right, top in texture pixels
    // Draws only the outline ring (marks) when > 0: stroke width in local units.
    float outlineOnly = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        roles_ |= kText;
    }
    std::string text;
    std::string font = "ARLRDBD";  // font slot
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;        // shrink to fit the rect
    int minSize = 10;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    bool rightToLeft = false;    // set for shaped Arabic display strings
};

// Multiplies alpha for its subtree; can stop its subtree from being hit.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { roles_ |= kCanvasGroup; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Children of a node with this draw only inside its rect.
class RectMask : public Behaviour {
public:
    RectMask() { roles_ |= kRectMask; }
};

// Interactable state shared by Button, Toggle and Scrollbar.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    bool interactable = true;
    // Tint applied to the target graphic's colour by state; none by default.
    bool tint = false;
    Color normalColor = Color::White(), pressedColor = Color::Grey(0.8f), disabledColor = Color::Grey(0.6f, 0.7f);
    Graphic* targetGraphic = nullptr;
    bool IsInteractable() const;  // also false under a non-interactable canvas group
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnUpdate(float dt) override;
    Signal<> onDown, onUp;

protected:
    bool pressed_ = false, hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Signal<> onClick;
    void OnPointerClick(PointerEventData&) override;
    void OnSubmit() override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_; }
    Node* graphic = nullptr;  // shown while on
    Signal<bool> onValueChanged;
    void OnPointerClick(PointerEventData&) override;
    void OnDestroy() override;

private:
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);
    bool AnyOn() const;
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

class Scrollbar : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, BottomToTop, TopToBottom };
    Direction direction = Direction::BottomToTop;
    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float size = 0.2f;        // handle size, 0..1 of the track
    Node* handle = nullptr;
    Signal<float> onValueChanged;
    void OnDrag(PointerEventData&) override;
    void OnUpdate(float dt) override;

private:
    float value_ = 0;
};

// Drags a content rect inside a viewport, with inertia and clamping.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    Node* content = nullptr;
    Node* viewport = nullptr;   // defaults to this node
    bool horizontal = false, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 40;
    Scrollbar* verticalScrollbar = nullptr;
    Scrollbar* horizontalScrollbar = nullptr;
    Vec2 velocity;
    Signal<Vec2> onValueChanged;  // normalized position

    // 0 = bottom/left, 1 = top/right, as usual for scroll views.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&, float wheel) override;
    void OnLateUpdate(float dt) override;

private:
    Vec2 Overflow() const;  // how far the content is bigger than the viewport
    void Clamp();
    void SyncBars();
    bool dragging_ = false;
    Vec2 dragStartContent, dragStartPointer;
};

// Lays out active children in a grid from the upper left.
class GridLayout : public Behaviour {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;            // 0 = as many as fit
    float paddingLeft = 0, paddingTop = 0;
    bool resizeToFit = false;   // grow this node's height to hold every row
    void Layout();
    void OnLateUpdate(float) override { Layout(); }
};

}  // namespace engine

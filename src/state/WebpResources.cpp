#include "state/WebpResources.h"

#include <webp/decode.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "engine/Log.h"
#include "engine/PixelScale.h"
#include "engine/Resources.h"
#include "platform/Host.h"
#include "state/SafeName.h"

namespace state {
namespace {

const char* StatusName(VP8StatusCode code) {
    switch (code) {
        case VP8_STATUS_OK: return "OK";
        case VP8_STATUS_OUT_OF_MEMORY: return "OutOfMemory";
        case VP8_STATUS_INVALID_PARAM: return "InvalidParam";
        case VP8_STATUS_BITSTREAM_ERROR: return "BitstreamError";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "UnsupportedFeature";
        case VP8_STATUS_SUSPENDED: return "Suspended";
        case VP8_STATUS_USER_ABORT: return "UserAbort";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "NotEnoughData";
    }
    return "Unknown";
}

// Every fourth byte (alpha in either order) is 255.
bool NoTranslucentPixel(const std::uint8_t* p, std::size_t n) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        all &= w;
    }
    std::uint8_t bytes[4];
    std::memcpy(bytes, &all, 4);
    return bytes[3] == 0xFF;
}

struct Decoded {
    std::optional<engine::FileStamp> stamp;  // empty when the file changed while it was read
    PicturePtr picture;
};

struct Ahead {
    std::string path, name;
    // Got on the main thread, taken or dropped, so that the picture and its
    // loan go back there.
    std::future<Decoded> result;
    std::shared_ptr<engine::PixelLoan> loan;
};

// The pair decoded ahead; touched by the main thread only, the decodes run
// on the pair's threads.
std::vector<Ahead>& AheadSlots() {
    static std::vector<Ahead> slots;
    return slots;
}

// Two threads kept for a level's pair of pictures, decoded at its start or
// ahead: starting a thread for each picture of each level costs the start
// more than the threads cost idle, and the memory a decode leaves free in
// a thread's heap serves the next one on it.
class PairThreads {
public:
    static PairThreads& Get() {
        static PairThreads threads;
        return threads;
    }
    template <class Work>
    auto Run(Work work) -> std::future<decltype(work())> {
        auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
        auto result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            // Started when first needed, so that a run that plays no level has none.
            while (threads_.size() < 2) threads_.emplace_back([this] { Serve(); });
            jobs_.push_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return result;
    }
    ~PairThreads() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    void Serve() {
        for (;;) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            auto task = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stop_ = false;
};

// The width, height and alpha flag from the start of a file, without reading it all.
std::optional<WebPBitstreamFeatures> FeaturesOf(const std::string& path) {
    std::uint8_t head[64];
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    WebPBitstreamFeatures f;
    if (in.gcount() <= 0 || WebPGetFeatures(head, std::size_t(in.gcount()), &f) != VP8_STATUS_OK) return std::nullopt;
    return f;
}

// The size a w x h picture is held at with `scale` of its pixels, as
// sprites are scaled.
std::pair<int, int> HeldSize(int w, int h, float scale) {
    if (scale >= 1) return {w, h};
    return {std::clamp(int(std::lround(float(w) * scale)), 1, w), std::clamp(int(std::lround(float(h) * scale)), 1, h)};
}

// A picture is decoded into memory the renderer lends, when it lends; it
// stays there when it turns out opaque.
std::shared_ptr<engine::PixelLoan> LoanFor(const std::string& path, DrawnAt drawn = {}) {
    engine::PixelLender* lender = engine::PixelLender::current;
    if (!lender || std::endian::native != std::endian::little) return nullptr;
    auto f = FeaturesOf(path);
    if (!f) return nullptr;
    auto [w, h] = HeldSize(f->width, f->height, WebpResources::ScaleFor(f->width, f->height, drawn));
    return lender->Lend(w, h);
}

PicturePtr DecodeFile(const std::string& path, const std::string& name, bool log,
                      const std::shared_ptr<engine::PixelLoan>& loan = nullptr, DrawnAt drawn = {});

Decoded DecodeStamped(const std::string& path, const std::string& name,
                      const std::shared_ptr<engine::PixelLoan>& loan) {
    Decoded d;
    auto before = engine::StampOf(path);
    if (!before) return d;
    d.picture = DecodeFile(path, name, false, loan);
    // Changed while it was read: not to be trusted later.
    if (engine::StampOf(path) == before) d.stamp = before;
    return d;
}

// The picture decoded ahead for this file, when the file has not changed.
std::optional<PicturePtr> TakeAhead(const std::string& path, const std::string& name) {
    auto& slots = AheadSlots();
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->path != path || it->name != name) continue;
        Decoded d = it->result.get();
        slots.erase(it);
        if (!d.stamp || !d.picture || engine::StampOf(path) != d.stamp) return std::nullopt;
        return d.picture;
    }
    return std::nullopt;
}

// The pictures last handed to a level, with the stamp their files had when
// their decode began, held until another level's are: a level started again
// after a time-out shows them as they are instead of decoding them again.
struct Handed {
    std::string path, name;
    std::optional<engine::FileStamp> stamp;
    PicturePtr picture;
};

std::vector<Handed>& HandedPictures() {
    static std::vector<Handed> handed;
    return handed;
}

// The picture last handed for this file, when the file (stamped `now`) has
// not changed since.
std::optional<PicturePtr> TakeHanded(const std::string& path, const std::string& name,
                                     const std::optional<engine::FileStamp>& now) {
    for (const Handed& h : HandedPictures())
        if (h.path == path && h.name == name && h.stamp && h.stamp == now) return h.picture;
    return std::nullopt;
}

// Another level starts: the pictures kept for this one go before its own
// are decoded beside them.
void KeepHandedOnlyFor(const std::string& pathA, const std::string& pathB) {
    auto& handed = HandedPictures();
    std::erase_if(handed, [&](const Handed& h) { return h.path != pathA && h.path != pathB; });
}

}  // namespace

bool WebpResources::CanDecode(const std::vector<std::uint8_t>& bytes) {
    return !bytes.empty() && WebPGetInfo(bytes.data(), bytes.size(), nullptr, nullptr) != 0;
}

PicturePtr WebpResources::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    return DecodeLogged(bytes, name, true);
}

PicturePtr WebpResources::DecodeQuiet(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    return DecodeLogged(bytes, name, false);
}

float WebpResources::ScaleFor(int width, int height, DrawnAt drawn) {
    if (width <= 0 || height <= 0) return 1;
    float larger = std::max({1.f, drawn.size.x / float(width), drawn.size.y / float(height)});
    return engine::LoadScale(drawn.scale * larger);
}

PicturePtr WebpResources::DecodeLogged(const std::vector<std::uint8_t>& bytes, const std::string& name, bool log,
                                       const std::shared_ptr<engine::PixelLoan>& loan, DrawnAt drawn) {
    auto fail = [&](const std::string& why) -> PicturePtr {
        if (log) engine::LogError(why);
        return nullptr;
    };
    try {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config))
            return fail("Webp Load Error : " + std::string(StatusName(VP8_STATUS_INVALID_PARAM)));
        VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
        if (status != VP8_STATUS_OK) return fail("Webp Load Error : " + std::string(StatusName(status)));
        auto pic = std::make_shared<Picture>();
        pic->name = name;
        pic->width = config.input.width;
        pic->height = config.input.height;
        auto pixels = std::make_shared<engine::ImagePixels>();
        const float scale = ScaleFor(pic->width, pic->height, drawn);
        std::tie(pixels->width, pixels->height) = HeldSize(pic->width, pic->height, scale);
        const bool scaled = pixels->width != pic->width || pixels->height != pic->height;
        pic->scale = scale;
        const std::size_t size = std::size_t(pixels->width) * std::size_t(pixels->height) * 4;
        // Decode straight into the picture's buffer, or the texture's memory
        // it was lent. An opaque picture comes out in the renderer's own
        // order; translucent ones stay RGBA, the format they are drawn in,
        // unless they were lent a texture: a header's alpha flag is set on
        // many opaque pictures, so lent memory is tried whatever it says.
        const bool little = std::endian::native == std::endian::little;
        const bool lent = little && loan && loan->width == pixels->width && loan->height == pixels->height;
        const bool native = lent || (little && !config.input.has_alpha);
        std::unique_lock<std::mutex> writing;
        if (lent) {
            pixels->loan = loan;
            writing = std::unique_lock(loan->writing);
        } else {
            pixels->rgba.resize(size);
        }
        std::uint8_t* out = pixels->loan ? loan->pixels : pixels->rgba.data();
        pixels->order = native ? engine::PixelOrder::Bgra : engine::PixelOrder::Rgba;
        config.output.colorspace = native ? MODE_BGRA : MODE_RGBA;
        config.output.is_external_memory = 1;
        // Held smaller, the whole picture is decoded aside and averaged down:
        // the same filter as sprites, which treats either colour order alike.
        const std::size_t wholeSize = std::size_t(pic->width) * std::size_t(pic->height) * 4;
        std::unique_ptr<std::uint8_t[]> whole(scaled ? new std::uint8_t[wholeSize] : nullptr);
        config.output.u.RGBA.rgba = scaled ? whole.get() : out;
        config.output.u.RGBA.stride = pic->width * 4;
        config.output.u.RGBA.size = wholeSize;
        status = WebPDecode(bytes.data(), bytes.size(), &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK) return fail("Webp Load Error : " + std::string(StatusName(status)));
        if (scaled) {
            engine::AverageDown(whole.get(), pic->width, pic->height, pic->width * 4, 4, out, pixels->width,
                                pixels->height, pixels->width * 4);
            whole.reset();
        }
        // Checked here, off the main thread, rather than at the upload; the
        // header's alpha flag is only a hint.
        pixels->opaque = NoTranslucentPixel(out, size);
        if (pixels->loan && !pixels->opaque) {
            // Lent for an opaque picture only: the pixels move out (in
            // their order, converted as they are uploaded).
            pixels->rgba.assign(out, out + size);
            pixels->loan = nullptr;
        }
        pic->pixels = std::move(pixels);
        return pic;
    } catch (...) {
        return fail("Webp Load Error TRY");
    }
}

DrawnAt DrawnAtRest(const engine::Node& node) {
    const engine::PixelLender* lender = engine::PixelLender::current;
    if (!lender) return {};
    engine::Rect r = node.rect();
    return {lender->DrawScale(node), {std::fabs(r.w), std::fabs(r.h)}};
}

PicturePtr WebpResources::HeldAt(const PicturePtr& picture, DrawnAt drawn) {
    if (!picture || !picture->pixels || !picture->pixels->complete()) return picture;
    const engine::ImagePixels& from = *picture->pixels;
    // Unlike a load, which keeps what sprites keep, a copy holds the pixels
    // its rect covers where it is drawn, to be drawn as they are.
    if (drawn.size.x <= 0 || drawn.size.y <= 0 || picture->width <= 0 || picture->height <= 0) return picture;
    const int w = int(std::lround(drawn.size.x * drawn.scale)), h = int(std::lround(drawn.size.y * drawn.scale));
    if (w < 1 || h < 1 || w >= from.width || h >= from.height) return picture;
    const float scale = std::max(float(w) / float(picture->width), float(h) / float(picture->height));
    auto pixels = std::make_shared<engine::ImagePixels>();
    pixels->width = w;
    pixels->height = h;
    pixels->order = from.order;
    pixels->opaque = from.opaque;
    // An opaque copy goes straight into a texture, as decodes do, rather
    // than being held once more beside it.
    engine::PixelLender* lender = engine::PixelLender::current;
    auto loan = lender && from.opaque && from.order == engine::PixelOrder::Bgra ? lender->Lend(w, h) : nullptr;
    std::unique_lock<std::mutex> writing;
    if (loan) {
        writing = std::unique_lock(loan->writing);
        pixels->loan = loan;
    } else {
        pixels->rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    }
    std::uint8_t* out = loan ? loan->pixels : pixels->rgba.data();
    engine::AverageDown(from.data(), from.width, from.height, from.width * 4, 4, out, w, h, w * 4);
    auto copy = std::make_shared<Picture>(*picture);
    copy->scale = scale;
    copy->pixels = std::move(pixels);
    return copy;
}

PicturePtr WebpResources::LoadFile(const std::string& path, const std::string& name, DrawnAt drawn) {
    return DecodeFile(path, name, true, LoanFor(path, drawn), drawn);
}

namespace {

PicturePtr DecodeFile(const std::string& path, const std::string& name, bool log,
                      const std::shared_ptr<engine::PixelLoan>& loan, DrawnAt drawn) {
    auto bytes = path.empty() ? std::nullopt : engine::ReadBinaryFile(path);
    if (!bytes) {
        if (log) engine::LogError("Webp Load Error : cannot read " + name);
        return nullptr;
    }
    return WebpResources::DecodeLogged(*bytes, name, log, loan, drawn);
}

}  // namespace

std::string WebpResources::SpritePath(const std::string& name) {
    if (!CheckPictureName(name)) return "";
    return engine::Resources::Get().StreamingPath("Level/webp/" + name + ".webp").string();
}

std::string WebpResources::LocalSpritePath(const std::string& name) {
    if (!CheckPictureName(name)) return "";
    return engine::Resources::Get().persistentDataPath() + "/Webp/" + name + ".webp";
}

PicturePtr WebpResources::GetSprite(const std::string& name, DrawnAt drawn) {
    std::string path = SpritePath(name);
    return path.empty() ? nullptr : LoadFile(path, name, drawn);
}

PicturePtr WebpResources::GetLocalSprite(const std::string& name) {
    std::string path = LocalSpritePath(name);
    return path.empty() ? nullptr : LoadFile(path, name);
}

WebpResources::PendingPair WebpResources::StartPair(const std::string& pathA, const std::string& nameA,
                                                   const std::string& pathB, const std::string& nameB) {
    PendingPair p;
    p.a_.path = pathA, p.a_.name = nameA;
    p.b_.path = pathB, p.b_.name = nameB;
    KeepHandedOnlyFor(pathA, pathB);
    for (PendingPair::One* one : {&p.a_, &p.b_}) {
        if (one->path.empty()) continue;
        // Stamped before it is read: a file changed meanwhile shows as changed.
        one->stamp = engine::StampOf(one->path);
        one->ready = TakeHanded(one->path, one->name, one->stamp);
        if (!one->ready) one->ready = TakeAhead(one->path, one->name);
        if (one->ready) continue;
        one->loan = LoanFor(one->path);
        // The decode's hold on the loan ends before its result is handed
        // over, so the loan goes back on this thread.
        auto decode = [path = one->path, name = one->name, loan = one->loan]() mutable {
            auto held = std::move(loan);
            return DecodeFile(path, name, true, held);
        };
        try {
            if (platform::host::BackgroundLaunch() == std::launch::deferred)
                one->job = std::async(std::launch::deferred, decode);
            else
                one->job = PairThreads::Get().Run(decode);
        } catch (const std::system_error&) {
            // No thread to be had: decoded when taken.
        }
    }
    return p;
}

WebpResources::PendingPair::One& WebpResources::PendingPair::One::operator=(One&& other) noexcept {
    if (this == &other) return *this;
    Wait();
    path = std::move(other.path);
    name = std::move(other.name);
    stamp = std::move(other.stamp);
    ready = std::move(other.ready);
    job = std::move(other.job);
    loan = std::move(other.loan);
    return *this;
}

PicturePtr WebpResources::PendingPair::One::Take() {
    if (ready) return *ready;
    if (job.valid()) return job.get();
    return path.empty() ? nullptr : DecodeFile(path, name, true, loan);
}

std::pair<PicturePtr, PicturePtr> WebpResources::PendingPair::Take() {
    PicturePtr a = a_.Take(), b = b_.Take();
    auto& handed = HandedPictures();
    handed.clear();
    for (auto [one, pic] : {std::pair{&a_, a}, std::pair{&b_, b}})
        if (pic) handed.push_back({one->path, one->name, one->stamp, pic});
    return {std::move(a), std::move(b)};
}

void WebpResources::DecodeAhead(const std::string& pathA, const std::string& nameA, const std::string& pathB,
                                const std::string& nameB) {
    auto& slots = AheadSlots();
    // Asked for again: the pair held or being decoded stays; a file changed
    // since is caught when it is taken.
    std::vector<std::pair<std::string, std::string>> want;
    for (const auto& one : {std::pair{pathA, nameA}, std::pair{pathB, nameB}})
        if (!one.first.empty()) want.push_back(one);
    if (!want.empty() && want.size() == slots.size() &&
        std::equal(want.begin(), want.end(), slots.begin(),
                   [](const auto& w, const Ahead& a) { return w.first == a.path && w.second == a.name; }))
        return;
    DropAhead();
    struct Job {
        std::string path, name;
        std::shared_ptr<engine::PixelLoan> loan;
        std::promise<Decoded> result;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const auto& [path, name] : want) {
        // Into a lent texture as at a cold start: the level then starts
        // with nothing to upload, and the pixels are not held twice.
        Ahead slot{path, name, {}, LoanFor(path)};
        if (platform::host::BackgroundLaunch() == std::launch::deferred) {
            // No threads: decoded when first waited for.
            slot.result = std::async(std::launch::deferred, [path = path, name = name, loan = slot.loan]() mutable {
                auto held = std::move(loan);
                return DecodeStamped(path, name, held);
            });
        } else {
            Job& job = jobs->emplace_back(Job{path, name, slot.loan, {}});
            slot.result = job.result.get_future();
        }
        slots.push_back(std::move(slot));
    }
    if (jobs->empty()) return;
    // One job for both, the second begun once the first is done. The
    // decode's hold on a loan ends before its result is handed over, so
    // the loan goes back on this thread.
    auto decode = [jobs] {
        for (Job& job : *jobs) {
            try {
                Decoded d = [&job] {
                    auto held = std::move(job.loan);
                    return DecodeStamped(job.path, job.name, held);
                }();
                job.result.set_value(std::move(d));
            } catch (...) {
                job.result.set_exception(std::current_exception());
            }
        }
    };
    try {
        PairThreads::Get().Run(decode);
    } catch (const std::system_error&) {
        slots.clear();  // decoded when the level starts instead
    }
}

void WebpResources::WaitAhead() {
    for (auto& slot : AheadSlots()) slot.result.wait();
}

void WebpResources::ForgetHanded() { HandedPictures().clear(); }

void WebpResources::DropAhead() {
    // A decode dropped still ends first, so that it holds up no later one,
    // and its picture goes here.
    for (auto& slot : AheadSlots())
        if (platform::host::BackgroundLaunch() != std::launch::deferred) slot.result.get();
    AheadSlots().clear();
}

}  // namespace state

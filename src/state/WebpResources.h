#pragma once
// WebpResources: level pictures decoded from WebP files into pixels.
// A picture covers its whole image with its pivot at the lower-left corner.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Resources.h"
#include "engine/UI.h"

namespace state {

struct Picture {
    std::string name;
    // The file's size, and the share of it each way that `pixels` hold
    // (rounded to whole pixels): below 1 for a picture held at the size it
    // is drawn.
    int width = 0, height = 0;
    float scale = 1;
    // Straight alpha, top row first (see engine::ImagePixels for the byte
    // order); an Image shows it through its `pixels`.
    std::shared_ptr<const engine::ImagePixels> pixels;
    float pivotX = 0, pivotY = 0;
};
using PicturePtr = std::shared_ptr<const Picture>;

// Where a picture is drawn, for one held at that size: the output pixels per
// design unit there (its canvas's scale), and the largest rect it fills, in
// design units. As with sprites, a picture's pixels count as design units: it
// needs `scale` of them, more where a rect shows it larger than its size.
// The default loads it whole.
struct DrawnAt {
    float scale = 1;
    engine::Vec2 size;
};
// Where `node` draws at rest (its size, not a panel's growing scale), on the
// current lender; the default when nothing lends.
DrawnAt DrawnAtRest(const engine::Node& node);

class WebpResources {
public:
    // Built in: streaming assets + "/Level/webp/" + name + ".webp"; drawn
    // smaller than whole, averaged down as sprites are.
    static PicturePtr GetSprite(const std::string& name, DrawnAt drawn = {});
    // Downloaded: persistent data + "/Webp/" + name + ".webp".
    static PicturePtr GetLocalSprite(const std::string& name);

    // Reads and decodes one file; null (logged) when it cannot. On the
    // thread that draws, into a texture the renderer lends.
    static PicturePtr LoadFile(const std::string& path, const std::string& name, DrawnAt drawn = {});
    // The share of a w x h picture's pixels a draw at `drawn` needs (1: whole).
    static float ScaleFor(int width, int height, DrawnAt drawn);
    // The picture is held at the size a draw at `drawn` loads it at.
    static bool HeldFor(const Picture& picture, DrawnAt drawn) {
        return picture.scale == ScaleFor(picture.width, picture.height, drawn);
    }
    // `picture` averaged down to the pixels its rect covers in a draw at
    // `drawn` (a copy of its own), or itself when it holds no more than
    // that or `drawn` gives no rect. On the thread that draws.
    static PicturePtr HeldAt(const PicturePtr& picture, DrawnAt drawn);
    static PicturePtr Decode(const std::vector<std::uint8_t>& bytes, const std::string& name);
    // The same without logging (decoding off the main thread).
    static PicturePtr DecodeQuiet(const std::vector<std::uint8_t>& bytes, const std::string& name);
    // Reads only the header: true when the bytes are a WebP image.
    static bool CanDecode(const std::vector<std::uint8_t>& bytes);

    // Where GetSprite and GetLocalSprite read; "" (logged) for an unsafe name.
    static std::string SpritePath(const std::string& name);
    static std::string LocalSpritePath(const std::string& name);

    // A level's two pictures being decoded, each on a thread of its own
    // while the caller goes on; Take waits for both (once).
    class PendingPair {
    public:
        std::pair<PicturePtr, PicturePtr> Take();

    private:
        friend class WebpResources;
        struct One {
            std::string path, name;
            std::optional<engine::FileStamp> stamp;  // the file's, before it was read
            std::optional<PicturePtr> ready;
            std::future<PicturePtr> job;
            // Held here too, so that it goes back on this thread; a decode
            // still writing into it is waited for first.
            std::shared_ptr<engine::PixelLoan> loan;
            One() = default;
            One(One&&) noexcept = default;
            One& operator=(One&& other) noexcept;
            ~One() { Wait(); }
            // Got, not only waited for: the picture, and the loan it holds,
            // then go on this thread.
            void Wait() {
                if (!job.valid()) return;
                try {
                    job.get();
                } catch (...) {
                }
            }
            PicturePtr Take();
        };
        One a_, b_;
    };
    // A file decoded ahead (below) and unchanged on disk since is taken as it is.
    static PendingPair StartPair(const std::string& pathA, const std::string& nameA, const std::string& pathB,
                                 const std::string& nameB);
    static std::pair<PicturePtr, PicturePtr> LoadPair(const std::string& pathA, const std::string& nameA,
                                                      const std::string& pathB, const std::string& nameB) {
        return StartPair(pathA, nameA, pathB, nameB).Take();
    }
    // Starts decoding two files in the background for a later LoadPair, one
    // after the other (a decode's working copy is as large as its picture);
    // the last call's pair is kept, an earlier one dropped.
    static void DecodeAhead(const std::string& pathA, const std::string& nameA, const std::string& pathB,
                            const std::string& nameB);
    // Waits for the pair being decoded ahead (benchmarks, tests) or drops it.
    static void WaitAhead();
    static void DropAhead();
    // The pictures last handed to a level are kept for it to start again
    // (see StartPair); those of a level won or left for another scene are
    // let go.
    static void ForgetHanded();

    // Decode, logging or not, for a draw at `drawn` (as GetSprite), into
    // `loan`'s memory when it fits the picture (an opaque one of the size
    // it is held at).
    static PicturePtr DecodeLogged(const std::vector<std::uint8_t>& bytes, const std::string& name, bool log,
                                   const std::shared_ptr<engine::PixelLoan>& loan = nullptr, DrawnAt drawn = {});
};

}  // namespace state

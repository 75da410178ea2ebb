// Cell packages come from the network: a package is taken whole or refused,
// whatever its bytes. And configuration entries name cache files, so only
// plain package names pass.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"
#include "promo/CellPackage.h"
#include "promo/PushConfig.h"

namespace {

using promo::CellPackage;
using Bytes = std::vector<std::uint8_t>;

// Encodes a plain image of the given size. The encoder allocates the output buffer, so it is
// copied into the vector and then released with WebPFree.
Bytes Webp(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4, 200);
    std::uint8_t* out = nullptr;
    std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    Bytes b(out, out + n);
    WebPFree(out);
    return b;
}

// The Card node refers to its picture by the name "card", so a package with this layout is
// complete only with an image of that name.
const std::string kLayout =
    R"({"size":[220,260],"nodes":[{"name":"Card","image":"card","rect":[0,0,220,260],"color":"#ff8800"},)"
    R"({"name":"Title","text":"Tile Garden","rect":[8,168,204,40],"size":28}]})";

Bytes Good() { return CellPackage::Write(kLayout, {{"card", Webp(22, 26)}}); }

TEST(CellPackageTest, AGoodPackageBecomesACell) {
    std::string error;
    auto t = CellPackage::Parse(Good(), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->size.x, 220);
    engine::Node parent("Grid");
    engine::Node* cell = t->Instantiate(parent, "com.pebblelane.tilegarden");
    ASSERT_EQ(cell->childCount(), 2u);
    auto* card = cell->GetChild(0)->GetComponent<engine::Image>();
    ASSERT_TRUE(card && card->pixels);
    // The width is that of the encoded picture, 22, and not the 220 units of the rectangle it
    // fills.
    EXPECT_EQ(card->pixels->width, 22);
    EXPECT_NEAR(card->color.g, 0x88 / 255.f, 1e-6);
    EXPECT_EQ(cell->GetChild(1)->GetComponent<engine::Text>()->text, "Tile Garden");
    // Layout rectangles count y downwards while node positions count it upwards, so 168 in the
    // layout becomes -168.
    EXPECT_EQ(cell->GetChild(1)->localPosition.y, -168);
}

TEST(CellPackageTest, DamagedPackagesAreRefusedWhole) {
    // The cases below copy these bytes before damaging them, so no case sees another's change.
    const Bytes good = Good();
    struct Case {
        const char* what;
        std::function<Bytes()> make;
    };
    // Each entry breaks one thing. The large image is only 4 pixels high but 1100 wide, so one
    // side is enough to refuse it. 1e40 is a valid JSON number that overflows a float, whose
    // largest value is about 3.4e38. The last file is a single byte over the limit.
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"other magic", [&] { Bytes b = good; b[0] = 'X'; return b; }},
        {"truncated anywhere", [&] { return Bytes(good.begin(), good.end() - 7); }},
        {"bytes after the end", [&] { Bytes b = good; b.push_back(0); return b; }},
        {"layout length past the end", [&] { Bytes b = good; b[11] = 0x7f; return b; }},
        {"layout not JSON", [] { return CellPackage::Write("{nodes", {}); }},
        {"missing image", [] { return CellPackage::Write(kLayout, {}); }},
        {"image not WebP", [] { return CellPackage::Write(kLayout, {{"card", Bytes(64, 7)}}); }},
        {"image too large", [] { return CellPackage::Write(kLayout, {{"card", Webp(1100, 4)}}); }},
        {"image twice", [] { return CellPackage::Write(kLayout, {{"card", Webp(2, 2)}, {"card", Webp(2, 2)}}); }},
        {"image name with a path", [] { return CellPackage::Write(kLayout, {{"../card", Webp(2, 2)}}); }},
        {"no nodes", [] { return CellPackage::Write(R"({"size":[220,260],"nodes":[]})", {}); }},
        {"rect not finite", [] { return CellPackage::Write(R"({"size":[220,260],"nodes":[{"rect":[0,0,1e40,1]}]})", {}); }},
        {"bad colour", [] { return CellPackage::Write(R"({"size":[2,2],"nodes":[{"rect":[0,0,1,1],"color":"red"}]})", {}); }},
        {"too big a file", [] { return Bytes(CellPackage::kMaxFileSize + 1, 0); }},
    };
    for (const Case& c : cases) {
        // A new string for each case, so an earlier message cannot hide a refusal that gives no
        // reason.
        std::string error;
        EXPECT_FALSE(CellPackage::Parse(c.make(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(CellPackageTest, OnlyPlainPackageNamesBecomeEntries) {
    for (const char* ok : {"com.pebblelane.tilegarden", "a.b_2", "app"}) EXPECT_TRUE(promo::IsPackageName(ok)) << ok;
    // Parts between dots may not be empty and must start with a letter, which rules out "com..app"
    // and "com.2app". A name without dots, such as "app" above, still passes.
    for (const char* bad : {"", "../PushConfig", "com..app", ".com.app", "com.app.", "com/app", "1com.app", "com.2app", "com.app x"})
        EXPECT_FALSE(promo::IsPackageName(bad)) << bad;
    auto c = promo::PushConfig::Parse(
        R"({"PushList":[{"packageName":"../../prefs","assetSize":3},{"packageName":"com.a.b","assetSize":12,"PushMode_Install":true}],)"
        R"("minPushCount":"2","PushMode_random":true})");
    ASSERT_TRUE(c);
    // The entry named by a path is dropped alone; the valid one after it is kept, so two entries
    // become one.
    ASSERT_EQ(c->PushList.size(), 1u);
    EXPECT_EQ(c->PushList[0].packageName, "com.a.b");
    EXPECT_TRUE(c->PushList[0].PushMode_Install);
    EXPECT_EQ(c->minPushCount, 0);  // wrong type keeps the default
    EXPECT_TRUE(c->PushMode_random);
    // Valid JSON, but the top level must be an object.
    EXPECT_FALSE(promo::PushConfig::Parse("[1,2]"));
}

}  // namespace

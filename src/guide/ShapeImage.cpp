/*
 * Pushes each corner of the node's rectangle by its own offset, and hands the same offsets to the
 * material as vectors.
 */
#include "guide/ShapeImage.h"

#include "engine/Node.h"

namespace guide {

std::array<engine::Vec3, 4> ShapeImage::Mesh() const {
    engine::Rect r = node() ? node()->rect() : engine::Rect{};
    std::array<engine::Vec3, 4> v = {engine::Vec3(r.x, r.y), engine::Vec3(r.x, r.y + r.h),
                                     engine::Vec3(r.x + r.w, r.y + r.h), engine::Vec3(r.x + r.w, r.y)};
    // v runs bottom-left, top-left, top-right, bottom-right, which is not the order the offsets
    // are declared in.
    v[0] = v[0] + bottoml;
    v[1] = v[1] + upl;
    v[2] = v[2] + upr;
    v[3] = v[3] + bottomr;
    return v;
}

void ShapeImage::Apply() {
    auto put = [this](const char* name, engine::Vec3 o) { SetVector(name, {o.x, o.y, o.z, 0}); };
    put("_UpL", upl);
    put("_UpR", upr);
    put("_BottomL", bottoml);
    put("_BottomR", bottomr);
}

}  // namespace guide

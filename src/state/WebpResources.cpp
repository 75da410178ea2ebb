#include "state/WebpResources.h"

#include <webp/decode.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/Resources.h"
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

}  // namespace

bool WebpResources::CanDecode(const std::vector<std::uint8_t>& bytes) {
    return !bytes.empty() && WebPGetInfo(bytes.data(), bytes.size(), nullptr, nullptr) != 0;
}

PicturePtr WebpResources::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    try {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) {
            engine::LogError("Webp Load Error : " + std::string(StatusName(VP8_STATUS_INVALID_PARAM)));
            return nullptr;
        }
        VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
        if (status != VP8_STATUS_OK) {
            engine::LogError("Webp Load Error : " + std::string(StatusName(status)));
            return nullptr;
        }
        auto pic = std::make_shared<Picture>();
        pic->name = name;
        pic->width = config.input.width;
        pic->height = config.input.height;
        auto pixels = std::make_shared<engine::ImagePixels>();
        pixels->width = pic->width;
        pixels->height = pic->height;
        pixels->rgba.resize(std::size_t(pic->width) * std::size_t(pic->height) * 4);
        // Decode straight into the picture's buffer.
        config.output.colorspace = MODE_RGBA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = pixels->rgba.data();
        config.output.u.RGBA.stride = pic->width * 4;
        config.output.u.RGBA.size = pixels->rgba.size();
        status = WebPDecode(bytes.data(), bytes.size(), &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK) {
            engine::LogError("Webp Load Error : " + std::string(StatusName(status)));
            return nullptr;
        }
        pic->pixels = std::move(pixels);
        return pic;
    } catch (...) {
        engine::LogError("Webp Load Error TRY");
        return nullptr;
    }
}

PicturePtr WebpResources::LoadFile(const std::string& path, const std::string& name) {
    auto bytes = path.empty() ? std::nullopt : engine::ReadBinaryFile(path);
    if (!bytes) {
        engine::LogError("Webp Load Error : cannot read " + name);
        return nullptr;
    }
    return Decode(*bytes, name);
}

PicturePtr WebpResources::GetSprite(const std::string& name) {
    if (!CheckPictureName(name)) return nullptr;
    auto path = engine::Resources::Get().StreamingPath("Level/webp/" + name + ".webp");
    return LoadFile(path.string(), name);
}

PicturePtr WebpResources::GetLocalSprite(const std::string& name) {
    if (!CheckPictureName(name)) return nullptr;
    return LoadFile(engine::Resources::Get().persistentDataPath() + "/Webp/" + name + ".webp", name);
}

}  // namespace state

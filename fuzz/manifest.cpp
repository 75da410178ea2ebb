// Level-update manifests: what the download check accepts, the reader reads.
#include <cstdint>
#include <string>

#include "content/AssetsUpdateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    content::AssetsUpdateJson record;
    bool parsed = content::AssetsUpdateJson::Parse(text, record);
    std::string why;
    if (content::AssetsUpdateJson::Check(text, why) && !parsed) __builtin_trap();
    return 0;
}

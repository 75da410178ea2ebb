// Picture lists as a server may send them: the lenient reader, the strict one
// and the download check must agree with each other and never fail.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/ContentCheck.h"
#include "state/LevelFormat.h"
#include "state/SafeName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lenient = state::ParsePictureList(text), strict;
    bool strictOk = state::ParsePictureListStrict(text, strict);
    std::string why;
    if (state::CheckPictureList(text, why)) {
        // What the check lets in reads as at least one safe id.
        if (lenient.empty()) __builtin_trap();
        for (auto& id : lenient)
            if (!state::IsSafePictureName(id)) __builtin_trap();
    }
    if (strictOk && strict.size() > lenient.size()) __builtin_trap();
    // Written lists read back unchanged.
    std::vector<std::string> safe;
    for (auto& id : lenient)
        if (state::IsSafePictureName(id)) safe.push_back(id);
    if (state::ParsePictureList(state::WritePictureList(safe)) != safe) __builtin_trap();
    (void)state::CountListEntries(text);
    return 0;
}

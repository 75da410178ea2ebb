// A content server's answers as the plain http client reads them, in pieces
// cut where the input says: whatever comes, it ends read or refused, and the
// body is never more than what was sent nor past its announced length.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/desktop/PlainHttp.h"

using engine::desktop::ResponseParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t piece = data[0] % 16 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    std::size_t n = size - 1;
    ResponseParser parser;
    std::vector<std::uint8_t> body;
    for (std::size_t at = 0; at < n && parser.state() != ResponseParser::State::Done &&
                             parser.state() != ResponseParser::State::Failed;
         at += piece)
        parser.Feed(bytes + at, std::min(piece, n - at), body);
    ResponseParser::State end = parser.End();
    if (end != ResponseParser::State::Done && end != ResponseParser::State::Failed) __builtin_trap();
    if (body.size() > n) __builtin_trap();
    if (end == ResponseParser::State::Done && parser.contentLength() && parser.status() >= 200 &&
        body.size() > std::size_t(*parser.contentLength()))
        __builtin_trap();
    return 0;
}

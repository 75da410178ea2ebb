#pragma once
// Where content lives on the content server: the base URL (the setting
// "content_url") followed by a path under "WordServer/Quibbly/". Names taken
// from downloaded lists and manifests are percent-encoded before they go into
// a URL.
#include <string>

namespace content {

namespace ServerPath {
inline constexpr const char* WebpUrl = "WordServer/Quibbly/webp/";
inline constexpr const char* PicListUrl = "WordServer/Quibbly/levelUpdate/";
inline constexpr const char* SpecialPicListUrl = "WordServer/Quibbly/levelUpdate/";
inline constexpr const char* updateJsonUrl = "WordServer/Quibbly/levelUpdate/LevelUpdate.json";
inline constexpr const char* LevelconfigUrl = "WordServer/Quibbly/levelConfig/";
inline constexpr const char* UpdatePromptUrl = "WordServer/Quibbly.json";
}  // namespace ServerPath

// The content server base URL, always ending with "/".
std::string ContentBaseUrl();
// Base URL + path.
std::string ContentUrl(const std::string& path);
// Percent-encodes everything but the unreserved characters (RFC 3986), so a
// name is always one path segment.
std::string EscapeUrlSegment(const std::string& name);

}  // namespace content

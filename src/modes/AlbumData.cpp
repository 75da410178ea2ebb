/*
 * Maps categories, given as enum or name, to picture lists that are read on first use, and keeps
 * each category's progress in the player preferences. Lookups by name go through FindCategory to
 * the enum versions. Those check GetAlbumCategory for "" before calling ListsOf, which indexes its
 * array unchecked.
 */
#include "modes/AlbumData.h"

#include "engine/Log.h"
#include "state/AssetsReader.h"
#include "state/MPlayerPrefs.h"

namespace modes {
namespace {

// Static, so a getter can return a reference to it for an unknown category.
const std::vector<std::string>& Empty() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

std::string AlbumData::GetAlbumCategory(AlbumCategory album) {
    int i = int(album);
    return i >= 0 && i < int(albumCategory.size()) ? albumCategory[size_t(i)] : "";
}

// `out` is left untouched when the name is not found.
bool AlbumData::FindCategory(const std::string& category, AlbumCategory& out) {
    for (size_t i = 0; i < albumCategory.size(); ++i)
        if (category == albumCategory[i]) {
            out = AlbumCategory(int(i));
            return true;
        }
    return false;
}

std::string AlbumData::IndexKey(const std::string& category) { return "Album_" + category + "_Index"; }

void AlbumData::SetAlbumIndex(const std::string& category, int index) {
    state::MPlayerPrefs::SetInt(IndexKey(category), index);
}

// Reading can write: a missing key is stored as 1, the first position.
int AlbumData::GetAlbumIndex(const std::string& category) {
    std::string key = IndexKey(category);
    if (!state::MPlayerPrefs::HasKey(key)) state::MPlayerPrefs::SetInt(key, 1);
    return state::MPlayerPrefs::GetInt(key);
}

AlbumData::Lists& AlbumData::ListsOf(AlbumCategory album) {
    static std::array<Lists, albumCategory.size()> lists;
    Lists& l = lists[size_t(album)];
    if (!l.loaded) {
        // Set before reading, so an empty or missing list is logged once and not read again on
        // every call.
        l.loaded = true;
        // A line without a comma names no picture and is left out.
        l.names = state::AssetsReader::ReadBuiltInList(GetAlbumCategory(album));
        if (l.names.empty()) engine::LogError("album list " + GetAlbumCategory(album) + " is empty or missing");
        l.subs = state::AssetsReader::WithModified(l.names);
    }
    return l;
}

const std::vector<std::string>& AlbumData::GetNameList(AlbumCategory album) {
    if (GetAlbumCategory(album).empty()) return Empty();
    return ListsOf(album).names;
}

const std::vector<std::string>& AlbumData::GetNameList_sub(AlbumCategory album) {
    if (GetAlbumCategory(album).empty()) return Empty();
    return ListsOf(album).subs;
}

const std::vector<std::string>& AlbumData::GetNameList(const std::string& category) {
    AlbumCategory album;
    return FindCategory(category, album) ? GetNameList(album) : Empty();
}

// A list of 20 gives 19; AlbumItem adds the one back.
int AlbumData::GetAlbumCount(const std::string& category) { return int(GetNameList(category).size()) - 1; }

std::string AlbumData::GetName(AlbumCategory album, int lev) {
    const auto& names = GetNameList(album);
    // The test for lev < 1 comes first, so a negative number is never cast to size_t. Position 1
    // is names[0].
    if (lev < 1 || size_t(lev) > names.size()) return "";
    return names[size_t(lev) - 1];
}

// A value outside the enum's range makes cur_Album "".
void AlbumData::SetCurrentAlbum(AlbumCategory album) { cur_Album = GetAlbumCategory(album); }

void AlbumData::SetCurrentAlbumIndex(int index) { cur_Index = index; }

}  // namespace modes

#pragma once
// The album catalogue and progress. Five fixed categories, each an ordered
// list of pictures read from a ciphered built-in list; the first picture of
// each ships with the game, the rest come from the download cache. Progress
// per category is the 1-based position of the first picture not yet won.
#include <array>
#include <string>
#include <vector>

namespace modes {

enum class AlbumCategory { Pet = 0, Birthday = 1, Nature = 2, Vector = 3, Sweets = 4 };

class AlbumData {
public:
    static constexpr std::array<const char*, 5> albumCategory = {"Pet", "Birthday", "Nature", "Vector", "Sweets"};
    // Pictures built in per category (the first one).
    static constexpr int preBuildLevel = 1;

    // The category being played and the 1-based position in it; they carry
    // the choice from the start scene to the album play scene.
    static inline std::string cur_Album = "Pet";
    static inline int cur_Index = 1;

    static std::string GetAlbumCategory(AlbumCategory album);
    // The category of a name; false for a name that is none.
    static bool FindCategory(const std::string& category, AlbumCategory& out);

    // "Album_{0}_Index", created as 1 on first read.
    static void SetAlbumIndex(const std::string& category, int index);
    static int GetAlbumIndex(const std::string& category);
    // Pictures in the category minus one (-1 for an unknown or empty list).
    static int GetAlbumCount(const std::string& category);
    // The picture at 1-based position lev; "" outside the list.
    static std::string GetName(AlbumCategory album, int lev);
    // Read once and kept for the run.
    static const std::vector<std::string>& GetNameList(AlbumCategory album);
    static const std::vector<std::string>& GetNameList_sub(AlbumCategory album);
    static const std::vector<std::string>& GetNameList(const std::string& category);

    static void SetCurrentAlbum(AlbumCategory album);
    static void SetCurrentAlbumIndex(int index);

    static std::string IndexKey(const std::string& category);

private:
    struct Lists {
        bool loaded = false;
        std::vector<std::string> names, subs;
    };
    static Lists& ListsOf(AlbumCategory album);
};

}  // namespace modes

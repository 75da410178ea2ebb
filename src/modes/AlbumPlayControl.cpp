/*
 * Connects the chosen album position with the play scene. ReadData turns cur_Album and cur_Index
 * into a picture id and moves that level's data into the play controller, and Success stores the
 * progress after a win.
 */
#include "modes/AlbumPlayControl.h"

#include "content/AssetsDownload.h"
#include "engine/Log.h"
#include "modes/AlbumData.h"
#include "modes/AlbumSuccessPanel.h"
#include "play/PictureControl.h"
#include "state/AssetsReader.h"
#include "ui/GameLinks.h"

namespace modes {

void AlbumPlayControl::OnCreate() {
    ClaimSingle(this);
    level = AlbumData::cur_Index;
    category = AlbumData::cur_Album;
}

void AlbumPlayControl::ReadData() {
    level = AlbumData::cur_Index;
    category = AlbumData::cur_Album;
    AlbumCategory album;
    // An unknown category gives an empty id.
    pictureID = AlbumData::FindCategory(category, album) ? AlbumData::GetName(album, level) : "";
    foundCount = 0;
    if (title) title->text = ui::links::Localize(category);
    // GetAlbumCount is one less than the total: at 19 the caption for position 3 reads "3 / 20".
    if (positionText) positionText->text = std::to_string(level) + " / " + std::to_string(AlbumData::GetAlbumCount(category) + 1);
    auto* pc = play::PictureControl::single;
    if (!pc) return;
    state::LevelData d = state::AssetsReader::ReadLevel(pictureID, difCount);
    pc->pictureID = pictureID;
    pc->picSource1 = d.first;
    pc->picSource2 = d.second;
    pc->markPosition = std::move(d.markPosition);
    pc->markSize = std::move(d.markSize);
    pc->markAngle = std::move(d.markAngle);
    pc->markType = std::move(d.markType);
    if (!pc->picSource1 || !pc->picSource2)
        engine::LogError("Album " + category + " " + std::to_string(level) + " (" + pictureID + "): a picture is missing");
}

void AlbumPlayControl::Success() {
    foundCount = difCount;
    const std::string& album = AlbumData::cur_Album;
    // Winning position 4 stores 5, the next one to play. Replaying position 2 with 5 stored
    // changes nothing, as 3 is below 5.
    if (AlbumData::GetAlbumIndex(album) < AlbumData::cur_Index + 1) AlbumData::SetAlbumIndex(album, AlbumData::cur_Index + 1);
    if (auto* d = content::AssetsDownload::single) d->StartDownloadAllAlbum(nullptr);
}

void AlbumPlayControl::OpenSuccessPanel() {
    if (AlbumSuccessPanel::single) AlbumSuccessPanel::single->Open();
}

}  // namespace modes

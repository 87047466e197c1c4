#pragma once
// What a metafile's playback drew and what it left out, for callers that say so.
#include <cstdint>
#include <map>
#include <string>

namespace tsr {

struct MetafilePlaybackReport {
    // Records of the kinds that put something on the picture (shapes, lines, text, bitmaps).
    uint32_t drawingRecords = 0;
    // Of those, the records of kinds the player does not draw, counted by the kind's name.
    std::map<std::string, uint32_t> notDrawn;
};

}  // namespace tsr

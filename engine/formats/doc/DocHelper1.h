#pragma once
// DocHelper1, what the rich-text model asks of the DOC format when it writes its edits into a
// kept DOC file: the tab-change operand of a paragraph's tab stops and the mapping of the
// model's tab codes to the file's.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"

namespace tsr {
class BaseBinaryOutputStream;
class Document1;
class ImageAttributes1;
class PICFAndOfficeArtData;
}  // namespace tsr

namespace tsr::DocHelper1 {

// Centre, right, decimal and bar keep their codes; every other type is left (0).
uint8_t TypeToTabJC(int32_t type);
// Dots, hyphens and underscore keep their codes; every other leader is none (0).
uint8_t LeaderTypeToTabLC(int32_t leader);
// Reading: centre, right, decimal and bar keep their codes, every other alignment is left (0).
int32_t TabJCToType(uint8_t jc);
// Reading: dots, hyphens and underscore keep their codes; the heavy line shows as underscore, the
// middle dot as dots, anything else as none.
int32_t TabLCToLeaderType(uint8_t tlc);

// The tab-change operand that deletes no tab and adds every TabStop1 of the list, in order (none
// counts as empty): its byte count, 0 deleted tabs, the count of added ones, their positions as
// signed 16-bit twips (little-endian), then one descriptor byte each (justification in bits 0-2,
// leader in bits 3-5). The operand's count is one byte and the format allows 64 added tabs:
// stops past the 64th are left out. Owned by the caller.
Ref<Data> CreateTabsPapxOperand(const Array* tabStops);

// A floating item's wrap type and the shape anchor's wr code: none is 3, above and below is 1,
// around (and any other stored value) is 4. Reading, 1 and 3 keep their meaning and every other
// code wraps around.
uint8_t WrapTypeToWR(int32_t wrapType);
int32_t WRToWrapType(uint8_t wr);

// ---- Pictures in the Data stream
// Writes the record of every inline picture of the body, in document order, from the stream's
// position; each picture's item keeps where its record starts (ImageDataHolder). False when the
// walk stopped on a failed write.
bool SetupDataStream(Document1* document, BaseBinaryOutputStream* stream);
// The Data-stream record of an inline picture: its header with the goal size and ratios as given,
// and a picture-frame shape with its blip-store entry. Only JPEG (1) and PNG (2) get a blip and a
// description (any other type has no description property); the blip refers to the picture's bytes, which must outlive
// the record. Goal sizes below 0 are written as 0 rather than wrapping to a huge unsigned size.
Ref<PICFAndOfficeArtData> PictureFromImage(const ImageAttributes1* image, uint32_t shapeId, uint32_t pictureNumber);
Ref<PICFAndOfficeArtData> PictureFromImage(int32_t pictureType, int16_t goalWidth, int16_t goalHeight, uint16_t xRatio,
                                           uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount, uint32_t shapeId,
                                           uint32_t pictureNumber);
// ---- end of pictures in the Data stream

}  // namespace tsr::DocHelper1

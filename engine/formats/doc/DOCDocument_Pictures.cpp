// Inline pictures of the kept file: a picture character whose run points at a record appended to
// the Data stream, the numbering of their shapes and blips, and resizing a picture's record.
#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace {

constexpr char16_t kInlinePictureChar = 0x01;
// Where the goal width and height lie in a picture record: after lcb, cbHeader, the storage
// format and the fourteen bytes before the size.
constexpr uint32_t kPictureGoalWidthOffset = 28;
constexpr uint32_t kPictureGoalHeightOffset = 30;

// The Data stream as a buffer that can grow: a stream read as plain data is copied once.
MutableData* mutableDocDataStream(DOCDocument* document) {
    if (auto* data = dynamic_cast<MutableData*>(document->m_dataStream.get())) return data;
    Ref<MutableData> copy = MutableData::create();
    if (document->m_dataStream) copy->appendData(document->m_dataStream.get());
    document->m_dataStream = copy;
    return copy.get();
}

// The Data-stream location of the picture character at cp; false when the character is no picture,
// carries a data record instead, or the file has no Data stream.
bool inlinePictureLocation(DOCDocument* document, uint32_t cp, uint32_t* location) {
    if (cp >= document->GetMainDocumentSize() || document->GetTextChar(cp) != kInlinePictureChar) return false;
    if (!document->m_dataStream) return false;
    bool fData = false;
    const CHPX* run = document->GetCHPXAtOffset(cp, nullptr, nullptr);
    if (!DocHelper::GetSpecialCharacterPictureInfo(run, location, &fData, nullptr, nullptr)) return false;
    return !fData;
}

// Only the goal field is written back: the record classes drop the crop and reserved fields and a
// picture's name, so writing the record again whole could change its bytes and its length.
void setInlinePictureGoal(DOCDocument* document, uint32_t cp, uint32_t fieldOffset, int16_t twips) {
    uint32_t location = 0;
    if (!inlinePictureLocation(document, cp, &location)) return;
    if (!DocHelper1::ReadDataStreamPicture(document->m_dataStream.get(), location)) return;
    MutableData* data = mutableDocDataStream(document);
    const uint16_t goal = uint16_t(std::max<int16_t>(twips, 0));
    data->mutableBytes()[location + fieldOffset] = uint8_t(goal);
    data->mutableBytes()[location + fieldOffset + 1] = uint8_t(goal >> 8);
}

}  // namespace

void DOCDocument::InsertImage(uint32_t cp, uint32_t pictureFormat, int16_t width, int16_t height, uint16_t xRatio,
                              uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount) {
    if (cp > GetMainDocumentSize()) return;
    Ref<String> mark = make<String>(&kInlinePictureChar, 1);
    InsertMainDocumentText(mark.get(), cp, false);
    MutableData* data = mutableDocDataStream(this);
    const uint32_t location = uint32_t(data->length());
    SetupPictureCharacterProperties(cp, location);
    uint32_t shapeId = 0;
    const uint32_t pib = GetNextIDAndIndex(&shapeId);
    Ref<PICFAndOfficeArtData> record = DocHelper1::PictureFromImage(int32_t(pictureFormat), width, height, xRatio,
                                                                    yRatio, bytes, byteCount, shapeId, pib);
    MemoryOutputStream out(record->GetLength());
    if (!record->Write(&out)) return;
    uint32_t length = 0;
    const uint8_t* written = out.GetBytes(&length);
    data->appendBytes(written, length);
}

void DOCDocument::UpdatePIBIndex(PICFAndOfficeArtData* picture) {
    OfficeArtSpContainer* shape = picture && picture->picture ? picture->picture->shape.get() : nullptr;
    if (!shape) return;
    if (shape->shapeProp) m_highestSPID = std::max(m_highestSPID, shape->shapeProp->spid);
    if (!shape->shapePrimaryOptions) return;
    if (const OfficeArtFOPTE* pib = shape->shapePrimaryOptions->GetProperty(0x0104))
        m_uiHighestPIBIndex = std::max(m_uiHighestPIBIndex, pib->op);
}

uint32_t DOCDocument::GetNextIDAndIndex(uint32_t* outShapeId) {
    if (outShapeId) *outShapeId = ++m_highestSPID;
    return ++m_uiHighestPIBIndex;
}

void DOCDocument::SetImageWidth(uint32_t cp, int16_t twips) {
    setInlinePictureGoal(this, cp, kPictureGoalWidthOffset, twips);
}

void DOCDocument::SetImageHeight(uint32_t cp, int16_t twips) {
    setInlinePictureGoal(this, cp, kPictureGoalHeightOffset, twips);
}

}  // namespace tsr

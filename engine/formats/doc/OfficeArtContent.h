#pragma once
// The drawings of a word-processing file: the drawing group and one drawing per story kind in the
// table stream, and the pictures of the blip store, whose records lie in the WordDocument stream.
//
// A picture is read only where its whole record lies inside the WordDocument stream and the
// pictures read together take no more bytes than that stream holds; any other keeps an empty
// entry and the pictures after it are still read. One the stream does not hold is missing from
// the file, and a save writes its entry without a picture offset; one left unread for the bytes
// it would take makes the content report that it was not read whole.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/doc/DocOfficeArt.h"

namespace tsr {

class OfficeBinaryInfo;

// One picture of the blip store: its entry and the bytes of its record, header included.
class ImageData : public Object {
public:
    void Setup(OfficeArtFBSE* entry, std::vector<uint8_t> data);

    Ref<OfficeArtFBSE> m_pOfficeArtFBSE;
    std::vector<uint8_t> m_data;
};

class OfficeArtWordDrawing : public Object {
public:
    // Reads the story kind and the drawing, then raises info's next shape id above the ids read.
    bool Read(BaseBinaryInputStream* stream, OfficeBinaryInfo* info);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const { return container->GetFullLength() + 1; }

    uint8_t dgglbl = 0;  // 0 the main document, anything else the header document
    Ref<DOCOfficeArtDgContainer> container = make<DOCOfficeArtDgContainer>();
};

class OfficeArtContent : public Object {
public:
    static constexpr uint32_t kNoDelayOffset = 0xFFFFFFFF;

    // Reads length bytes of the stream: the drawing group, then drawings while bytes are left and
    // every read succeeded; a later drawing of a kind replaces an earlier one. Nothing is read
    // past length.
    bool Read(BaseBinaryInputStream* stream, uint32_t length, OfficeBinaryInfo* info);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const;

    // One entry per blip-store entry; false when a picture the stream holds was not read.
    bool ReadImageData(BaseBinaryInputStream* wordDocument);
    // The pictures at the stream's position, each entry's foDelay set to where its picture went.
    bool WriteImageData(BaseBinaryOutputStream* wordDocument);

    // The drawing of a story kind (0 main, 1 header); none when the file has none.
    OfficeArtWordDrawing* GetDrawing(size_t index) const {
        return index < Drawings.size() ? Drawings[index].get() : nullptr;
    }

    Ref<OfficeArtDggContainer> DrawingGroupData = make<OfficeArtDggContainer>();
    std::vector<Ref<OfficeArtWordDrawing>> Drawings;  // by story kind; none where absent
    std::vector<Ref<ImageData>> m_imageData;  // by blip-store entry; none where no picture was read
};

}  // namespace tsr

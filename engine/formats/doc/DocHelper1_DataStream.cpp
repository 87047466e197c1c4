// Inline pictures as Data-stream records: a picture header, then an inline picture-frame shape with
// its blip-store entry holding the picture bytes.
#include "engine/formats/doc/DocHelper1_DataStream.h"

#include <algorithm>

#include "engine/containers/CompoundFile.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

constexpr uint32_t kDataPictureJPEG = 1;
constexpr uint32_t kDataPicturePNG = 2;
constexpr uint8_t kDataBlipJPEG = 5;
constexpr uint8_t kDataBlipPNG = 6;

void addDataStreamTextProperty(OfficeArtFOPT* table, uint16_t id, const char16_t* format, uint32_t number) {
    Ref<String> text = RirizoReruzu::IntStringLiteral(String::literal(format).get(), int32_t(number));
    addDocPictureTextProperty(table, id, text.get());
}

}  // namespace

Ref<DataStreamDocumentIterator1> DataStreamDocumentIterator1::init(BaseBinaryOutputStream* stream) {
    auto iterator = make<DataStreamDocumentIterator1>();
    iterator->m_pOutputStream = stream;
    return iterator;
}

void DataStreamDocumentIterator1::HandleLeaf(BaseChildObject1* node, int32_t /*level*/) {
    auto* item = dynamic_cast<InlineItem*>(node);
    auto* picture = item ? dynamic_cast<TessaryImage*>(item->GetGraphic()) : nullptr;
    if (!picture || !picture->m_image) return;
    Ref<ImageDataHolder> holder = ImageDataHolder::init();
    holder->m_ulDataPosition = m_pOutputStream->GetPosition();
    item->SetSaveLoadCookie(holder.get());
    m_uiPIB += 1;
    Ref<PICFAndOfficeArtData> record = DocHelper1::PictureFromImage(picture->m_image.get(), m_uiPIB, m_uiPIB);
    if (!record->Write(m_pOutputStream)) throw Exception("Write Error", "Write Error");
}

namespace DocHelper1 {

bool SetupDataStream(Document1* document, BaseBinaryOutputStream* stream) {
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content || !stream) return false;
    Ref<DataStreamDocumentIterator1> iterator = DataStreamDocumentIterator1::init(stream);
    if (!content->Iterate(iterator.get())) return false;
    // The pictures of the headers and footers that have their own story, after the main text's,
    // so that the header stories find their records as the main text does.
    const uint32_t sectionCount = content->BaseChildObject1::GetObjectCount();
    for (uint32_t i = 0; i < sectionCount; ++i) {
        auto* section = cast<Section1>(content->BaseChildObject1::GetObject(i));
        for (uint32_t kind = 0; section && kind < Section1::kHeaderFooterKindCount; ++kind) {
            HeaderFooter1* part = section->GetHeaderFooter(kind);
            if (!part || part->GetInheritFrom()) continue;
            try {
                part->DoIterate(0, 0, 1, iterator.get());
            } catch (...) {
                return false;
            }
        }
    }
    return true;
}

Ref<PICFAndOfficeArtData> PictureFromImage(const ImageAttributes1* image, uint32_t shapeId, uint32_t pictureNumber) {
    const Data* bytes = image->m_pData_.get();
    return PictureFromImage(image->m_type, image->m_uiOriginalWidth, image->m_uiOriginalHeight, image->m_usXRatio,
                            image->m_usYRatio, bytes ? bytes->bytes() : nullptr, bytes ? uint32_t(bytes->length()) : 0,
                            shapeId, pictureNumber);
}

Ref<PICFAndOfficeArtData> PictureFromImage(int32_t pictureType, int16_t goalWidth, int16_t goalHeight, uint16_t xRatio,
                                           uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount, uint32_t shapeId,
                                           uint32_t pictureNumber) {
    auto record = make<PICFAndOfficeArtData>();
    record->picture->SetupShape();
    PICF* picf = record->picf.get();
    picf->mfpf->mm = MFPF::kOfficeArtFollows;
    picf->picmid->dxaGoal = uint16_t(std::max<int16_t>(goalWidth, 0));
    picf->picmid->dyaGoal = uint16_t(std::max<int16_t>(goalHeight, 0));
    picf->picmid->mx = xRatio;
    picf->picmid->my = yRatio;

    OfficeArtSpContainer* shape = record->picture->shape.get();
    shape->SetupRecordHeader(0xF, 0, 0xF004);
    Ref<OfficeArtFSP> frame = make<OfficeArtFSP>();
    frame->SetupRecordHeader(2, 75, 0xF00A);
    frame->spid = shapeId;
    frame->fHaveAnchor = true;
    frame->fHaveSpt = true;
    shape->shapeProp = frame;

    const uint32_t type = uint32_t(pictureType);
    Ref<OfficeArtFOPT> table = make<OfficeArtFOPT>();
    addDocPictureProperty(table.get(), 0x00BF, 0);
    addDocPictureProperty(table.get(), 0x0104, pictureNumber, true);
    addDataStreamTextProperty(table.get(), 0x0105, u"Image %d", pictureNumber);
    addDocPictureProperty(table.get(), 0x0106, 0);
    addDocPictureProperty(table.get(), 0x013F, 0x00060000);
    addDocPictureProperty(table.get(), 0x01BF, 0x00100000);
    addDocPictureProperty(table.get(), 0x01FF, 0x00080000);
    addDataStreamTextProperty(table.get(), 0x0380, u"Picture %d", pictureNumber);
    if (type == kDataPicturePNG) addDataStreamTextProperty(table.get(), 0x0381, u"Image_%d.PNG", pictureNumber);
    else if (type == kDataPictureJPEG) addDataStreamTextProperty(table.get(), 0x0381, u"Image_%d.JPG", pictureNumber);
    addDocPictureProperty(table.get(), 0x03BF, 0x00020000);
    shape->shapePrimaryOptions = table;

    Ref<DocOfficeArtClientData_> client = make<DocOfficeArtClientData_>();
    // Client data records are of type 0xF011: 0xF010 would make the record the shape's anchor, and
    // the picture would read back without its client data.
    client->SetupRecordHeader(0, 0, 0xF011);
    client->clientdata = 0x80000000u + pictureNumber - 1;
    shape->clientData = client;

    const uint8_t blipType = type == kDataPicturePNG ? kDataBlipPNG : type == kDataPictureJPEG ? kDataBlipJPEG : 0;
    Ref<OfficeArtFBSE> entry = make<OfficeArtFBSE>();
    entry->SetupRecordHeader(2, blipType, 0xF007);
    if (blipType != 0) {
        entry->btWin32 = blipType;
        entry->btMacOS = blipType;
    }
    entry->tag = 0x00FF;
    entry->size = 0;
    entry->cRef = 0;
    entry->foDelay = 0xFFFFFFFF;
    Ref<OfficeArtBlip> blip;
    if (type == kDataPictureJPEG) blip = make<OfficeArtBlipJPEG>();
    else if (type == kDataPicturePNG) blip = make<OfficeArtBlipPNG>();
    if (blip) {
        DocHelper::SetupUID(blip->rgbUid1.data);
        blip->SetData(bytes, byteCount, false);
        std::copy(std::begin(blip->rgbUid1.data), std::end(blip->rgbUid1.data), std::begin(entry->rgbUid.data));
        entry->embeddedBlip = blip;
    }
    record->picture->rgfb.push_back(entry);
    return record;
}

}  // namespace DocHelper1

}  // namespace tsr

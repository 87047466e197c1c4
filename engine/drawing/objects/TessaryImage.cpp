/*
 * Holds a picture's encoded bytes with their attributes and crop, and keeps the records it was
 * read from in step when the bytes change. The plain data setters store the bytes and then call
 * DataSet, which works out the type, passes the bytes to PPTHelper when the shape has records, and
 * marks the owner changed; the forms ending in an underscore stop after storing. The attributes
 * object is changed in place, so another picture sharing it through SetImage sees the new bytes
 * too. Write and Read put the attributes in a length-prefixed record between the base part and the
 * four crop values.
 */
#include "engine/drawing/objects/TessaryImage.h"

#include <vector>

#include "engine/formats/ppt/PPTHelper.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {

namespace {
// The shape property that names the picture record.
constexpr uint16_t kPictureBlipProperty = 0x104;
}  // namespace

TessaryImage::TessaryImage(Object* parent) : TessaryGraphicObjectBase(parent), m_image(make<ImageAttributes1>()) {}

TessaryImage::~TessaryImage() = default;

// A source without attributes leaves the target's own untouched, though the crop is still copied.
// The blip-store entry is not copied, so a new copy has none and its DataSet writes no records.
void TessaryImage::copyPictureInto(TessaryImage* target) const {
    if (m_image) {
        if (!target->m_image) target->m_image = make<ImageAttributes1>();
        m_image->setContent(target->m_image.get());
    }
    target->m_cropLeftPercentage = m_cropLeftPercentage;
    target->m_cropTopPercentage = m_cropTopPercentage;
    target->m_cropRightPercentage = m_cropRightPercentage;
    target->m_cropBottomPercentage = m_cropBottomPercentage;
    target->m_isObjectPreview = m_isObjectPreview;
}

void TessaryImage::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    auto* image = cast<TessaryImage>(target);
    if (!image) return;
    copyPictureInto(image);
    // Run on the target, so the copied bytes go to the target's own records and not to the
    // source's.
    image->DataSet();
}

void TessaryImage::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* image = cast<TessaryImage>(target)) copyPictureInto(image);
}

// Only the reference is stored: DataSet is not run, so the type and the records stay as they are.
void TessaryImage::SetImage(ImageAttributes1* image) {
    if (m_image.get() != image) m_image = image;
}

void TessaryImage::SetData(const uint8_t* bytes, uint32_t offset, uint32_t length) {
    if (!m_image) m_image = make<ImageAttributes1>();
    m_image->m_pData_ = Data::create(bytes + offset, length);
    DataSet();
}

void TessaryImage::SetDataFromFile_(const String* path, int32_t pictureType) {
    const uint32_t length = RirizoReruzu::GetFileLength(path);
    std::vector<uint8_t> bytes(length);
    auto stream = make<FileInputStream>(path);
    RirizoReruzu::ReadData(stream.get(), bytes.data(), 0, length, true);
    if (!m_image) m_image = make<ImageAttributes1>();
    m_image->m_pData_ = Data::create(std::move(bytes));
    m_image->m_type = pictureType;
    m_image->SetDescription(RirizoReruzu::FileNameFromFilePath(path).get());
}

void TessaryImage::SetDataFromFile(const String* path, int32_t pictureType) {
    SetDataFromFile_(path, pictureType);
    DataSet();
}

// The given type holds until DataSet runs on the bytes; from then on their signature decides, so
// JPEG bytes passed with the PNG type end as JPEG.
void TessaryImage::SetDataFromFileEx_(Data* data, int32_t pictureType) {
    if (!m_image) m_image = make<ImageAttributes1>();
    m_image->m_pData_ = data;
    m_image->m_type = pictureType;
}

void TessaryImage::SetDataFromFileEx(Data* data, int32_t pictureType) {
    SetDataFromFileEx_(data, pictureType);
    DataSet();
}

void TessaryImage::DataSet() {
    Data* data = m_image ? m_image->m_pData_.get() : nullptr;
    if (!data) {
        SetParentDirty();
        return;
    }
    const uint8_t* bytes = data->bytes();
    // The length test comes first so that index 3 exists; byte 0 is not looked at. Anything
    // without the three letters, a picture of three bytes included, counts as JPEG.
    const bool png = data->length() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    m_image->m_type = png ? ImageAttributes1::PNG : ImageAttributes1::JPEG;
    // Without a blip-store entry there is nothing to make a new picture record from, so the kept
    // records stay as they are rather than half-changed.
    // The presentation of any page, a notes page's too: without its picture list the bytes
    // would not be written at all. Word-processing pictures keep their records otherwise.
    if (m_pShapeContainer && m_pOfficeArtFBSE) {
        OfficeProtocolInfo* info = cast<SlideBase>(GetRootParent()) ? GetProtocolInfo() : nullptr;
        PPTHelper::SetImageData(m_pShapeContainer, kPictureBlipProperty, m_pOfficeArtFBSE, bytes,
                                static_cast<uint32_t>(data->length()), m_image->m_type, m_image->GetDescription(),
                                info);
    }
    SetParentDirty();
}

// An exact test against zero: a negative value or 0.001 counts as cropped.
bool TessaryImage::IsCropped() const {
    return m_cropLeftPercentage != 0 || m_cropTopPercentage != 0 || m_cropRightPercentage != 0 ||
           m_cropBottomPercentage != 0;
}

void TessaryImage::GetCropInfo(double* left, double* top, double* right, double* bottom) const {
    if (left) *left = m_cropLeftPercentage;
    if (top) *top = m_cropTopPercentage;
    if (right) *right = m_cropRightPercentage;
    if (bottom) *bottom = m_cropBottomPercentage;
}

void TessaryImage::DoSetupPaths() { m_pPaths = GetPrimitivePaths(String::literal(u"rect").get()); }

// Has to equal what Write puts out: the base part, 4 bytes of record length, the record, and four
// doubles of 8 bytes, so 36 bytes beyond base and record. Missing attributes are measured as an
// empty object because Write stores one.
uint32_t TessaryImage::GetLength() const {
    const uint32_t record = m_image ? m_image->GetLength(nullptr) : ImageAttributes1().GetLength(nullptr);
    return TessaryGraphicObjectBase::GetLength() + 4 + record + 4 * 8;
}

bool TessaryImage::Read(BaseBinaryInputStream* stream, Object* context) {
    bool ok = TessaryGraphicObjectBase::Read(stream, context);
    const uint32_t length = RirizoReruzu::ReadULongX(stream);
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::vector<uint8_t> record(length);
    RirizoReruzu::ReadData(stream, record.data(), 0, length, true);
    auto image = make<ImageAttributes1>();
    uint32_t offset = 0;
    Ref<Data> recordData = Data::create(std::move(record));
    // A picture record that does not fit its own length fails the object, as a short stream would.
    if (!image->Read(recordData.get(), offset, context)) ok = false;
    // The whole record was taken from the stream above, so the crop values are found at the right
    // place even when the record failed to parse.
    m_image = image;
    m_cropLeftPercentage = RirizoReruzu::ReadDoubleX(stream);
    m_cropTopPercentage = RirizoReruzu::ReadDoubleX(stream);
    m_cropRightPercentage = RirizoReruzu::ReadDoubleX(stream);
    m_cropBottomPercentage = RirizoReruzu::ReadDoubleX(stream);
    return ok;
}

bool TessaryImage::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryGraphicObjectBase::Write(stream, context)) return false;
    Ref<ImageAttributes1> image = m_image ? m_image : make<ImageAttributes1>();
    // The record goes to a buffer first, since its length stands before it in the stream and is
    // known only from the offset after writing.
    auto record = MutableData::create();
    uint32_t offset = 0;
    image->Write(record.get(), offset, context);
    if (!RirizoReruzu::WriteULong(stream, offset) || !RirizoReruzu::WriteData(stream, record->bytes(), 0, offset))
        return false;
    for (double crop : {m_cropLeftPercentage, m_cropTopPercentage, m_cropRightPercentage, m_cropBottomPercentage})
        if (!RirizoReruzu::WriteDouble(stream, crop)) return false;
    return true;
}

}  // namespace tsr

/*
 * Turns the bytes of enhanced-metafile records into objects. Each reader takes the type and size
 * first, then its fixed fields in file order, and last the parts that the record points at. A
 * record's offsets count from its first byte, so readers that follow offsets or jump to the
 * record's end note the stream position before they read anything. Variable parts are checked
 * against the stream before they are copied, and missing bytes raise "Read Error", while the bool
 * answers pass on what the nested objects report. Two functions choose a class before the real
 * read: ReadHeader measures the header with a probe object, and CreateEMFCommentRecord looks at
 * the identifiers in the raw bytes.
 */
#include "engine/drawing/emf/EMFRecords.h"

#include <algorithm>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

using namespace RirizoReruzu;

namespace {

// The header bytes from start + offBmi and the bit bytes from start + offBits, joined. Both parts
// are checked to lie inside the record before the buffer is allocated; an empty part is read from
// nowhere. The stream is left after the bits.
WMFBuffer<uint8_t> readEMFBitmapParts(BaseBinaryInputStream* stream, uint32_t start, uint32_t offBmi, uint32_t cbBmi,
                                      uint32_t offBits, uint32_t cbBits) {
    // These two moves are made only for their range checks: a count larger than the record raises
    // "Read Error" here, before any memory is taken for it.
    if (cbBmi) MoveToEMFRange(stream, start, offBmi, cbBmi);
    if (cbBits) MoveToEMFRange(stream, start, offBits, cbBits);
    WMFBuffer<uint8_t> buffer;
    // Added in 64 bits, since two 32-bit counts can sum past 32 bits.
    const uint64_t total = uint64_t(cbBmi) + cbBits;
    // With both parts empty the buffer stays null and the stream stays where it was.
    if (total == 0) return buffer;
    buffer.reset(static_cast<uint8_t*>(SafeMalloc(size_t(total))));
    // The second check has moved the stream to the bits, so it has to be placed at the header
    // again.
    if (cbBmi) {
        MoveToEMFRange(stream, start, offBmi, cbBmi);
        ReadData(stream, buffer.get(), 0, cbBmi, true);
    }
    // The bits go in right behind the header: with cbBmi 40 and cbBits 100 they fill bytes 40 to
    // 139 of the buffer, whatever gap lay between the parts in the record.
    if (cbBits) {
        MoveToEMFRange(stream, start, offBits, cbBits);
        ReadData(stream, buffer.get(), cbBmi, cbBits, true);
    }
    return buffer;
}

// A part the record only points at (a mask bitmap) must still lie inside it.
void requireEMFPartInRecord(BaseBinaryInputStream* stream, uint32_t start, uint32_t offset, uint32_t count) {
    // An empty part has no place to check, so its offset may hold any value.
    if (count == 0) return;
    // The check moves the stream, so the position is put back for the caller to go on with the
    // next field.
    const uint32_t position = stream->GetOffset();
    MoveToEMFRange(stream, start, offset, count);
    stream->SetOffset(position);
}

}  // namespace

// --- bases ------------------------------------------------------------------------------------

bool EMFRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    // Takes 8 bytes. It has no failing answer of its own: missing bytes raise the stream's error
    // instead.
    Type_ = ReadDWordX(stream);
    Size_ = ReadDWordX(stream);
    return true;
}

// start must be the position of the type field, because Size_ counts the type and size fields too.
// The sum is taken in 64 bits so that a huge Size_ cannot wrap to an earlier position.
bool EMFRecordBase::SkipToEndOfRecord(uint32_t start, BaseBinaryInputStream* stream) const {
    return stream->SetOffset(uint64_t(start) + Size_);
}

// Leaves the stream 24 bytes into the record: 8 for type and size, 16 for the bounds. The bounds
// are not read if the base answers NO.
bool BoundDrawingRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    return DrawingRecordBase::ReadFromStream(stream) && Bounds__->ReadFromStream(stream);
}

// The count is followed directly by the points, which take 4 bytes each in the small form and 8 in
// the other. The flag must therefore be set before the read; a wrong one would misplace everything
// after the first point.
bool PolyRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    Count_ = ReadDWordX(stream);
    if (m_b3SmallPoints) ReadEMFObjectsInto<PointS>(stream, Count_, aPoints_);
    else ReadEMFObjectsInto<PointL>(stream, Count_, aPoints_);
    return answer;
}

// 28 is type and size (8), bounds (16) and the count (4). Three small points give 28 + 3 * 4 = 40.
uint32_t PolyRecordBase::GetLength() const { return 28 + uint32_t(aPoints_.size()) * (m_b3SmallPoints ? 4 : 8); }

// Both totals come first, then one point count per polygon, then the points of all polygons in a
// single run. To find a polygon's first point, add up the counts of the polygons before it.
bool PolyPolyRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    NumberOfPolygons = ReadDWordX(stream);
    Count = ReadDWordX(stream);
    // Must come before the allocation, which is sized by a number from the file.
    RequireEMFElements(stream, NumberOfPolygons, 4);
    if (NumberOfPolygons) {
        PolygonPointCount.reset(static_cast<uint32_t*>(SafeMalloc(size_t(NumberOfPolygons) * 4)));
        ReadDWordArray(stream, PolygonPointCount.get(), NumberOfPolygons, true);
    }
    if (m_bSmallPoints) ReadEMFObjectsInto<PointS>(stream, Count, aPoints);
    else ReadEMFObjectsInto<PointL>(stream, Count, aPoints);
    return answer;
}

// Two polygons with 3 and 4 small points give 32 + 4 * 2 + 7 * 4 = 68.
uint32_t PolyPolyRecordBase::GetLength() const {
    return 32 + 4 * NumberOfPolygons + uint32_t(aPoints.size()) * (m_bSmallPoints ? 4 : 8);
}

bool EMFBitmapRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    return EMFRecordBase::ReadFromStream(stream) && Bounds->ReadFromStream(stream);
}

// Only stores the offsets and sizes. The bitmap is fetched later by ReadSourceBitmap, since
// several records have more fixed fields after these and fetching moves the stream away from them.
void EMFBitmapRecordBase::ReadSourceBitmapFields(BaseBinaryInputStream* stream) {
    offBmiSrc = ReadDWordX(stream);
    cbBmiSrc = ReadDWordX(stream);
    offBitsSrc = ReadDWordX(stream);
    cbBitsSrc = ReadDWordX(stream);
}

// Needs ReadSourceBitmapFields to have run, and start to be the record's first byte. The stream
// ends up after the bits, or stays put if both parts are empty.
void EMFBitmapRecordBase::ReadSourceBitmap(BaseBinaryInputStream* stream, uint32_t start) {
    BitmapBuffer = readEMFBitmapParts(stream, start, offBmiSrc, cbBmiSrc, offBitsSrc, cbBitsSrc);
}

// The field order shared by the two device-independent bitmap records: destination corner, source
// corner, source extent, then the bitmap's place. The destination corner goes back through
// references to the caller's own fields.
void EMFBitmapRecordBase::ReadDIBSourceFields(BaseBinaryInputStream* stream, int32_t& xDest, int32_t& yDest) {
    xDest = ReadLongX(stream);
    yDest = ReadLongX(stream);
    xSrc = ReadLongX(stream);
    ySrc = ReadLongX(stream);
    cxSrc = ReadLongX(stream);
    cySrc = ReadLongX(stream);
    ReadSourceBitmapFields(stream);
}

// The 56 bytes shared by the block transfer records: source corner 8, transform 24, background
// colour 4, usage 4 and the bitmap's place 16. The source extent is not among them; callers read
// it afterwards or copy it from the destination.
bool EMFBitmapRecordBase::ReadSourceFields(BaseBinaryInputStream* stream, XForm* transform, ColorRef* background,
                                           uint32_t& usage) {
    xSrc = ReadLongX(stream);
    ySrc = ReadLongX(stream);
    const bool answer = transform->ReadFromStream(stream) && background->ReadFromStream(stream);
    usage = ReadDWordX(stream);
    ReadSourceBitmapFields(stream);
    return answer;
}

// Leaves the stream 40 bytes into the record: 8 for type and size, 16 for bounds, 16 for the
// destination rectangle.
bool EMFBitmapDestRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFBitmapRecordBase::ReadFromStream(stream);
    xDest = ReadLongX(stream);
    yDest = ReadLongX(stream);
    cxDest = ReadLongX(stream);
    cyDest = ReadLongX(stream);
    return answer;
}

// Nothing after type and size is kept, so the jump to the end passes over whatever else Size_
// covers.
bool PathBracketRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    EMFRecordBase::ReadFromStream(stream);
    return SkipToEndOfRecord(start, stream);
}

bool TransformRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    return EMFRecordBase::ReadFromStream(stream) && Xform_->ReadFromStream(stream);
}

bool EscapeRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFRecordBase::ReadFromStream(stream);
    iEscape = ReadDWordX(stream);
    return answer;
}

// DataSize counts the bytes that follow it, without the padding at the record's end. Identifiers
// that derived records read next are part of that count.
bool EMFCommentRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFRecordBase::ReadFromStream(stream);
    DataSize = ReadDWordX(stream);
    return answer;
}

// Brings the data up to a multiple of four: a length of 5 skips 3 bytes, a length of 8 skips none.
void EMFCommentRecordBase::SkipEMFCommentPadding(BaseBinaryInputStream* stream, uint64_t length) {
    // The reader moves on to the record's end in any case: padding the record lacks is no error.
    if (length % 4) stream->Skip(std::min<uint32_t>(uint32_t(4 - length % 4), stream->GetBytesRemaining()));
}

bool EMR_COMMENT_PUBLICRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFCommentRecordBase::ReadFromStream(stream);
    // This is the identifier by which CreateEMFCommentRecord recognises public comments, so the
    // value is dropped here; the one after it tells the public kinds apart.
    ReadDWordX(stream);
    PublicCommentIdentifier = ReadDWordX(stream);
    return answer;
}

// --- header and end of file -------------------------------------------------------------------

bool EMR_HEADERRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    // Consumes the 88 bytes that the three header forms have in common: 8 for type and size, then
    // the 80 of Header_.
    return ControlRecordBase::ReadFromStream(stream) && Header_->ReadFromStream(stream);
}

// Finds where the fixed part of the header ends, which tells its form. Call it straight after
// ReadFromStream, with the stream at byte 88, where the first extension would begin. The first
// variable part marks the end: a description at offset 100 gives 100, and a record of 108 bytes
// without a description gives 108.
uint32_t EMR_HEADERRecordBase::CalculateHeaderSize(BaseBinaryInputStream* stream) const {
    uint64_t size = 88;
    if (Size_ >= 88) {
        const uint64_t offDescription = Header_->offDescription;
        // The description counts only if it starts behind the 88 common bytes and ends inside the
        // record; its length is in 16-bit characters, hence the doubling. Otherwise the whole
        // record is taken as fixed part.
        if (offDescription >= 88 && offDescription + 2 * uint64_t(Header_->nDescription) <= Size_) {
            size = offDescription;
        } else {
            size = Size_;
        }
    }
    // Only a header of 100 bytes or more has room for the extension. It is read as a peek and
    // rewound, so the stream is left at byte 88.
    if (size >= 100 && stream->GetBytesRemaining() >= 12) {
        HeaderExtension1 extension;
        const bool read = extension.ReadFromStream(stream);
        stream->Rewind(12);
        const uint64_t offPixelFormat = extension.offPixelFormat;
        // A pixel format that starts before the end found so far shortens it: with the description
        // at 108 but the pixel format at 100, the answer is 100 and the second extension is taken
        // as absent.
        if (read && offPixelFormat >= 100 && offPixelFormat + extension.cbPixelFormat <= Size_ && offPixelFormat < size)
            size = offPixelFormat;
    }
    return uint32_t(size);
}

// Reads the header twice: once as the common part to measure it, then from the start again as the
// class that fits. Answers null if either read answers NO.
Ref<EMR_HEADERRecordBase> EMR_HEADERRecordBase::ReadHeader(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    uint32_t size = 0;
    {
        Ref<EMR_HEADERRecordBase> probe = make<EMR_HEADERRecordBase>();
        if (!probe->ReadFromStream(stream)) return nullptr;
        size = probe->CalculateHeaderSize(stream);
    }
    Ref<EMR_HEADERRecordBase> header;
    // The limits are the ends of the extensions: 88 + 12 = 100 for the first and 100 + 8 = 108 for
    // the second.
    if (size < 100) header = make<EmfMetafileHeader>();
    else if (size < 108) header = make<EmfMetafileHeaderExtension1>();
    else header = make<EmfMetafileHeaderExtension2>();
    // The chosen class reads type and size itself, so it must begin at the record's first byte
    // again.
    stream->SetOffset(start);
    if (!header->ReadFromStream(stream)) return nullptr;
    return header;
}

bool EmfMetafileHeader::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMR_HEADERRecordBase::ReadFromStream(stream);
    // In this form everything behind the common part is kept as the description, without regard to
    // its stated offset. A Size_ of 88 or less leaves the buffer empty and keeps the subtraction
    // from wrapping.
    if (Size_ > 88) {
        m_ulDescriptionLength = Size_ - 88;
        EmfDescriptionBuffer = ReadWMFByteBuffer(stream, m_ulDescriptionLength);
    }
    return answer;
}

bool EmfMetafileHeaderExtension1::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    if (!EMR_HEADERRecordBase::ReadFromStream(stream) || !EmfHeaderExtension1->ReadFromStream(stream)) return false;
    // A description or pixel format in this form is passed over, not kept.
    return SkipToEndOfRecord(start, stream);
}

bool EmfMetafileHeaderExtension2::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    if (!EMR_HEADERRecordBase::ReadFromStream(stream) || !EmfHeaderExtension1->ReadFromStream(stream) ||
        !EmfHeaderExtension2->ReadFromStream(stream))
        return false;
    // A description or pixel format outside the record is left unread: the records after the
    // header do not depend on either.
    const uint64_t recordEnd = uint64_t(start) + Size_;
    // The count is in 16-bit characters. Ten of them at offset 108 end at byte 128, so they are
    // read only if both the record and the stream reach that far.
    if (Header_->nDescription) {
        const uint64_t length = 2 * uint64_t(Header_->nDescription);
        // Tested here because MoveToEMFRange would raise "Read Error" and end the reading of the
        // whole header.
        if (uint64_t(start) + Header_->offDescription + length <= std::min<uint64_t>(recordEnd, stream->GetLength())) {
            MoveToEMFRange(stream, start, Header_->offDescription, length);
            EmfDescriptionBuffer = ReadWMFByteBuffer(stream, int64_t(length));
        }
    }
    if (const uint32_t length = EmfHeaderExtension1->cbPixelFormat) {
        if (uint64_t(start) + EmfHeaderExtension1->offPixelFormat + length <=
            std::min<uint64_t>(recordEnd, stream->GetLength())) {
            MoveToEMFRange(stream, start, EmfHeaderExtension1->offPixelFormat, length);
            EmfPixelFormatBuffer = ReadWMFByteBuffer(stream, length);
        }
    }
    // The optional parts leave the stream wherever the last one ended, so the next record is
    // reached from Size_.
    return SkipToEndOfRecord(start, stream);
}

bool EMR_EOFRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = ControlRecordBase::ReadFromStream(stream);
    nPalEntries = ReadDWordX(stream);
    offPalEntries = ReadDWordX(stream);
    // Keeps Size_ - 4 below from wrapping round to a huge offset.
    if (Size_ < 4) RaiseReadError();
    // The last field is found from the record's end, because palette entries may lie between it
    // and the offsets. They are passed over unread. In a record of 20 bytes it is at 16, directly
    // behind offPalEntries.
    MoveToEMFRange(stream, start, Size_ - 4, 4);
    SizeLast = ReadDWordX(stream);
    return answer;
}

// --- drawing records --------------------------------------------------------------------------

bool EMR_POLYDRAWRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = PolyRecordBase::ReadFromStream(stream);
    // One type byte per point, stored behind all the points, so entry i belongs to point i.
    abTypes = ReadWMFByteBuffer(stream, Count_);
    return answer;
}

bool EMR_POLYDRAW16Record::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = PolyRecordBase::ReadFromStream(stream);
    abTypes = ReadWMFByteBuffer(stream, Count_);
    return answer;
}

namespace {

// The fields the text records share after the bounds.
void readEMFTextScaling(BaseBinaryInputStream* stream, uint32_t& mode, float& xScale, float& yScale) {
    // Takes 12 bytes.
    mode = ReadDWordX(stream);
    xScale = ReadFloatX(stream);
    yScale = ReadFloatX(stream);
}

// count texts whose 40-byte fixed parts follow one another from the stream's position.
void readEMFPolyTexts(BaseBinaryInputStream* stream, uint32_t start, uint32_t count, uint32_t charSize,
                      std::vector<Ref<EmrText>>& into) {
    // Checks the fixed parts of all texts together before space for count entries is reserved.
    RequireEMFElements(stream, count, 40);
    const uint32_t first = stream->GetOffset();
    into.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Reading a text leaves the stream behind its spacing values, far from the next fixed
        // part, so each position is worked out afresh. With the first at byte 40, the third is at
        // 40 + 2 * 40 = 120.
        stream->SetOffset(uint64_t(first) + 40 * uint64_t(i));
        Ref<EmrText> text = make<EmrText>();
        text->ReadFromStream(stream, start, charSize);
        into.push_back(std::move(text));
    }
}

}  // namespace

bool EMR_EXTTEXTOutARecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    readEMFTextScaling(stream, iGraphicsMode, exScale, eyScale);
    // The text stands before answer so that it is read even if the bounds answered NO. Its string
    // and spacing offsets count from start, and 1 is the byte width of a character.
    return aEmrText->ReadFromStream(stream, start, 1) && answer;
}

bool EMR_EXTTEXTOutWRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    readEMFTextScaling(stream, iGraphicsMode, exScale, eyScale);
    // Same layout as the 8-bit record, but each character takes two bytes.
    return wEmrText->ReadFromStream(stream, start, 2) && answer;
}

bool EMR_POLYTEXTOutARecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    readEMFTextScaling(stream, iGraphicsMode, exScale, eyScale);
    cStrings = ReadDWordX(stream);
    // The fixed parts of the texts begin right here, at byte 40 of the record, while their offsets
    // still count from start.
    readEMFPolyTexts(stream, start, cStrings, 1, aEmrText);
    return answer;
}

bool EMR_POLYTEXTOutWRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    readEMFTextScaling(stream, iGraphicsMode, exScale, eyScale);
    cStrings = ReadDWordX(stream);
    readEMFPolyTexts(stream, start, cStrings, 2, wEmrText);
    return answer;
}

// Bounds come after the scaling fields in this record, so it starts from the base without bounds.
bool EMR_SMALLTEXTOutRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = DrawingRecordBase::ReadFromStream(stream);
    // The fixed fields take 52 bytes. A smaller Size_ would put the record's end before the string
    // and make the length below wrap.
    if (Size_ < 52) RaiseReadError();
    x = ReadLongX(stream);
    y = ReadLongX(stream);
    cChars = ReadDWordX(stream);
    fuOptions = ReadDWordX(stream);
    readEMFTextScaling(stream, iGraphicsMode, exScale, eyScale);
    Bounds->ReadFromStream(stream);
    const uint64_t end = uint64_t(start) + Size_;
    // The string runs to the end of the record, so a Size_ of 60 gives 8 bytes. The length is in
    // bytes and may include padding; cChars holds the stated number of characters.
    m_ulTextStringLength = uint32_t(end - stream->GetOffset());
    TextString = ReadWMFByteBuffer(stream, m_ulTextStringLength);
    return answer;
}

bool EMR_GRADIENTFILLRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = BoundDrawingRecordBase::ReadFromStream(stream);
    nVer = ReadDWordX(stream);
    nTri = ReadDWordX(stream);
    ulMode = ReadDWordX(stream);
    // Mode 2 is followed by triangles of three vertex indices, the other modes by rectangles of
    // two.
    const uint32_t objectSize = ulMode == 2 ? 12 : 8;
    // Tests both runs together before either is read. Four vertices and two triangles need 4 * 16
    // + 2 * 12 = 88 bytes.
    if (16 * uint64_t(nVer) + objectSize * uint64_t(nTri) > stream->GetBytesRemaining()) RaiseReadError();
    // Vertices and shapes share one array: entries 0 to nVer - 1 are vertices, and the triangles
    // or rectangles follow from nVer on.
    ReadEMFObjectsInto<TriVertex>(stream, nVer, VertexData);
    if (ulMode == 2) ReadEMFObjectsInto<GradientTriangle>(stream, nTri, VertexData);
    else ReadEMFObjectsInto<GradientRectangle>(stream, nTri, VertexData);
    return answer;
}

// 36 is the 24 bytes up to the end of the bounds plus three 4-byte fields. The 88 bytes of the
// example above give a length of 124.
uint32_t EMR_GRADIENTFILLRecord::GetLength() const { return 36 + 16 * nVer + (ulMode == 2 ? 12 : 8) * nTri; }

// --- bitmap records ---------------------------------------------------------------------------

namespace {

// The mask bitmap's position, usage and parts, which must lie inside the record though they are
// not copied.
template <class Record_>
void readEMFMaskFields(BaseBinaryInputStream* stream, uint32_t start, Record_& record) {
    // A template, because the records that carry a mask share these seven fields in this order.
    // Both checks restore the position, so the stream is left right behind the 28 bytes.
    record.xMask = ReadLongX(stream);
    record.yMask = ReadLongX(stream);
    record.UsageMask = ReadDWordX(stream);
    record.offBmiMask = ReadDWordX(stream);
    record.cbBmiMask = ReadDWordX(stream);
    record.offBitsMask = ReadDWordX(stream);
    record.cbBitsMask = ReadDWordX(stream);
    requireEMFPartInRecord(stream, start, record.offBmiMask, record.cbBmiMask);
    requireEMFPartInRecord(stream, start, record.offBitsMask, record.cbBitsMask);
}

}  // namespace

bool EMR_BITBLTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    bool answer = EMFBitmapDestRecordBase::ReadFromStream(stream);
    BitBltRasterOperation = ReadDWordX(stream);
    // The call stands before answer so that these fields are consumed even after an earlier NO.
    answer = ReadSourceFields(stream, XformSrc.get(), BkColorSrc.get(), UsageSrc) && answer;
    const uint32_t here = stream->GetOffset();
    // The two parts are taken as lying one after the other behind the fixed fields, from byte 100
    // of the record: the header at 0 and the bits at cbBmiSrc, both counted from here.
    BitmapBuffer = readEMFBitmapParts(stream, here, 0, cbBmiSrc, cbBmiSrc, cbBitsSrc);
    // The record has no source extent of its own; the copy is one to one, so the destination's
    // extent serves for both.
    cxSrc = cxDest;
    cySrc = cyDest;
    return answer;
}

bool EMR_STRETCHBLTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = EMFBitmapDestRecordBase::ReadFromStream(stream);
    BitBltRasterOperation = ReadDWordX(stream);
    answer = ReadSourceFields(stream, XformSrc.get(), BkColorSrc.get(), UsageSrc) && answer;
    // The source extent comes behind the bitmap's offsets and sizes, so it has to be read before
    // ReadSourceBitmap moves the stream away.
    cxSrc = ReadLongX(stream);
    cySrc = ReadLongX(stream);
    ReadSourceBitmap(stream, start);
    return answer;
}

bool EMR_MASKBLTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = EMFBitmapDestRecordBase::ReadFromStream(stream);
    ROP4 = ReadDWordX(stream);
    answer = ReadSourceFields(stream, XformSrc.get(), BkColorSrc.get(), UsageSrc) && answer;
    // The mask fields follow the source fields directly and must be read before the source bitmap
    // is fetched.
    readEMFMaskFields(stream, start, *this);
    ReadSourceBitmap(stream, start);
    // As with the plain block transfer, no source extent is stored and the destination's is used.
    cxSrc = cxDest;
    cySrc = cyDest;
    return answer;
}

bool EMR_PLGBLTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = EMFBitmapRecordBase::ReadFromStream(stream);
    // Three corner points of a parallelogram take the place of the destination rectangle, which is
    // why the base without one is used.
    ReadEMFObjects(stream, 3, aptlDest);
    xSrc = ReadLongX(stream);
    ySrc = ReadLongX(stream);
    cxSrc = ReadLongX(stream);
    cySrc = ReadLongX(stream);
    // ReadSourceFields does not fit here: this record puts the source extent between the source
    // corner and the transform.
    answer = XformSrc->ReadFromStream(stream) && BkColorSrc->ReadFromStream(stream) && answer;
    UsageSrc = ReadDWordX(stream);
    ReadSourceBitmapFields(stream);
    readEMFMaskFields(stream, start, *this);
    ReadSourceBitmap(stream, start);
    return answer;
}

bool EMR_SETDIBITSTODEVICERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = EMFBitmapRecordBase::ReadFromStream(stream);
    ReadDIBSourceFields(stream, xDest, yDest);
    UsageSrc = ReadDWordX(stream);
    // The first scan line and the number of scan lines belong to this record alone; they lie
    // behind the bitmap's place and so must be read before the bitmap.
    iStartScan = ReadDWordX(stream);
    cScans = ReadDWordX(stream);
    ReadSourceBitmap(stream, start);
    return answer;
}

bool EMR_STRETCHDIBITSRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = EMFBitmapRecordBase::ReadFromStream(stream);
    ReadDIBSourceFields(stream, xDest, yDest);
    UsageSrc = ReadDWordX(stream);
    BitBltRasterOperation = ReadDWordX(stream);
    // The destination extent comes last, apart from its corner, which ReadDIBSourceFields has
    // read.
    cxDest = ReadDWordX(stream);
    cyDest = ReadDWordX(stream);
    ReadSourceBitmap(stream, start);
    return answer;
}

bool EMR_ALPHABLENDRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = EMFBitmapDestRecordBase::ReadFromStream(stream);
    // Four single bytes stand where the other block transfers have a 4-byte raster operation, so
    // the fields after them keep the same places.
    BlendOperation = ReadByteX(stream);
    BlendFlags = ReadByteX(stream);
    SrcConstantAlpha = ReadByteX(stream);
    AlphaFormat = ReadByteX(stream);
    answer = ReadSourceFields(stream, XformSrc.get(), BkColorSrc.get(), UsageSrc) && answer;
    cxSrc = ReadLongX(stream);
    cySrc = ReadLongX(stream);
    ReadSourceBitmap(stream, start);
    return answer;
}

bool EMR_TRANSPARENTBLTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = EMFBitmapDestRecordBase::ReadFromStream(stream);
    // The colour takes the 4 bytes that hold the raster operation in the other transfers.
    answer = TransparentColor->ReadFromStream(stream) && answer;
    answer = ReadSourceFields(stream, XformSrc.get(), BkColorSrc.get(), UsageSrc) && answer;
    cxSrc = ReadLongX(stream);
    cySrc = ReadLongX(stream);
    ReadSourceBitmap(stream, start);
    return answer;
}

// --- object creation --------------------------------------------------------------------------

bool EMR_EXTCREATEFONTINDIRECTWRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = ObjectCreationRecordBase::ReadFromStream(stream);
    ihFonts = ReadDWordX(stream);
    bool font = false;
    // The 12 bytes are type, size and font index; the rest decides the form. A Size_ of 104 leaves
    // 92 and gives a plain font. A Size_ of 368 leaves 356 and gives the extended one: 348 bytes
    // plus an 8-byte design vector without axes.
    if (uint32_t(Size_ - 12) <= 320) {
        Ref<LogFont> plain = make<LogFont>();
        elw = plain;
        font = plain->ReadFromStream(stream);
    } else {
        Ref<LogFontExDv> extended = make<LogFontExDv>();
        elw = extended;
        font = extended->ReadFromStream(stream);
    }
    // A plain font uses only 92 bytes, though up to 320 may be there; the rest is passed over. The
    // test lets the stream move forward only.
    if (stream->GetOffset() < uint64_t(start) + Size_) SkipToEndOfRecord(start, stream);
    return answer && font;
}

uint32_t EMR_EXTCREATEFONTINDIRECTWRecord::GetLength() const {
    // The class that the read chose tells the length. Bytes that the read passed over are not
    // counted, so this can be less than Size_.
    if (auto* extended = dynamic_cast<const LogFontExDv*>(elw.get())) return 12 + extended->GetLength();
    return 12 + 92;
}

bool EMFPatternBrushRecordFields::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = ObjectCreationRecordBase::ReadFromStream(stream);
    ihBrush = ReadDWordX(stream);
    Usage = ReadDWordX(stream);
    offBmi = ReadDWordX(stream);
    cbBmi = ReadDWordX(stream);
    offBits = ReadDWordX(stream);
    cbBits = ReadDWordX(stream);
    // The header and bits lie behind the 32 bytes of fixed fields, at offsets counted from start.
    BitmapBuffer = readEMFBitmapParts(stream, start, offBmi, cbBmi, offBits, cbBits);
    return answer;
}

bool EMR_EXTCREATEPENRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool answer = ObjectCreationRecordBase::ReadFromStream(stream);
    ihPen = ReadDWordX(stream);
    offBmi = ReadDWordX(stream);
    cbBmi = ReadDWordX(stream);
    offBits = ReadDWordX(stream);
    cbBits = ReadDWordX(stream);
    // The pen follows the four bitmap fields directly and has a variable number of style entries.
    // It must be read before the bitmap, which moves the stream.
    answer = elp->ReadFromStream(stream) && answer;
    BitmapBuffer = readEMFBitmapParts(stream, start, offBmi, cbBmi, offBits, cbBits);
    // The bitmap may be empty or end before the record does, so the end is reached from Size_. The
    // jump stands before answer and is made even after a NO.
    return SkipToEndOfRecord(start, stream) && answer;
}

// --- comments ---------------------------------------------------------------------------------

bool EMR_COMMENTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFCommentRecordBase::ReadFromStream(stream);
    PrivateData = ReadWMFByteBuffer(stream, DataSize);
    SkipEMFCommentPadding(stream, DataSize);
    return answer;
}

bool EMR_COMMENT_EMFPLUSRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFCommentRecordBase::ReadFromStream(stream);
    ReadDWordX(stream);
    // The identifier just dropped is counted in DataSize; a smaller value would make the
    // subtraction below wrap.
    if (DataSize < 4) RaiseReadError();
    EMFPlusRecords = ReadWMFByteBuffer(stream, DataSize - 4);
    // Padding follows from the whole DataSize, identifier included: 30 bytes of data hold 26 bytes
    // of records and are followed by 2 of padding.
    SkipEMFCommentPadding(stream, DataSize);
    return answer;
}

bool EMR_COMMENT_EMFSPOOLRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMFCommentRecordBase::ReadFromStream(stream);
    ReadDWordX(stream);
    ReadDWordX(stream);
    // Two 4-byte values come before the spool records, and DataSize counts both.
    if (DataSize < 8) RaiseReadError();
    EMFSpoolRecords = ReadWMFByteBuffer(stream, DataSize - 8);
    SkipEMFCommentPadding(stream, DataSize);
    return answer;
}

bool EMR_COMMENT_BEGINGROUP::ReadFromStream(BaseBinaryInputStream* stream) {
    bool answer = EMR_COMMENT_PUBLICRecordBase::ReadFromStream(stream);
    answer = Rectangle->ReadFromStream(stream) && answer;
    nDescription = ReadDWordX(stream);
    // nDescription counts 16-bit words, not bytes.
    Description = ReadWMFWordBuffer(stream, nDescription);
    return answer;
}

bool EMR_COMMENT_MULTIFORMATSRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    bool answer = EMR_COMMENT_PUBLICRecordBase::ReadFromStream(stream);
    answer = OutputRect->ReadFromStream(stream) && answer;
    CountFormats = ReadDWordX(stream);
    ReadEMFObjects(stream, CountFormats, aFormats);
    m_ulFormatDataLength = 0;
    // The data of all formats is read as one block whose length is the sum of the stated sizes.
    // Formats of 100 and 50 bytes give 150, followed by 2 bytes of padding.
    for (const Ref<EmrFormat>& format : aFormats) m_ulFormatDataLength += format->SizeData;
    // Each size comes from the file, so the sum is tested before a buffer is made for it.
    if (m_ulFormatDataLength > stream->GetBytesRemaining()) RaiseReadError();
    FormatData = ReadWMFByteBuffer(stream, int64_t(m_ulFormatDataLength));
    SkipEMFCommentPadding(stream, m_ulFormatDataLength);
    return answer;
}

bool EMR_COMMENT_WINDOWS_METAFILERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = EMR_COMMENT_PUBLICRecordBase::ReadFromStream(stream);
    Version_ = ReadWordX(stream);
    // The word after the version is read only to reach the checksum.
    ReadWordX(stream);
    Checksum = ReadDWordX(stream);
    Flags = ReadDWordX(stream);
    WinMetafileSize = ReadDWordX(stream);
    WinMetafile = ReadWMFByteBuffer(stream, WinMetafileSize);
    SkipEMFCommentPadding(stream, WinMetafileSize);
    return answer;
}

// Chooses the class from the raw record, of which size bytes must be readable; the object comes
// back unfilled and still has to read itself. The offsets used are 8 for the data size, 12 for the
// identifier and 16 for the public identifier.
Ref<EMFRecordBase> CreateEMFCommentRecord(const uint8_t* record, uint32_t size) {
    // The identifier is the first four bytes of the comment's data: a comment of fewer bytes of
    // data has none, whatever follows its data as padding.
    if (size < 16 || LittleEndian::LoadDWord(record + 8) < 4) return make<EMR_COMMENTRecord>();
    switch (LittleEndian::LoadDWord(record + 12)) {
        case 0x43494447: {
            // A public comment needs its second identifier, at bytes 16 to 19, to be told apart.
            if (size < 20) RaiseReadError();
            switch (LittleEndian::LoadDWord(record + 16)) {
                case EMR_COMMENT_BEGINGROUP::kPublicIdentifier: return make<EMR_COMMENT_BEGINGROUP>();
                case EMR_COMMENT_ENDGROUPRecord::kPublicIdentifier: return make<EMR_COMMENT_ENDGROUPRecord>();
                case EMR_COMMENT_MULTIFORMATSRecord::kPublicIdentifier: return make<EMR_COMMENT_MULTIFORMATSRecord>();
                case EMR_COMMENT_WINDOWS_METAFILERecord::kPublicIdentifier:
                    return make<EMR_COMMENT_WINDOWS_METAFILERecord>();
                // A public comment of another kind gives null, so the caller has to expect that;
                // an unknown identifier outside the public group gives a plain comment below.
                default: return nullptr;
            }
        }
        case EMR_COMMENT_EMFPLUSRecord::kIdentifier: return make<EMR_COMMENT_EMFPLUSRecord>();
        case 0: return make<EMR_COMMENT_EMFSPOOLRecord>();
        default: return make<EMR_COMMENTRecord>();
    }
}

}  // namespace tsr

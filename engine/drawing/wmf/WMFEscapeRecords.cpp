/*
 * Reads two escape records: the base class takes the shared fields, then each record its own,
 * ending with a byte buffer sized from its counts.
 */
#include "engine/drawing/wmf/WMFEscapeRecords.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool GET_COLORTABLERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = WMFEscapeRecordBase::ReadFromStream(stream);
    Start = RirizoReruzu::ReadUShortX(stream);
    // The count includes the Start word, so 10 leaves 8 table bytes.
    const int64_t length = int64_t(ByteCount_) - 2;
    if (length < 0 || Start > 2 * uint64_t(RecordSize)) RirizoReruzu::RaiseReadError();
    // Start is relative to the record's first byte.
    stream->SetOffset(uint64_t(start) + Start);
    ColorTableBuffer = ReadWMFByteBuffer(stream, length);
    return answer;
}

bool ENCAPSULATED_POSTSCRIPTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    bool ok = WMFEscapeRecordBase::ReadFromStream(stream);
    Size_ = RirizoReruzu::ReadDWordX(stream);
    Version_ = RirizoReruzu::ReadDWordX(stream);
    for (int i = 0; i < 3; ++i) {
        Ref<PointL> point = make<PointL>();
        // After a failure the remaining points are added unread.
        if (ok) ok = point->ReadFromStream(stream);
        Points.push_back(std::move(point));
    }
    // Size_ includes itself, the version and three points, 4 + 4 + 24 bytes, so 40 leaves 8.
    Data = ReadWMFByteBuffer(stream, int64_t(Size_) - 32);
    return ok;
}

}  // namespace tsr

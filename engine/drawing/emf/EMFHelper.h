#pragma once
// Enhanced metafiles read from memory into a metafile object: the header record and the records
// after it in file order, each in its own class. Read only: nothing here writes a metafile.
#include <cstdint>
#include <vector>

#include "engine/drawing/emf/EMFRecords.h"

namespace tsr {

class BaseBinaryInputStream;
class ErrorOb;
class ImageAttributes1;
class String;

class EMFObject : public Object {
public:
    // EmfMetafileHeader, EmfMetafileHeaderExtension1 or EmfMetafileHeaderExtension2; none when no
    // header could be read.
    Ref<EMR_HEADERRecordBase> m_pHeaderRecord;
    // Every record after the header, in file order; the EMR_EOFRecord last when the file has one.
    std::vector<Ref<EMFRecordBase>> m_pRecords;

    // Every record after the header as the file frames it, in file order, up to the EMR_EOF
    // record or the first size that does not frame one: its type and size, and its object in
    // m_pRecords (none for a type without a class, and for a record whose content does not fit
    // its size, which is passed over by its size all the same).
    struct RecordFrame {
        uint32_t type = 0;
        uint32_t size = 0;
        const EMFRecordBase* record = nullptr;
    };
    std::vector<RecordFrame> m_RecordFrames_;
};

namespace EMFHelper {

// The metafile from the stream's position. Each record after the header needs 8 <= Size_ <= the
// bytes left and reads inside a window of exactly Size_ bytes, so a field, offset or count past
// its size is a short read; the next record starts at the record's start plus its size, whatever
// its content says: a record whose content does not read in its window is left out of m_pRecords
// and the reading goes on. A size outside those bounds, or a failed allocation, ends the read and
// answers the header and the records read before it. A header's description or pixel format
// that lies outside its record is left unread. None only when a record answers NO; the error
// object is left alone.
Ref<EMFObject> ReadFromEMFStream(BaseBinaryInputStream* stream, ErrorOb* error);
// The buffer is neither copied nor kept: it need only live during the call.
Ref<EMFObject> ReadFromEMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error);
// None when the file cannot be read or is empty.
Ref<EMFObject> ReadFromEMFFile(const String* path, ErrorOb* error);
// The metafile of a picture of type enhanced metafile; none for any other type.
Ref<EMFObject> GetEMFObject(const ImageAttributes1* picture);

}  // namespace EMFHelper
}  // namespace tsr

#pragma once
// Windows metafiles read from memory into a parsed metafile: the first header and the records in
// file order, each in its own class. Read only: nothing here writes a metafile.
#include <cstdint>
#include <vector>

#include "engine/drawing/wmf/WMFRecords.h"

namespace tsr {

class BaseBinaryInputStream;
class ErrorOb;
class ImageAttributes1;
class String;

class WMFObject : public Object {
public:
    // The placeable header when the file has one, otherwise the metafile header.
    Ref<WMFControlRecordBase> m_pHeaderRecord;
    // In file order; after a placeable header the metafile header comes first.
    std::vector<Ref<WMFRecordBase>> m_pRecords;
};

namespace WMFHelper {

// The metafile from the stream's position. Each record reads inside a window of exactly
// the bytes its size gives (at least its 6-byte header, and no more than the data holds); a
// record that reads past its window, or a size outside those bounds, ends the read, and the
// records read before it are answered. The next record starts where a record's reader stopped
// (after an unknown function, at the end the size gives). None only when a record answers NO;
// the error object is left alone.
Ref<WMFObject> ReadFromWMFStream(BaseBinaryInputStream* stream, ErrorOb* error);
Ref<WMFObject> ReadFromWMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error);
// None when the file cannot be read or is empty.
Ref<WMFObject> ReadFromWMFFile(const String* path, ErrorOb* error);
// The metafile of a picture of type Windows metafile; none for any other type.
Ref<WMFObject> GetWMFObject(const ImageAttributes1* picture);

}  // namespace WMFHelper
}  // namespace tsr

#include "engine/drawing/FILE_TIME_.h"

#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool FILE_TIME_::ReadFromStream(BaseBinaryInputStream* stream) {
    dwLowDateTime = RirizoReruzu::ReadULongX(stream);
    dwHighDateTime = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool FILE_TIME_::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, dwLowDateTime) && RirizoReruzu::WriteULong(stream, dwHighDateTime);
}

}  // namespace tsr

/*
 * Moves the two time layouts between their fields and a stream or byte array, one field at a time
 * in stored order, so each writer has to keep the order of its reader. Reads answer true or raise;
 * writes pass a failure back as false.
 */
#include "engine/drawing/emf/FILE_TIME_.h"

#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

using namespace RirizoReruzu;

bool FILE_TIME_::ReadFromStream(BaseBinaryInputStream* stream) {
    dwLowDateTime = ReadULongX(stream);
    dwHighDateTime = ReadULongX(stream);
    return true;
}

bool FILE_TIME_::ReadFromByteArray(const uint8_t* bytes, uint64_t length, uint32_t& position) {
    // The sum is taken in 64 bits: in 32, a position of 0xFFFFFFFC plus 8 would wrap to 4 and pass
    // the test.
    if (!bytes || uint64_t(position) + 8 > length) RaiseReadError();
    dwLowDateTime = LittleEndian::LoadDWord(bytes + position);
    dwHighDateTime = LittleEndian::LoadDWord(bytes + position + 4);
    position += 8;
    return true;
}

bool FILE_TIME_::WriteToStream(BaseBinaryOutputStream* stream) const {
    return WriteDWord(stream, dwLowDateTime) && WriteDWord(stream, dwHighDateTime);
}

bool SYSTEMTIME_::ReadFromStream(BaseBinaryInputStream* stream) {
    wYear = ReadWordX(stream);
    wMonth = ReadWordX(stream);
    wDayOfWeek = ReadWordX(stream);
    wDay = ReadWordX(stream);
    wHour = ReadWordX(stream);
    wMinute = ReadWordX(stream);
    wSecond = ReadWordX(stream);
    wMilliseconds = ReadWordX(stream);
    return true;
}

bool SYSTEMTIME_::WriteToStream(BaseBinaryOutputStream* stream) const {
    for (const uint16_t value : {wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds})
        if (!WriteWord(stream, value)) return false;
    return true;
}

}  // namespace tsr

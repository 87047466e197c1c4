#include "engine/formats/xls/XLSWorkbookRecords.h"

namespace tsr {

namespace {
bool Room(uint32_t length, uint32_t position, uint32_t count) {
    return position <= length && count <= length - position;
}
}  // namespace

// A body too short for the fields is refused whole: a half-read record never sets one field and
// leaves the other at whatever it was.
bool CodePage::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    return XLSBody::ReadWord(data, length, position, &cv);
}
uint32_t CodePage::GetDataLength() const { return 2; }
bool CodePage::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    return XLSBody::WriteWord(buffer, length, position, cv);
}

bool Country::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    if (!data || !Room(length, position, 4)) return false;
    XLSBody::ReadWord(data, length, position, &iCountryDef);
    XLSBody::ReadWord(data, length, position, &iCountryWinIni);
    return true;
}
uint32_t Country::GetDataLength() const { return 4; }
bool Country::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    if (!buffer || !Room(length, position, 4)) return false;
    XLSBody::WriteWord(buffer, length, position, iCountryDef);
    XLSBody::WriteWord(buffer, length, position, iCountryWinIni);
    return true;
}

Compat12::Compat12() : frtHeader(make<FrtHeader>()) {}
bool Compat12::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    if (!data || !Room(length, position, 16)) return false;
    const bool ok = frtHeader->ReadFromData(data, length, position);
    uint32_t value = 0;
    XLSBody::ReadDWord(data, length, position, &value);
    fNoCompatChk = value != 0;
    return ok;
}
uint32_t Compat12::GetDataLength() const { return frtHeader->GetDataLength() + 4; }
bool Compat12::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    if (!buffer || !Room(length, position, 16)) return false;
    const bool ok = frtHeader->WriteToData(buffer, length, position);
    XLSBody::WriteByte(buffer, length, position, fNoCompatChk ? 1 : 0);
    XLSBody::WriteZeros(buffer, length, position, 3);
    return ok;
}

}  // namespace tsr

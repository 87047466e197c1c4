#include "engine/containers/FixedPoint_.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool FixedPoint_::ReadFromStream(BaseBinaryInputStream* stream) {
    Integral = RirizoReruzu::ReadShortX(stream);
    Fractional = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool FixedPoint_::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteShort(stream, Integral) && RirizoReruzu::WriteUShort(stream, Fractional);
}

void FixedPoint_::FromDWORD(uint32_t word) {
    Integral = int16_t(uint16_t(word >> 16));
    Fractional = uint16_t(word & 0xFFFF);
}

uint32_t FixedPoint_::ToDWORD() const { return uint32_t(uint16_t(Integral)) << 16 | Fractional; }

double FixedPoint_::GetNumber() const { return Integral + Fractional / 65536.0; }

void FixedPoint_::SetNumber(double value) {
    if (!std::isfinite(value)) {
        Integral = 0;
        Fractional = 0;
        return;
    }
    const double whole = std::floor(value);
    // Only the low 16 bits of the integral part are kept; fmod keeps the conversion in range.
    double low = std::fmod(whole, 65536.0);
    if (low < 0) low += 65536.0;
    Integral = int16_t(uint16_t(uint32_t(low)));
    Fractional = uint16_t(uint32_t((value - whole) * 65536.0) & 0xFFFF);
}

bool Property::ReadFromStream(BaseBinaryInputStream* stream) {
    keyIndex = RirizoReruzu::ReadULongX(stream);
    valueIndex = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool Property::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, keyIndex) && RirizoReruzu::WriteULong(stream, valueIndex);
}

bool PropertyBag::ReadFromStream(BaseBinaryInputStream* stream) {
    id_ = RirizoReruzu::ReadUShortX(stream);
    cProp = RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUShortX(stream);  // reserved
    if (uint64_t(cProp) * 8 > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    properties->removeAllObjects();
    for (uint32_t i = 0; i < cProp; ++i) {
        auto property = make<Property>();
        property->ReadFromStream(stream);
        properties->addObject(property);
    }
    return true;
}

bool PropertyBag::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteUShort(stream, id_) || !RirizoReruzu::WriteUShort(stream, uint16_t(properties->count())) ||
        !RirizoReruzu::WriteUShort(stream, 0))
        return false;
    for (const auto& p : *properties)
        if (!static_cast<Property*>(p.get())->WriteToStream(stream)) return false;
    return true;
}

namespace {

// An entry that starts with its 32-bit size (low 31 bits; for factoid types the size of what
// follows), kept whole.
Ref<Data> ReadSizedEntry(BaseBinaryInputStream* stream) {
    const uint32_t size = RirizoReruzu::ReadULongX(stream);
    const uint32_t count = size & 0x7FFFFFFF;
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::vector<uint8_t> bytes(4 + size_t(count));
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(size >> (8 * i));
    RirizoReruzu::ReadData(stream, bytes.data(), 4, count, true);
    return Data::create(std::move(bytes));
}

bool WriteEntries(BaseBinaryOutputStream* stream, const Array* entries) {
    for (const auto& e : *entries) {
        auto* data = static_cast<Data*>(e.get());
        if (data->length() && !RirizoReruzu::WriteData(stream, data->bytes(), 0, uint32_t(data->length())))
            return false;
    }
    return true;
}

uint32_t EntriesLength(const Array* entries) {
    uint32_t length = 0;
    for (const auto& e : *entries) length += uint32_t(static_cast<Data*>(e.get())->length());
    return length;
}

}  // namespace

bool PropertyBagStore::ReadFromStream(BaseBinaryInputStream* stream) {
    cFactoidType = RirizoReruzu::ReadULongX(stream);
    // Each entry takes at least its 4-byte size.
    if (uint64_t(cFactoidType) * 4 > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    factoidTypes->removeAllObjects();
    for (uint32_t i = 0; i < cFactoidType; ++i) factoidTypes->addObject(ReadSizedEntry(stream));
    cbHdr = RirizoReruzu::ReadUShortX(stream);
    sVer = RirizoReruzu::ReadUShortX(stream);
    cfactoid = RirizoReruzu::ReadULongX(stream);
    cste = RirizoReruzu::ReadULongX(stream);
    if (uint64_t(cste) * 4 > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    stringTable->removeAllObjects();
    for (uint32_t i = 0; i < cste; ++i) stringTable->addObject(ReadSizedEntry(stream));
    return true;
}

bool PropertyBagStore::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, factoidTypes->count()) && WriteEntries(stream, factoidTypes.get()) &&
           RirizoReruzu::WriteUShort(stream, cbHdr) && RirizoReruzu::WriteUShort(stream, sVer) &&
           RirizoReruzu::WriteULong(stream, cfactoid) && RirizoReruzu::WriteULong(stream, stringTable->count()) &&
           WriteEntries(stream, stringTable.get());
}

uint32_t PropertyBagStore::GetLength() const {
    return 4 + EntriesLength(factoidTypes.get()) + 12 + EntriesLength(stringTable.get());
}

MsoEnvelopeCLSID::~MsoEnvelopeCLSID() { std::free(EnvelopeData); }

}  // namespace tsr

/*
 * Reads, measures and writes typed property values and the small records inside them. A value
 * starts with a type word and a zero word; the type then selects the bytes that follow, read by
 * ReadValue and emitted by WriteValue. Strings, clipboard data, file times, small integers and
 * booleans are kept, while other recognised types are only stepped over so that the stream stands
 * after them. Vectors and arrays recurse through ReadValue, with a per-thread depth count as a
 * limit. Byte counts that outrun the data raise an error, whereas an unsupported type or nonzero
 * filler makes the read return false.
 */
#include "engine/containers/TypedPropertyValue.h"

#include <cstdlib>
#include <cstring>

#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/TextEncoding.h"

namespace tsr {

namespace {

// The outer remainder turns a full pad of 4 into 0: length 8 gives 4 - 0 = 4, then 0, while length
// 5 gives 4 - 1 = 3.
uint32_t PadTo4(uint64_t length) { return uint32_t((4 - length % 4) % 4); }

// Moves past count bytes, which must be there.
void SkipBytes(BaseBinaryInputStream* stream, uint64_t count) {
    // The count is compared in 64 bits before it is narrowed for Skip, so a large product cannot
    // wrap round to a small skip.
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    stream->Skip(uint32_t(count));
}

bool WriteZeros(BaseBinaryOutputStream* stream, uint32_t count) {
    // Callers pass a result of PadTo4, at most 3, so four zeros suffice. A larger count would read
    // beyond this array.
    static const uint8_t zeros[4] = {};
    return count == 0 || RirizoReruzu::WriteData(stream, zeros, 0, count);
}

StringEncoding EncodingOf(uint16_t codePage) {
    // A code page with no known encoding falls back to the default one instead of failing, so its
    // strings are still converted.
    const StringEncoding encoding = EncodingForWindowsCodePage(codePage);
    return encoding ? encoding : EncodingForWindowsCodePage(kDefaultPropertyCodePage);
}

// Values may hold values (variants in vectors and arrays); nesting deeper than any real property
// is refused instead of running the stack out.
thread_local int t_iDepth = 0;
// The constructor counts up even when it refuses, and the destructor counts down in either case,
// so the depth stays balanced on each return. Eight nested ReadValue calls pass and the ninth gets
// ok == false.
struct DepthGuard {
    bool ok;
    DepthGuard() : ok(++t_iDepth <= 8) {}
    ~DepthGuard() { --t_iDepth; }
};

// Byte size of one value of a fixed-size type kept without its value; 0 for other types.
uint32_t FixedSize(int32_t type) {
    // Zero doubles as "not fixed-size" for ReadValue, which then tries the variable layouts. I2,
    // I4, BOOL and FILETIME are absent because ReadValue has dealt with them before it asks.
    switch (type) {
        case VT::I1:
        case VT::UI1: return 1;
        case VT::UI2: return 2;
        case VT::R4:
        case VT::ERROR:
        case VT::UI4:
        case VT::INT:
        case VT::UINT: return 4;
        case VT::R8:
        case VT::CY:
        case VT::DATE:
        case VT::I8:
        case VT::UI8: return 8;
        case VT::DECIMAL:
        case VT::CLSID: return 16;
        default: return 0;
    }
}

}  // namespace

uint8_t* NewBufferWithStreamBytes(BaseBinaryInputStream* stream, uint64_t count) {
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // A count of zero still allocates one byte, so the caller gets a real buffer to free.
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(count ? size_t(count) : 1));
    if (!RirizoReruzu::ReadData(stream, buffer, 0, uint32_t(count), false)) {
        // Nothing else holds the buffer yet, so it must be freed before the error is raised.
        std::free(buffer);
        RirizoReruzu::RaiseReadError();
    }
    return buffer;
}

// ---- CodePageString

CodePageString::~CodePageString() { std::free(Characters); }

// A second Read replaces the earlier text. The pointer is cleared before the new buffer is
// requested, so an error there cannot leave the destructor a freed pointer. Padding is worked out
// from Size_ alone because the count field in front already fills four bytes.
bool CodePageString::Read(BaseBinaryInputStream* stream, bool padding) {
    Size_ = RirizoReruzu::ReadULongX(stream);
    std::free(Characters);
    Characters = nullptr;
    if (Size_ != 0) Characters = NewBufferWithStreamBytes(stream, Size_);
    if (padding) SkipBytes(stream, PadTo4(Size_));
    return true;
}

// With Size_ 5 this is 4 + 5 = 9 bytes unpadded, or 12 with three bytes of padding. It has to
// agree with what Write emits.
uint32_t CodePageString::GetLength(bool padding) const { return 4 + Size_ + (padding ? PadTo4(Size_) : 0); }

bool CodePageString::Write(BaseBinaryOutputStream* stream, bool padding) const {
    if (!RirizoReruzu::WriteULong(stream, Size_)) return false;
    if (Size_ && !RirizoReruzu::WriteData(stream, Characters, 0, Size_)) return false;
    return !padding || WriteZeros(stream, PadTo4(Size_));
}

// Empty content gives an empty string, while bytes that fail to decode give null, so callers can
// tell the two apart.
Ref<String> CodePageString::GetString(uint16_t codePage) const {
    if (Size_ == 0 || !Characters) return String::create(std::u16string());
    if (codePage == 1200) {  // the set holds UTF-16 strings
        // An odd last byte cannot form a UTF-16 unit and is dropped: Size_ 7 decodes at most 6
        // bytes, or 4 when the last whole unit is zero.
        uint32_t length = Size_ & ~1u;
        if (length >= 2 && Characters[length - 1] == 0 && Characters[length - 2] == 0) length -= 2;
        auto text = DecodeBytes(Characters, length, Encoding::UTF16LittleEndian);
        return text ? String::create(std::move(*text)) : nullptr;
    }
    uint32_t length = Size_;
    // A single terminating zero is removed if present; a string stored without one keeps its last
    // character. Further zeros remain in the text.
    if (Characters[length - 1] == 0) --length;
    auto text = DecodeBytes(Characters, length, EncodingOf(codePage));
    if (!text) return nullptr;
    return String::create(std::move(*text));
}

void CodePageString::SetString(const String* text, uint16_t codePage) {
    const std::u16string_view units = text ? text->view() : std::u16string_view();
    std::string bytes;
    if (codePage == 1200) {
        // Each unit is stored low byte first, the order GetString decodes.
        for (char16_t unit : units) {
            bytes.push_back(char(unit & 0xFF));
            bytes.push_back(char(unit >> 8));
        }
        // This is half of the two-byte terminator; the push shared by both branches adds the other
        // half. "Ab" therefore takes 6 bytes here and 3 in an 8-bit code page.
        bytes.push_back('\0');
    } else {
        // If the encoder returns nothing at all, the text becomes one '?' per UTF-16 unit, so its
        // length in units survives.
        bytes = EncodeString(units, EncodingOf(codePage), true).value_or(std::string(units.size(), '?'));
    }
    bytes.push_back('\0');
    std::free(Characters);
    // Size_ includes the terminator, so it is at least 1 even for null text, and the buffer is
    // never empty.
    Size_ = uint32_t(bytes.size());
    Characters = static_cast<uint8_t*>(SafeMalloc(Size_));
    std::memcpy(Characters, bytes.data(), Size_);
}

// ---- ClipboardData

ClipboardData::~ClipboardData() { std::free(Data); }

// Size_ 10 means 4 bytes of format, 6 of data and then 2 of padding. The format field is a
// multiple of four, so padding computed from Size_ also fits the data alone. Size_ 4 is valid and
// leaves Data null.
bool ClipboardData::Read(BaseBinaryInputStream* stream) {
    Size_ = RirizoReruzu::ReadULongX(stream);
    Format_ = RirizoReruzu::ReadULongX(stream);
    // The size counts the format field: below 4 the record is damaged.
    if (Size_ < 4) RirizoReruzu::RaiseReadError();
    std::free(Data);
    Data = nullptr;
    if (Size_ - 4 != 0) Data = NewBufferWithStreamBytes(stream, Size_ - 4);
    SkipBytes(stream, PadTo4(Size_));
    return true;
}

// The leading 4 is the size field, which Size_ does not count: Size_ 10 gives 4 + 10 + 2 = 16.
uint32_t ClipboardData::GetLength() const { return 4 + Size_ + PadTo4(Size_); }

bool ClipboardData::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteULong(stream, Size_) || !RirizoReruzu::WriteULong(stream, Format_)) return false;
    if (Size_ <= 4) return true;
    // A missing buffer is noticed only after the size and format have been written, so a false
    // result leaves a partial record in the output.
    if (!Data || !RirizoReruzu::WriteData(stream, Data, 0, Size_ - 4)) return false;
    return WriteZeros(stream, PadTo4(Size_));
}

// ---- headers and table entries

bool VectorHeader::Read(BaseBinaryInputStream* stream) {
    Length = RirizoReruzu::ReadULongX(stream);
    return true;
}
bool VectorHeader::Write(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteULong(stream, Length); }

bool ArrayDimension::Read(BaseBinaryInputStream* stream) {
    Size_ = RirizoReruzu::ReadULongX(stream);
    IndexOffset = RirizoReruzu::ReadULongX(stream);
    return true;
}
bool ArrayDimension::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, Size_) && RirizoReruzu::WriteULong(stream, IndexOffset);
}

bool ArrayHeader::Read(BaseBinaryInputStream* stream) {
    Type_ = RirizoReruzu::ReadULongX(stream);
    NumDimensions = RirizoReruzu::ReadULongX(stream);
    // Each dimension takes 8 bytes. The product is formed in 64 bits so that a huge count cannot
    // wrap and pass the test.
    if (uint64_t(NumDimensions) * 8 > stream->GetBytesRemaining()) return false;
    for (uint32_t i = 0; i < NumDimensions; ++i) {
        auto dimension = make<ArrayDimension>();
        if (!dimension->Read(stream)) return false;
        dimensions->addObject(dimension);
    }
    return true;
}

// The stored count comes from NumDimensions but the records come from the list, so whoever fills
// the header must keep the two equal.
bool ArrayHeader::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteULong(stream, Type_) || !RirizoReruzu::WriteULong(stream, NumDimensions)) return false;
    for (const auto& d : *dimensions)
        if (!static_cast<ArrayDimension*>(d.get())->Write(stream)) return false;
    return true;
}

bool PropertyIdentifierAndOffset::Read(BaseBinaryInputStream* stream) {
    PropertyIdentifier_ = RirizoReruzu::ReadULongX(stream);
    Offset = RirizoReruzu::ReadULongX(stream);
    return true;
}
bool PropertyIdentifierAndOffset::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, PropertyIdentifier_) && RirizoReruzu::WriteULong(stream, Offset);
}

// ---- TypedPropertyValue

bool TypedPropertyValue::IsAllowedVectorElement(int32_t type) {
    switch (type) {
        case VT::I2:
        case VT::I4:
        case VT::R4:
        case VT::R8:
        case VT::CY:
        case VT::DATE:
        case VT::BSTR:
        case VT::ERROR:
        case VT::BOOL:
        case VT::VARIANT:
        case VT::I1:
        case VT::UI1:
        case VT::UI2:
        case VT::UI4:
        case VT::I8:
        case VT::UI8:
        case VT::LPSTR:
        case VT::LPWSTR:
        case VT::FILETIME:
        case VT::CF:
        case VT::CLSID: return true;
        default: return false;
    }
}

bool TypedPropertyValue::IsRecognisedWithoutValue(int32_t type) {
    switch (type) {
        case VT::R4:
        case VT::R8:
        case VT::CY:
        case VT::DATE:
        case VT::ERROR:
        case VT::DECIMAL:
        case VT::I1:
        case VT::UI1:
        case VT::UI2:
        case VT::UI4:
        case VT::I8:
        case VT::UI8:
        case VT::INT:
        case VT::UINT:
        case VT::LPWSTR:
        case VT::BLOB:
        case VT::STREAM:
        case VT::STORAGE:
        case VT::STREAMED_OBJECT:
        case VT::STORED_OBJECT:
        case VT::BLOB_OBJECT:
        case VT::CLSID:
        case VT::VERSIONED_STREAM: return true;
        default: break;
    }
    // Clearing the low byte leaves the container flag: 0x2003 gives ARRAY with element I4 and goes
    // on to the second list, while 0x1003 is a vector and is refused here.
    if ((type & ~0xFF) != VT::ARRAY) return false;
    switch (type & 0xFF) {
        case VT::I2:
        case VT::I4:
        case VT::R4:
        case VT::R8:
        case VT::CY:
        case VT::DATE:
        case VT::BSTR:
        case VT::ERROR:
        case VT::BOOL:
        case VT::VARIANT:
        case VT::DECIMAL:
        case VT::I1:
        case VT::UI1:
        case VT::UI2:
        case VT::UI4:
        case VT::INT:
        case VT::UINT: return true;
        default: return false;
    }
}

bool TypedPropertyValue::Read(BaseBinaryInputStream* stream, bool padding) {
    Type_ = RirizoReruzu::ReadUShortX(stream);
    // The word after the type must be zero; otherwise the value is rejected before any of its
    // content is read.
    if (RirizoReruzu::ReadUShortX(stream) != 0) return false;
    return ReadValue(stream, padding);
}

bool TypedPropertyValue::ReadValue(BaseBinaryInputStream* stream, bool padding) {
    // Read passes through here too, so variants inside variants are counted as well.
    DepthGuard depth;
    if (!depth.ok) return false;
    switch (Type_) {
        case VT::EMPTY:
        case VT::NULL_: return true;
        // Two-byte values fill a four-byte slot, and the upper half must be zero or the value is
        // rejected. BOOL follows the same rule.
        case VT::I2: nValue = RirizoReruzu::ReadShortX(stream); return RirizoReruzu::ReadUShortX(stream) == 0;
        case VT::BOOL: varBool = RirizoReruzu::ReadUShortX(stream); return RirizoReruzu::ReadUShortX(stream) == 0;
        case VT::I4: lValue = RirizoReruzu::ReadIntX(stream); return true;
        case VT::BSTR:
        case VT::LPSTR: sz = make<CodePageString>(); return sz->Read(stream, padding);
        case VT::FILETIME: ft = make<FILE_TIME_>(); return ft->ReadFromStream(stream);
        case VT::CF: cd = make<ClipboardData>(); return cd->Read(stream);
        default: break;
    }
    // A vector's type is the flag plus its element type: 0x101E is VECTOR with LPSTR elements.
    if ((Type_ & ~0xFF) == VT::VECTOR && IsAllowedVectorElement(Type_ & 0xFF)) {
        vh = make<VectorHeader>();
        vh->Read(stream);
        aVectorObjects = MutableArray::create();
        // Every element takes at least one byte: a count beyond the data is damage.
        if (vh->Length > stream->GetBytesRemaining()) return false;
        const int32_t elementType = Type_ & 0xFF;
        for (uint32_t i = 0; i < vh->Length; ++i) {
            auto element = make<TypedPropertyValue>(elementType);
            // Variant elements carry their own type header, which replaces the type given at
            // construction. Other elements have only the value, since the vector's type already
            // names theirs. Elements are read without padding.
            const bool ok =
                elementType == VT::VARIANT ? element->Read(stream, false) : element->ReadValue(stream, false);
            if (!ok) return false;
            aVectorObjects->addObject(element);
        }
        return true;
    }
    // Besides unknown numbers, this refuses a VARIANT standing alone and vectors of disallowed
    // elements.
    if (!IsRecognisedWithoutValue(Type_)) return false;
    // Moved past by the published layout of each type; the value is not kept.
    const uint32_t start = stream->GetOffset();
    if (const uint32_t size = FixedSize(Type_)) {
        SkipBytes(stream, size);
    } else if (Type_ == VT::LPWSTR) {
        // The count is in 16-bit units and is widened before doubling: 0x80000000 units would
        // otherwise wrap to a skip of 0.
        SkipBytes(stream, uint64_t(RirizoReruzu::ReadULongX(stream)) * 2);
        // Wide strings are padded whatever the caller asked for. Three units take 4 + 6 = 10
        // bytes, then 2 more; the general padding step below then finds nothing left to add.
        SkipBytes(stream, PadTo4(stream->GetOffset() - start));
    } else if (Type_ == VT::BLOB || Type_ == VT::BLOB_OBJECT) {
        SkipBytes(stream, RirizoReruzu::ReadULongX(stream));
    } else if (Type_ == VT::VERSIONED_STREAM) {
        SkipBytes(stream, 16);
        // The name is read into a temporary only to advance the stream by its stored length, and
        // its buffer is freed with it.
        CodePageString name;
        name.Read(stream, false);
    } else if ((Type_ & ~0xFF) == VT::ARRAY) {
        ArrayHeader header;
        if (!header.Read(stream)) return false;
        // An array without dimensions has no elements; otherwise the sizes multiply, so 3 by 4
        // gives 12. Checking after each factor keeps the running count bounded by the data before
        // the next multiplication.
        uint64_t count = header.NumDimensions ? 1 : 0;
        for (const auto& d : *header.dimensions) {
            count *= static_cast<ArrayDimension*>(d.get())->Size_;
            if (count > stream->GetBytesRemaining()) return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            // Elements are parsed and discarded, because variable-length ones can only be passed
            // by reading them in turn.
            TypedPropertyValue element(int32_t(header.Type_ & 0xFFFF));
            const bool ok =
                element.Type_ == VT::VARIANT ? element.Read(stream, false) : element.ReadValue(stream, false);
            if (!ok) return false;
        }
    } else {  // stream and storage names
        CodePageString name;
        name.Read(stream, false);
    }
    // Padding is measured from the start of the value, not of the stream: a lone UI1 takes 1 byte
    // and skips 3.
    if (padding) SkipBytes(stream, PadTo4(stream->GetOffset() - start));
    return true;
}

// Gives the size without the type header. A missing string or clipboard object counts as 0, and
// WriteValue refuses that same value.
uint32_t TypedPropertyValue::GetValueLength(bool padding) const {
    switch (Type_) {
        case VT::I2:
        case VT::I4:
        case VT::BOOL: return 4;
        case VT::BSTR:
        case VT::LPSTR: return sz ? sz->GetLength(padding) : 0;
        case VT::FILETIME: return 8;
        case VT::CF: return cd ? cd->GetLength() : 0;
        default: break;
    }
    if ((Type_ & ~0xFF) == VT::VECTOR && IsAllowedVectorElement(Type_ & 0xFF)) {
        uint32_t length = 4;
        if (aVectorObjects)
            for (const auto& e : *aVectorObjects) {
                auto* element = static_cast<TypedPropertyValue*>(e.get());
                // Mirrors the element choice made on reading: a string with Size_ 3 adds 4 + 3 = 7
                // bytes in an LPSTR vector, but 11 as a variant with its type header.
                length += (Type_ & 0xFF) == VT::VARIANT ? element->GetLength(false) : element->GetValueLength(false);
            }
        return length;
    }
    return 0;
}

bool TypedPropertyValue::Write(BaseBinaryOutputStream* stream, bool padding) const {
    return RirizoReruzu::WriteUShort(stream, uint16_t(Type_)) && RirizoReruzu::WriteUShort(stream, 0) &&
           WriteValue(stream, padding);
}

// Output goes straight to the stream, so after a false result the bytes already written remain
// there.
bool TypedPropertyValue::WriteValue(BaseBinaryOutputStream* stream, bool padding) const {
    switch (Type_) {
        case VT::EMPTY:
        case VT::NULL_: return true;
        case VT::I2: return RirizoReruzu::WriteShort(stream, nValue) && RirizoReruzu::WriteUShort(stream, 0);
        case VT::BOOL: return RirizoReruzu::WriteUShort(stream, varBool) && RirizoReruzu::WriteUShort(stream, 0);
        case VT::I4: return RirizoReruzu::WriteInt(stream, lValue);
        case VT::BSTR:
        case VT::LPSTR: return sz && sz->Write(stream, padding);
        case VT::FILETIME: return ft && ft->WriteToStream(stream);
        case VT::CF: return cd && cd->Write(stream);
        default: break;
    }
    if ((Type_ & ~0xFF) == VT::VECTOR && IsAllowedVectorElement(Type_ & 0xFF)) {
        // The element count comes from the header, not the list, so code that changes
        // aVectorObjects must update vh->Length too.
        if (!vh || !vh->Write(stream)) return false;
        if (aVectorObjects)
            for (const auto& e : *aVectorObjects) {
                auto* element = static_cast<TypedPropertyValue*>(e.get());
                // Elements of a type that is not kept, such as R8, fail here, so a non-empty
                // vector of them can be read but not written back.
                const bool ok =
                    (Type_ & 0xFF) == VT::VARIANT ? element->Write(stream, false) : element->WriteValue(stream, false);
                if (!ok) return false;
            }
        return true;
    }
    // Values read past without being kept have nothing to write: writing one would emit a type
    // whose bytes are missing, which no reader could follow.
    return false;
}

}  // namespace tsr

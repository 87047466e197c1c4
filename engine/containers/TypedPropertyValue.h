#pragma once
// Typed values of property sets and the small records they are made of. Every length read from the
// data is checked against the bytes left before anything is allocated by it, and a vector stops at
// its first element that fails to read.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class FILE_TIME_;

// Property types.
namespace VT {
constexpr int32_t EMPTY = 0, NULL_ = 1, I2 = 2, I4 = 3, R4 = 4, R8 = 5, CY = 6, DATE = 7, BSTR = 8, ERROR = 0x0A,
                  BOOL = 0x0B, VARIANT = 0x0C, DECIMAL = 0x0E, I1 = 0x10, UI1 = 0x11, UI2 = 0x12, UI4 = 0x13, I8 = 0x14,
                  UI8 = 0x15, INT = 0x16, UINT = 0x17, LPSTR = 0x1E, LPWSTR = 0x1F, FILETIME = 0x40, BLOB = 0x41,
                  STREAM = 0x42, STORAGE = 0x43, STREAMED_OBJECT = 0x44, STORED_OBJECT = 0x45, BLOB_OBJECT = 0x46,
                  CF = 0x47, CLSID = 0x48, VERSIONED_STREAM = 0x49, VECTOR = 0x1000, ARRAY = 0x2000;
}

// count bytes of the stream in a new buffer (release with free), taken only when that many bytes
// are left: a length read from the data never sizes an allocation beyond the data. Raises
// "Read Error" otherwise.
uint8_t* NewBufferWithStreamBytes(BaseBinaryInputStream* stream, uint64_t count);

// The code page properties use when a set declares none.
constexpr uint16_t kDefaultPropertyCodePage = 1252;

// An 8-bit string with its byte count, the terminating zero byte included.
class CodePageString : public Object {
public:
    CodePageString() = default;
    ~CodePageString() override;
    CodePageString(const CodePageString&) = delete;
    CodePageString& operator=(const CodePageString&) = delete;

    bool Read(BaseBinaryInputStream* stream, bool padding);
    uint32_t GetLength(bool padding) const;
    bool Write(BaseBinaryOutputStream* stream, bool padding) const;
    // The text in the given code page; bytes of 0x80 and above are characters of that code page.
    // None when the bytes are not text of it.
    Ref<String> GetString(uint16_t codePage = kDefaultPropertyCodePage) const;
    // Characters the code page cannot hold become '?'.
    void SetString(const String* text, uint16_t codePage = kDefaultPropertyCodePage);

    uint32_t Size_ = 0;
    uint8_t* Characters = nullptr;
};

// A clipboard format with its data (thumbnails).
class ClipboardData : public Object {
public:
    ClipboardData() = default;
    ~ClipboardData() override;
    ClipboardData(const ClipboardData&) = delete;
    ClipboardData& operator=(const ClipboardData&) = delete;

    // Raises "Read Error" for a size below 4 or beyond the data.
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t Size_ = 0;
    uint32_t Format_ = 0;
    uint8_t* Data = nullptr;  // Size_ - 4 bytes
};

class VectorHeader : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }
    uint32_t Length = 0;
};

class ArrayDimension : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
    uint32_t Size_ = 0;
    uint32_t IndexOffset = 0;
};

class ArrayHeader : public Object {
public:
    ArrayHeader() : dimensions(MutableArray::create()) {}
    // Stops at the first dimension that fails; a count beyond the data fails before any is made.
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8 + 8 * dimensions->count(); }
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t Type_ = 0;
    uint32_t NumDimensions = 0;
    Ref<MutableArray> dimensions;
};

class PropertyIdentifierAndOffset : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
    uint32_t PropertyIdentifier_ = 0xFFFFFFFF;
    uint32_t Offset = 0;
};

class TypedPropertyValue : public Object {
public:
    TypedPropertyValue() = default;
    explicit TypedPropertyValue(int32_t type) : Type_(type) {}

    bool Read(BaseBinaryInputStream* stream, bool padding);
    bool ReadValue(BaseBinaryInputStream* stream, bool padding);
    uint32_t GetLength(bool padding) const { return 4 + GetValueLength(padding); }
    uint32_t GetValueLength(bool padding) const;
    bool Write(BaseBinaryOutputStream* stream, bool padding) const;
    bool WriteValue(BaseBinaryOutputStream* stream, bool padding) const;

    // Types whose value is read past but not kept.
    static bool IsRecognisedWithoutValue(int32_t type);
    static bool IsAllowedVectorElement(int32_t type);

    int32_t Type_ = VT::EMPTY;
    int16_t nValue = 0;
    int32_t lValue = 0;
    float fValue = 0;
    double dValue = 0;
    Ref<CodePageString> sz;
    uint16_t varBool = 0;
    Ref<FILE_TIME_> ft;
    Ref<ClipboardData> cd;
    Ref<VectorHeader> vh;
    Ref<MutableArray> aVectorObjects;
    Ref<ArrayHeader> ah;
};

}  // namespace tsr

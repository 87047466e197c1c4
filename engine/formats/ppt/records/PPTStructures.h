#pragma once
// The fixed-layout values the slide-show records share (colours, points, ratios, rectangles, a
// date and time, a CD track time) and the two counted string types. They have no header: the
// record that holds one reads and writes it in its body, after checking that the body holds
// kLength bytes. Each reads and writes its fields in layout order, little-endian.
#include <cstdint>

#include "engine/drawing/emf/FILE_TIME_.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class String;

// red, green, blue and an unused byte, written as 0.
class ColorStruct : public Object {
public:
    // Made by the thousand as a deck is read (runs, tab stops, colours, anchors), and freed
    // together: from the small-object pool.
    TSR_SMALL_OBJECT_POOLED
    static constexpr uint32_t kLength = 4;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    bool Match(const ColorStruct* other) const;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// index 0xFE: the components are the colour; 0 to 7: a colour of the slide's scheme.
class ColorIndexStruct : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    static constexpr uint32_t kLength = 4;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }
    bool Match(const ColorIndexStruct* other) const;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t index = 0;
};

class WideColorStruct : public Object {
public:
    static constexpr uint32_t kLength = 6;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }

    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

class DateTimeStruct : public Object {
public:
    static constexpr uint32_t kLength = 16;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }

    SYSTEMTIME_ datetime;
};

class PointStruct : public Object {
public:
    static constexpr uint32_t kLength = 8;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    bool Match(const PointStruct* other) const;

    int32_t x = 0;
    int32_t y = 0;
};

// A range of a shape's text: the positions of its first character and of the character after its
// last.
class TextRange : public Object {
public:
    static constexpr uint32_t kLength = 8;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }
    bool Match(const TextRange* other) const;

    int32_t begin = 0;
    int32_t end = 0;
};

// The three flags of a slide or notes atom, in a 16-bit word; the other bits are written as 0.
class SlideFlags : public Object {
public:
    static constexpr uint32_t kLength = 2;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    bool Match(const SlideFlags* other) const;

    bool fMasterObjects = false;
    bool fMasterScheme = false;
    bool fMasterBackground = false;
};

class RatioStruct : public Object {
public:
    static constexpr uint32_t kLength = 8;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    bool Match(const RatioStruct* other) const;

    int32_t numer = 0;
    int32_t denom = 0;
};

class ScalingStruct : public Object {
public:
    static constexpr uint32_t kLength = 16;
    // x, then y; stops at the first that fails.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    bool Match(const ScalingStruct* other) const;

    RatioStruct x;
    RatioStruct y;
};

// top comes first on disk, then left.
class RectStruct : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    static constexpr uint32_t kLength = 16;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }
    bool Match(const RectStruct* other) const;

    int32_t top = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class SmallRectStruct : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    static constexpr uint32_t kLength = 8;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;
    uint32_t GetLength() const { return kLength; }
    bool Match(const SmallRectStruct* other) const;

    int16_t top = 0;
    int16_t left = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

class TmsfTimeStruct : public Object {
public:
    static constexpr uint32_t kLength = 4;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) const;

    uint8_t track = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t frame = 0;
};

// A counted 8-bit string; the record that holds it stores the count.
class PrintableAnsiString : public Object {
public:
    PrintableAnsiString() = default;
    ~PrintableAnsiString() override;
    PrintableAnsiString(const PrintableAnsiString&) = delete;
    PrintableAnsiString& operator=(const PrintableAnsiString&) = delete;

    // count bytes, checked against the stream before they are allocated.
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t count);
    uint32_t GetLength() const { return m_ulChars; }
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // Keeps the low 8 bits of each character. An empty text sets the count to 0 and keeps the old
    // buffer.
    void SetString(const String* text);

    uint8_t* m_pBytes = nullptr;  // m_ulChars + 1 bytes, the last 0; owned (SafeMalloc)
    uint32_t m_ulChars = 0;
};

// One string of a routing slip: its kind, its length without the terminating byte and the text
// with that byte, kept as read (whatever the last byte holds) and written back as held.
class DocRoutingSlipString : public Object {
public:
    // An empty text with its terminating byte, so that a new string reads back as written.
    DocRoutingSlipString();
    // stringLength + 1 bytes of text, checked against the stream before they are allocated.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr) const;
    uint32_t GetLength() const { return 4 + string.GetLength(); }

    uint16_t stringType = 0;
    uint16_t stringLength = 0;
    PrintableAnsiString string;
};

// A counted UTF-16LE string; the record that holds it stores the count.
class PrintableUnicodeString : public Object {
public:
    PrintableUnicodeString() = default;
    ~PrintableUnicodeString() override;
    PrintableUnicodeString(const PrintableUnicodeString&) = delete;
    PrintableUnicodeString& operator=(const PrintableUnicodeString&) = delete;

    // count characters, checked against the stream before they are allocated.
    bool ReadFromStream(BaseBinaryInputStream* stream, uint16_t count);
    uint32_t GetLength() const { return 2 * m_ulChars; }
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // An empty text sets the count to 0 and keeps the old buffer.
    void SetString(const String* text);
    bool Match(const PrintableUnicodeString* other) const;

    uint8_t* m_pBytes = nullptr;  // 2 * m_ulChars + 2 bytes, the last two 0; owned (SafeMalloc)
    uint32_t m_ulChars = 0;
};

}  // namespace tsr

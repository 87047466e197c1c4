#pragma once
// The structured operands of paragraph and table property modifiers: borders, shadings, the
// table definition with its cell descriptors, the table look, per-cell colour and shading lists,
// the line spacing, and the shape anchor's rectangle.
//
// Two reading forms exist. The buffer form reads one structure at an offset of a buffer and
// answers the offset just after it; the operand form reads a modifier's whole operand (without
// the modifier's size byte) and answers a success flag. Every read is given the size of the bytes
// it may look at: a structure that does not fit reads nothing, leaves the object as it was and
// answers kOperandReadRefused (buffer form) or false (operand form). Writers fill a buffer of
// exactly the length the structure reports.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// What a buffer-form read answers when the structure does not fit in the bytes given.
constexpr uint32_t kOperandReadRefused = 0xFFFFFFFF;

// Whether count bytes from offset lie within size bytes.
inline bool OperandBytesFit(uint32_t size, uint32_t offset, uint32_t count) {
    return offset <= size && count <= size - offset;
}

// Line spacing: dyaLine first, then fMultLinespace (1: dyaLine is in 240ths of a line).
class LSPD : public Object {
public:
    void SetValue(uint32_t value);
    uint32_t GetValue() const;

    uint16_t dyaLine = 0;
    uint16_t fMultLinespace = 0;
};

// A border whose colour is an RGB value (8 bytes). Byte 6 bit 7 and byte 7 are written 0.
class Brc : public Object {
public:
    static constexpr uint16_t GetLength() { return 8; }
    bool Read(const uint8_t* bytes, uint32_t size);
    void Write(uint8_t* bytes) const;

    uint32_t cv = 0;
    uint8_t dptLineWidth = 0;
    uint8_t brcType = 0;
    uint8_t dptSpace = 0;
    bool fShadow = false;
    bool fFrame = false;
};

// The older border, whose colour is an index (4 bytes).
class Brc80 : public Object {
public:
    static constexpr uint16_t GetLength() { return 4; }
    virtual uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    virtual uint32_t Write(uint8_t* bytes, uint32_t offset) const;
    // Raises "Read Error" when the stream ends early.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint8_t dptLineWidth = 0;
    int32_t brcType = 0;
    uint8_t ico = 0;
    uint8_t dptSpace = 0;
    bool fShadow = false;
    bool fFrame = false;

protected:
    void setupFromBytes(const uint8_t* bytes);
};

// A cell border that may be absent: the four bytes FF FF FF FF.
class Brc80MayBeNil : public Brc80 {
public:
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset) override;
    uint32_t Write(uint8_t* bytes, uint32_t offset) const override;
    using Brc80::Read;
    using Brc80::Write;

    bool m_bNoBorder = false;
};

// Shading with RGB colours (10 bytes).
class Shd : public Object {
public:
    static constexpr uint16_t GetLength() { return 10; }
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;
    bool IsShdAuto() const;
    bool IsShdNil() const;
    // The colour the model shows (0xRRGGBBAA): the pattern colour for a solid pattern, else the
    // background; automatic shading and the colour value 0 give defaultColor.
    uint32_t GetColor(uint32_t defaultColor) const;
    // The colour a paragraph or cell is filled with: for a pattern of dots (5 % ... 97.5 %) the
    // mix of its two colours in that share, an automatic pattern colour black and an automatic
    // background white; otherwise GetColor, but for the colour value 0, which is black unless
    // both colours are 0.
    uint32_t GetFillColor(uint32_t defaultColor) const;

    uint32_t cvFore = 0;
    uint32_t cvBack = 0;
    uint16_t ipat = 0;
};

// The older shading, colour indexes and pattern packed in one word.
class Shd80 : public Object {
public:
    static constexpr uint16_t GetLength() { return 2; }
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;
    void SetupFromWord(uint16_t word);
    bool IsShd80Nil() const;
    uint32_t GetColor(uint32_t defaultColor) const;
    // As Shd's, the colour indexes' automatic 0 black for the pattern and white behind it.
    uint32_t GetFillColor(uint32_t defaultColor) const;
    // Whether the pattern is one of dots, whose fill mixes the two colours.
    bool IsDotted() const;

    uint8_t icoFore = 0;
    uint8_t icoBack = 0;
    uint8_t ipat = 0;
};

// The flag word of a cell descriptor. Bit 15 is not kept and is written 0.
class TCGRF : public Object {
public:
    static constexpr uint16_t GetLength() { return 2; }
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;

    uint8_t horzMerge = 0;
    int32_t textFlow = 0;
    int32_t vertMerge = 0;
    int32_t vertAlign = 0;
    int32_t ftsWidth = 0;
    bool fFitText = false;
    bool fNoWrap = false;
    bool fHideMark = false;
};

// One cell of a table definition: flags, preferred width, then the top, left, bottom and right
// borders.
class TC80 : public Object {
public:
    TC80();
    static constexpr uint16_t GetLength() { return TCGRF::GetLength() + 18; }
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;

    Ref<TCGRF> pTcgrf;
    uint16_t wWidth = 0;
    Ref<Brc80MayBeNil> pBrcTop;
    Ref<Brc80MayBeNil> pBrcLeft;
    Ref<Brc80MayBeNil> pBrcBottom;
    Ref<Brc80MayBeNil> pBrcRight;
};

// The operand of the table definition modifier. Its size on file is two bytes, of which the
// modifier keeps the low one as its size byte: the object's first byte is the high one.
class TDefTableOperand : public Object {
public:
    TDefTableOperand();
    // False, changing nothing, when the cell count or the boundaries do not fit in size; cells
    // whose descriptors do not fit whole are given empty descriptors.
    bool Read(const uint8_t* bytes, uint32_t size);
    // False when fewer boundaries or descriptors are held than the cell count needs.
    bool Write(uint8_t* bytes) const;
    // Equals the size on file: the count of bytes after it, plus one.
    uint16_t GetLength() const;
    void AddColumn(int16_t left, int16_t right, TC80* descriptor);

    uint16_t m_usColumns = 0;
    std::vector<int16_t> m_pXASs;
    Ref<MutableArray> m_pTC80s;
};

// Table look flags, bits 0 to 10 in this order.
class Fatl : public Object {
public:
    uint16_t GetWord() const;
    void SetWord(uint16_t word);

    bool fatlBorders = false;
    bool fatlShading = false;
    bool fatlFont = false;
    bool fatlColor = false;
    bool fatlBestFit = false;
    bool fatlHdrRows = false;
    bool fatlLastRow = false;
    bool fatlHdrCols = false;
    bool fatlLastCol = false;
    bool fatlNoRowBands = false;
    bool fatlNoColBands = false;
};

class TLP : public Object {
public:
    TLP();
    static constexpr uint16_t GetLength() { return 4; }
    bool Read(const uint8_t* bytes, uint32_t size);
    bool Write(uint8_t* bytes) const;

    uint16_t itl = 0;
    Ref<Fatl> m_pFatl;
};

// The paragraph border modifiers' operand.
class BrcOperand : public Object {
public:
    BrcOperand();
    static constexpr uint16_t GetOperandLength() { return Brc::GetLength(); }
    bool Read(const uint8_t* bytes, uint32_t size);
    bool Write(uint8_t* bytes) const;

    Ref<Brc> brc;
};

// The paragraph and character shading modifiers' operand.
class SHDOperand : public Object {
public:
    SHDOperand();
    static constexpr uint16_t GetOperandLength() { return Shd::GetLength(); }
    bool Read(const uint8_t* bytes, uint32_t size);
    bool Write(uint8_t* bytes) const;

    Ref<Shd> shd;
};

// One border colour a cell; built, never read.
class BrcCvOperand : public Object {
public:
    void AddColumn(uint32_t color);
    uint16_t GetLength() const;
    bool Write(uint8_t* bytes) const;

    uint32_t m_uiColumns = 0;
    std::vector<uint32_t> m_colors;
};

// One older shading word a cell. A size that is not a whole number of entries reads the whole
// ones.
class DefTableShd80Operand : public Object {
public:
    DefTableShd80Operand();
    bool Read(const uint8_t* bytes, uint32_t size);
    uint16_t GetLength() const;
    bool Write(uint8_t* bytes) const;
    void AddRow(uint8_t icoFore, uint8_t icoBack, uint8_t ipat);

    Ref<MutableArray> m_pShd80s;
};

// One shading a cell, as DefTableShd80Operand.
class DefTableShdOperand : public Object {
public:
    DefTableShdOperand();
    bool Read(const uint8_t* bytes, uint32_t size);
    uint16_t GetLength() const;
    bool Write(uint8_t* bytes) const;
    void AddRow(uint32_t cvFore, uint32_t cvBack, uint16_t ipat);

    Ref<MutableArray> m_pShds;
};

// A rectangle of four signed 32-bit values.
class Rca : public Object {
public:
    // Raises "Read Error" when the stream ends early.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

}  // namespace tsr

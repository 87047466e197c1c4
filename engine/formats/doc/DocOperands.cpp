/*
 * Packs and unpacks the operands of paragraph and table property modifiers between raw
 * little-endian bytes and objects, and turns shadings into colours to show. Larger operands are
 * built from smaller ones: the table definition reads cell descriptors, which read a flag word and
 * four borders, with the offset one read answers becoming the start of the next. Reads check the
 * size given before they decode, while the buffer writers take no size and trust the caller to
 * have allocated what GetLength reports. Shadings choose between a plain colour and a mix of two
 * according to their pattern index.
 */
#include "engine/formats/doc/DocOperands.h"

#include <iterator>

#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// Bits 0-4 hold the spacing, bit 5 the shadow and bit 6 the frame, so spacing 4 with a shadow
// gives 0x24. The mask keeps a spacing above 31 from setting the flag bits.
uint8_t packBorderSpacingByte(uint8_t dptSpace, bool fShadow, bool fFrame) {
    return uint8_t((dptSpace & 0x1F) | (fShadow ? 0x20 : 0) | (fFrame ? 0x40 : 0));
}

void unpackBorderSpacingByte(uint8_t byte, uint8_t& dptSpace, bool& fShadow, bool& fFrame) {
    dptSpace = byte & 0x1F;
    fShadow = (byte & 0x20) != 0;
    fFrame = (byte & 0x40) != 0;
}

// One shading a cell, whole entries only: a remainder of the size is ignored.
template <class Entry>
void readCellShadingEntries(const uint8_t* bytes, uint32_t size, MutableArray* entries) {
    // The fit test runs before Read with the same length, so Read cannot refuse here and offset
    // never becomes the refusal value. With two-byte entries and a size of 7, entries are read at
    // 0, 2 and 4, and the loop ends at 6.
    for (uint32_t offset = 0; OperandBytesFit(size, offset, Entry::GetLength());) {
        Ref<Entry> entry = make<Entry>();
        offset = entry->Read(bytes, size, offset);
        entries->addObject(std::move(entry));
    }
}

template <class Entry>
void writeCellShadingEntries(const Array* entries, uint8_t* bytes) {
    // No bound is checked: the buffer must hold the entry count times the entry length, which is
    // what the owning operand's GetLength answers.
    uint32_t offset = 0;
    for (const Ref<Object>& entry : entries->objects())
        offset = static_cast<const Entry*>(entry.get())->Write(bytes, offset);
}

}  // namespace

// The low word is the spacing and the high word the multiple flag: 0x000100F0 gives dyaLine 240
// and fMultLinespace 1, which is one whole line.
void LSPD::SetValue(uint32_t value) {
    dyaLine = uint16_t(value);
    fMultLinespace = uint16_t(value >> 16);
}

// The flag is widened before the shift, since a 16-bit value would otherwise be promoted to a
// signed int and could be shifted into its sign bit.
uint32_t LSPD::GetValue() const { return dyaLine | uint32_t(fMultLinespace) << 16; }

bool Brc::Read(const uint8_t* bytes, uint32_t size) {
    if (size < GetLength()) return false;
    cv = LittleEndian::LoadDWord(bytes);
    dptLineWidth = bytes[4];
    brcType = bytes[5];
    unpackBorderSpacingByte(bytes[6], dptSpace, fShadow, fFrame);
    return true;
}

void Brc::Write(uint8_t* bytes) const {
    LittleEndian::StoreDWord(bytes, cv);
    bytes[4] = dptLineWidth;
    bytes[5] = brcType;
    bytes[6] = packBorderSpacingByte(dptSpace, fShadow, fFrame);
    bytes[7] = 0;
}

// Checks no size itself; both callers make sure of four bytes first.
void Brc80::setupFromBytes(const uint8_t* bytes) {
    dptLineWidth = bytes[0];
    brcType = bytes[1];
    ico = bytes[2];
    unpackBorderSpacingByte(bytes[3], dptSpace, fShadow, fFrame);
}

uint32_t Brc80::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    setupFromBytes(bytes + offset);
    return offset + GetLength();
}

uint32_t Brc80::Write(uint8_t* bytes, uint32_t offset) const {
    bytes[offset] = dptLineWidth;
    // brcType is held as 32 bits but has one byte on file, so only its low byte is written.
    bytes[offset + 1] = uint8_t(brcType);
    bytes[offset + 2] = ico;
    bytes[offset + 3] = packBorderSpacingByte(dptSpace, fShadow, fFrame);
    return offset + GetLength();
}

bool Brc80::Read(BaseBinaryInputStream* stream) {
    uint8_t bytes[4];
    if (!RirizoReruzu::ReadData(stream, bytes, 0, GetLength(), true)) return false;
    setupFromBytes(bytes);
    return true;
}

bool Brc80::Write(BaseBinaryOutputStream* stream) const {
    uint8_t bytes[4];
    // This call is virtual, so a Brc80MayBeNil written to a stream goes through its own override
    // and an absent border comes out as FF FF FF FF.
    Write(bytes, 0);
    return RirizoReruzu::WriteData(stream, bytes, 0, GetLength());
}

uint32_t Brc80MayBeNil::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    // Tested before decoding, because the same four bytes would otherwise pass for a border of
    // width 255, type 255 and spacing 31 with both flags set. The border fields are not touched in
    // this case, so m_bNoBorder has to be looked at before they are used.
    if (LittleEndian::LoadDWord(bytes + offset) == 0xFFFFFFFF) {
        m_bNoBorder = true;
        return offset + GetLength();
    }
    return Brc80::Read(bytes, size, offset);
}

uint32_t Brc80MayBeNil::Write(uint8_t* bytes, uint32_t offset) const {
    // The flag outranks the fields: while it is set, whatever width, type or colour the object
    // holds is not written.
    if (!m_bNoBorder) return Brc80::Write(bytes, offset);
    LittleEndian::StoreDWord(bytes + offset, 0xFFFFFFFF);
    return offset + GetLength();
}

// The layout is the pattern colour at 0, the background at 4 and the pattern index at 8. Write
// must keep the same offsets.
uint32_t Shd::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    cvFore = LittleEndian::LoadDWord(bytes + offset);
    cvBack = LittleEndian::LoadDWord(bytes + offset + 4);
    ipat = LittleEndian::LoadWord(bytes + offset + 8);
    return offset + GetLength();
}

uint32_t Shd::Write(uint8_t* bytes, uint32_t offset) const {
    LittleEndian::StoreDWord(bytes + offset, cvFore);
    LittleEndian::StoreDWord(bytes + offset + 4, cvBack);
    LittleEndian::StoreWord(bytes + offset + 8, ipat);
    return offset + GetLength();
}

namespace {

// The share of the pattern's colour, in thousandths, that a shading pattern of dots lays over the
// background: the percentages the pattern indexes name (2-13, and 0x23-0x3E in steps of 2.5 %);
// 0 for clear, solid and the striped and crossed patterns.
uint32_t shadingPatternShare(uint16_t ipat) {
    // The position in a table is the pattern index less the table's first index: 2 gives 50 (5 %),
    // 13 gives 900, and 0x2B, the ninth entry of kFine, gives 350.
    static constexpr uint16_t kCoarse[] = {50, 100, 200, 250, 300, 400, 500, 600, 700, 750, 800, 900};
    static constexpr uint16_t kFine[] = {25,  75,  125, 150, 175, 225, 275, 325, 350, 375, 425, 450, 475, 525,
                                         550, 575, 625, 650, 675, 725, 775, 825, 850, 875, 925, 950, 975, 970};
    // The upper bounds come from the table sizes, so adding or removing an entry also changes
    // which indexes count as dots, for GetFillColor and IsDotted alike.
    if (ipat >= 2 && ipat < 2 + std::size(kCoarse)) return kCoarse[ipat - 2];
    if (ipat >= 0x23 && ipat < 0x23 + std::size(kFine)) return kFine[ipat - 0x23];
    return 0;
}

// The colour a pattern of that share of fore over back shows from a distance, as LibreOffice
// fills it: each channel mixed, opaque. Colours are the model's 0xRRGGBBAA.
uint32_t mixedShading(uint32_t fore, uint32_t back, uint32_t share) {
    // Starts with the alpha byte at 0xFF; the loop fills in the three colour bytes above it.
    uint32_t mixed = 0xFF;
    for (uint32_t shift : {24u, 16u, 8u}) {
        const uint32_t f = (fore >> shift) & 0xFF, b = (back >> shift) & 0xFF;
        // Adding 500 rounds to the nearest value. Black at a share of 350 over white gives (0 +
        // 255 * 650 + 500) / 1000 = 166, hence 0xA6A6A6FF. A weighted mean cannot exceed 255, so
        // no channel carries into its neighbour.
        mixed |= ((f * share + b * (1000 - share) + 500) / 1000) << shift;
    }
    return mixed;
}

constexpr uint32_t kShadingBlack = 0x000000FF, kShadingWhite = 0xFFFFFFFF;

// A COLORREF holds red in its low byte; the model's colour holds it in its top byte.
uint32_t modelColorFromColorref(uint32_t c) { return ((c & 0xFF00) << 8) | (c << 24) | ((c >> 8) & 0xFF00) | 0xFF; }

}  // namespace

// Both colours must be automatic and the pattern clear; automatic colours under another pattern do
// not count as automatic shading.
bool Shd::IsShdAuto() const { return cvFore == 0xFF000000 && cvBack == 0xFF000000 && ipat == 0; }

bool Shd::IsShdNil() const { return cvFore == 0xFFFFFFFF && cvBack == 0xFFFFFFFF && ipat == 0; }

// Takes one of the two colours without mixing, then swaps the byte order: a stored 0x00336699 has
// red 0x99 in its low byte and comes out as 0x996633FF.
uint32_t Shd::GetColor(uint32_t defaultColor) const {
    if (IsShdAuto()) return defaultColor;
    const uint32_t c = ipat == 1 ? cvFore : cvBack;
    if (c == 0) return defaultColor;
    return modelColorFromColorref(c);
}

uint32_t Shd::GetFillColor(uint32_t defaultColor) const {
    // A pattern of dots (say 35 %, a grey bar of black dots on white) is its mix of the two
    // colours; its background alone drew such a bar white. An automatic colour (its high byte
    // 0xFF) is black for the pattern and white behind it.
    if (const uint32_t share = shadingPatternShare(ipat)) {
        // Automatic colours are replaced before the conversion, which drops the high byte and
        // would turn 0xFF000000 into black even for the background.
        const uint32_t fore = cvFore >> 24 == 0xFF ? kShadingBlack : modelColorFromColorref(cvFore);
        const uint32_t back = cvBack >> 24 == 0xFF ? kShadingWhite : modelColorFromColorref(cvBack);
        return mixedShading(fore, back, share);
    }
    // The colour value 0 is black, as LibreOffice fills it (a cell of white text on black came out
    // white on white): only a shading whose two colours are both 0, which writers leave for none,
    // fills nothing.
    const uint32_t c = ipat == 1 ? cvFore : cvBack;
    // GetColor treats the value 0 as no colour, so black has to be caught before it is called. A
    // clear pattern with cvFore 0xFF000000 and cvBack 0 answers black, while one with both colours
    // 0 goes on and gets defaultColor.
    if (c == 0 && !IsShdAuto() && (cvFore != 0 || cvBack != 0)) return kShadingBlack;
    return GetColor(defaultColor);
}

uint32_t Shd80::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    SetupFromWord(LittleEndian::LoadWord(bytes + offset));
    return offset + GetLength();
}

uint32_t Shd80::Write(uint8_t* bytes, uint32_t offset) const {
    // Each field is masked to its width so that a value too large cannot spill into the next one.
    // Fore 1, back 8 and pattern 2 give 0x0001 | 0x0100 | 0x0800 = 0x0901.
    LittleEndian::StoreWord(bytes + offset, uint16_t((icoFore & 0x1F) | (icoBack & 0x1F) << 5 | (ipat & 0x3F) << 10));
    return offset + GetLength();
}

void Shd80::SetupFromWord(uint16_t word) {
    icoFore = word & 0x1F;
    icoBack = (word >> 5) & 0x1F;
    // No mask is needed: shifting a 16-bit word right by ten leaves just the six pattern bits.
    ipat = uint8_t(word >> 10);
}

// True when every bit of the word is set, that is for 0xFFFF.
bool Shd80::IsShd80Nil() const { return icoFore == 0x1F && icoBack == 0x1F && ipat == 0x3F; }

uint32_t Shd80::GetColor(uint32_t defaultColor) const {
    const uint8_t index = ipat == 0 ? 0 : ipat == 1 ? icoFore : icoBack;
    return DocHelper::ColorFromIco(index, defaultColor);
}

bool Shd80::IsDotted() const { return shadingPatternShare(ipat) != 0; }

uint32_t Shd80::GetFillColor(uint32_t defaultColor) const {
    // The table of shares is common with Shd; only the source of the colours differs, with black
    // and white handed over as the defaults for pattern and background.
    if (const uint32_t share = shadingPatternShare(ipat))
        return mixedShading(DocHelper::ColorFromIco(icoFore, kShadingBlack), DocHelper::ColorFromIco(icoBack, kShadingWhite),
                            share);
    return GetColor(defaultColor);
}

// Unpacks the word from its lowest bit up. For example 0x2680 gives vertAlign 1 (bit 7), ftsWidth
// 3 (bits 9 and 10) and fNoWrap (bit 13), with the other fields 0 or false.
uint32_t TCGRF::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    const uint16_t word = LittleEndian::LoadWord(bytes + offset);
    horzMerge = word & 0x3;
    textFlow = (word >> 2) & 0x7;
    vertMerge = (word >> 5) & 0x3;
    vertAlign = (word >> 7) & 0x3;
    ftsWidth = (word >> 9) & 0x7;
    fFitText = (word & 0x1000) != 0;
    fNoWrap = (word & 0x2000) != 0;
    fHideMark = (word & 0x4000) != 0;
    return offset + GetLength();
}

uint32_t TCGRF::Write(uint8_t* bytes, uint32_t offset) const {
    // Most of these fields are wider in memory than on file, so they are masked. The signed ones
    // are cast to unsigned before they are shifted, which keeps a negative value from disturbing
    // its neighbours.
    const uint32_t word = (horzMerge & 0x3u) | (uint32_t(textFlow) & 0x7) << 2 | (uint32_t(vertMerge) & 0x3) << 5 |
                          (uint32_t(vertAlign) & 0x3) << 7 | (uint32_t(ftsWidth) & 0x7) << 9 |
                          (fFitText ? 0x1000u : 0) | (fNoWrap ? 0x2000u : 0) | (fHideMark ? 0x4000u : 0);
    LittleEndian::StoreWord(bytes + offset, uint16_t(word));
    return offset + GetLength();
}

// The parts are created here because Read and Write use them without a null test; code that
// replaces one must put another object in its place.
TC80::TC80()
    : pTcgrf(make<TCGRF>()),
      pBrcTop(make<Brc80MayBeNil>()),
      pBrcLeft(make<Brc80MayBeNil>()),
      pBrcBottom(make<Brc80MayBeNil>()),
      pBrcRight(make<Brc80MayBeNil>()) {}

uint32_t TC80::Read(const uint8_t* bytes, uint32_t size, uint32_t offset) {
    // Checked whole first, so that a short descriptor leaves every part as it was.
    if (!OperandBytesFit(size, offset, GetLength())) return kOperandReadRefused;
    offset = pTcgrf->Read(bytes, size, offset);
    wWidth = LittleEndian::LoadWord(bytes + offset);
    offset += 2;
    // Top, left, bottom, right is the order on file and must match the list in Write. The check at
    // the start covers all 20 bytes (2 + 2 + 4 * 4), so none of these reads can refuse.
    for (Brc80MayBeNil* border : {pBrcTop.get(), pBrcLeft.get(), pBrcBottom.get(), pBrcRight.get()})
        offset = border->Read(bytes, size, offset);
    return offset;
}

uint32_t TC80::Write(uint8_t* bytes, uint32_t offset) const {
    offset = pTcgrf->Write(bytes, offset);
    LittleEndian::StoreWord(bytes + offset, wWidth);
    offset += 2;
    for (const Brc80MayBeNil* border : {pBrcTop.get(), pBrcLeft.get(), pBrcBottom.get(), pBrcRight.get()})
        offset = border->Write(bytes, offset);
    return offset;
}

TDefTableOperand::TDefTableOperand() : m_pTC80s(MutableArray::create()) {}

bool TDefTableOperand::Read(const uint8_t* bytes, uint32_t size) {
    if (size < 2) return false;
    const uint16_t columns = bytes[1];
    // A row has one boundary more than it has cells, two bytes each. Three columns need 2 + 2 * 4
    // = 10 bytes, and the cell descriptors start at 10.
    const uint32_t boundariesEnd = 2 + 2u * (columns + 1);
    if (boundariesEnd > size) return false;
    m_usColumns = columns;
    m_pXASs.assign(columns + 1u, 0);
    // Boundaries are signed, so that one may lie left of the origin.
    for (uint32_t i = 0; i <= columns; ++i) m_pXASs[i] = int16_t(LittleEndian::LoadWord(bytes + 2 + 2 * i));
    // Reading again replaces the earlier cells. This comes after the size checks, so a refused
    // operand keeps them.
    m_pTC80s->removeAllObjects();
    uint32_t offset = boundariesEnd;
    for (uint32_t i = 0; i < columns; ++i) {
        // A row whose size holds fewer descriptors than cells describes the rest as empty cells.
        Ref<TC80> cell = make<TC80>();
        // The first descriptor that does not fit sets offset to the refusal value, and the
        // remaining cells stay at their defaults. With three columns and a size of 50, the
        // descriptors at 10 and 30 are read and the third, which would end at 70, is left empty.
        // The list still gets one object per column, as Write requires.
        if (offset != kOperandReadRefused) offset = cell->Read(bytes, size, offset);
        m_pTC80s->addObject(std::move(cell));
    }
    return true;
}

bool TDefTableOperand::Write(uint8_t* bytes) const {
    // Checked before the first byte is written, so a refusal leaves the buffer as it was.
    if (m_pXASs.size() < m_usColumns + 1u || m_pTC80s->count() < m_usColumns) return false;
    // The high byte of the size on file, which the modifier does not write itself.
    bytes[0] = uint8_t(GetLength() >> 8);
    bytes[1] = uint8_t(m_usColumns);
    uint32_t offset = 2;
    for (uint32_t i = 0; i <= m_usColumns; ++i, offset += 2)
        LittleEndian::StoreWord(bytes + offset, uint16_t(m_pXASs[i]));
    for (uint32_t i = 0; i < m_usColumns; ++i)
        offset = static_cast<const TC80*>(m_pTC80s->objectAtIndex(i))->Write(bytes, offset);
    return true;
}

// Per column one descriptor and one boundary (20 + 2), plus the first boundary and the two leading
// bytes. Twelve columns give 12 * 22 + 4 = 268, or 0x010C, of which Write stores the high byte
// 0x01.
uint16_t TDefTableOperand::GetLength() const { return uint16_t(m_usColumns * (TC80::GetLength() + 2) + 4); }

// Neighbouring cells share a boundary, so left matters only for the first column. Adding (0, 100)
// and then (100, 250) leaves the boundaries 0, 100, 250.
void TDefTableOperand::AddColumn(int16_t left, int16_t right, TC80* descriptor) {
    if (m_pXASs.empty()) m_pXASs.push_back(left);
    // Brings the boundaries back to one more than the column count before the new right edge is
    // added, so that the edge lands at the index belonging to this column.
    m_pXASs.resize(m_usColumns + 1u);
    m_pXASs.push_back(right);
    ++m_usColumns;
    m_pTC80s->addObject(descriptor);
}

// The place in this array is the bit number, so the order must stay the same as in SetWord.
// Borders, colour and header rows set bits 0, 3 and 5, which makes 0x29.
uint16_t Fatl::GetWord() const {
    const bool flags[] = {fatlBorders, fatlShading, fatlFont,    fatlColor,      fatlBestFit,   fatlHdrRows,
                          fatlLastRow, fatlHdrCols, fatlLastCol, fatlNoRowBands, fatlNoColBands};
    uint16_t word = 0;
    for (uint32_t bit = 0; bit < sizeof(flags); ++bit)
        if (flags[bit]) word |= uint16_t(1u << bit);
    return word;
}

void Fatl::SetWord(uint16_t word) {
    bool* flags[] = {&fatlBorders, &fatlShading, &fatlFont,    &fatlColor,      &fatlBestFit,   &fatlHdrRows,
                     &fatlLastRow, &fatlHdrCols, &fatlLastCol, &fatlNoRowBands, &fatlNoColBands};
    // Bits 11 to 15 have no field to go to, so a word read and written again has them as 0.
    for (uint32_t bit = 0; bit < sizeof(flags) / sizeof(flags[0]); ++bit) *flags[bit] = (word >> bit) & 1;
}

TLP::TLP() : m_pFatl(make<Fatl>()) {}

bool TLP::Read(const uint8_t* bytes, uint32_t size) {
    if (size < GetLength()) return false;
    itl = LittleEndian::LoadWord(bytes);
    // The flags are replaced in the existing Fatl object, so a reference to it held elsewhere sees
    // the new values.
    m_pFatl->SetWord(LittleEndian::LoadWord(bytes + 2));
    return true;
}

bool TLP::Write(uint8_t* bytes) const {
    LittleEndian::StoreWord(bytes, itl);
    LittleEndian::StoreWord(bytes + 2, m_pFatl->GetWord());
    return true;
}

BrcOperand::BrcOperand() : brc(make<Brc>()) {}

bool BrcOperand::Read(const uint8_t* bytes, uint32_t size) { return brc->Read(bytes, size); }

bool BrcOperand::Write(uint8_t* bytes) const {
    brc->Write(bytes);
    return true;
}

SHDOperand::SHDOperand() : shd(make<Shd>()) {}

// Turns the buffer form's answer, an offset or the refusal value, into the success flag of the
// operand form.
bool SHDOperand::Read(const uint8_t* bytes, uint32_t size) { return shd->Read(bytes, size, 0) != kOperandReadRefused; }

bool SHDOperand::Write(uint8_t* bytes) const {
    shd->Write(bytes, 0);
    return true;
}

// GetLength and Write go by m_uiColumns, not by the vector, so colours should be added here to
// keep the two in step.
void BrcCvOperand::AddColumn(uint32_t color) {
    m_colors.push_back(color);
    m_uiColumns = uint32_t(m_colors.size());
}

uint16_t BrcCvOperand::GetLength() const { return uint16_t(m_uiColumns * 4); }

bool BrcCvOperand::Write(uint8_t* bytes) const {
    for (uint32_t i = 0; i < m_uiColumns; ++i) LittleEndian::StoreDWord(bytes + 4 * i, m_colors[i]);
    return true;
}

DefTableShd80Operand::DefTableShd80Operand() : m_pShd80s(MutableArray::create()) {}

// Succeeds even when no entry fits: a size of 0 or 1 adds nothing and still answers true.
bool DefTableShd80Operand::Read(const uint8_t* bytes, uint32_t size) {
    readCellShadingEntries<Shd80>(bytes, size, m_pShd80s.get());
    return true;
}

uint16_t DefTableShd80Operand::GetLength() const { return uint16_t(m_pShd80s->count() * Shd80::GetLength()); }

bool DefTableShd80Operand::Write(uint8_t* bytes) const {
    writeCellShadingEntries<Shd80>(m_pShd80s.get(), bytes);
    return true;
}

// Values are kept as given and cut to their bit widths when written: an index of 33 goes to file
// as 1.
void DefTableShd80Operand::AddRow(uint8_t icoFore, uint8_t icoBack, uint8_t ipat) {
    Ref<Shd80> shading = make<Shd80>();
    shading->icoFore = icoFore;
    shading->icoBack = icoBack;
    shading->ipat = ipat;
    m_pShd80s->addObject(std::move(shading));
}

DefTableShdOperand::DefTableShdOperand() : m_pShds(MutableArray::create()) {}

// Entries take ten bytes here, so a size of 25 yields two and leaves the last five bytes unread.
bool DefTableShdOperand::Read(const uint8_t* bytes, uint32_t size) {
    readCellShadingEntries<Shd>(bytes, size, m_pShds.get());
    return true;
}

uint16_t DefTableShdOperand::GetLength() const { return uint16_t(m_pShds->count() * Shd::GetLength()); }

bool DefTableShdOperand::Write(uint8_t* bytes) const {
    writeCellShadingEntries<Shd>(m_pShds.get(), bytes);
    return true;
}

// The colours are expected in file order, with red in the low byte, not as the 0xRRGGBBAA that
// GetColor answers.
void DefTableShdOperand::AddRow(uint32_t cvFore, uint32_t cvBack, uint16_t ipat) {
    Ref<Shd> shading = make<Shd>();
    shading->cvFore = cvFore;
    shading->cvBack = cvBack;
    shading->ipat = ipat;
    m_pShds->addObject(std::move(shading));
}

// The order left, top, right, bottom is the order in the stream, so these calls must not be
// rearranged.
bool Rca::Read(BaseBinaryInputStream* stream) {
    left = RirizoReruzu::ReadIntX(stream);
    top = RirizoReruzu::ReadIntX(stream);
    right = RirizoReruzu::ReadIntX(stream);
    bottom = RirizoReruzu::ReadIntX(stream);
    return true;
}

bool Rca::Write(BaseBinaryOutputStream* stream) const {
    // Stops at the first write that fails; the values before it are already in the stream by then.
    return RirizoReruzu::WriteInt(stream, left) && RirizoReruzu::WriteInt(stream, top) &&
           RirizoReruzu::WriteInt(stream, right) && RirizoReruzu::WriteInt(stream, bottom);
}

}  // namespace tsr

#pragma once
// The character and paragraph runs kept on formatted disk pages: each covers an FC range of the
// text and holds the property modifiers that apply to it. Also the BX entry of a paragraph page
// and the small fixed-size string record LPXCharBuffer9.
#include <cstdint>

#include "engine/formats/doc/PX.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Data;
class String;

constexpr uint16_t sprmCFSpec = 0x0855;
// A field's hidden instruction, a data character, and where its record lies in the Data stream.
constexpr uint16_t sprmCFFldVanish = 0x0802;
constexpr uint16_t sprmCFData = 0x0806;
constexpr uint16_t sprmCPicLocation = 0x6A03;
constexpr uint16_t sprmCSymbol = 0x6A09;
// No proofing, and sub- or superscript (a note's reference mark).
constexpr uint16_t sprmCFNoProof = 0x0875;
constexpr uint16_t sprmCIss = 0x2A48;
// Revision marks and the character style of a run.
constexpr uint16_t sprmCFRMarkDel = 0x0800;
constexpr uint16_t sprmCFRMarkIns = 0x0801;
constexpr uint16_t sprmCIbstRMark = 0x4804;
constexpr uint16_t sprmCIbstRMarkDel = 0x4863;
constexpr uint16_t sprmCDttmRMark = 0x6805;
constexpr uint16_t sprmCDttmRMarkDel = 0x6864;
constexpr uint16_t sprmCIstd = 0x4A30;
// Section break kind and column count.
constexpr uint16_t sprmSBkc = 0x3009;
constexpr uint16_t sprmSFTitlePage = 0x300A;
constexpr uint16_t sprmSCcolumns = 0x500B;
// Page setup of a section, lengths in twips.
constexpr uint16_t sprmSDxaColumns = 0x900C;
constexpr uint16_t sprmSDyaTop = 0x9023;
constexpr uint16_t sprmSDyaBottom = 0x9024;
constexpr uint16_t sprmSDyaLinePitch = 0x9031;
constexpr uint16_t sprmSDyaHdrTop = 0xB017;
constexpr uint16_t sprmSDyaHdrBottom = 0xB018;
constexpr uint16_t sprmSXaPage = 0xB01F;
constexpr uint16_t sprmSYaPage = 0xB020;
constexpr uint16_t sprmSDxaLeft = 0xB021;
constexpr uint16_t sprmSDxaRight = 0xB022;
constexpr uint16_t sprmSDzaGutter = 0xB025;
constexpr uint16_t sprmPHugePapx = 0x6646;
constexpr uint16_t sprmPTableProps = 0x646B;

// A character run: on a page, a count byte and that many bytes of modifiers.
class CHPX : public PX {
public:
    CHPX(uint32_t fcMin, uint32_t fcMax) : PX(fcMin, fcMax) {}  // init

    // Reads modifiers until the bytes consumed reach or pass the count byte, the last one kept
    // whole. False when a modifier is refused; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    // False, writing nothing, when the modifiers pass 255 bytes (the count is one byte).
    bool Write(BaseBinaryOutputStream* stream) const;
    // Cached at the first question and not recomputed when the modifiers change.
    bool IsSpecial();
    Ref<PX> copy() const override;
    void CopyExtra(PX* target) const override;

    // -1 not yet known, 0 no, 1 yes.
    int32_t m_b3Special = -1;
};

// A paragraph run: a style index and modifiers. In page form the size is counted in words (cb,
// or cb 0 and then cb'); in plain form it is one byte counting the style index and modifiers.
class PAPX : public PX {
public:
    PAPX(uint32_t fcMin, uint32_t fcMax) : PX(fcMin, fcMax) {}  // init

    // dataStream holds the Data stream's bytes, for runs whose modifiers were moved there (none
    // is an empty stream). A size below 2 gives a run without modifiers and style index 0,
    // nothing read past the size. False when a modifier is refused; "Read Error" is raised when
    // the stream ends early or a moved group leaves the Data bytes.
    bool Read(BaseBinaryInputStream* stream, const Data* dataStream, bool plainForm);
    // Appends to this run's modifiers the group stored at offset of the Data stream.
    bool ReadHugePapx(BaseBinaryInputStream* stream, const Data* dataStream, uint32_t offset);
    // Always even in page form.
    uint32_t GetLength(bool plainForm) const;
    // False, writing nothing, when the size cannot be encoded: a page-form run of 512 bytes or
    // more (such runs go to the Data stream first), a plain-form size past 255.
    bool Write(BaseBinaryOutputStream* stream, bool plainForm) const;
    bool MatchProperties(const PX* other) const override;
    Ref<PX> copy() const override;
    void CopyExtra(PX* target) const override;

    uint16_t m_usISTD = 0;
};

// The word offset of a paragraph run on its page, followed there by a 12-byte PHE.
class BX : public Object {
public:
    BX() = default;

    // The PHE is skipped; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);

    uint8_t m_cbPAPXOffset = 0;
};

// A count and nine UTF-16 characters (20 bytes on file).
class LPXCharBuffer9 : public Object {
public:
    LPXCharBuffer9() = default;  // init: empty
    // Texts of more than nine characters are cut to nine.
    static Ref<LPXCharBuffer9> initWithString(const String* text);
    static uint32_t GetLength() { return 20; }

    // A stored count above 9 is taken as 9; the characters after the count read as zeros.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint16_t cch = 0;
    char16_t xcharArray[10] = {};
};

}  // namespace tsr

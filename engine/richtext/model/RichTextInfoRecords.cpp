// The records of the infos in the engine's byte format. Reading replaces an info's mask and
// stored values; its parent, owner and named-style link stay. Values no writer produces are
// refused, so a style read from foreign clipboard data holds only what the model can hold.
#include <cmath>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr {

namespace {

// The font name is the one string field of the infos: presence byte, 32-bit count of code units,
// the units.
Ref<String> readInfoRecordString(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // Callers go on to use what they read without a further test, so they count on Fail not
    // returning. The offset is passed by reference and moves past the string.
    ObjectRef holder;
    if (!RirizoReruzu::ReadStringFromByteArray(buffer, offset, &holder, context->m_uiBufferLength))
        DocSerializeHelper::Fail();
    return Ref<String>(cast<String>(holder.Dereference().get()));
}

void writeInfoRecordString(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context, const String* text) {
    const uint32_t length = RirizoReruzu::GetStringLength(text);
    // Checked here because the string writer is not told the buffer's size. The offset is tested
    // first so that the subtraction cannot wrap below zero: with a buffer of 100 and an offset of
    // 90, a string of 12 bytes is more than the 10 left and fails.
    if (offset > context->m_uiBufferLength || length > context->m_uiBufferLength - offset) DocSerializeHelper::Fail();
    RirizoReruzu::WriteStringToByteArray(buffer, offset, text);
}

// Where margins given as fractions of the font size are marked: bits no margin property uses, so
// a record without fractions keeps the plain layout, and the mask read back is the one written.
constexpr uint16_t kMarginRecordTopFractionBit = 0x0001;
constexpr uint16_t kMarginRecordBottomFractionBit = 0x0008;
// Write keeps just these bits of the mask, so no other bit of it can be read back as a fraction
// mark.
constexpr uint16_t kMarginRecordValueBits =
    MarginInfo::kLeftMarginBit | MarginInfo::kRightMarginBit | MarginInfo::kTopMarginBit | MarginInfo::kBottomMarginBit;

// An ignore stop is written as the high bit of its type, which no stop type uses.
constexpr uint16_t kTabStopRecordIgnoreBit = 0x8000;

}  // namespace

// --- InfoBase (and FormatStyleBase, which writes nothing more: the named-style link is not kept)

uint32_t InfoBase::GetLength(DocSerializeHelper*) { return 2; }

// Runs first in the records that use it, because the mask decides which optional fields follow. A
// field read before it could not know whether it is there.
void InfoBase::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    m_wMask_ = context->ReadUInt16(buffer, offset);
}

void InfoBase::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    context->WriteUInt16(buffer, offset, m_wMask_);
}

// --- CharacterStyle

// The caps byte's top two bits carry the hidden property, which the mask's bits (the other
// properties', and above them other users') cannot: whether it is set, and its value. Caps styles
// are small numbers, so older records read as no hidden property set; without the bits a paste of
// hidden text brought it back visible.
constexpr uint8_t kCapsByteHiddenSetBit = 0x80;
// Counts only together with the set bit. With a caps style of 2, hidden text gives 0x80 + 0x40 + 2
// = 0xC2, text explicitly set to visible gives 0x82, and text without the property gives 0x02.
constexpr uint8_t kCapsByteHiddenBit = 0x40;
// Leaves room for caps styles from 0 to 63.
constexpr uint8_t kCapsByteStyleBits = 0x3F;

// The 30 bytes are two flags, three one-byte styles, two 4-byte colours, two 8-byte doubles and
// the caps byte: 2 + 3 + 8 + 16 + 1. The font name's length already includes its presence byte and
// count. A field added to Read and Write has to be added here too.
uint32_t CharacterStyle::GetLength(DocSerializeHelper* context) {
    return InfoBase::GetLength(context) + 30 + RirizoReruzu::GetStringLength(m_psFontName_.get());
}

// Takes the fields in exactly the order Write puts them. The record has no field tags, so a
// swapped or skipped read would shift everything after it.
void CharacterStyle::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    m_bBold = context->ReadFlag(buffer, offset);
    m_bItalic = context->ReadFlag(buffer, offset);
    m_eUnderline = context->ReadUInt8(buffer, offset);
    m_eStrikethrough = context->ReadUInt8(buffer, offset);
    m_eSuperSubscript = context->ReadUInt8(buffer, offset);
    m_colText = context->ReadUInt32(buffer, offset);
    m_colHighlight = context->ReadUInt32(buffer, offset);
    m_fontSize_ = context->ReadDouble(buffer, offset);
    // Held in a local until checked, so the member never takes a refused scale. The negated
    // comparison also refuses NaN, which a plain "scale <= 0" would let through; infinity needs
    // the second test.
    const double scale = context->ReadDouble(buffer, offset);
    // The shown size is divided by the scale when it is set.
    if (!(scale > 0) || !std::isfinite(scale)) DocSerializeHelper::Fail();
    m_dFontScale = scale;
    m_psFontName_ = readInfoRecordString(buffer, offset, context);
    const uint8_t caps = context->ReadUInt8(buffer, offset);
    m_eCapsStyle = caps & kCapsByteStyleBits;
    m_bHiddenSet = (caps & kCapsByteHiddenSetBit) != 0;
    // A record with the hidden bit but not the set bit reads as not hidden, so an unset property
    // never carries a value of true.
    m_bHidden = m_bHiddenSet && (caps & kCapsByteHiddenBit) != 0;
}

void CharacterStyle::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bBold);
    context->WriteFlag(buffer, offset, m_bItalic);
    context->WriteUInt8(buffer, offset, uint8_t(m_eUnderline));
    context->WriteUInt8(buffer, offset, uint8_t(m_eStrikethrough));
    context->WriteUInt8(buffer, offset, uint8_t(m_eSuperSubscript));
    context->WriteUInt32(buffer, offset, m_colText);
    context->WriteUInt32(buffer, offset, m_colHighlight);
    context->WriteDouble(buffer, offset, m_fontSize_);
    context->WriteDouble(buffer, offset, m_dFontScale);
    writeInfoRecordString(buffer, offset, context, m_psFontName_.get());
    // Masked so that a caps style above 63 cannot spill into the two hidden bits.
    uint8_t caps = uint8_t(m_eCapsStyle) & kCapsByteStyleBits;
    // The value goes out only when the property is set, which matches what Read accepts.
    if (m_bHiddenSet) caps |= kCapsByteHiddenSetBit | (m_bHidden ? kCapsByteHiddenBit : 0);
    context->WriteUInt8(buffer, offset, caps);
}

// --- BorderInfo

// The colour follows the four flags only while its mask bit is set, and the room (the line's
// width and the four distances, as doubles) after it only while its own is.
uint32_t BorderInfo::GetLength(DocSerializeHelper* context) {
    // With the 2-byte mask a plain record takes 6 bytes, one with a colour 10, one with room 46
    // (five doubles more), and one with both 50.
    return InfoBase::GetLength(context) + 4 + (m_wMask_ & kColorBit ? 4 : 0) + (m_wMask_ & kRoomBit ? 40 : 0);
}

void BorderInfo::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    m_bTopBorder = context->ReadFlag(buffer, offset);
    m_bBottomBorder = context->ReadFlag(buffer, offset);
    m_bLeftBorder = context->ReadFlag(buffer, offset);
    m_bRightBorder = context->ReadFlag(buffer, offset);
    // Without a colour in the record the info goes back to black, so no colour from before the
    // read is left behind.
    m_uiColor = m_wMask_ & kColorBit ? context->ReadUInt32(buffer, offset) : kBlack;
    if (m_wMask_ & kRoomBit) {
        // The width comes first, then the four distances in the order of the array. The model
        // holds floats and the record doubles; widening a float is exact, so narrowing it here
        // gives back the value written.
        const float width = float(context->ReadDouble(buffer, offset));
        std::array<float, 4> spaces{};
        for (float& space : spaces) space = float(context->ReadDouble(buffer, offset));
        SetRoom_(width, spaces);
    }
}

void BorderInfo::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bTopBorder);
    context->WriteFlag(buffer, offset, m_bBottomBorder);
    context->WriteFlag(buffer, offset, m_bLeftBorder);
    context->WriteFlag(buffer, offset, m_bRightBorder);
    // Tests the same mask bits as GetLength and Read. The mask has already gone out as it stands,
    // so a block must be written whenever its bit is set, or the reader would take the next
    // record's bytes for it.
    if (m_wMask_ & kColorBit) context->WriteUInt32(buffer, offset, m_uiColor);
    if (m_wMask_ & kRoomBit) {
        context->WriteDouble(buffer, offset, m_lineWidth);
        for (float space : m_spaces) context->WriteDouble(buffer, offset, space);
    }
}

// --- MarginInfo

uint32_t MarginInfo::GetLength(DocSerializeHelper* context) { return InfoBase::GetLength(context) + 32; }

// Reads the mask itself instead of through InfoBase::Read, because two bits of it are fraction
// marks that must not get into the model's mask.
void MarginInfo::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const uint16_t stored = context->ReadUInt16(buffer, offset);
    // A stored value of the top margin bit plus 0x0001 gives a mask with the top margin bit alone
    // and a top margin marked as a fraction.
    m_wMask_ = stored & ~(kMarginRecordTopFractionBit | kMarginRecordBottomFractionBit);
    m_bTopMarginIsPercentage = (stored & kMarginRecordTopFractionBit) != 0;
    m_bBottomMarginIsPercentage = (stored & kMarginRecordBottomFractionBit) != 0;
    // The four doubles are in every record, whatever the mask says, which is why the length is
    // fixed at 2 + 32 bytes.
    m_leftMargin = context->ReadDouble(buffer, offset);
    m_rightMargin = context->ReadDouble(buffer, offset);
    m_topMargin = context->ReadDouble(buffer, offset);
    m_bottomMargin = context->ReadDouble(buffer, offset);
}

void MarginInfo::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // The fraction marks are added to a local copy, so writing leaves the info's own mask as it
    // was.
    uint16_t stored = m_wMask_ & kMarginRecordValueBits;
    if (m_bTopMarginIsPercentage) stored |= kMarginRecordTopFractionBit;
    if (m_bBottomMarginIsPercentage) stored |= kMarginRecordBottomFractionBit;
    context->WriteUInt16(buffer, offset, stored);
    context->WriteDouble(buffer, offset, m_leftMargin);
    context->WriteDouble(buffer, offset, m_rightMargin);
    context->WriteDouble(buffer, offset, m_topMargin);
    context->WriteDouble(buffer, offset, m_bottomMargin);
}

// --- PaperInfo

uint32_t PaperInfo::GetLength(DocSerializeHelper* context) { return InfoBase::GetLength(context) + 17; }

// The mask does not decide what is present here: two doubles and a flag always follow it, 19 bytes
// in all.
void PaperInfo::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    m_width = context->ReadDouble(buffer, offset);
    m_height = context->ReadDouble(buffer, offset);
    m_bPortrait = context->ReadFlag(buffer, offset);
}

void PaperInfo::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    context->WriteDouble(buffer, offset, m_width);
    context->WriteDouble(buffer, offset, m_height);
    context->WriteFlag(buffer, offset, m_bPortrait);
}

// --- LineSpacing

uint32_t LineSpacing::GetLength(DocSerializeHelper* context) { return InfoBase::GetLength(context) + 17; }

// The flag telling whether the first number is a multiplier or a size comes after that number, and
// the reduction comes last. Write keeps the same order.
void LineSpacing::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    m_dMultiplierOrSize = context->ReadDouble(buffer, offset);
    m_bMultiplier = context->ReadFlag(buffer, offset);
    m_dLineSpacingReduction = context->ReadDouble(buffer, offset);
}

void LineSpacing::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    context->WriteDouble(buffer, offset, m_dMultiplierOrSize);
    context->WriteFlag(buffer, offset, m_bMultiplier);
    context->WriteDouble(buffer, offset, m_dLineSpacingReduction);
}

// --- TabStop1

uint32_t TabStop1::GetLength(DocSerializeHelper*) { return 12; }

// A stop has no mask, so it is 8 + 2 + 2 = 12 bytes, the size TabInfo counts with. All three
// values are read and checked before the first is stored, so a refused stop is left unchanged.
void TabStop1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const double position = context->ReadDouble(buffer, offset);
    const uint16_t type = context->ReadUInt16(buffer, offset);
    const uint16_t leader = context->ReadUInt16(buffer, offset);
    // The ignore bit has to go before the range test, or every ignored stop would be refused. A
    // type of 0x8001 is kind 1 with the stop ignored.
    const uint16_t kind = type & ~kTabStopRecordIgnoreBit;
    if (kind > kBar) DocSerializeHelper::Fail();
    if (leader > kUnderscoreLeader) DocSerializeHelper::Fail();
    m_position = position;
    m_eType = kind;
    m_eLeaderType = leader;
    m_bIgnoreStop = (type & kTabStopRecordIgnoreBit) != 0;
}

void TabStop1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    context->WriteDouble(buffer, offset, m_position);
    uint16_t type = uint16_t(m_eType);
    // Sets the bit on the local copy only; the stop's own type stays a plain kind.
    if (m_bIgnoreStop) type |= kTabStopRecordIgnoreBit;
    context->WriteUInt16(buffer, offset, type);
    context->WriteUInt16(buffer, offset, uint16_t(m_eLeaderType));
}

// --- TabInfo

uint32_t TabInfo::GetLength(DocSerializeHelper* context) {
    // A missing list counts as no stops. Three stops give 2 + 2 + 36 = 40 bytes.
    return InfoBase::GetLength(context) + 2 + 12 * (m_pTabStops ? m_pTabStops->count() : 0);
}

void TabInfo::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    const uint16_t count = context->ReadUInt16(buffer, offset);
    // Leaves before a list is made, so an info without one stays without one.
    if (count == 0) return;
    // Refuses a count the rest of the buffer cannot hold before any stop is made. The product
    // cannot overflow: 65535 * 12 is 786420. The subtraction relies on the reads so far having
    // kept the offset within the buffer.
    if (uint32_t(count) * 12 > context->m_uiBufferLength - offset) DocSerializeHelper::Fail();
    if (!m_pTabStops) m_pTabStops = MutableArray::create();
    for (uint16_t i = 0; i < count; ++i) {
        Ref<TabStop1> stop = make<TabStop1>(false);
        stop->Read(buffer, offset, context);
        m_pTabStops->addObject(stop);
    }
}

void TabInfo::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    // A missing list and an empty one are written alike, as a count of 0.
    const uint32_t count = m_pTabStops ? m_pTabStops->count() : 0;
    context->WriteCount16(buffer, offset, count);
    for (uint32_t i = 0; i < count; ++i) cast<TabStop1>(m_pTabStops->objectAtIndex(i))->Write(buffer, offset, context);
}

// --- ListInfo

uint32_t ListInfo::GetLength(DocSerializeHelper* context) {
    // The fixed 10 bytes are two flags and two 32-bit numbers. Each optional field is counted
    // under the mask bit that Read and Write test for it. A record with just a bullet size and a
    // list key takes 2 + 10 + 4 + 4 = 20 bytes. The number-from-zero bit adds nothing, as it has
    // no field of its own.
    uint32_t length = InfoBase::GetLength(context) + 10;
    if (m_wMask_ & kBulletTextBit) length += RirizoReruzu::GetStringLength(m_psBulletText.get());
    if (m_wMask_ & kBulletFontNameBit) length += RirizoReruzu::GetStringLength(m_psBulletFontName.get());
    if (m_wMask_ & kBulletSizeBit) length += 4;
    if (m_wMask_ & kNumberSchemeBit) length += 4;
    if (m_wMask_ & kNumberTextBit) length += RirizoReruzu::GetStringLength(m_psNumberText.get());
    if (m_wMask_ & kListKeyBit) length += 4;
    if (m_wMask_ & kLabelFollowBit) length += 4;
    return length;
}

void ListInfo::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    m_bList = context->ReadFlag(buffer, offset);
    m_bNumbered = context->ReadFlag(buffer, offset);
    m_uiNumber = context->ReadUInt32(buffer, offset);
    // Checked in a local first, so a level beyond the deepest one never reaches the member.
    const uint32_t level = context->ReadUInt32(buffer, offset);
    if (level > kMaxIndentLevel) DocSerializeHelper::Fail();
    m_uiIndentLevel_ = level;
    // A clear bit sets the string to null, so text from before the read does not outlive it. With
    // the bit set the string may still be absent by its own presence byte.
    m_psBulletText = (m_wMask_ & kBulletTextBit) ? readInfoRecordString(buffer, offset, context) : nullptr;
    m_psBulletFontName = (m_wMask_ & kBulletFontNameBit) ? readInfoRecordString(buffer, offset, context) : nullptr;
    // In 1/100,000 of the text's size, or negated hundredths of a point.
    if (m_wMask_ & kBulletSizeBit) {
        // The cast brings back the sign that tells the two units apart: 80000 gives 0.8 of the
        // text's size, and -1050 gives -10.5, a size of 10.5 points.
        const int32_t size = int32_t(context->ReadUInt32(buffer, offset));
        m_dBulletSize = size < 0 ? size / 100.0 : size / 100000.0;
    }
    if (m_wMask_ & kNumberSchemeBit) {
        const uint32_t scheme = context->ReadUInt32(buffer, offset);
        // Compared unsigned, so a negative number, which arrives as a very large one, is refused
        // by the same test.
        if (scheme >= uint32_t(kNumberSchemeCount)) DocSerializeHelper::Fail();
        m_iNumberScheme = int32_t(scheme);
    }
    m_psNumberText = (m_wMask_ & kNumberTextBit) ? readInfoRecordString(buffer, offset, context) : nullptr;
    m_uiListKey = (m_wMask_ & kListKeyBit) ? context->ReadUInt32(buffer, offset) : 0;
    // The bit alone says it: the record's number is then the paragraph's own 0.
    m_bNumberFromZero = (m_wMask_ & kNumberFromZeroBit) != 0;
    if (m_wMask_ & kLabelFollowBit) {
        const uint32_t follow = context->ReadUInt32(buffer, offset);
        // The last value of its kind, so this one comparison bounds the field.
        if (follow > kFollowNothing) DocSerializeHelper::Fail();
        m_uiLabelFollow = follow;
    }
}

void ListInfo::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bList);
    context->WriteFlag(buffer, offset, m_bNumbered);
    context->WriteUInt32(buffer, offset, m_uiNumber);
    context->WriteUInt32(buffer, offset, m_uiIndentLevel_);
    if (m_wMask_ & kBulletTextBit) writeInfoRecordString(buffer, offset, context, m_psBulletText.get());
    if (m_wMask_ & kBulletFontNameBit) writeInfoRecordString(buffer, offset, context, m_psBulletFontName.get());
    if (m_wMask_ & kBulletSizeBit) {
        // The reverse of the scaling in Read: 0.8 becomes 80000 and -10.5 becomes -1050.
        const double scaled = m_dBulletSize < 0 ? m_dBulletSize * 100 : m_dBulletSize * 100000;
        // The limits keep the number within 32 bits before the cast: at most 1000 times the text's
        // size, or 1,000,000 points. fmax returns its other argument for NaN, so lround always
        // gets a finite number. Rounding instead of cutting keeps a product just below a whole
        // number from losing one.
        context->WriteUInt32(buffer, offset, uint32_t(int32_t(std::lround(std::fmin(std::fmax(scaled, -1e8), 1e8)))));
    }
    if (m_wMask_ & kNumberSchemeBit) context->WriteUInt32(buffer, offset, uint32_t(m_iNumberScheme));
    if (m_wMask_ & kNumberTextBit) writeInfoRecordString(buffer, offset, context, m_psNumberText.get());
    if (m_wMask_ & kListKeyBit) context->WriteUInt32(buffer, offset, m_uiListKey);
    if (m_wMask_ & kLabelFollowBit) context->WriteUInt32(buffer, offset, m_uiLabelFollow);
}

// --- ParagraphStyle1: the background colour, the page break before and the keep flags follow the
// borders only when the mask marks them, so a style without them keeps the plain layout.

uint32_t ParagraphStyle1::GetLength(DocSerializeHelper* context) {
    // The fixed part is four presence flags (margins, line spacing, tabs, borders), the first-line
    // offset, the adjacent-style flag and the alignment. The list info has no flag because it is
    // in every record. With no optional part and a plain list this comes to 2 + 17 + 12 = 31
    // bytes.
    uint32_t length = InfoBase::GetLength(context) + 4 + 8 + 1 + 4 + GetListInfo()->GetLength(context);
    if (m_pMarginInfo) length += m_pMarginInfo->GetLength(context);
    if (m_pLineSpacing) length += m_pLineSpacing->GetLength(context);
    if (m_pTabInfo) length += m_pTabInfo->GetLength(context);
    if (m_pBorderInfo) length += m_pBorderInfo->GetLength(context);
    if (m_wMask_ & kBackgroundColorBit) length += 4;
    if (m_wMask_ & kPageBreakBeforeBit) length += 1;
    if (m_wMask_ & kKeepBit) length += 1;
    return length;
}

// Nested records carry no length of their own, so each must consume exactly what it wrote for the
// next field to be found.
void ParagraphStyle1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    InfoBase::Read(buffer, offset, context);
    const bool hasBackground = (m_wMask_ & kBackgroundColorBit) != 0;
    const bool hasPageBreakBefore = (m_wMask_ & kPageBreakBeforeBit) != 0;
    // The presence flag stands directly before its record, and the nested info is made only when
    // there is one to read.
    if (context->ReadFlag(buffer, offset)) GetOrCreateMarginInfo()->Read(buffer, offset, context);
    m_firstLineOffset = context->ReadDouble(buffer, offset);
    if (context->ReadFlag(buffer, offset)) GetOrCreateLineSpacing()->Read(buffer, offset, context);
    m_bNoSpaceWhenAdjacentSameStyle = context->ReadFlag(buffer, offset);
    const uint32_t alignment = context->ReadUInt32(buffer, offset);
    // The unsigned comparison also refuses negative alignments, so the cast below always gives a
    // known one.
    if (alignment > uint32_t(kAlignDistributed)) DocSerializeHelper::Fail();
    m_eAlignment = int32_t(alignment);
    GetListInfo()->Read(buffer, offset, context);
    if (context->ReadFlag(buffer, offset)) GetOrCreateTabInfo()->Read(buffer, offset, context);
    if (context->ReadFlag(buffer, offset)) GetOrCreateBorderInfo()->Read(buffer, offset, context);
    if (hasBackground) m_colBackground = context->ReadUInt32(buffer, offset);
    if (hasPageBreakBefore) m_bPageBreakBefore = context->ReadFlag(buffer, offset);
    if (m_wMask_ & kKeepBit) {
        const uint8_t keeps = context->ReadUInt8(buffer, offset);
        // Only the two low bits have a meaning. 1 is keep with next, 2 is keep together, 3 is
        // both; anything higher is refused.
        if (keeps > 3) DocSerializeHelper::Fail();
        m_bKeepWithNext = (keeps & 1) != 0;
        m_bKeepTogether = (keeps & 2) != 0;
    }
}

void ParagraphStyle1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    ListInfo* list = GetListInfo();
    InfoBase::Write(buffer, offset, context);
    // Each optional info writes its flag even when it is null, as Read takes the flag without
    // condition.
    context->WriteFlag(buffer, offset, m_pMarginInfo != nullptr);
    if (m_pMarginInfo) m_pMarginInfo->Write(buffer, offset, context);
    context->WriteDouble(buffer, offset, m_firstLineOffset);
    context->WriteFlag(buffer, offset, m_pLineSpacing != nullptr);
    if (m_pLineSpacing) m_pLineSpacing->Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bNoSpaceWhenAdjacentSameStyle);
    context->WriteUInt32(buffer, offset, uint32_t(m_eAlignment));
    list->Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_pTabInfo != nullptr);
    if (m_pTabInfo) m_pTabInfo->Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_pBorderInfo != nullptr);
    if (m_pBorderInfo) m_pBorderInfo->Write(buffer, offset, context);
    // The three trailing fields go by the mask alone, already written at the start, and their
    // order must match Read.
    if (m_wMask_ & kBackgroundColorBit) context->WriteUInt32(buffer, offset, m_colBackground);
    if (m_wMask_ & kPageBreakBeforeBit) context->WriteFlag(buffer, offset, m_bPageBreakBefore);
    // Both keep flags share one byte and one mask bit, so a style with the bit set and both flags
    // off still writes a 0.
    if (m_wMask_ & kKeepBit)
        context->WriteUInt8(buffer, offset, uint8_t((m_bKeepWithNext ? 1 : 0) | (m_bKeepTogether ? 2 : 0)));
}

// --- NamedStyle

uint32_t NamedStyle::GetLength(DocSerializeHelper* context) {
    // Four bytes for the count and two for each code unit: "Body" takes 4 + 8 = 12 before the two
    // styles. Both styles must exist, as neither is tested for null here or in Read and Write.
    return 4 + 2 * (m_psName ? m_psName->length() : 0) + m_pCharacterStyle->GetLength(context) +
           m_pParagraphStyle->GetLength(context);
}

void NamedStyle::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // The name is counted in bytes, unlike the font name, which is counted in code units.
    const uint32_t byteCount = context->ReadUInt32(buffer, offset);
    std::u16string name = context->ReadCodeUnits(buffer, offset, byteCount);
    // A count of 0 leaves the name as it is, since it stands for a missing name as well as for an
    // empty one.
    if (byteCount != 0) m_psName = String::create(std::move(name));
    // The character style always comes before the paragraph style; nothing in the record marks
    // where one ends and the other begins.
    m_pCharacterStyle->Read(buffer, offset, context);
    m_pParagraphStyle->Read(buffer, offset, context);
}

void NamedStyle::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    const uint32_t length = m_psName ? m_psName->length() : 0;
    // Written even without a name, so that Read always finds a count.
    context->WriteUInt32(buffer, offset, 2 * length);
    if (m_psName) context->WriteCodeUnits(buffer, offset, m_psName->view());
    m_pCharacterStyle->Write(buffer, offset, context);
    m_pParagraphStyle->Write(buffer, offset, context);
}

}  // namespace tsr

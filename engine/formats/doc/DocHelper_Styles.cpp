/*
 * Turns the style sheet of a DOC table stream into the document's header object and list of
 * styles, and lays both down again on saving. Reading goes from the header to the style records;
 * each fills the next slot of m_pSTDs, so a slot's place is the index by which other styles refer
 * to it. A record with a damaged exception costs that style some formatting but not the sheet, and
 * the count of such records decides between two ways of aligning a sheet at an odd offset. Saving
 * sizes a record before writing it.
 */
#include "engine/formats/doc/DocHelper_Styles.h"

#include <array>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

constexpr uint16_t kStyleStkParagraph = 1;
constexpr uint16_t kStyleStkCharacter = 2;
constexpr uint16_t kStyleStkTable = 3;
constexpr uint16_t kStyleStkNumbering = 4;
// The kinds handed to UPX::Read and UPX::Write. The numbers match the stk values above, yet a
// table style carries kinds 3, 1 and 2, so a style's stk cannot stand in for the kind of its
// exceptions.
constexpr int kStyleUPXTable = 3;
constexpr int kStyleUPXParagraph = 1;
constexpr int kStyleUPXCharacter = 2;
// The header up to and including cbLSD.
constexpr uint32_t kStshiFixedLength = 22;
// Five 16-bit words: sti, stk with istdBase, cupx with istdNext, bchUpe and grfstd. The size word
// cbStd before them is not counted.
constexpr uint32_t kStdfBaseLength = 10;
// The link word, the 32-bit rsid and the priority word. With the base this makes 18, hence
// ReadSTD's test for a cbSTDBaseInFile above 17.
constexpr uint32_t kStdfPost2000Length = 8;

using StyleUPXSlot = Ref<UPX> DOC_STD::*;

// Pairs the DOC_STD member that holds an exception with the kind that sets its byte layout.
// ReadSTD and WriteSTD walk the same list, so a change of order reaches both sides together.
struct StyleUPXPart {
    StyleUPXSlot slot;
    int kind;
};

// The exceptions a style of the kind has on file, in file order.
std::vector<StyleUPXPart> styleUPXParts(uint16_t stk) {
    switch (stk) {
        case kStyleStkTable:
            return {{&DOC_STD::m_pTableUPX, kStyleUPXTable},
                    {&DOC_STD::m_pParagraphUPX, kStyleUPXParagraph},
                    {&DOC_STD::m_pCharacterUPX, kStyleUPXCharacter}};
        case kStyleStkParagraph:
            return {{&DOC_STD::m_pParagraphUPX, kStyleUPXParagraph}, {&DOC_STD::m_pCharacterUPX, kStyleUPXCharacter}};
        case kStyleStkNumbering: return {{&DOC_STD::m_pParagraphUPX, kStyleUPXParagraph}};
        case kStyleStkCharacter: return {{&DOC_STD::m_pCharacterUPX, kStyleUPXCharacter}};
        // For another stk, ReadSTD keeps the base fields and the name and skips to the record's
        // end.
        default: return {};
    }
}

uint32_t roundUpToEven(uint32_t value) { return value + (value & 1u); }

// UPX::GetSize in full: a style read with an overrunning exception may pass 16 bits.
uint32_t styleUPXByteSize(const UPX* upx, int kind) {
    // The size word takes 2 bytes and a paragraph exception has 2 more before its sprms: 5 bytes
    // of sprms make 9 there, and 7 in a character exception.
    return (kind == kStyleUPXParagraph ? 4 : 2) + LengthOfSPRMGroup(upx->m_sprms.get());
}

// A standard group of the header: its signed count, then that many bytes when positive. The
// count and the bytes must lie inside the header.
bool readStandardStyleGroup(BaseBinaryInputStream* stream, uint32_t headerEnd, int32_t* count,
                            std::optional<std::vector<uint8_t>>* bytes) {
    if (uint64_t(stream->GetOffset()) + 4 > headerEnd) return false;
    *count = RirizoReruzu::ReadIntX(stream);
    // A count of 0 or below has no bytes after it and leaves the group unset.
    if (*count <= 0) return true;
    // Summed in 64 bits, so a huge count cannot wrap round and pass. With headerEnd 1200 and the
    // stream at 1190, a count of 10 fits and 11 is refused.
    if (uint64_t(stream->GetOffset()) + uint32_t(*count) > headerEnd) return false;
    bytes->emplace(uint32_t(*count));
    RirizoReruzu::ReadData(stream, (*bytes)->data(), 0, uint32_t(*count), true);
    return true;
}

uint32_t standardStyleGroupLength(const std::optional<std::vector<uint8_t>>& bytes) {
    // An unset group and an empty one count alike, so a negative count that was read goes out as
    // 0.
    return bytes ? uint32_t(bytes->size()) : 0;
}

bool writeStandardStyleGroup(BaseBinaryOutputStream* stream, const std::optional<std::vector<uint8_t>>& bytes) {
    const uint32_t length = standardStyleGroupLength(bytes);
    return RirizoReruzu::WriteInt(stream, int32_t(length)) &&
           (length == 0 || RirizoReruzu::WriteData(stream, bytes->data(), 0, length));
}

bool writeStyleSheetHeader(const STSHI* header, BaseBinaryOutputStream* stream) {
    const uint32_t chpLength = standardStyleGroupLength(header->grpprl_grpprlChpStandard);
    const uint32_t papLength = standardStyleGroupLength(header->grpprl_grpprlPapStandard);
    const bool withGroups = chpLength > 0 || papLength > 0;
    // cbStshi leaves out its own two bytes. With stiMaxWhenSaved 267, 6 character bytes and no
    // paragraph bytes it is 22 + 1068 + 8 + 6 = 1104. The 8 is for the two counts, both written as
    // soon as one group has bytes.
    const uint64_t cbStshi =
        kStshiFixedLength + 4ull * header->stiMaxWhenSaved + (withGroups ? 8ull + chpLength + papLength : 0);
    // Without groups the limit is passed from stiMaxWhenSaved 16379 on (22 + 65516 = 65538).
    // Nothing has been written yet.
    if (cbStshi > 0xFFFF) return false;
    const uint16_t words[] = {uint16_t(cbStshi),
                              header->cstd,
                              header->cbSTDBaseInFile,
                              uint16_t(header->fStdStylenamesWritten ? 1 : 0),
                              header->stiMaxWhenSaved,
                              header->istdMaxFixedWhenSaved,
                              header->nVerBuiltInNamesWhenSaved,
                              header->ftcAsci,
                              header->ftcFE,
                              header->ftcOther,
                              0,  // ftcBi
                              4};  // cbLSD
    if (!RirizoReruzu::WriteWordArray(stream, words, 0, uint32_t(std::size(words)))) return false;
    // A lock array that does not match the count is written as zeros rather than misplace the
    // groups after it.
    const bool locks = header->m_pGrflsdOrLocked && header->m_pGrflsdOrLocked->size() == header->stiMaxWhenSaved;
    if (locks && !RirizoReruzu::WriteDWordArray(stream, header->m_pGrflsdOrLocked->data(), 0, header->stiMaxWhenSaved))
        return false;
    if (!locks && !stream->Pad(4u * header->stiMaxWhenSaved)) return false;
    if (!withGroups) return true;
    return writeStandardStyleGroup(stream, header->grpprl_grpprlChpStandard) &&
           writeStandardStyleGroup(stream, header->grpprl_grpprlPapStandard);
}

}  // namespace

namespace DocHelper {

namespace {

// The style sheet read with every style aligned to an even offset from alignBase.
bool readStyleSheetAlignedFrom(BaseBinaryInputStream* tableStream, DOCDocument* document, uint32_t alignBase) {
    const FIB* fib = document->m_pFIB.get();
    try {
        if (!tableStream->SetOffset(fib->fcStshf)) return false;
        const uint16_t cbStshi = RirizoReruzu::ReadUShortX(tableStream);
        const uint32_t headerEnd = tableStream->GetOffset() + cbStshi;
        // The header's own fields must lie inside it, and a header past the stream is refused
        // before any count in it sizes anything.
        if (cbStshi < 18 || cbStshi > tableStream->GetBytesRemaining()) return false;
        Ref<STSHI> header = make<STSHI>();
        header->cstd = RirizoReruzu::ReadUShortX(tableStream);
        header->cbSTDBaseInFile = RirizoReruzu::ReadUShortX(tableStream);
        header->fStdStylenamesWritten = (RirizoReruzu::ReadUShortX(tableStream) & 1u) != 0;
        header->stiMaxWhenSaved = RirizoReruzu::ReadUShortX(tableStream);
        header->istdMaxFixedWhenSaved = RirizoReruzu::ReadUShortX(tableStream);
        header->nVerBuiltInNamesWhenSaved = RirizoReruzu::ReadUShortX(tableStream);
        header->ftcAsci = RirizoReruzu::ReadUShortX(tableStream);
        header->ftcFE = RirizoReruzu::ReadUShortX(tableStream);
        header->ftcOther = RirizoReruzu::ReadUShortX(tableStream);
        // The tail is read as far as cbStshi reaches: 18 ends after ftcOther, 20 adds ftcBi, and
        // beyond that come cbLSD with the lock words and then the groups.
        if (tableStream->GetOffset() < headerEnd) {
            if (tableStream->GetOffset() + 2 > headerEnd) return false;
            RirizoReruzu::ReadUShortX(tableStream);  // ftcBi
        }
        if (tableStream->GetOffset() < headerEnd) {
            // The lock words are counted by stiMaxWhenSaved, whatever cbLSD says.
            const uint64_t lockEnd = tableStream->GetOffset() + 2 + 4ull * header->stiMaxWhenSaved;
            if (lockEnd > headerEnd) return false;
            RirizoReruzu::ReadUShortX(tableStream);  // cbLSD
            header->m_pGrflsdOrLocked.emplace(header->stiMaxWhenSaved);
            RirizoReruzu::ReadDWordArray(tableStream, header->m_pGrflsdOrLocked->data(), header->stiMaxWhenSaved, true);
            if (tableStream->GetOffset() < headerEnd &&
                (!readStandardStyleGroup(tableStream, headerEnd, &header->cbGrpPrl_grpprlChpStandard,
                                         &header->grpprl_grpprlChpStandard) ||
                 !readStandardStyleGroup(tableStream, headerEnd, &header->cbGrpPrl_grpprlPapStandard,
                                         &header->grpprl_grpprlPapStandard)))
                return false;
        }
        // Every slot takes at least its 16-bit size.
        if (2ull * header->cstd > tableStream->GetBytesRemaining()) return false;
        // ReadSTD looks up cbSTDBaseInFile in m_pSTSHI, so the header must be in place before the
        // first style.
        document->m_pSTSHI = header;
        // The styles follow where the header's last field ended, each on an even offset.
        for (uint32_t slot = 0; slot < header->cstd; ++slot) {
            // With the sheet at 1001 and the stream at 1020, base 0 leaves the position alone,
            // while base 1001 moves it on to 1021.
            tableStream->MoveToBoundary(alignBase, 2);
            if (!ReadSTD(tableStream, document)) return false;
        }
        return true;
    } catch (...) {
        // ReadSTD raises when the stream runs short. The slots appended up to then stay in
        // m_pSTDs.
        return false;
    }
}

}  // namespace

// Styles are appended to m_pSTDs and damage is added to m_uStylesReadInPart_, so both must start
// out empty and 0 for the comparison of the two readings to hold.
bool ReadStyleSheet(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    if (fib->lcbStshf == 0) return true;
    const bool read = readStyleSheetAlignedFrom(tableStream, document, 0);
    // At an even fcStshf both bases give the same offsets, so a second reading could bring nothing
    // new.
    if ((read && document->m_uStylesReadInPart_ == 0) || (fib->fcStshf & 1u) == 0) return read;
    // A style sheet at an odd offset whose styles, aligned to even offsets of the stream, do not
    // read: some writers align them from the sheet's own start, which the styles' sizes show.
    const Ref<STSHI> firstHeader = document->m_pSTSHI;
    const Ref<MutableArray> firstStyles = document->m_pSTDs;
    const uint32_t firstDamage = document->m_uStylesReadInPart_;
    // The second reading needs its own list: appended to the first one, its styles would land at
    // the wrong indexes.
    document->m_pSTDs = MutableArray::create();
    document->m_uStylesReadInPart_ = 0;
    // The second reading must do better to be kept: after 3 damaged styles, 1 wins and 3 does not.
    if (readStyleSheetAlignedFrom(tableStream, document, fib->fcStshf) &&
        (!read || document->m_uStylesReadInPart_ < firstDamage))
        return true;
    document->m_pSTSHI = firstHeader;
    document->m_pSTDs = firstStyles;
    document->m_uStylesReadInPart_ = firstDamage;
    return read;
}

// Reads the fixed fields, the name, then the exceptions that stk calls for; cupx is stored but
// does not steer the loop. A damaged exception is counted and the answer is still true.
bool ReadSTD(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const uint32_t start = tableStream->GetOffset();
    const uint16_t cbStd = RirizoReruzu::ReadUShortX(tableStream);
    if (cbStd == 0) {
        // The marker holds the place, so that istdBase, istdNext and istdLink of other styles
        // still point at the right slot.
        document->m_pSTDs->addObject(Null::null());
        return true;
    }
    Ref<DOC_STD> style = make<DOC_STD>();
    StdfBase* base = style->stdf->stdfBase.get();
    const uint16_t stiWord = RirizoReruzu::ReadUShortX(tableStream);
    base->sti = stiWord & 0x0FFF;
    base->fInvalHeight = (stiWord & 0x2000) != 0;
    const uint16_t stkWord = RirizoReruzu::ReadUShortX(tableStream);
    // The kind has the low 4 bits and the base style's index the upper 12: 0x00A2 is stk 2 with
    // istdBase 10. cupx and istdNext share their word the same way.
    base->stk = stkWord & 0x000F;
    base->istdBase = stkWord >> 4;
    const uint16_t cupxWord = RirizoReruzu::ReadUShortX(tableStream);
    base->cupx = cupxWord & 0x000F;
    base->istdNext = cupxWord >> 4;
    base->bchUpe = RirizoReruzu::ReadUShortX(tableStream);
    base->grfstd->SetWord(RirizoReruzu::ReadUShortX(tableStream));
    if (document->m_pSTSHI->cbSTDBaseInFile > 17) {
        Ref<StdfPost2000> later = make<StdfPost2000>();
        const uint16_t linkWord = RirizoReruzu::ReadUShortX(tableStream);
        later->istdLink = linkWord & 0x0FFF;
        later->fHasOriginalStyle = (linkWord & 0x1000) != 0;
        later->rsid = RirizoReruzu::ReadUIntX(tableStream);
        // The priority has the upper 12 bits: 0x0630 gives 99. The low 4 are dropped and go out as
        // 0.
        later->iPriority = RirizoReruzu::ReadUShortX(tableStream) >> 4;
        style->stdf->stdfPost2000OrNone->stdfPost2000 = later;
    }
    // Measured from the record's start, so it also holds in a sheet aligned to odd stream offsets.
    tableStream->MoveToBoundary(start, 2);
    const uint16_t cch = RirizoReruzu::ReadUShortX(tableStream);
    // cch leaves out the terminator: a cch of 6 takes 14 bytes. Checked before the buffer is made,
    // so that a bad cch does not size it.
    if (2u * (cch + 1u) > tableStream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::u16string name(cch + 1u, u'\0');
    RirizoReruzu::ReadTCharArray(tableStream, name.data(), cch + 1u, true);
    name.resize(cch);
    style->m_psName = String::create(std::move(name));
    // An exception that runs past the style's own record is damaged: the style keeps what was
    // read before it, and the styles after it are read from where its record ends.
    // A record that ends where an exception would start has none of that kind.
    const uint32_t end = start + 2 + cbStd;
    bool damaged = false;
    for (const StyleUPXPart& part : styleUPXParts(base->stk)) {
        tableStream->MoveToBoundary(start, 2);
        const uint32_t at = tableStream->GetOffset();
        if (uint64_t(at) + 2 > end) break;
        const uint16_t cbUpx = RirizoReruzu::ReadUShortX(tableStream);
        Ref<UPX> upx = make<UPX>();
        // The size was read ahead, and the seek back lets UPX::Read take it again. With end 100
        // and at 90, a cbUpx of 8 just fits and 9 means damage.
        damaged = uint64_t(at) + 2 + cbUpx > end || !tableStream->SetOffset(at);
        try {
            if (!damaged) upx->Read(tableStream, part.kind);
        } catch (...) {
            // Caught here so that one bad exception does not end the reading of the whole sheet.
            damaged = true;
        }
        // Read may have gone further than cbUpx announced, so the position is checked again before
        // the exception gets its slot.
        if (damaged || tableStream->GetOffset() > end) {
            damaged = true;
            ++document->m_uStylesReadInPart_;
            break;
        }
        (style.get()->*part.slot) = upx;
    }
    document->m_pSTDs->addObject(style);
    // Bytes of the record that no exception took are skipped, so the next slot is looked for at
    // the record's end.
    if (damaged || tableStream->GetOffset() < end) tableStream->SetOffset(end);
    return true;
}

// The header's cstd goes out as stored, not counted from m_pSTDs. The reader takes as many slots
// as cstd says, so the two must agree beforehand.
bool WriteStyleSheet(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    // From an even start both of the reader's alignments lead to the same offsets.
    bool written = tableStream->PadToBoundary(0, 2);
    const uint32_t start = tableStream->GetPosition();
    fib->fcStshf = fib->fcStshfOrig = start;
    // The header call stands before written in the condition, so it runs even after failed
    // padding.
    written = writeStyleSheetHeader(document->m_pSTSHI.get(), tableStream) && written;
    for (const Ref<Object>& slot : document->m_pSTDs->objects()) {
        // The null marker is no DOC_STD, so the cast gives null and an empty slot is written.
        if (!tableStream->PadToBoundary(0, 2) || !WriteSTD(tableStream, dynamic_cast<DOC_STD*>(slot.get()))) {
            written = false;
            break;
        }
    }
    fib->lcbStshf = fib->lcbStshfOrig = tableStream->GetPosition() - start;
    return written;
}

// Sizes the record first, because cbStd stands at its front. The reader expects the later part in
// all styles of a sheet or in none, as cbSTDBaseInFile says, so the styles and the header must
// agree on it.
bool WriteSTD(BaseBinaryOutputStream* tableStream, DOC_STD* style) {
    if (!style) return RirizoReruzu::WriteUShort(tableStream, 0);
    StdfBase* base = style->stdf->stdfBase.get();
    const StdfPost2000* later = style->stdf->stdfPost2000OrNone->stdfPost2000.get();
    const uint32_t nameLength = style->m_psName ? style->m_psName->length() : 0;
    if (nameLength > 0xFFFF) return false;
    const std::vector<StyleUPXPart> parts = styleUPXParts(base->stk);
    // An absent exception is written empty, so that the reader finds the next one where the kind
    // puts it.
    std::vector<Ref<UPX>> upxs;
    // The 4 are the name's length word and terminator. Take a paragraph style with the later part,
    // a name of 6 and 5 bytes of paragraph sprms: 18 + 12 + 4 = 34, plus 9 is 43, evened to 44,
    // and an empty character exception of 2 gives cbStd 46.
    uint32_t size = (later ? kStdfBaseLength + kStdfPost2000Length : kStdfBaseLength) + 2 * nameLength + 4;
    for (const StyleUPXPart& part : parts) {
        Ref<UPX> upx = style->*part.slot ? Ref<UPX>(style->*part.slot) : make<UPX>();
        size = roundUpToEven(size) + styleUPXByteSize(upx.get(), part.kind);
        upxs.push_back(std::move(upx));
    }
    const uint32_t cbStd = roundUpToEven(size);
    if (cbStd > 0xFFFF) return false;
    const uint32_t start = tableStream->GetPosition();
    base->bchUpe = uint16_t(cbStd);
    base->cupx = uint16_t(parts.size());
    // Packs the fields as ReadSTD takes them apart; bits of the sti word that it does not keep go
    // out as 0.
    const uint16_t words[] = {uint16_t(cbStd),
                              uint16_t((base->sti & 0x0FFF) | (base->fInvalHeight ? 0x2000 : 0)),
                              uint16_t((base->stk & 0x000F) | (base->istdBase << 4)),
                              uint16_t((base->cupx & 0x000F) | (base->istdNext << 4)),
                              base->bchUpe,
                              base->grfstd->GetWord()};
    if (!RirizoReruzu::WriteWordArray(tableStream, words, 0, uint32_t(std::size(words)))) return false;
    if (later && !(RirizoReruzu::WriteUShort(
                       tableStream, uint16_t((later->istdLink & 0x0FFF) | (later->fHasOriginalStyle ? 0x1000 : 0))) &&
                   RirizoReruzu::WriteUInt(tableStream, later->rsid) &&
                   RirizoReruzu::WriteUShort(tableStream, uint16_t(later->iPriority << 4))))
        return false;
    if (!tableStream->PadToBoundary(start, 2) || !RirizoReruzu::WriteUShort(tableStream, uint16_t(nameLength)) ||
        (nameLength && !RirizoReruzu::WriteTCharArray(tableStream, style->m_psName->u16().data(), 0, nameLength)) ||
        !RirizoReruzu::WriteUShort(tableStream, 0))
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!tableStream->PadToBoundary(start, 2) || !upxs[i]->Write(tableStream, parts[i].kind)) return false;
    }
    // cbStd leaves out its own word: for 46 the record must reach 48 bytes. After an exception of
    // odd length it is one byte short, which the padding fills.
    const uint32_t reached = tableStream->GetPosition() - start;
    return reached >= 2 + cbStd || tableStream->Pad(2 + cbStd - reached);
}

}  // namespace DocHelper
}  // namespace tsr

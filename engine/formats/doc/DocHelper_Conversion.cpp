/*
 * Keeps a reader's place in a document's property runs, reads single facts out of a run's
 * modifiers, writes the modifiers of a table-row end, counts words in raw text bytes and puts page
 * measures back into a grouped shape's child anchor. The Setup routines for runs place an index
 * held in DocParseState on the run that holds an FC, and NewPAP consumes paragraph runs from
 * there, one a call. The two shape routines share one path: find the child anchor, build the
 * group's space from the outermost group inwards, turn inches into twips, and let each axis write
 * its own coordinates. Apart from that parse state, nothing is remembered between calls.
 */
#include "engine/formats/doc/DocHelper_Conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtBase.h"
#include "engine/drawing/officeart/OfficeArtGroupSpace.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/model/FloatingItem.h"

namespace tsr {
namespace DocHelper {

namespace {

constexpr uint16_t kConvFOle2 = 0x080A;

// The run index holding fc, or false.
bool convFindRun(const Array* runs, uint32_t fc, uint32_t* index) {
    for (uint32_t i = 0; runs && i < runs->count(); ++i) {
        const auto* run = static_cast<const PX*>(runs->objectAtIndex(i));
        // The range is half-open, so an FC on the border of two runs belongs to the later one:
        // with runs 100 to 150 and 150 to 180, fc 150 gives index 1.
        if (run->m_fcMin <= fc && fc < run->m_fcMax) {
            *index = i;
            return true;
        }
    }
    return false;
}

// Inches as twips, rounded half away from zero and held far past any field (2^40), so that an
// extent added to a side is held where the sum meets the field's end; false for a value that is
// no number or infinite, which writes nothing.
bool convTwipsOf(double inches, int64_t* twips) {
    if (!std::isfinite(inches)) return false;
    constexpr double kFarPastAnyField = double(int64_t(1) << 40);
    // Adding half a unit away from zero and then truncating does the rounding: 0.01 inch is 14.4,
    // becomes 14.9 and gives 14, while -14.976 becomes -15.476 and gives -15. The clamp has to
    // come before the cast, because converting a double outside the range of int64_t is undefined.
    const double scaled = inches * 1440;
    *twips = int64_t(std::clamp(std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5)), -kFarPastAnyField, kFarPastAnyField));
    return true;
}

// The group's child space and its box in twips on the page: the floating item's rectangle that
// holds it, or its child anchor shown through the group around it. False when the group has no
// child space or no box it is shown in.
bool convGroupSpace(TessaryObjectGroup* group, OfficeArtGroupSpace* space, uint32_t depth) {
    OfficeArtSpContainer* g = group ? group->m_pShapeContainer : nullptr;
    const OfficeArtFSPGR* r = g ? g->shapeGroup.get() : nullptr;
    // Each enclosing group costs one more call, so the depth limit bounds the recursion however
    // long the chain of parents is.
    if (!r || depth > OfficeArtReadDepthGuard::kMaxDepth) return false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (auto* item = cast<FloatingItem>(group->m_pParent)) {
        left = item->m_leftTwips, top = item->m_topTwips, right = item->m_rightTwips, bottom = item->m_bottomTwips;
    } else if (OfficeArtChildAnchor* anchor = !g->clientAnchor ? g->childAnchor.get() : nullptr) {
        // The child anchor is in the outer group's coordinates, so that group's space has to be
        // known before the sides can be turned into page twips. A failure anywhere up the chain
        // fails the whole lookup, and the caller's space is then left unwritten.
        OfficeArtGroupSpace outer;
        if (!convGroupSpace(cast<TessaryObjectGroup>(group->m_pParent), &outer, depth + 1)) return false;
        left = outer.across.Shown(anchor->xLeft_), right = outer.across.Shown(anchor->xRight_);
        top = outer.down.Shown(anchor->yTop_), bottom = outer.down.Shown(anchor->yBottom_);
    } else {
        return false;
    }
    *space = {{r->xLeft, r->xRight, left, right}, {r->yTop, r->yBottom, top, bottom}};
    return true;
}

// Only a shape inside a group has a child anchor and no client anchor.
OfficeArtChildAnchor* convGroupChildAnchor(OfficeArtSpContainer* shape) {
    if (!shape || shape->clientAnchor || !shape->childAnchor) return nullptr;
    return shape->childAnchor.get();
}

// White space as the word count sees it: the C table below 0x80, the Unicode spaces above it
// (no-break spaces hold words together and are not among them), and the en and em spaces.
bool convIsStatsSpace(uint16_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    if (c == 0x85 || c == 0x1680 || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000) return true;
    // U+2007 is a no-break space in the middle of a range of breaking ones, hence the exception.
    // U+00A0 and U+202F match no test here, so two words joined by one of them count as a single
    // word.
    return c >= 0x2000 && c <= 0x200A && c != 0x2007;
}

}  // namespace

PAPX* NewPAP(DOCDocument* document, ObjectRef* holder, DocParseState* state) {
    Ref<PAP> pap = make<PAP>();
    // The raw pointer outlives the move below: the holder owns the set from then on, or the local
    // reference still does when there is no holder.
    PAP* held = pap.get();
    if (holder) holder->ReplaceRef(std::move(pap));
    // The holder already has its default set here, so a call without a state still fills it and
    // consumes no run.
    if (!state) return nullptr;
    MutableArray* runs = state->GetPAPXs(document);
    const uint32_t index = state->m_uiPAPXIndex++;
    PAPX* run = index < runs->count() ? static_cast<PAPX*>(runs->objectAtIndex(index)) : nullptr;
    if (run) held->AdjustWithPAPX(document, run);
    return run;
}

bool SetupDocParseStateForPAPX(DOCDocument* document, DocParseState* state, uint32_t fc) {
    // The index lands on the found run itself, not past it, so the next NewPAP call takes this
    // very run.
    return state && convFindRun(state->GetPAPXs(document), fc, &state->m_uiPAPXIndex);
}

bool SetupDocParseStateForCHPX(DOCDocument* document, DocParseState* state, uint32_t fc) {
    // The state's own field is passed as the output, and convFindRun writes it only on a hit; that
    // is what keeps the old position after a miss.
    return state && convFindRun(state->GetCHPXs(document), fc, &state->m_uiCHPXIndex);
}

void SetupCurrentListInfoIndex(DocParseState* state, CurrentListInfo* info) {
    if (!state || !info) return;
    const auto& infos = state->m_pListInfos->objects();
    // With no earlier entry there is nothing to number on from, and the check also keeps size() -
    // 1 from wrapping round on an empty list.
    if (infos.size() < 2) return;
    // info is taken to be the last entry, so the scan starts just before it. Levels 0, 1, 2 and
    // then a new 1 skip the 2 and number on from the first 1; levels 0, 1, 0 and then a new 1 stop
    // at the second 0 and leave the index as it was.
    for (size_t i = infos.size() - 1; i-- > 0;) {
        const auto* earlier = static_cast<const CurrentListInfo*>(infos[i].get());
        if (earlier->m_uiLevel_ > info->m_uiLevel_) continue;
        if (earlier->m_uiLevel_ == info->m_uiLevel_) info->m_uiIndex_ = earlier->m_uiIndex_ + 1;
        return;
    }
}

uint16_t SymbolCharacterOfRun(const CHPX* run) {
    const SPRM* symbol = run ? run->FindSPRM(sprmCSymbol) : nullptr;
    // The character is the upper half of the four-byte operand: 0xF0B70003 gives 0xF0B7. An
    // operand of another size is not read and answers 0, the same as no symbol at all.
    return symbol && symbol->m_usParamSize == 4 ? uint16_t(symbol->m_dwParam >> 16) : 0;
}

bool GetSpecialCharacterPictureInfo(const CHPX* run, uint32_t* pictureLocation, bool* fData, bool* fOle2,
                                    bool* deleted) {
    // Just these two outputs are reset, so a caller that asks for fOle2 or deleted has to
    // initialise them before the call.
    if (pictureLocation) *pictureLocation = 0;
    if (fData) *fData = false;
    if (!run || !run->m_pSPRMs) return false;
    bool special = false;
    // The list is walked to its end even after the special mark is found, because the picture
    // location or a deletion mark may stand behind it. Where the location or fData occurs twice,
    // the later value stays.
    for (const Ref<Object>& entry : run->m_pSPRMs->objects()) {
        const auto* sprm = static_cast<const SPRM*>(entry.get());
        switch (sprm->m_usOpCode) {
            case sprmCPicLocation:
                if (pictureLocation) *pictureLocation = sprm->m_dwParam;
                break;
            case sprmCFData:
                if (fData) *fData = sprm->m_cbParam != 0;
                break;
            case kConvFOle2:
                if (fOle2) *fOle2 = sprm->m_cbParam != 0;
                break;
            case sprmCFRMarkDel:
            case sprmCIbstRMarkDel:
                if (deleted) *deleted = true;
                break;
            case sprmCFSpec:
                if (sprm->m_cbParam == 1) special = true;
                break;
            default: break;
        }
    }
    return special;
}

void SetupRowEndParagraphProperties1(PX* run, int32_t depth, uint32_t cellCount, const RowEdgeTwips& edge) {
    if (!run) return;
    constexpr int16_t kRowWidth = 8522;
    // The format's rows hold at most 63 cells; a row has at least one.
    constexpr uint32_t kMostCells = 63;
    const uint32_t n = cellCount == 0 ? 1 : (cellCount > kMostCells ? kMostCells : cellCount);

    SetPropertyByte(run, sprmPFInTable, 1);
    SetPropertyDWORD(run, 0x6649, uint32_t(depth));
    // A row in body text and a row of a nested table are marked by different modifiers, so the
    // depth decides which ones are written.
    if (depth == 1) {
        SetPropertyByte(run, 0x2417, 1);
    } else {
        SetPropertyByte(run, 0x244B, 1);
        SetPropertyByte(run, 0x244C, 1);
    }
    // Readers that take no default padding space the text half the gap from the boundaries.
    SetPropertyWORD(run, sprmTDxaGapHalf, uint16_t(std::max<int16_t>(0, edge.leftPadding)));

    // clang-format off
    const uint8_t borders80[24] = {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0};
    const uint8_t borders[48] = {
        0, 0, 0, 0xFF, 4, 1, 0, 0,  0, 0, 0, 0xFF, 4, 1, 0, 0,  0, 0, 0, 0xFF, 4, 1, 0, 0,
        0, 0, 0, 0xFF, 4, 1, 0, 0,  0, 0, 0, 0xFF, 4, 1, 0, 0,  0, 0, 0, 0xFF, 4, 1, 0, 0};
    // clang-format on
    SetPropertyData(run, 0xD605, borders80, sizeof borders80);

    TDefTableOperand table;
    const int16_t width = int16_t(uint32_t(kRowWidth) / n);
    int16_t left = edge.firstBoundary;
    for (uint32_t i = 0; i < n; ++i) {
        // The given widths count only when there is exactly one for each of the n cells, n being
        // the limited count. Otherwise the last cell takes what the division leaves: three cells
        // get 2840, 2840 and 2842 twips, and from -108 the boundaries fall at 2732, 5572 and 8414.
        const int16_t columnWidth = edge.widths.size() == n ? edge.widths[i]
                                    : i + 1 == n            ? int16_t(kRowWidth - int16_t(n - 1) * width)
                                                            : width;
        const int16_t right = int16_t(left + columnWidth);
        Ref<TC80> cell = make<TC80>();
        cell->pTcgrf->ftsWidth = 1;
        table.AddColumn(left, right, cell.get());
        left = right;
    }
    // The length is asked for after the last column is added, since it sizes the buffer that Write
    // fills.
    std::vector<uint8_t> definition(table.GetLength());
    table.Write(definition.data());
    SetPropertyData(run, sprmTDefTable, definition.data(), uint16_t(definition.size()));

    SetPropertyDWORD(run, 0x740A, 0x01E00000);
    SetPropertyData(run, 0xD613, borders, sizeof borders);
    SetPropertyBytes(run, 0xF614, 1, 0, 0);
    SetPropertyByte(run, 0x3615, 1);
    SetPropertyBytes(run, 0xF617, 3, 0, 0);
    SetPropertyBytes(run, 0xF618, 3, 0, 0);
    BrcCvOperand colors;
    // One colour goes in for each column defined above, and the same bytes are then written under
    // four opcodes.
    for (uint32_t i = 0; i < n; ++i) colors.AddColumn(0xFF000000);
    std::vector<uint8_t> colorBytes(colors.GetLength());
    colors.Write(colorBytes.data());
    for (uint16_t opCode : {uint16_t(0xD61A), uint16_t(0xD61B), uint16_t(0xD61C), uint16_t(0xD61D)})
        SetPropertyData(run, opCode, colorBytes.data(), uint16_t(colorBytes.size()));
    // The row's default cell margins (cells 0 to 1, the sides, twips, the width): one modifier for
    // both sides where they are equal, one for each where not, where the first one stood.
    uint32_t paddingAt = run->m_pSPRMs->count();
    // Unequal sides need two modifiers of this one opcode, so the old ones are taken out first and
    // the lowest index they held is kept. Old ones at 9 and 10 leave paddingAt at 9, whichever is
    // removed first; with none it stays at the count and the new ones are appended.
    while (SPRM* old = run->FindSPRM(sprmTCellPaddingDefault)) {
        const auto index = uint32_t(run->m_pSPRMs->indexOfObjectIdenticalTo(old));
        paddingAt = std::min(paddingAt, index);
        run->m_pSPRMs->removeObjectAtIndex(index);
    }
    // A negative margin is written as 0, and the width goes low byte first: 108 twips are 0x6C,
    // 0x00. Advancing paddingAt puts a second modifier behind the first.
    const auto addPadding = [run, &paddingAt](uint8_t sides, int16_t twips) {
        const uint16_t width = uint16_t(std::max<int16_t>(0, twips));
        const uint8_t padding[6] = {0x00, 0x01, sides, 0x03, uint8_t(width & 0xFF), uint8_t(width >> 8)};
        Ref<SPRM> added = make<SPRM>();
        added->m_usOpCode = sprmTCellPaddingDefault;
        added->SetData(padding, sizeof padding);
        run->m_pSPRMs->insertObject(std::move(added), paddingAt++);
    };
    // The side values are bits, so 0x0A is 0x02 for the left and 0x08 for the right in one
    // operand.
    if (edge.leftPadding == edge.rightPadding) {
        addPadding(0x0A, edge.leftPadding);
    } else {
        addPadding(0x02, edge.leftPadding);
        addPadding(0x08, edge.rightPadding);
    }
    SetPropertyBytes(run, 0xF661, 3, 0, 0);
}

bool GetTextStats(const uint8_t* text, uint32_t count, bool unicode, uint32_t* words, uint32_t* characters,
                  uint32_t* spaces, uint32_t* paragraphs, uint32_t* lines) {
    uint32_t wordCount = 0, nonSpaces = 0, spaceCount = 0, paragraphCount = 0;
    // Both flags start true so that the first non-space character opens a word and a paragraph.
    // "Hi you", two CR LF pairs and "Bye" give 3 words, 8 characters, 3 spaces and 2 paragraphs;
    // the empty line adds no paragraph.
    bool paragraphStart = true;
    bool afterSpace = true;
    auto at = [&](uint32_t i) -> uint16_t {
        // count is in characters, so 16-bit text needs twice as many bytes in the buffer. The
        // index is widened before doubling so that it cannot wrap in 32 bits.
        return unicode ? uint16_t(text[2 * size_t(i)] | text[2 * size_t(i) + 1] << 8) : text[i];
    };
    // A null text skips the loop, so the results are zeros and the answer is still true.
    for (uint32_t i = 0; text && i < count; ++i) {
        const uint16_t c = at(i);
        if (convIsStatsSpace(c)) {
            ++spaceCount;
            afterSpace = true;
        } else {
            ++nonSpaces;
            if (afterSpace) ++wordCount;
            if (paragraphStart) ++paragraphCount;
            afterSpace = false;
            paragraphStart = false;
        }
        if (c == 0x0A || c == 0x0D) {
            paragraphStart = true;
            if (c == 0x0D && i + 1 < count && at(i + 1) == 0x0A) ++i;
        }
    }
    if (words) *words = wordCount;
    if (characters) *characters = nonSpaces;
    if (spaces) *spaces = spaceCount;
    if (paragraphs) *paragraphs = paragraphCount;
    if (lines) *lines = 0;
    return true;
}

void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, Object* /*info*/,
                              TessaryObjectGroup* group) {
    OfficeArtChildAnchor* anchor = convGroupChildAnchor(shape);
    OfficeArtGroupSpace space;
    if (!anchor || !convGroupSpace(group, &space, 0)) return;
    int64_t across = 0, down = 0;
    // The axes are independent: an x that is not finite leaves the left and right sides alone
    // while y still moves the other two. Both sides go in by address because a move shifts them
    // together.
    if (convTwipsOf(x, &across)) space.across.MoveTo(across, &anchor->xLeft_, &anchor->xRight_);
    if (convTwipsOf(y, &down)) space.down.MoveTo(down, &anchor->yTop_, &anchor->yBottom_);
}

void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, Object* /*info*/,
                            TessaryObjectGroup* group) {
    OfficeArtChildAnchor* anchor = convGroupChildAnchor(shape);
    OfficeArtGroupSpace space;
    if (!anchor || !convGroupSpace(group, &space, 0)) return;
    // The extent runs from where the stored near side is shown.
    int64_t across = 0, down = 0;
    if (convTwipsOf(width, &across)) space.across.SizeTo(anchor->xLeft_, across, &anchor->xRight_);
    if (convTwipsOf(height, &down)) space.down.SizeTo(anchor->yTop_, down, &anchor->yBottom_);
}

void SetupUID(uint8_t* buffer) {
    // No length is passed along, so the caller must provide room for the whole identifier.
    if (!buffer) return;
    Ref<UID_CLASS> uid = make<UID_CLASS>();
    uid->Generate();
    uid->CopyToData(buffer);
}

}  // namespace DocHelper
}  // namespace tsr

/*
 * Builds a new document's style sheet by appending entries to m_pSTDs, where an entry's position
 * is its style index. Base links and table modifiers name fixed indexes, so the entries have to be
 * appended in index order, with empty ones filling the gaps. Each real entry takes its base record
 * from appendDefaultStyle and then its property exceptions from newDefaultUPX, and the two must
 * agree on how many exceptions the kind has. SetupPlainStyleSheet creates the list and its header
 * itself; the Add functions expect the list to exist. AddOwnStyleSheetEntry alone takes its index
 * from the current count.
 */
#include "engine/formats/doc/DocHelper_DefaultStyles.h"

#include <cstdint>
#include <initializer_list>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/PX.h"
#include "engine/formats/doc/SPRM.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace DocHelper {

namespace {

// The style indexes the defaults refer to; they hold only with the documented call order.
constexpr uint16_t kDefaultNormalIstd = 0;
constexpr uint16_t kDefaultParagraphFontIstd = 10;
constexpr uint16_t kDefaultTableNormalIstd = 11;
constexpr uint16_t kDefaultNoListIstd = 12;
// The index holds only if entries 13 and 14 are already in place after No List, empty or not. In
// the same way 13 entries, 17 to 29, have to stand between Hyperlink and the list style at 30.
constexpr uint16_t kDefaultTableGridIstd = 15;
constexpr uint16_t kDefaultHyperlinkIstd = 16;
constexpr uint16_t kDefaultBulletListIstd = 30;
// This value is not unique to one style: the list style and the ones from AddOwnStyleSheetEntry
// share it, so it cannot tell them apart.
constexpr uint16_t kDefaultUserStyleSti = 0x0FFE;

// These bits are private to this code. appendDefaultStyle spreads them over the separate fields of
// GRFSTD, so they need not match bit positions in the written record.
enum DefaultStyleFlag : uint16_t {
    kDefaultLidsSet = 1 << 0,
    kDefaultCopyLang = 1 << 1,
    kDefaultSemiHidden = 1 << 2,
    kDefaultInternalUse = 1 << 3,
};

struct DefaultStyleBase {
    // This does not place the entry, which goes wherever the list ends; it is stored as the next
    // style. The callers fill the struct by position, so the order of its fields matters.
    uint16_t istd;
    uint16_t sti;
    uint16_t stk;
    uint16_t istdBase;
    // The number of property exceptions goes with the kind in stk: a paragraph style (1) has 2, a
    // character style (2) has 1, a table style (3) has 3 and a list style (4) has 1.
    uint16_t cupx;
    uint16_t flags;
    uint32_t rsid;
};

Ref<DOC_STD> appendDefaultStyle(DOCDocument* document, const DefaultStyleBase& values, const char16_t* name) {
    Ref<DOC_STD> style = make<DOC_STD>();
    // The entry joins the list before it is filled. The returned reference is to the same object,
    // so exceptions the caller sets afterwards belong to the listed style.
    document->m_pSTDs->addObject(style);
    StdfBase* base = style->stdf->stdfBase.get();
    base->sti = values.sti;
    base->fInvalHeight = false;
    base->stk = values.stk;
    base->istdBase = values.istdBase;
    base->cupx = values.cupx;
    // A built-in style is followed by itself; AddOwnStyleSheetEntry passes a different index here
    // when another style should follow.
    base->istdNext = values.istd;
    GRFSTD* flags = base->grfstd.get();
    flags->f97LidsSet = (values.flags & kDefaultLidsSet) != 0;
    flags->fCopyLang = (values.flags & kDefaultCopyLang) != 0;
    flags->fSemiHidden = (values.flags & kDefaultSemiHidden) != 0;
    flags->fInternalUse = (values.flags & kDefaultInternalUse) != 0;
    Ref<StdfPost2000> later = make<StdfPost2000>();
    later->istdLink = 0;
    later->fHasOriginalStyle = false;
    later->rsid = values.rsid;
    later->iPriority = 0;
    style->stdf->stdfPost2000OrNone->stdfPost2000 = std::move(later);
    style->m_psName = String::create(std::u16string_view(name));
    return style;
}

// paragraphIstd matters to paragraph exceptions, which carry the index of the style they belong
// to; character and table ones leave it 0. An empty list still gives an exception object, one that
// is present but changes nothing.
Ref<UPX> newDefaultUPX(std::initializer_list<Ref<SPRM>> sprms, uint16_t paragraphIstd = 0) {
    Ref<UPX> upx = make<UPX>();
    upx->m_usParaISTD = paragraphIstd;
    for (const Ref<SPRM>& sprm : sprms) upx->m_sprms->addObject(sprm);
    return upx;
}

// sprmTCellPaddingDefault: cells 0 to 1, the sides, twips, the width.
Ref<SPRM> defaultCellPadding(uint8_t sides, uint16_t width) {
    // The width is stored low byte first, so 108 becomes 0x6C, 0x00.
    const uint8_t operand[6] = {0, 1, sides, 3, uint8_t(width & 0xFF), uint8_t(width >> 8)};
    return SPRM::initWithData(0xD634, operand, sizeof(operand));
}

}  // namespace

// The null object takes up a place in the list, which is what keeps the indexes of later entries
// right.
void AddEmptyStyleSheetEntry(DOCDocument* document) { document->m_pSTDs->addObject(Null::null()); }

// The font table has to be set up before this call, with the face already in it if the style is to
// refer to it; a failed lookup is stored as 0xFFFF.
void AddNormalStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style = appendDefaultStyle(
        document,
        {kDefaultNormalIstd, 0, 1, kNoStyleIstd, 2, kDefaultLidsSet | kDefaultCopyLang | kDefaultInternalUse, 0},
        u"Normal");
    // No font named so gives -1, written as 16 bits.
    const uint16_t font = uint16_t(document->m_pFontTable->FindStringEntryNoCase(String::literal(u"Helvetica").get()));
    // Normal sets nothing for paragraphs, but the exception has to be there because the base
    // record announces two.
    style->m_pParagraphUPX = newDefaultUPX({}, kDefaultNormalIstd);
    style->m_pCharacterUPX = newDefaultUPX({
        SPRM::initWithWord(0x4A43, 22),  // sprmCHps: 11 points
        SPRM::initWithWord(0x485F, 0x0401),  // sprmCLidBi
        SPRM::initWithWord(0x4A61, 24),  // sprmCHpsBi: 12 points
        SPRM::initWithWord(0x486D, 0x0809),  // sprmCRgLid0_80
        SPRM::initWithWord(0x4873, 0x0809),  // sprmCRgLid0
        SPRM::initWithWord(0x4874, 0x0809),  // sprmCRgLid1
        SPRM::initWithWord(0x4A4F, font),  // sprmCRgFtc0
        SPRM::initWithWord(0x4A51, font),  // sprmCRgFtc2
    });
}

void SetupPlainStyleSheet(DOCDocument* document) {
    Ref<STSHI> header = make<STSHI>();
    // These are the 10 bytes of a style's base part and the 8 of the later part, which
    // appendDefaultStyle fills for each style.
    header->cbSTDBaseInFile = 18;
    header->fStdStylenamesWritten = true;
    header->stiMaxWhenSaved = 0;
    header->istdMaxFixedWhenSaved = 0;
    header->nVerBuiltInNamesWhenSaved = 0;
    header->ftcAsci = header->ftcFE = header->ftcOther = 0;
    document->m_pSTSHI = header;
    document->m_pSTDs = MutableArray::create();
    // Normal with no properties of its own is the format's default look.
    Ref<DOC_STD> normal = appendDefaultStyle(
        document, {kDefaultNormalIstd, 0, 1, kNoStyleIstd, 2, kDefaultLidsSet | kDefaultInternalUse, 0}, u"Normal");
    normal->m_pParagraphUPX = newDefaultUPX({}, kDefaultNormalIstd);
    normal->m_pCharacterUPX = newDefaultUPX({});
    // Nine empty entries, 1 to 9, bring the default paragraph font to index 10.
    for (int i = 1; i < kDefaultParagraphFontIstd; ++i) AddEmptyStyleSheetEntry(document);
    AddDefaultParagraphFontStyleSheetEntry(document);
    // The count is taken last and comes to 1 + 9 + 1 = 11. The Add functions do not update it, so
    // entries appended later are not in it.
    header->cstd = uint16_t(document->m_pSTDs->count());
}

void AddDefaultParagraphFontStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style =
        appendDefaultStyle(document,
                           {kDefaultParagraphFontIstd, 65, 2, kNoStyleIstd, 1,
                            kDefaultLidsSet | kDefaultCopyLang | kDefaultSemiHidden | kDefaultInternalUse, 0},
                           u"Default Paragraph Font");
    style->m_pCharacterUPX = newDefaultUPX({});
}

void AddTableNormalStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style =
        appendDefaultStyle(document,
                           {kDefaultTableNormalIstd, 105, 3, kNoStyleIstd, 3,
                            kDefaultLidsSet | kDefaultCopyLang | kDefaultSemiHidden | kDefaultInternalUse, 0},
                           u"Table Normal");
    // The 108 twips at the left and right equal the default paddings of RowEdgeTwips, so a row
    // written with those defaults agrees with this style.
    style->m_pTableUPX = newDefaultUPX({
        SPRM::initWithBytes(0xF617, 3, 0, 0),  // sprmTWidthBefore: 0 twips
        defaultCellPadding(0x0A, 108),  // left and right
        defaultCellPadding(0x05, 0),  // top and bottom
        SPRM::initWithBytes(0xF661, 3, 0, 0),  // sprmTWidthIndent: 0 twips
    });
    style->m_pParagraphUPX = newDefaultUPX({}, kDefaultTableNormalIstd);
    style->m_pCharacterUPX = newDefaultUPX({});
}

void AddNoListStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style = appendDefaultStyle(
        document, {kDefaultNoListIstd, 107, 4, kNoStyleIstd, 1, kDefaultSemiHidden | kDefaultInternalUse, 0},
        u"No List");
    // A list style has the paragraph exception alone, so the other two stay unset.
    style->m_pParagraphUPX = newDefaultUPX({}, kDefaultNoListIstd);
}

void AddTableGridStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style = appendDefaultStyle(document,
                                            {kDefaultTableGridIstd, 154, 3, kDefaultTableNormalIstd, 3,
                                             kDefaultLidsSet | kDefaultCopyLang | kDefaultInternalUse, 0x00EC77C9},
                                            u"Table Grid");
    // Six single half-point borders in automatic colour: top, left, bottom, right, inside
    // horizontal, inside vertical.
    uint8_t borders[48];
    // Each side takes 8 bytes, so side 2 fills bytes 16 to 23 and six sides fill the 48 exactly.
    for (int side = 0; side < 6; ++side) {
        const uint8_t brc[8] = {0x00, 0x00, 0x00, 0xFF, 0x04, 0x01, 0x00, 0x00};
        for (int i = 0; i < 8; ++i) borders[side * 8 + i] = brc[i];
    }
    // The first modifier names the style's own index, so it is right only while the entry really
    // stands at 15. Cell margins are not repeated, since they come from the base, Table Normal.
    style->m_pTableUPX = newDefaultUPX({
        SPRM::initWithWord(0x563A, kDefaultTableGridIstd),  // sprmTIstd
        SPRM::initWithData(0xD613, borders, sizeof(borders)),  // sprmTTableBorders
    });
    style->m_pParagraphUPX = newDefaultUPX({}, kDefaultTableGridIstd);
    style->m_pCharacterUPX = newDefaultUPX({});
}

void AddHyperlinkStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style = appendDefaultStyle(
        document,
        {kDefaultHyperlinkIstd, 85, 2, kDefaultParagraphFontIstd, 1, kDefaultLidsSet | kDefaultCopyLang, 0x00A46198},
        u"Hyperlink");
    // A character style is written with its character exception only; the other two are kept.
    style->m_pTableUPX = newDefaultUPX({});
    style->m_pParagraphUPX = newDefaultUPX({}, kDefaultHyperlinkIstd);
    // The colour is given twice, as a palette index and as a full value. The full one comes second
    // so that it prevails where modifiers are applied in order.
    style->m_pCharacterUPX = newDefaultUPX({
        SPRM::initWithByte(0x2A3E, 1),  // sprmCKul: single underline
        SPRM::initWithByte(0x2A42, 2),  // sprmCIco: blue
        SPRM::initWithDWord(0x6870, 0x00FF0000),  // sprmCCv: blue as 0x00BBGGRR
    });
}

void AddBulletListStyleSheetEntry(DOCDocument* document) {
    Ref<DOC_STD> style = appendDefaultStyle(
        document, {kDefaultBulletListIstd, kDefaultUserStyleSti, 1, kDefaultNormalIstd, 2, 0, 0}, u"Li");
    // Automatic spacing is switched off along with the distances, because where it is on it takes
    // the place of the stored distance.
    style->m_pParagraphUPX = newDefaultUPX(
        {
            SPRM::initWithWord(0xA413, 0),  // sprmPDyaBefore
            SPRM::initWithByte(0x245B, 0),  // sprmPFDyaBeforeAuto
            SPRM::initWithWord(0xA414, 0),  // sprmPDyaAfter
            SPRM::initWithByte(0x245C, 0),  // sprmPFDyaAfterAuto
        },
        kDefaultBulletListIstd);
    style->m_pCharacterUPX = newDefaultUPX({});
}

void AddOwnStyleSheetEntry(DOCDocument* document, const String* name, uint16_t kind, uint16_t istdBase,
                           uint16_t istdNext, const Array* paragraphSPRMs, const Array* characterSPRMs) {
    // The index has to be read before the entry is appended, while the count still equals the
    // position the new entry will get.
    const auto istd = uint16_t(document->m_pSTDs->count());
    const bool paragraph = kind == 1;
    Ref<DOC_STD> style = appendDefaultStyle(
        document, {istdNext, kDefaultUserStyleSti, kind, istdBase, uint16_t(paragraph ? 2 : 1), kDefaultLidsSet, 0},
        name ? name->u16().c_str() : u"");
    // A null array gives an empty exception, not a missing one.
    auto upxOf = [](const Array* sprms, uint16_t paragraphIstd) {
        Ref<UPX> upx = newDefaultUPX({}, paragraphIstd);
        for (uint32_t i = 0; sprms && i < sprms->count(); ++i) upx->m_sprms->addObject(sprms->objectAtIndex(i));
        return upx;
    };
    // Paragraph modifiers passed for another kind are ignored, in line with the single exception
    // announced for it.
    if (paragraph) style->m_pParagraphUPX = upxOf(paragraphSPRMs, istd);
    style->m_pCharacterUPX = upxOf(characterSPRMs, 0);
}

}  // namespace DocHelper
}  // namespace tsr

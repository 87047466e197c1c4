// Character runs, paragraph properties and the style sheet of a DOC file read into the rich-text
// model's character, paragraph and named styles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "platform/foundation/Null.h"

namespace {

using tsr::make;
using tsr::Ref;
using tsr::SPRM;
namespace DocHelper1 = tsr::DocHelper1;

// A DOC file with a style sheet and a model document that its named styles go into.
struct StylesReading {
    // The fixture keeps both sides of the reading. Styles added to `doc` reach `model` only
    // through SetupNamedStyles, so a test that expects a named style calls that after its last
    // addStyle.
    Ref<tsr::DOCDocument> doc = make<tsr::DOCDocument>();
    Ref<tsr::Document1> model = make<tsr::Document1>();

    // A style with its base, character modifiers and paragraph modifiers (none: no such part).
    tsr::DOC_STD* addStyle(const char16_t* name, uint16_t base, std::vector<Ref<SPRM>> characters,
                           std::vector<Ref<SPRM>> paragraphs = {}, bool withParagraphs = false) {
        // A style's index is its place in m_pSTDs, so the order of addStyle and addEmptySlot calls
        // fixes the numbers that `base` and runStyle refer to. The pointer returned is borrowed:
        // the style list holds the object, and it must not outlive the fixture.
        Ref<tsr::DOC_STD> style = make<tsr::DOC_STD>();
        style->m_psName = tsr::String::literal(name);
        style->stdf->stdfBase->istdBase = base;
        if (!characters.empty()) style->m_pCharacterUPX = upxOf(characters);
        // `withParagraphs` makes a paragraph part that is present but holds no modifiers, which an
        // empty vector alone cannot ask for.
        if (withParagraphs || !paragraphs.empty()) style->m_pParagraphUPX = upxOf(paragraphs);
        doc->m_pSTDs->addObject(style);
        return style.get();
    }
    // The gap takes up an index, so styles added after it are numbered one higher. It is a Null
    // object in the list, not a missing element.
    void addEmptySlot() { doc->m_pSTDs->addObject(tsr::Null::null()); }

    static Ref<tsr::UPX> upxOf(const std::vector<Ref<SPRM>>& sprms) {
        Ref<tsr::UPX> upx = make<tsr::UPX>();
        upx->m_sprms = tsr::MutableArray::create();
        for (const Ref<SPRM>& sprm : sprms) upx->m_sprms->addObject(sprm);
        return upx;
    }

    // The lookup goes by the definition object, not by the style's name, and finds something only
    // once SetupNamedStyles has filled the model's list.
    tsr::NamedStyle* named(const tsr::DOC_STD* definition) const {
        return DocHelper1::FindNamedStyleBySTD(model->GetDocumentContent()->m_namedStyles.get(), definition);
    }

    // The style of a run of these modifiers in a paragraph of the style index.
    Ref<tsr::CharacterStyle> runStyle(uint16_t istd, std::vector<Ref<SPRM>> sprms,
                                      tsr::DocParseState* state = nullptr) {
        // The paragraph and the run are new on each call, so nothing passes from one call to the
        // next except through `state`. Left null, the revision marks are simply not looked at; the
        // revision test is the one that passes a state.
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        pap->m_istd = istd;
        Ref<tsr::CHPX> run = make<tsr::CHPX>(0, 2);
        for (const Ref<SPRM>& sprm : sprms) run->m_pSPRMs->addObject(sprm);
        return DocHelper1::StyleObjectFromCHPX(state, doc.get(), model.get(), pap.get(), run.get());
    }
};

// The helper must fit the width that the opcode's top three bits announce: 0x0835 gives 0 and
// 0x2A42 gives 1 (one byte), 0x4A43 gives 2 (a word), 0x6870 gives 3 (four bytes), and 0xCA71
// gives 6 (variable length, hence initWithData).
Ref<SPRM> byteSPRM(uint16_t op, uint8_t v) { return SPRM::initWithByte(op, v); }
Ref<SPRM> wordSPRM(uint16_t op, uint16_t v) { return SPRM::initWithWord(op, v); }
Ref<SPRM> dwordSPRM(uint16_t op, uint32_t v) { return SPRM::initWithDWord(op, v); }

// A 10-byte shading operand: foreground, background (0x00BBGGRR) and pattern.
Ref<SPRM> shadingSPRM(uint16_t op, uint32_t fore, uint32_t back, uint16_t pattern) {
    // Shifting puts the low byte first on any host. A foreground of 0x0000FF becomes FF 00 00 00,
    // with red in the first byte, and a pattern of 12 becomes 0C 00.
    uint8_t bytes[10];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(fore >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(back >> (8 * i));
    bytes[8] = uint8_t(pattern);
    bytes[9] = uint8_t(pattern >> 8);
    return SPRM::initWithData(op, bytes, 10);
}

}  // namespace

TEST(DocStylesReadingTest, RunWithoutModifiersUnderNoStyleHasTheDefaults) {
    // The bold style at index 0 is there to be ignored: the paragraph below names no style, so a
    // bold bit in the run's mask would mean that style 0 was taken by mistake.
    StylesReading f;
    f.addStyle(u"Normal", tsr::kNoStyleIstd, {byteSPRM(0x0835, 1)});
    tsr::DOCReaderWriter::SetupNamedStyles(f.doc.get(), f.model.get());
    tsr::DocParseState state(f.doc.get());
    state.m_pCHPXs = tsr::MutableArray::create();
    state.m_pCHPXs->addObject(make<tsr::CHPX>(0x800, 0x804));
    Ref<tsr::PAP> pap = make<tsr::PAP>();
    pap->m_istd = tsr::kNoStyleIstd;
    tsr::ObjectRef holder;
    // NewCHP returns the run at the state's current index and hands the style built for it back
    // through `holder`. The state starts at 0, so the first call gets the single run in the list.
    EXPECT_EQ(DocHelper1::NewCHP(&state, f.doc.get(), f.model.get(), pap.get(), &holder),
              state.m_pCHPXs->objectAtIndex(0));
    auto* style = tsr::cast<tsr::CharacterStyle>(holder.Object());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetNamedStyle(), nullptr);
    // Nothing of its own but the format's default size, which the model's default is not.
    EXPECT_EQ(style->GetMask_(), tsr::CharacterStyle::kFontSizeBit);
    EXPECT_EQ(style->GetFontSize_(), 10.0);
    EXPECT_EQ(style->GetTextColor_(), tsr::make<tsr::CharacterStyle>()->GetTextColor_());
    // Past the last run: no run, a fresh style all the same, and the index still moves on.
    EXPECT_EQ(DocHelper1::NewCHP(&state, f.doc.get(), f.model.get(), pap.get(), &holder), nullptr);
    EXPECT_NE(holder.Object(), style);
    // Two calls were made, so the index is 2 although the list holds one run. It can pass the end
    // of the list and must be checked against the count before it is used.
    EXPECT_EQ(state.m_uiCHPXIndex, 2u);
}

TEST(DocStylesReadingTest, ToggleOperandsActOnTheNamedStylesBold) {
    StylesReading f;
    f.addStyle(u"Strong", tsr::kNoStyleIstd, {byteSPRM(0x0835, 1)});
    tsr::DOCReaderWriter::SetupNamedStyles(f.doc.get(), f.model.get());
    // Against a style that is bold, 0x80 takes the style's value (on) and 0x81 its opposite (off).
    // 1 and 0 set the value outright, and 0x7F, which is none of these, reads as off.
    const struct {
        uint8_t operand;
        bool bold;
    } cases[] = {{0x81, false}, {0x80, true}, {1, true}, {0, false}, {0x7F, false}};
    for (const auto& c : cases) {
        Ref<tsr::CharacterStyle> style = f.runStyle(0, {byteSPRM(0x0835, c.operand)});
        EXPECT_EQ(style->GetNamedStyle(), f.named(tsr::cast<tsr::DOC_STD>(f.doc->m_pSTDs->objectAtIndex(0))));
        // Starting from the opposite of the expected value makes the check fail if GetBold returns
        // true without writing its result.
        bool bold = !c.bold;
        EXPECT_TRUE(style->GetBold(&bold));
        EXPECT_EQ(bold, c.bold) << int(c.operand);
    }
}

TEST(DocStylesReadingTest, ColoursFromRGBIcoAndShading) {
    StylesReading f;
    // Model colours are 0xRRGGBBAA, while the file's are 0x00BBGGRR: 0x00563412 has red 0x12,
    // green 0x34 and blue 0x56, so it reads as 0x123456FF. The highlight 0xFFFFFF00 has alpha 0
    // and stands for none. Shading becomes a highlight by its pattern: 1 takes the foreground, 12
    // the background if that is not 0, and 0 gives none. The word form packs the same parts: 1 <<
    // 10 | 3 << 5 | 6 is pattern 1, background 3, foreground 6, hence colour 6.
    const struct {
        Ref<SPRM> sprm;
        uint32_t text, highlight;
    } cases[] = {
        {dwordSPRM(0x6870, 0x000000FF), 0xFF0000FF, 0xFFFFFF00},  // red in the file's byte order
        {dwordSPRM(0x6870, 0x00563412), 0x123456FF, 0xFFFFFF00},
        {dwordSPRM(0x6870, 0), 0x000000FF, 0xFFFFFF00},  // automatic reads as opaque black
        {byteSPRM(0x2A42, 6), tsr::DocHelper::ColorFromIco(6, 0), 0xFFFFFF00},
        {byteSPRM(0x2A42, 0), 0x000000FF, 0xFFFFFF00},  // no colour: the stored one stays
        {byteSPRM(0x2A0C, 7), 0x000000FF, tsr::DocHelper::ColorFromIco(7, 0)},
        {shadingSPRM(0xCA71, 0x0000FF, 0x00FF00, 1), 0x000000FF, 0xFF0000FF},
        {shadingSPRM(0xCA71, 0x0000FF, 0x00FF00, 12), 0x000000FF, 0x00FF00FF},
        {shadingSPRM(0xCA71, 0x0000FF, 0x00FF00, 0), 0x000000FF, 0xFFFFFF00},
        {shadingSPRM(0xCA71, 0x0000FF, 0, 12), 0x000000FF, 0xFFFFFF00},
        {wordSPRM(0x4866, uint16_t(1 << 10 | 3 << 5 | 6)), 0x000000FF, tsr::DocHelper::ColorFromIco(6, 0)},
        {wordSPRM(0x4866, uint16_t(2 << 10 | 3 << 5 | 6)), 0x000000FF, tsr::DocHelper::ColorFromIco(3, 0)},
        {wordSPRM(0x4866, uint16_t(3 << 5 | 6)), 0x000000FF, 0xFFFFFF00},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Without a named style, whatever the one modifier does not set must come from the model's
        // defaults, so each row also checks that the other colour was left alone.
        Ref<tsr::CharacterStyle> style = f.runStyle(tsr::kNoStyleIstd, {c.sprm});
        EXPECT_EQ(style->GetTextColor_(), c.text) << i;
        EXPECT_EQ(style->GetHighlightColor_(), c.highlight) << i;
        ++i;
    }
}

TEST(DocStylesReadingTest, LowestFontSlotWinsAndUnknownFontsKeepTheName) {
    StylesReading f;
    // Fonts are referred to by their order of entry: Alpha is 0, Beta 1, Gamma 2 and Delta 3.
    // Index 9 used below is therefore past the table.
    for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) {
        Ref<tsr::StringTableEntry> entry = make<tsr::StringTableEntry>();
        entry->m_psString = tsr::String::literal(name);
        f.doc->m_pFontTable->AddEntry(entry.get(), 100);
    }
    // The name a style reports when it has none of its own; rows that expect it check that no face
    // from the table was put in.
    const std::u16string inherited = tsr::make<tsr::CharacterStyle>()->GetFontName_()->u16();
    // Each font modifier belongs to a slot, and the lowest slot wins whatever the order in the
    // run: 0x4A50 with font 1 and 0x4A4F with font 0 give Alpha both ways round. Within one slot
    // the first modifier wins, so fonts 2 then 1 give Gamma. 0xFFFF names no face and falls back
    // to the style sheet's.
    const struct {
        std::vector<Ref<SPRM>> sprms;
        std::u16string name;
        bool bit;
    } cases[] = {
        {{wordSPRM(0x4A50, 1), wordSPRM(0x4A4F, 0)}, u"Alpha", true},
        {{wordSPRM(0x4A4F, 0), wordSPRM(0x4A50, 1)}, u"Alpha", true},
        {{wordSPRM(0x4A4F, 2), wordSPRM(0x4A4F, 1)}, u"Gamma", true},  // the first of its slot
        {{wordSPRM(0x4A5E, 3)}, u"Delta", true},
        {{wordSPRM(0x4A51, 2), wordSPRM(0x4A5E, 3)}, u"Gamma", true},
        {{wordSPRM(0x4A4F, 9)}, inherited, true},  // past the table
        // Naming no face, a run takes the style sheet's (its ftcAsci, font 0 here).
        {{wordSPRM(0x4A4F, 0xFFFF), wordSPRM(0x4A50, 1)}, u"Alpha", true},
        {{}, u"Alpha", true},
        // The East Asian face alone leaves the run its Latin one (LibreOffice's Latin letters of
        // such a run stand in the style's face), and loses to every other slot.
        {{wordSPRM(0x4A50, 1)}, u"Alpha", true},
        {{wordSPRM(0x4A50, 1), wordSPRM(0x4A51, 2)}, u"Gamma", true},
    };
    int i = 0;
    for (const auto& c : cases) {
        Ref<tsr::CharacterStyle> style = f.runStyle(tsr::kNoStyleIstd, c.sprms);
        EXPECT_EQ(style->GetFontName_()->u16(), c.name) << i;
        // The name alone cannot tell a face that was set from an inherited one. With index 9 the
        // run keeps the inherited name, yet its bit is set.
        EXPECT_EQ((style->GetMask_() & tsr::CharacterStyle::kFontNameBit) != 0, c.bit) << i;
        ++i;
    }
    // A style sheet whose face is past the table leaves such a run to what it inherits.
    f.doc->m_pSTSHI->ftcAsci = 9;
    for (const std::vector<Ref<SPRM>>& sprms : {std::vector<Ref<SPRM>>{}, {wordSPRM(0x4A4F, 0xFFFF)}}) {
        Ref<tsr::CharacterStyle> style = f.runStyle(tsr::kNoStyleIstd, sprms);
        EXPECT_EQ(style->GetFontName_()->u16(), inherited);
        // Unlike a run that itself names font 9, a fallback to a style sheet face past the table
        // leaves the bit clear, so a named style's face can still show through.
        EXPECT_EQ(style->GetMask_() & tsr::CharacterStyle::kFontNameBit, 0) << sprms.size();
    }
    // Where nothing else names a face, the East Asian one is the run's.
    EXPECT_EQ(f.runStyle(tsr::kNoStyleIstd, {wordSPRM(0x4A50, 1)})->GetFontName_()->u16(), u"Beta");
    // Lower numbers win. 0x4A43 is the size modifier and no font slot, so it gets 4, behind the
    // slots 0 to 3.
    EXPECT_EQ(DocHelper1::GetFontLevel(0x4A4F), 0u);
    EXPECT_EQ(DocHelper1::GetFontLevel(0x4A5E), 3u);
    EXPECT_EQ(DocHelper1::GetFontLevel(0x4A43), 4u);
}

TEST(DocStylesReadingTest, SizeStrikethroughAndEveryUnderlineKind) {
    StylesReading f;
    // Sizes are stored in half points, so 23 is 11.5 points; an odd value shows that the half is
    // not lost in whole-number division.
    Ref<tsr::CharacterStyle> style = f.runStyle(tsr::kNoStyleIstd, {wordSPRM(0x4A43, 23), byteSPRM(0x0837, 1)});
    double size = 0;
    ASSERT_TRUE(style->GetFontSize(&size));
    EXPECT_DOUBLE_EQ(size, 11.5);
    EXPECT_TRUE(style->GetStrikethrough_());
    EXPECT_FALSE(f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x0837, 0)})->GetStrikethrough_());
    // Each kind kept as the number the .docx reader gives the same w:u style, which the page
    // draws; a kind of no known meaning is a single line.
    const std::pair<uint8_t, int32_t> kinds[] = {{1, 1}, {3, 12}, {4, 10}, {6, 13}, {11, 14}, {200, 1}};
    for (const auto& [kind, style] : kinds) {  // single, double, dotted, thick, wavy, unknown
        Ref<tsr::CharacterStyle> underlined = f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x2A3E, kind)});
        EXPECT_EQ(underlined->GetUnderlineStyle_(), style) << int(kind);
    }
    // Kind 0 is an explicit "no underline", not the absence of a modifier. The mask bit has to be
    // set so that it overrides an underline from a named style.
    Ref<tsr::CharacterStyle> plain = f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x2A3E, 0)});
    EXPECT_FALSE(plain->GetUnderline_());
    EXPECT_TRUE(plain->GetMask_() & tsr::CharacterStyle::kUnderlineBit);
}

TEST(DocStylesReadingTest, RevisionMarksDescribeTheLastRunRead) {
    StylesReading f;
    // One state serves all four runs below. Each reading must clear the marks of the run before
    // it, or a deletion would spread to the text that follows.
    tsr::DocParseState state(f.doc.get());
    const uint32_t date = 0x5A1C2345;
    // No deletion flag (0x0800) is among these modifiers: the author index and the date are enough
    // to mark the run as deleted.
    f.runStyle(tsr::kNoStyleIstd, {wordSPRM(0x4863, 2), dwordSPRM(0x6864, date)}, &state);
    EXPECT_TRUE(state.m_bDeleteRevision_);
    EXPECT_FALSE(state.m_bInsertRevision_);
    EXPECT_EQ(state.m_uiIbstMarkDel, 2u);
    ASSERT_TRUE(state.m_pDTTMDel);
    EXPECT_EQ(state.m_pDTTMDel->ToDWORD(), date);

    f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x0801, 1), wordSPRM(0x4804, 5), dwordSPRM(0x6805, date)}, &state);
    EXPECT_FALSE(state.m_bDeleteRevision_);
    EXPECT_TRUE(state.m_bInsertRevision_);
    EXPECT_EQ(state.m_uiIbstMarkIns, 5u);
    // Back to 0 rather than the 2 of the previous run, which shows that the author index is reset
    // along with the flags and dates.
    EXPECT_EQ(state.m_uiIbstMarkDel, 0u);
    EXPECT_FALSE(state.m_pDTTMDel);
    ASSERT_TRUE(state.m_pDTTMIns);

    // A zero date keeps no deletion date; a zero flag is not a deletion.
    f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x0800, 0), dwordSPRM(0x6864, 0)}, &state);
    EXPECT_FALSE(state.m_bDeleteRevision_);
    EXPECT_FALSE(state.m_bInsertRevision_);
    EXPECT_FALSE(state.m_pDTTMDel);
    EXPECT_FALSE(state.m_pDTTMIns);
    // The flag alone marks a deletion too, with neither author nor date.
    f.runStyle(tsr::kNoStyleIstd, {byteSPRM(0x0800, 1)}, &state);
    EXPECT_TRUE(state.m_bDeleteRevision_);
}

TEST(DocStylesReadingTest, NamedStylesSkipEmptySlotsAndFindLaterBases) {
    StylesReading f;
    // The indices come out as Normal 0, the gap 1, Based 2 and Later 3.
    tsr::DOC_STD* normal = f.addStyle(u"Normal", tsr::kNoStyleIstd, {wordSPRM(0x4A43, 20)}, {byteSPRM(0x2461, 1)});
    f.addEmptySlot();
    // Base 3 is a style further down the sheet, so the link cannot rely on the base having been
    // converted before the style that names it.
    tsr::DOC_STD* based = f.addStyle(u"Based", 3, {byteSPRM(0x0836, 1)}, {wordSPRM(0xA413, 240)});
    tsr::DOC_STD* later = f.addStyle(u"Later", 0, {byteSPRM(0x0835, 1)}, {byteSPRM(0x2461, 2)});
    tsr::DOCReaderWriter::SetupNamedStyles(f.doc.get(), f.model.get());

    // Four slots give three named styles. The gap yields none, so places in the model's list no
    // longer match the file's indices, and lookups have to go through the definition.
    ASSERT_EQ(f.model->GetDocumentContent()->GetStyleCount(), 3u);
    tsr::NamedStyle* b = f.named(based);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_psName->u16(), u"Based");
    EXPECT_EQ(b->m_pCharacterStyle->GetNamedStyle(), f.named(later));
    EXPECT_EQ(b->m_pParagraphStyle->GetNamedStyle(), f.named(later));
    EXPECT_EQ(f.named(later)->m_pCharacterStyle->GetNamedStyle(), f.named(normal));
    // Resolved through the chain: italic of its own, bold of the later style, size of Normal,
    // alignment of the later style.
    bool value = false;
    EXPECT_TRUE(b->m_pCharacterStyle->GetBold(&value) && value);
    EXPECT_TRUE(b->m_pCharacterStyle->GetItalic(&value) && value);
    double size = 0;
    EXPECT_TRUE(b->m_pCharacterStyle->GetFontSize(&size));
    // 20 half points, found two links away: Based has no size, nor has Later, and Normal has.
    EXPECT_DOUBLE_EQ(size, 10);
    // Spacing is in twentieths of a point, 1440 to the inch, and the model's margins are in
    // inches: 240 becomes 1/6.
    EXPECT_DOUBLE_EQ(b->m_pParagraphStyle->GetMarginInfo()->GetTopMargin_(), 240 / 1440.0);

    // A run in a paragraph of the style after the gap finds its own named style.
    EXPECT_EQ(f.runStyle(2, {})->GetNamedStyle(), b);
    // The gap, an index past the sheet and "no style" name none.
    for (uint16_t istd : {uint16_t(1), uint16_t(4), uint16_t(900), tsr::kNoStyleIstd})
        EXPECT_EQ(f.runStyle(istd, {})->GetNamedStyle(), nullptr) << istd;
}

TEST(DocStylesReadingTest, BaseChainsThatLoopAreCut) {
    StylesReading f;
    // A (0) and B (1) name each other as base, and Self (2) names itself: a loop of two and a loop
    // of one.
    tsr::DOC_STD* a = f.addStyle(u"A", 1, {byteSPRM(0x0835, 1)}, {byteSPRM(0x2461, 1)});
    tsr::DOC_STD* b = f.addStyle(u"B", 0, {byteSPRM(0x0836, 1)}, {byteSPRM(0x2461, 2)});
    // An empty paragraph part instead of none, because the walk below goes through Self's
    // paragraph style as well as its character style.
    tsr::DOC_STD* self = f.addStyle(u"Self", 2, {byteSPRM(0x0837, 1)}, {}, true);
    tsr::DOCReaderWriter::SetupNamedStyles(f.doc.get(), f.model.get());
    for (const tsr::DOC_STD* definition : {a, b, self}) {
        tsr::NamedStyle* named = f.named(definition);
        ASSERT_NE(named, nullptr);
        // Each chain ends, and never at the style itself.
        for (bool character : {true, false}) {
            const tsr::NamedStyle* step = named;
            int hops = 0;
            // The limit turns a loop that was not cut into a failed check instead of a test that
            // hangs. For characters, A takes two hops (to B, then to nothing), while B and Self
            // take one.
            while (step && hops < 10) {
                const tsr::FormatStyleBase* part =
                    character ? static_cast<const tsr::FormatStyleBase*>(step->m_pCharacterStyle.get())
                              : step->m_pParagraphStyle.get();
                step = part->GetNamedStyle();
                EXPECT_NE(step, named);
                ++hops;
            }
            EXPECT_LT(hops, 10);
        }
        bool bold = false;
        named->m_pCharacterStyle->GetBold(&bold);  // a lookup that ends
    }
    // The cut falls on the link that would close the loop: A, first in the sheet, keeps B as its
    // base, and B loses A. Dropping both links would end the chains too, but would cost A the
    // formatting it takes from B.
    EXPECT_EQ(f.named(a)->m_pCharacterStyle->GetNamedStyle(), f.named(b));
    EXPECT_EQ(f.named(b)->m_pCharacterStyle->GetNamedStyle(), nullptr);
    EXPECT_EQ(f.named(self)->m_pCharacterStyle->GetNamedStyle(), nullptr);
}

TEST(DocStylesReadingTest, JustificationToAlignment) {
    // Indexed by the stored value: 0 to 4 stay as they are, 5 to 8 become 3, 9 becomes 4, and 10
    // and 11 fall back to 0.
    const int32_t expected[] = {0, 1, 2, 3, 4, 3, 3, 3, 3, 4, 0, 0};
    for (uint8_t jc = 0; jc < 12; ++jc) {
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        pap->m_jc_ = jc;
        Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
        DocHelper1::SetupParagraphStyle(style.get(), nullptr, pap.get(), nullptr);
        EXPECT_EQ(style->GetAlignment_(), expected[jc]) << int(jc);
    }
}

// LibreOffice writes a page break of a .docx as this property of the next paragraph when it saves
// the file as .doc.
TEST(DocStylesReadingTest, PageBreakBeforeFromItsModifier) {
    // `set` is whether the style holds the property at all, `on` its value. An "off" modifier
    // leaves the property unset, just as no modifier does, so the two cannot be told apart in the
    // style.
    const struct {
        const char* name;
        std::vector<uint8_t> operands;  // one modifier each, applied in order
        bool set, on;
    } cases[] = {
        {"no modifier", {}, false, false},
        {"on", {1}, true, true},
        {"off", {0}, false, false},
        {"on, then off", {1, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        Ref<tsr::MutableArray> sprms = tsr::MutableArray::create();
        for (uint8_t operand : c.operands) sprms->addObject(byteSPRM(tsr::sprmPFPageBreakBefore, operand));
        // Modifiers are applied in list order and the last one wins, so 1 followed by 0 ends as
        // off.
        pap->AdjustWithSPRMs(sprms.get());
        Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
        DocHelper1::SetupParagraphStyle(style.get(), nullptr, pap.get(), nullptr);
        bool on = false;
        EXPECT_EQ(style->GetPageBreakBefore(&on), c.set);
        EXPECT_EQ(on, c.on);
    }
}

TEST(DocStylesReadingTest, LineSpacingMultiplesAndPointSizes) {
    // As a multiple, 240 is one line, so 360 is 1.5. Otherwise the value is in twentieths of a
    // point: 300 is 15 points. 0xFEC0 is -320 as a signed word and gives 16 points even with the
    // multiple flag set. The sign bit alone does not decide, though: 0x843F has it too and stays a
    // multiple, 33855 / 240.
    const struct {
        uint16_t dyaLine, multiple;
        bool isMultiple;
        double value;
    } cases[] = {
        {240, 1, true, 1.0},    {360, 1, true, 1.5}, {0xFEC0, 0, false, 16},
        {0xFEC0, 1, false, 16}, {300, 0, false, 15}, {0x843F, 1, true, 0x843F / 240.0},
    };
    for (const auto& c : cases) {
        Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
        Ref<tsr::LSPD> spacing = make<tsr::LSPD>();
        spacing->dyaLine = c.dyaLine;
        spacing->fMultLinespace = c.multiple;
        DocHelper1::SetupParagraphLineSpacing(style.get(), spacing.get());
        ASSERT_NE(style->GetLineSpacing_(), nullptr);
        EXPECT_EQ(style->GetLineSpacing_()->IsMultiplier(), c.isMultiple) << c.dyaLine;
        EXPECT_DOUBLE_EQ(
            c.isMultiple ? style->GetLineSpacing_()->GetMultipler() : style->GetLineSpacing_()->GetPointSize(), c.value)
            << c.dyaLine;
    }
    // Without a spacing record the style must stay without line spacing of its own, not get a
    // default that would hide an inherited one.
    Ref<tsr::ParagraphStyle1> none = make<tsr::ParagraphStyle1>();
    DocHelper1::SetupParagraphLineSpacing(none.get(), nullptr);
    EXPECT_EQ(none->GetLineSpacing_(), nullptr);
}

TEST(DocStylesReadingTest, SpacingIndentsTabsShadingAndBorders) {
    for (bool contextual : {false, true}) {
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        // All distances are in 1/1440 inch: 240 is 1/6 inch, 120 is 1/12, 720 is 0.5 and 1440 is
        // 1.
        pap->m_dyaBefore = 240;
        pap->m_dyaAfter = 120;
        pap->m_dxaLeft = 720;
        pap->m_dxaRight = 1440;
        // The first line's offset is relative to the left indent, and negative for a hanging one:
        // -360 is -0.25 inch.
        pap->m_dxaLeft1 = -360;
        pap->m_fContextualSpacing = contextual;
        Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
        DocHelper1::SetupParagraphStyle(style.get(), nullptr, pap.get(), nullptr);
        const tsr::MarginInfo* margins = style->GetMarginInfo_();
        // Contextual spacing keeps the spaces, which the layout leaves out beside the same style.
        EXPECT_DOUBLE_EQ(margins->GetTopMargin_(), 1 / 6.0);
        EXPECT_DOUBLE_EQ(margins->GetBottomMargin_(), 1 / 12.0);
        EXPECT_EQ(style->GetNoSpaceWhenAdjacentSameStyle_(), contextual);
        EXPECT_DOUBLE_EQ(margins->GetLeftMargin_(), 0.5);
        EXPECT_DOUBLE_EQ(margins->GetRightMargin_(), 1.0);
        EXPECT_DOUBLE_EQ(style->GetFirstLineOffset_(), -0.25);
        // With no tab or border properties the style holds no such object at all, rather than an
        // empty one.
        EXPECT_EQ(style->GetTabInfo_(), nullptr);
        EXPECT_EQ(style->GetBorderInfo_(), nullptr);
    }

    // Tab change: 720 deleted, 1440 centred with dots and 2880 right with hyphens added.
    const uint8_t tabs[] = {1, 0xD0, 0x02, 2, 0xA0, 0x05, 0x40, 0x0B, 1 | 1 << 3, 2 | 2 << 3};
    Ref<tsr::PAP> pap = make<tsr::PAP>();
    Ref<tsr::MutableArray> sprms = tsr::MutableArray::create();
    // The bytes are a count of deleted stops (1) and their positions (D0 02 is 720), then a count
    // of added stops (2), all their positions (A0 05 is 1440, 40 0B is 2880), and last one byte
    // for each added stop. That byte has the alignment in its low three bits and the leader in the
    // next three: 1 | 1 << 3 is centred with dots.
    sprms->addObject(SPRM::initWithData(tsr::sprmPChgTabsPapx, tabs, sizeof tabs));
    // Pattern 0 still gives a paragraph its background, whereas the same pattern on a run gives no
    // highlight. 0x00FF0000 has its blue byte full, so the model's colour is 0x0000FFFF.
    sprms->addObject(shadingSPRM(tsr::sprmPShd, 0, 0x00FF0000, 0));
    sprms->addObject(dwordSPRM(tsr::sprmPBrcTop80, 0x00000101));
    sprms->addObject(dwordSPRM(tsr::sprmPBrcLeft80, 0x00000201));
    pap->AdjustWithSPRMs(sprms.get());
    // The tab change is kept on the paragraph as an operand, and SetupParagraphStyle builds the
    // stops from it.
    ASSERT_TRUE(pap->m_pPChgTabsPapxOperand);
    Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
    DocHelper1::SetupParagraphStyle(style.get(), nullptr, pap.get(), nullptr);
    tsr::TabInfo* tabInfo = style->GetTabInfo_();
    ASSERT_NE(tabInfo, nullptr);
    // Three stops, not two: the deleted position stays in the list, marked as ignored, ahead of
    // the added ones.
    ASSERT_EQ(tabInfo->GetTabStops_()->count(), 3u);
    auto* ignored = tsr::cast<tsr::TabStop1>(tabInfo->GetTabStops_()->objectAtIndex(0));
    auto* centred = tsr::cast<tsr::TabStop1>(tabInfo->GetTabStops_()->objectAtIndex(1));
    auto* right = tsr::cast<tsr::TabStop1>(tabInfo->GetTabStops_()->objectAtIndex(2));
    EXPECT_DOUBLE_EQ(ignored->GetPosition(), 0.5);
    EXPECT_TRUE(ignored->IsIgnoreStop());
    EXPECT_DOUBLE_EQ(centred->GetPosition(), 1.0);
    EXPECT_EQ(centred->GetType(), 1);
    EXPECT_EQ(centred->GetLeaderType(), 1);
    EXPECT_DOUBLE_EQ(right->GetPosition(), 2.0);
    EXPECT_EQ(right->GetType(), 2);
    EXPECT_EQ(right->GetLeaderType(), 2);
    uint32_t background = 0;
    EXPECT_TRUE(style->GetBackgroundColor_(&background));
    EXPECT_EQ(background, 0x0000FFFFu);
    const tsr::BorderInfo* borders = style->GetBorderInfo_();
    ASSERT_NE(borders, nullptr);
    EXPECT_TRUE(borders->GetTopBorder());
    EXPECT_TRUE(borders->GetLeftBorder());
    // Only the top and left modifiers were given, so the other two sides must stay without a
    // border even though the border object now exists.
    EXPECT_FALSE(borders->GetBottomBorder());
    EXPECT_FALSE(borders->GetRightBorder());
}

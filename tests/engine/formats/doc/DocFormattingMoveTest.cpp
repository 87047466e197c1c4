// The formatting setters of the kept DOC file (one or two modifiers per value over the runs or
// paragraphs of a range) and moving a block of the main story with its runs, plexes, shape
// anchors and sections. Documents are built by hand, text from FC 0x800.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/FontTable.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace {

using tsr::make;
using tsr::Ref;
using tsr_doc_edit::EditDoc;
using tsr_doc_edit::editPlexCPs;
using tsr_doc_edit::EditRun;
using tsr_doc_edit::fillEditPlex;

// An expected modifier: absent, a scalar operand, or operand bytes.
struct FmtExpect {
    uint16_t opCode;
    bool present;
    uint32_t value = 0;
    std::vector<uint8_t> data = {};
};

struct FmtCase {
    const char* name;
    std::function<void(tsr::DOCDocument*)> edit;
    bool paragraph;  // the paragraph run at cp, else the character run
    uint32_t cp;
    std::vector<FmtExpect> expect;
};

void checkFmtRun(const tsr::PX* run, const FmtExpect& e) {
    const tsr::SPRM* sprm = run->FindSPRM(e.opCode);
    ASSERT_EQ(sprm != nullptr, e.present) << std::hex << e.opCode;
    if (!sprm) return;
    if (!e.data.empty()) {
        ASSERT_EQ(sprm->m_usParamSize, e.data.size());
        EXPECT_EQ(std::vector<uint8_t>(sprm->m_baParam, sprm->m_baParam + sprm->m_usParamSize), e.data);
        return;
    }
    const uint16_t size = tsr::SPRM::GetFixedParamSize(e.opCode);
    const uint32_t seen = size == 1 ? sprm->m_cbParam : size == 2 ? sprm->m_wParam : sprm->m_dwParam;
    EXPECT_EQ(seen, e.value) << std::hex << e.opCode;
}

EditDoc fmtDoc() {
    EditDoc e(u"aaaaaaaaa\rbbbbbbbbb\r", 20);
    e.characterPages({{{0, 20}}});
    e.paragraphPages({{{0, 10}, {10, 20}}});
    return e;
}

}  // namespace

TEST(DocFormattingTest, EachValueBecomesItsModifiers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<uint8_t> yellowShading = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0};
    const std::vector<FmtCase> cases = {
        {"bold", [](tsr::DOCDocument* d) { d->SetTextBold(2, 3, true); }, false, 2, {{0x0835, true, 1}}},
        {"not italic", [](tsr::DOCDocument* d) { d->SetTextItalic(2, 3, false); }, false, 2, {{0x0836, true, 0}}},
        {"underline", [](tsr::DOCDocument* d) { d->SetTextUnderline(2, 3, true); }, false, 2, {{0x2A3E, true, 1}}},
        {"strike", [](tsr::DOCDocument* d) { d->SetTextStrikethrough(2, 3, true); }, false, 2, {{0x0837, true, 1}}},
        {"10.75 points",
         [](tsr::DOCDocument* d) { d->SetTextFontSize(0, 5, 10.75); },
         false,
         0,
         {{0x4A43, true, 21}, {0x4A61, true, 21}}},
        {"NaN points",
         [nan](tsr::DOCDocument* d) { d->SetTextFontSize(0, 5, nan); },
         false,
         0,
         {{0x4A43, false}, {0x4A61, false}}},
        {"1e9 points",
         [](tsr::DOCDocument* d) { d->SetTextFontSize(0, 5, 1e9); },
         false,
         0,
         {{0x4A43, true, 0xFFFF}, {0x4A61, true, 0xFFFF}}},
        {"negative points", [](tsr::DOCDocument* d) { d->SetTextFontSize(0, 5, -3); }, false, 0, {{0x4A43, true, 0}}},
        {"opaque black",
         [](tsr::DOCDocument* d) {
             d->SetCharacterPropertyByte(0, 20, 0x2A42, 2);
             d->SetTextColor(0, 5, 0x000000FF);
         },
         false,
         0,
         {{0x2A42, false}, {0x6870, true, 0}}},
        {"red",
         [](tsr::DOCDocument* d) { d->SetTextColor(0, 5, 0xFF0000FF); },
         false,
         0,
         {{0x2A42, true, 6}, {0x6870, true, 0x000000FF}}},
        {"highlight yellow",
         [](tsr::DOCDocument* d) { d->SetTextHighlightColor(0, 5, 0xFFFF00FF); },
         false,
         0,
         {{0x2A0C, true, 7}, {0xCA71, true, 0, yellowShading}}},
        {"highlight off",
         [](tsr::DOCDocument* d) {
             d->SetTextHighlightColor(0, 5, 0xFFFF00FF);
             d->SetTextHighlightColor(0, 5, 0xFFFFFF00);
         },
         false,
         0,
         {{0x2A0C, false}, {0xCA71, false}}},
        {"1.5 lines",
         [](tsr::DOCDocument* d) { d->SetParagraphLineSpacing(3, 1, 1.5, true); },
         true,
         0,
         {{0x6412, true, 0x00010168}}},
        {"exactly 240 twips",
         [](tsr::DOCDocument* d) { d->SetParagraphLineSpacing(3, 1, 240, false); },
         true,
         0,
         {{0x6412, true, 0x0000FF10}}},
        {"spacing 0 removes",
         [](tsr::DOCDocument* d) {
             d->SetParagraphLineSpacing(3, 1, 2, true);
             d->SetParagraphLineSpacing(3, 1, 0, true);
         },
         true,
         0,
         {{0x6412, false}}},
        {"NaN spacing keeps",
         [nan](tsr::DOCDocument* d) {
             d->SetParagraphLineSpacing(3, 1, 2, true);
             d->SetParagraphLineSpacing(3, 1, nan, false);
         },
         true,
         0,
         {{0x6412, true, 0x000101E0}}},
        {"1e9 lines",
         [](tsr::DOCDocument* d) { d->SetParagraphLineSpacing(3, 1, 1e9, true); },
         true,
         0,
         {{0x6412, true, 0x00017FFF}}},
        {"1e9 twips exactly",
         [](tsr::DOCDocument* d) { d->SetParagraphLineSpacing(3, 1, 1e9, false); },
         true,
         0,
         {{0x6412, true, 0x00008001}}},
        {"half a twip exactly",
         [](tsr::DOCDocument* d) { d->SetParagraphLineSpacing(3, 1, 0.5, false); },
         true,
         0,
         {{0x6412, true, 0x0000FFFF}}},
        {"alignment 0",
         [](tsr::DOCDocument* d) { d->SetParagraphAlignment(12, 1, 0); },
         true,
         12,
         {{0x2403, true, 0}, {0x2461, true, 0}}},
        {"alignment 5",
         [](tsr::DOCDocument* d) { d->SetParagraphAlignment(12, 1, 5); },
         true,
         12,
         {{0x2403, true, 0}, {0x2461, true, 0}}},
        {"alignment -1",
         [](tsr::DOCDocument* d) { d->SetParagraphAlignment(12, 1, -1); },
         true,
         12,
         {{0x2461, true, 0}}},
        {"alignment 3",
         [](tsr::DOCDocument* d) { d->SetParagraphAlignment(12, 1, 3); },
         true,
         12,
         {{0x2403, true, 3}, {0x2461, true, 3}}},
        {"space above",
         [](tsr::DOCDocument* d) { d->SetParagraphSpaceAbove(12, 1, 240); },
         true,
         12,
         {{0xA413, true, 240}}},
        {"space below",
         [](tsr::DOCDocument* d) { d->SetParagraphSpaceBelow(12, 1, 120); },
         true,
         12,
         {{0xA414, true, 120}}},
        {"contextual",
         [](tsr::DOCDocument* d) { d->SetParagraphNoSpaceWhenAdjacentSameStyle(12, 1, true); },
         true,
         12,
         {{0x246D, true, 1}}},
        {"left margin",
         [](tsr::DOCDocument* d) { d->SetParagraphLeftMargin(12, 1, 720); },
         true,
         12,
         {{0x845E, true, 720}, {0x840F, true, 720}}},
    };
    for (const FmtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditDoc e = fmtDoc();
        c.edit(e.doc.get());
        const tsr::PX* run = c.paragraph ? static_cast<const tsr::PX*>(e.doc->GetPAPXAtOffset(c.cp, nullptr, nullptr))
                                         : e.doc->GetCHPXAtOffset(c.cp, nullptr, nullptr);
        ASSERT_TRUE(run);
        for (const FmtExpect& expect : c.expect) checkFmtRun(run, expect);
        // Paragraph setters leave the other paragraph alone.
        if (c.paragraph) {
            const tsr::PX* other = e.doc->GetPAPXAtOffset(c.cp < 10 ? 15 : 5, nullptr, nullptr);
            for (const FmtExpect& expect : c.expect) EXPECT_FALSE(other->FindSPRM(expect.opCode));
        }
    }
}

// Bold on the middle of a run: three runs, only the middle one bold.
TEST(DocFormattingTest, BoldInARunsMiddleMakesThreeRuns) {
    EditDoc e = fmtDoc();
    e.doc->SetTextBold(4, 3, true);
    const std::vector<EditRun> expected = {{0, 4}, {4, 7, 0x0835}, {7, 20}};
    EXPECT_EQ(e.characterRuns(), expected);
}

// Font names: one the table holds (any case) is reused, a known one is added under its own
// name, an unknown one gets a generic entry, and an empty one removes the font modifiers.
TEST(DocFormattingTest, FontNamesReuseOrAddTableEntries) {
    EditDoc e = fmtDoc();
    tsr::STTB_FontTable* fonts = e.doc->m_pFontTable.get();
    e.doc->AddFontTableEntry(tsr::String::literal(u"Symbol").get());
    e.doc->AddFontTableEntry(tsr::String::literal(u"Arial").get());
    auto fontOf = [&](uint32_t cp) {
        const tsr::PX* run = e.doc->GetCHPXAtOffset(cp, nullptr, nullptr);
        const tsr::SPRM* ascii = run->FindSPRM(0x4A4F);
        const tsr::SPRM* other = run->FindSPRM(0x4A51);
        EXPECT_EQ(ascii != nullptr, other != nullptr);
        if (ascii && other) {
            EXPECT_EQ(ascii->m_wParam, other->m_wParam);
        }
        EXPECT_FALSE(run->FindSPRM(0x4A50));  // the East Asian slot
        return ascii ? int(ascii->m_wParam) : -1;
    };
    e.doc->SetTextFontName(0, 2, tsr::String::literal(u"arial").get());
    EXPECT_EQ(fontOf(0), 1);
    EXPECT_EQ(fonts->GetEntryCount(), 2u);

    e.doc->SetTextFontName(2, 2, tsr::String::literal(u"COURIER NEW").get());
    EXPECT_EQ(fontOf(2), 2);
    ASSERT_EQ(fonts->GetEntryCount(), 3u);
    EXPECT_TRUE(fonts->EntryAt(2)->m_psString->isEqualToString(tsr::String::literal(u"Courier New").get()));

    e.doc->SetTextFontName(4, 2, tsr::String::literal(u"hiragino mincho pro").get());
    EXPECT_EQ(fontOf(4), 3);
    EXPECT_TRUE(fonts->EntryAt(3)->m_psString->isEqualToString(tsr::String::literal(u"Hiragino Mincho ProN").get()));

    e.doc->SetTextFontName(6, 4, tsr::String::literal(u"Made Up Sans").get());
    EXPECT_EQ(fontOf(6), 4);
    const tsr::FontTableEntry* generic = fonts->FontAt(4);
    EXPECT_TRUE(generic->m_psString->isEqualToString(tsr::String::literal(u"Made Up Sans").get()));
    EXPECT_EQ(generic->m_nWeight, 400);
    EXPECT_EQ(generic->m_usFF, 0);
    EXPECT_EQ(generic->m_cbChs, 0);
    EXPECT_EQ(generic->m_pPanose->bFamilyType, 0);

    e.doc->SetTextFontName(0, 8, tsr::String::literal(u"").get());
    for (uint32_t cp : {0u, 2u, 4u, 6u}) EXPECT_EQ(fontOf(cp), -1) << cp;
    EXPECT_EQ(fontOf(8), 4);
}

// ---- Moving ----

namespace {

constexpr uint16_t kMoveBold = 0x0835;

// 60 characters, paragraphs [0, 30) and [30, 60), a bold X at xAt, shape anchors at 10, 20 and
// 40 each with a shape naming its anchor by index, and sections [0, 30) and [30, 60).
struct MoveDoc : EditDoc {
    std::vector<Ref<tsr::DOCOfficeArtClientAnchor>> anchors;
    std::vector<tsr::Object*> spas;

    explicit MoveDoc(uint32_t xAt) : EditDoc(moveText(xAt), 60) {
        characterPages({{{0, xAt}, {xAt, xAt + 1, kMoveBold}, {xAt + 1, 60}}});
        paragraphPages({{{0, 30, 1}, {30, 60, 2}}});
        sections({0, 30, 60});
        fillEditPlex(doc->m_pPlcspaMom.get(), {10, 20, 40, 60}, [this](size_t) {
            Ref<tsr::PLCElement> spa = make<tsr::Spa>();
            spas.push_back(spa.get());
            return spa;
        });
        doc->m_pOAContent = make<tsr::OfficeArtContent>();
        Ref<tsr::OfficeArtWordDrawing> drawing = make<tsr::OfficeArtWordDrawing>();
        drawing->container->groupShape = make<tsr::DOCOfficeArtSpgrContainer>();
        // A shape directly in the top group, and two inside a nested group.
        Ref<tsr::DOCOfficeArtSpgrContainer> inner = make<tsr::DOCOfficeArtSpgrContainer>();
        for (uint32_t i = 0; i < 3; ++i) {
            Ref<tsr::DOCOfficeArtSpContainer> shape = make<tsr::DOCOfficeArtSpContainer>();
            Ref<tsr::DOCOfficeArtClientAnchor> anchor = make<tsr::DOCOfficeArtClientAnchor>();
            anchor->clientanchor = i;
            anchors.push_back(anchor);
            shape->clientAnchor = anchor;
            Ref<tsr::DOCOfficeArtSpgrContainerFileBlock> block = make<tsr::DOCOfficeArtSpgrContainerFileBlock>();
            block->SetContainedObject(shape);
            (i == 0 ? drawing->container->groupShape.get() : inner.get())->rgfb.push_back(block);
        }
        Ref<tsr::DOCOfficeArtSpgrContainerFileBlock> innerBlock = make<tsr::DOCOfficeArtSpgrContainerFileBlock>();
        innerBlock->SetContainedObject(inner);
        drawing->container->groupShape->rgfb.push_back(innerBlock);
        doc->m_pOAContent->Drawings.push_back(drawing);
    }

    // The paragraph mark of the first paragraph at firstMark.
    static std::u16string moveText(uint32_t xAt, uint32_t firstMark = 29) {
        std::u16string text(60, u'.');
        text[firstMark] = u'\r';
        text[59] = u'\r';
        text[xAt] = u'X';
        return text;
    }

    std::vector<uint32_t> anchorIndexes() const {
        std::vector<uint32_t> out;
        for (const auto& anchor : anchors) out.push_back(anchor->clientanchor);
        return out;
    }
    // The anchor plex's elements as indexes into the original order.
    std::vector<uint32_t> spaOrder() const {
        std::vector<uint32_t> out;
        for (const Ref<tsr::Object>& element : doc->m_pPlcspaMom->m_pElements->objects())
            for (uint32_t i = 0; i < spas.size(); ++i)
                if (spas[i] == element.get()) out.push_back(i);
        return out;
    }
    std::vector<uint32_t> sectionRanges() const {
        std::vector<uint32_t> out;
        for (const Ref<tsr::Object>& entry : doc->m_pSections->objects()) {
            out.push_back(static_cast<tsr::SEPX*>(entry.get())->m_cpMin_);
            out.push_back(static_cast<tsr::SEPX*>(entry.get())->m_cpMax_);
        }
        return out;
    }
};

}  // namespace

// A one-character anchor from 10 to 50 lands at 49 and takes its bold run along; the paragraphs
// keep their properties and only change length; the anchor plex and the shapes' indexes follow;
// the sections shrink and grow by one.
TEST(DocMoveTest, AnchorForwardIntoTheNextParagraphAndSection) {
    MoveDoc m(10);
    m.doc->MoveContent(10, 50, 1);
    EXPECT_EQ(m.text(), MoveDoc::moveText(49, 28));
    EXPECT_EQ(m.characterRuns(), (std::vector<EditRun>{{0, 10}, {10, 49}, {49, 50, kMoveBold}, {50, 60}}));
    EXPECT_EQ(m.paragraphRuns(), (std::vector<EditRun>{{0, 29, 1}, {29, 60, 2}}));
    EXPECT_EQ(editPlexCPs(m.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{19, 39, 49, 60}));
    EXPECT_EQ(m.spaOrder(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(m.anchorIndexes(), (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_EQ(m.sectionRanges(), (std::vector<uint32_t>{0, 29, 29, 60}));
    EXPECT_EQ(editPlexCPs(m.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 29, 60}));
}

TEST(DocMoveTest, AnchorBackwardIntoThePreviousParagraphAndSection) {
    MoveDoc m(50);
    // Anchors at 10, 20 and 50: the one at 50 moves in front of the others, which move up by one.
    m.doc->m_pPlcspaMom->m_pCPs[2] = 50;
    m.doc->MoveContent(50, 10, 1);
    EXPECT_EQ(m.text(), MoveDoc::moveText(10, 30));
    EXPECT_EQ(m.characterRuns(), (std::vector<EditRun>{{0, 10}, {10, 11, kMoveBold}, {11, 51}, {51, 60}}));
    EXPECT_EQ(m.paragraphRuns(), (std::vector<EditRun>{{0, 31, 1}, {31, 60, 2}}));
    EXPECT_EQ(editPlexCPs(m.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{10, 11, 21, 60}));
    EXPECT_EQ(m.spaOrder(), (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_EQ(m.anchorIndexes(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(m.sectionRanges(), (std::vector<uint32_t>{0, 31, 31, 60}));
}

// Within one paragraph and section: those stay; the text and the plexes still move.
TEST(DocMoveTest, WithinOneSectionLeavesTheSectionsAlone) {
    MoveDoc m(10);
    m.doc->MoveContent(10, 25, 1);
    EXPECT_EQ(m.text(), MoveDoc::moveText(24));
    EXPECT_EQ(m.sectionRanges(), (std::vector<uint32_t>{0, 30, 30, 60}));
    EXPECT_EQ(m.paragraphRuns(), (std::vector<EditRun>{{0, 30, 1}, {30, 60, 2}}));
    EXPECT_EQ(editPlexCPs(m.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{19, 24, 40, 60}));
}

// Moves that leave the main story or land inside the block change nothing.
TEST(DocMoveTest, MovesOutsideTheMainStoryAreIgnored) {
    MoveDoc m(10);
    m.doc->m_pFIB->ccpText = 55;
    for (const auto& [from, to, len] : {std::tuple{10u, 56u, 1u}, {50u, 10u, 6u}, {10u, 11u, 3u}, {10u, 10u, 1u}}) {
        m.doc->MoveContent(from, to, len);
        EXPECT_EQ(m.text(), MoveDoc::moveText(10)) << from << " " << to;
        EXPECT_EQ(editPlexCPs(m.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{10, 20, 40, 60}));
    }
}

// Plexes with and without CPs inside the block, forward and backward; a plex's elements are
// permuted with their CPs.
TEST(DocMoveTest, PlexesPermuteOrShift) {
    struct Case {
        const char* name;
        std::vector<uint32_t> cps;
        uint32_t from, to, len;
        std::vector<uint32_t> expected;
        std::vector<uint32_t> order;  // the elements afterwards, by original index
    };
    const Case cases[] = {
        {"forward, CP inside", {0, 5, 12, 20, 30}, 5, 15, 2, {0, 10, 13, 20, 30}, {0, 2, 1, 3}},
        {"forward, none inside", {0, 10, 20, 30}, 12, 25, 2, {0, 10, 18, 30}, {0, 1, 2}},
        {"backward, none inside", {0, 10, 20, 30}, 22, 5, 2, {0, 12, 22, 30}, {0, 1, 2}},
        {"backward, CP inside", {0, 10, 22, 30}, 22, 5, 2, {0, 5, 12, 30}, {0, 2, 1}},
        {"backward, nothing between", {0, 10, 22, 30}, 22, 21, 2, {0, 10, 21, 30}, {0, 1, 2}},
        {"past the last CP", {0, 10}, 12, 20, 2, {0, 10}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveDoc m(10);
        Ref<tsr::GenericPLC> plex = make<tsr::GenericPLC>(4u);
        std::vector<tsr::Object*> elements;
        fillEditPlex(plex.get(), c.cps, [&](size_t) {
            Ref<tsr::PLCElement> element = make<tsr::Spa>();
            elements.push_back(element.get());
            return element;
        });
        m.doc->MovePLCs(plex.get(), c.from, c.to, c.len);
        EXPECT_EQ(editPlexCPs(plex.get()), c.expected);
        std::vector<uint32_t> order;
        for (const Ref<tsr::Object>& element : plex->m_pElements->objects())
            for (uint32_t i = 0; i < elements.size(); ++i)
                if (elements[i] == element.get()) order.push_back(i);
        EXPECT_EQ(order, c.order);
    }
    uint32_t first = 7, end = 7, target = 7;
    Ref<tsr::GenericPLC> empty = make<tsr::GenericPLC>(4u);
    EXPECT_FALSE(MoveDoc(10).doc->GetCPIndexes(empty.get(), 0, 5, 1, &first, &end, &target));
    EXPECT_EQ(first, 0xFFFFFFFFu);
}

// The runs keep FCs laid out from the text start, so every piece must map its CPs onto that same
// layout after a move: a piece keeping its old FC put a cell mark under another paragraph's
// properties, and the save gave other rows than the document held. The pieces keep their CPs, so
// that they still cover the whole text: permuted with the block, the first piece's start left CP 0
// when the block began there, and the save read back other rows.
TEST(DocMoveTest, PiecesFollowTheTextLayout) {
    struct Case {
        const char* name;
        uint32_t from, to, len;
    };
    const Case cases[] = {
        {"backward, across a piece start", 36, 27, 6}, {"forward, no piece start inside", 5, 50, 3},
        {"forward, a piece start inside", 18, 45, 4},  {"forward, from the first piece's start", 0, 32, 5},
        {"backward, to the story's start", 44, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveDoc m(10);
        Ref<tsr::PLC_PCD> pieces = make<tsr::PLC_PCD>();
        for (uint32_t cp : {0u, 20u, 40u}) {
            Ref<tsr::PCD> piece = make<tsr::PCD>();
            ASSERT_TRUE(piece->m_pFCCompressed->SetFC(m.fc(cp)));
            pieces->AddElementEx(cp, piece, 60, false, 0);
        }
        m.doc->m_pCLX->m_pPCDT->m_pPlcPcd = pieces;
        m.doc->MoveContent(c.from, c.to, c.len);
        EXPECT_EQ(editPlexCPs(pieces.get()), (std::vector<uint32_t>{0, 20, 40, 60}));
        for (uint32_t cp = 0; cp < 60; ++cp) ASSERT_EQ(m.doc->GetTextPosition(cp), m.fc(cp)) << cp;
    }
}

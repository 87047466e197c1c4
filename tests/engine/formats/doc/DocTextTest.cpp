// The in-memory DOC file's text: story layout, character access, the widening of 8-bit text,
// the remapping of runs and pieces to the contiguous text, and the table directory's round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Directory.h"
#include "engine/formats/doc/DocHelper_Text.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {
namespace {

struct DocTextTestPiece {
    bool compressed;
    uint32_t fc;
    uint32_t count;
    uint16_t prm = 0;
};

void setDocTextTestPieces(DOCDocument* document, const std::vector<DocTextTestPiece>& pieces) {
    PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    plex->Empty();
    auto* cps = static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * (pieces.size() + 1)));
    cps[0] = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Ref<PCD> piece = make<PCD>();
        piece->m_pFCCompressed->m_bCompressed = pieces[i].compressed;
        piece->m_pFCCompressed->SetFC(pieces[i].fc);
        piece->m_wPRM = pieces[i].prm;
        plex->m_pElements->addObject(piece);
        cps[i + 1] = cps[i] + pieces[i].count;
    }
    std::free(plex->m_pCPs);
    plex->m_pCPs = cps;
    plex->m_uiElements = uint32_t(pieces.size());
}

std::vector<std::pair<uint32_t, uint32_t>> docTextTestRuns(DOCDocument* document) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    Ref<MutableArray> runs = document->GetOrderedCHPXs();
    for (const Ref<Object>& run : runs->objects()) {
        ranges.emplace_back(static_cast<PX*>(run.get())->m_fcMin, static_cast<PX*>(run.get())->m_fcMax);
    }
    return ranges;
}

struct DoUpdatePXsCase {
    const char* name;
    std::vector<DocTextTestPiece> pieces;
    bool unicode;
    std::vector<std::pair<uint32_t, uint32_t>> before, after;
};

TEST(DocTextTest, DoUpdatePXsMapsRunsPieceByPiece) {
    const std::vector<std::pair<uint32_t, uint32_t>> runs = {{0x800, 0x802}, {0x802, 0x820}, {0x820, 0xC00},
                                                             {0xC00, 0xC02}, {0xC02, 0xC20}, {0xC20, 0xD00}};
    const DoUpdatePXsCase cases[] = {
        {"two 8-bit pieces back to back", {{true, 0x800, 0x400}, {true, 0xC00, 0x100}}, false, runs, runs},
        {"8-bit then 16-bit widens the first",
         {{true, 0x800, 0x400}, {false, 0xC00, 0x80}},
         true,
         runs,
         {{0x800, 0x804}, {0x804, 0x840}, {0x840, 0x1000}, {0x1000, 0x1002}, {0x1002, 0x1020}, {0x1020, 0x1100}}},
        // Bytes between the pieces belong to no character: the run lying there is dropped.
        {"unused bytes between pieces",
         {{true, 0x800, 0x200}, {true, 0xC00, 0x100}},
         false,
         {{0x800, 0x820}, {0x820, 0x840}, {0x840, 0xB30}, {0xB30, 0xB50}, {0xB50, 0xC20}, {0xC20, 0xD00}},
         {{0x800, 0x820}, {0x820, 0x840}, {0x840, 0xA00}, {0xA00, 0xA20}, {0xA20, 0xB00}}},
        {"16, 8 and 16-bit pieces",
         {{false, 0x800, 0x200}, {true, 0xC00, 0xE0}, {false, 0xD00, 0x100}},
         true,
         {{0x800, 0x802}, {0x802, 0x820}, {0x820, 0xD20}, {0xD20, 0xD22}, {0xD22, 0xD40}, {0xD40, 0xE00}},
         {{0x800, 0x802}, {0x802, 0x820}, {0x820, 0xDE0}, {0xDE0, 0xDE2}, {0xDE2, 0xE00}, {0xE00, 0xEC0}}},
        // A fast save puts a later piece first in the stream: each piece keeps its own runs, laid
        // out from the first piece's position.
        {"pieces out of byte order",
         {{true, 0xC00, 0x10}, {true, 0x800, 0x10}},
         false,
         {{0x800, 0x808}, {0x808, 0x810}, {0xC00, 0xC10}},
         {{0xC00, 0xC10}, {0xC10, 0xC18}, {0xC18, 0xC20}}},
        // The first fragment of a run is the run itself, moved; the later one is a copy.
        {"a run met again after another piece",
         {{true, 0x800, 0x10}, {true, 0x900, 0x10}, {true, 0x810, 0x10}},
         false,
         {{0x800, 0x820}, {0x900, 0x910}},
         {{0x800, 0x810}, {0x810, 0x820}, {0x820, 0x830}}},
        {"runs past the last piece are clipped",
         {{true, 0x800, 0x10}},
         false,
         {{0x800, 0x808}, {0x808, 0x900}},
         {{0x800, 0x808}, {0x808, 0x810}}},
    };
    for (const DoUpdatePXsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = make<DOCDocument>();
        setDocTextTestPieces(document.get(), c.pieces);
        document->m_bUnicodeText = c.unicode;
        Ref<FKP> page = make<CHPX_FKP>(c.before.front().first, c.before.back().second);
        for (auto [from, to] : c.before) page->AddPX(make<CHPX>(from, to).get(), page->m_pPXs->count());
        document->m_pCHPXFKPs_->AddElement(page, 0);
        DocHelper::DoUpdatePXs(document.get(), document->m_pCHPXFKPs_.get());
        EXPECT_EQ(docTextTestRuns(document.get()), c.after);
        EXPECT_EQ(document->m_pCHPXFKPs_->m_pElements->count(), 1u);
    }
}

// Each run's range and its modifiers as opcode=operand.
std::vector<std::string> docTextTestRunsWithModifiers(const Array* runs) {
    std::vector<std::string> described;
    for (const Ref<Object>& object : runs->objects()) {
        const auto* run = static_cast<const PX*>(object.get());
        char text[32];
        std::snprintf(text, sizeof text, "%X-%X", run->m_fcMin, run->m_fcMax);
        std::string line = text;
        for (const Ref<Object>& sprm : run->m_pSPRMs->objects()) {
            std::snprintf(text, sizeof text, " %04X=%u", static_cast<const SPRM*>(sprm.get())->m_usOpCode,
                          static_cast<const SPRM*>(sprm.get())->m_cbParam);
            line += text;
        }
        described.push_back(line);
    }
    return described;
}

template <class Run>
Ref<Run> docTextTestRun(uint32_t from, uint32_t to, std::vector<std::pair<uint16_t, uint8_t>> modifiers) {
    Ref<Run> run = make<Run>(from, to);
    for (auto [opCode, operand] : modifiers) run->m_pSPRMs->addObject(SPRM::initWithByte(opCode, operand));
    return run;
}

// What a later save leaves: "On" and "e.\r" are the first paragraph's bytes at 0x800, with "XY"
// typed between them and stored at 0x900 (its paragraph run ends past its piece: no mark in it);
// "Two.\r" carries a Prm naming a group of a paragraph and a character modifier. The first
// paragraph takes its properties from its mark, right-aligned, not from the typed text's run;
// the group's paragraph modifier goes to the run of the paragraph whose mark its piece holds,
// its character modifier to the character runs of the piece.
TEST(DocTextTest, PiecesOfALaterSaveGiveParagraphsTheirMarksPropertiesAndTheirOwnModifiers) {
    std::vector<uint8_t> bytes(0xA00, 0);
    std::memcpy(bytes.data() + 0x800, "One.\rTwo.\r", 10);
    std::memcpy(bytes.data() + 0x900, "XY", 2);
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFIB->ccpText = 12;
    Ref<Prc> group = make<Prc>();
    group->data->GrpPrl->addObject(SPRM::initWithByte(0x2403, 1));
    group->data->GrpPrl->addObject(SPRM::initWithByte(0x0835, 1));
    document->m_pCLX->m_pPRCs->addObject(group);
    setDocTextTestPieces(document.get(),
                         {{true, 0x800, 2}, {true, 0x900, 2}, {true, 0x802, 3}, {true, 0x805, 5, 0x0001}});
    Ref<FKP> paragraphs = make<PAPX_FKP>(0x800, 0x903);
    paragraphs->AddPX(docTextTestRun<PAPX>(0x800, 0x805, {{0x2403, 2}}).get(), 0);
    paragraphs->AddPX(docTextTestRun<PAPX>(0x805, 0x80A, {}).get(), 1);
    paragraphs->AddPX(docTextTestRun<PAPX>(0x900, 0x903, {{0x2403, 0}}).get(), 2);
    document->m_pPAPXFKPs_->AddElement(paragraphs, 0);
    Ref<FKP> characters = make<CHPX_FKP>(0x800, 0x902);
    characters->AddPX(docTextTestRun<CHPX>(0x800, 0x80A, {}).get(), 0);
    characters->AddPX(docTextTestRun<CHPX>(0x900, 0x902, {{0x0836, 1}}).get(), 1);
    document->m_pCHPXFKPs_->AddElement(characters, 0);

    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(DocHelper::ReadText(&stream, document.get(), nullptr));
    std::string text;
    for (uint32_t cp = 0; cp < document->m_cpFullTextLength; ++cp) text += char(document->GetTextChar(cp));
    EXPECT_EQ(text, "OnXYe.\rTwo.\r");
    EXPECT_EQ(docTextTestRunsWithModifiers(document->GetOrderedPAPXs().get()),
              (std::vector<std::string>{"800-807 2403=2", "807-80C 2403=1"}));
    EXPECT_EQ(docTextTestRunsWithModifiers(document->GetOrderedCHPXs().get()),
              (std::vector<std::string>{"800-802", "802-804 0836=1", "804-807", "807-80C 0835=1"}));
    // The modifiers are in the runs now: the pieces apply none of their own again.
    const PLC_PCD* pieces = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    for (const Ref<Object>& piece : pieces->m_pElements->objects())
        EXPECT_EQ(static_cast<PCD*>(piece.get())->m_wPRM, 0);
}

// Text a later save deleted under tracked changes through the piece's own modifier is deleted
// text, beside what the character runs mark deleted: Prm0 with sprmCFRMarkDel 1 on "ccc".
TEST(DocTextTest, APieceItsPrmMarksDeletedIsDeletedText) {
    Ref<DOCDocument> document = make<DOCDocument>();
    setDocTextTestPieces(document.get(), {{true, 0x800, 5}, {true, 0x900, 3, 0x0182}, {true, 0x805, 4}});
    DocHelper::SetDeletedTextCPs(document.get(), {{0x806, 0x808}});
    EXPECT_EQ(document->m_DeletedText_, (std::vector<std::pair<uint32_t, uint32_t>>{{5, 8}, {9, 11}}));
    setDocTextTestPieces(document.get(), {{true, 0x800, 5}, {true, 0x900, 3, 0x0082}});
    DocHelper::SetDeletedTextCPs(document.get(), {});
    EXPECT_TRUE(document->m_DeletedText_.empty()) << "sprmCFRMarkDel 0 deletes nothing";
}

TEST(DocTextTest, StoriesChainWithoutTheMacroStory) {
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFIB->ccpText = 10;
    document->m_pFIB->ccpFtn = 4;
    document->m_pFIB->ccpHdd = 6;
    document->m_pFIB->ccpMcr = 99;
    document->m_pFIB->ccpAtn = 3;
    EXPECT_EQ(document->GetHeaderDocumentOffset(), 14u);
    EXPECT_EQ(document->GetAnnotationDocumentOffset(), 20u);
    EXPECT_EQ(document->GetEndnoteDocumentOffset(), 23u);
    EXPECT_EQ(document->GetStoriesTextLength(), 10u + 4 + 6 + 99 + 3 + 1);
    EXPECT_EQ(document->GetTextPosition(0), 0x800u);
    EXPECT_EQ(document->GetTextStart(), 0x800u);
}

// Typographic bytes read as the characters they stand for, before and after widening, and stay
// the same bytes while the text is 8-bit.
TEST(DocTextTest, EightBitTextReadsThroughTheCodePageBeforeAndAfterWidening) {
    const uint8_t wordDocument[0x810] = {};
    std::vector<uint8_t> bytes(wordDocument, wordDocument + sizeof wordDocument);
    const uint8_t text[] = {'a', 0x80, 0x93, 0x96, 0x81, 0x99, '\r'};
    std::memcpy(bytes.data() + 0x800, text, sizeof text);
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFIB->ccpText = sizeof text;
    setDocTextTestPieces(document.get(), {{true, 0x800, sizeof text}});
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(DocHelper::ReadText(&stream, document.get(), nullptr));
    EXPECT_FALSE(document->m_bUnicodeText);
    const uint16_t expected[] = {'a', 0x20AC, 0x201C, 0x2013, 0x81, 0x2122, '\r'};
    for (uint32_t cp = 0; cp < sizeof text; ++cp) EXPECT_EQ(document->GetTextChar(cp), expected[cp]) << cp;
    EXPECT_EQ(document->GetTextChar(sizeof text), 0);
    EXPECT_EQ(document->m_szTextBuffer[1], 0x80);
    EXPECT_TRUE(document->SetTextChar(0, 0x2014));
    EXPECT_EQ(document->m_szTextBuffer[0], 0x97);
    EXPECT_FALSE(document->SetTextChar(0, 0x4E2D));
    EXPECT_FALSE(document->SetTextChar(sizeof text, 'x'));
    document->ConvertToUnicode();
    EXPECT_TRUE(document->m_bUnicodeText);
    EXPECT_EQ(document->GetTextChar(0), 0x2014);
    for (uint32_t cp = 1; cp < sizeof text; ++cp) EXPECT_EQ(document->GetTextChar(cp), expected[cp]) << cp;
    EXPECT_EQ(document->GetTextPosition(2), 0x800u + 4);
}

TEST(DocTextTest, ReadTextRefusesPiecesThatDoNotDescribeTheStories) {
    std::vector<uint8_t> bytes(0x900, 'x');
    struct Case {
        const char* name;
        std::vector<DocTextTestPiece> pieces;
        uint32_t ccpText, ccpFtn;
        bool reads;
    } cases[] = {
        {"exact main story", {{true, 0x800, 0x20}}, 0x20, 0, true},
        {"a subsidiary story needs the closing mark", {{true, 0x800, 0x20}}, 0x1C, 4, false},
        {"subsidiary story with its mark", {{true, 0x800, 0x21}}, 0x1C, 4, true},
        {"fewer characters than the main story", {{true, 0x800, 0x10}}, 0x20, 0, false},
        {"piece past the stream", {{false, 0x8F0, 0x20}}, 0x20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = make<DOCDocument>();
        document->m_pFIB->ccpText = c.ccpText;
        document->m_pFIB->ccpFtn = c.ccpFtn;
        setDocTextTestPieces(document.get(), c.pieces);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(DocHelper::ReadText(&stream, document.get(), nullptr), c.reads);
    }
}

TEST(DocTextTest, DirectoryTablesSurviveARoundTrip) {
    // Printer data (a raw block) at 0 and a bookmark-start plex of 3 elements at 8.
    std::vector<uint8_t> table = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t plex[] = {0, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 12, 0, 0, 0, 0xA, 0, 0, 0, 0xB, 0, 0, 0, 0xC, 0, 0, 0};
    table.insert(table.end(), plex, plex + sizeof plex);
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFIB->m_prDrvr->m_fc = 0;
    document->m_pFIB->m_prDrvr->m_lcb = 8;
    document->m_pFIB->m_plcfbkf->m_fc = 8;
    document->m_pFIB->m_plcfbkf->m_lcb = sizeof plex;
    document->m_pFIB->fcPlcfphe = 40;
    document->m_pFIB->lcbPlcfphe = 12;
    MemoryInputStream input(table.data(), uint32_t(table.size()));
    ASSERT_TRUE(DocHelper::ReadDocumentEx(nullptr, &input, document.get()));
    ASSERT_TRUE(document->m_pPlcfbkf);
    EXPECT_EQ(document->m_pPlcfbkf->m_uiElements, 3u);
    EXPECT_FALSE(document->m_pPlcfbkl);

    MemoryOutputStream output;
    ASSERT_TRUE(DocHelper::WriteDocumentEx(document.get(), &output));
    const FIB* fib = document->m_pFIB.get();
    EXPECT_EQ(fib->m_prDrvr->m_lcb, 8u);
    EXPECT_EQ(fib->m_plcfbkf->m_lcb, sizeof plex);
    EXPECT_EQ(fib->m_prDrvr->m_fc, fib->m_plcfbkf->m_fc + sizeof plex);
    EXPECT_EQ(fib->lcbPlcfphe, 0u);
    EXPECT_EQ(fib->fcPlcfphe, 40u);
    EXPECT_EQ(fib->m_plcfbkl->m_lcb, 0u);

    // A pair pointing past the table stream: a table kept only for the save is absent; one the
    // document needs (the bookmarks) fails the whole directory.
    Ref<DOCDocument> stale = make<DOCDocument>();
    stale->m_pFIB->m_prDrvr->m_fc = 4;
    stale->m_pFIB->m_prDrvr->m_lcb = 0xFFFFFFF0;
    MemoryInputStream again(table.data(), uint32_t(table.size()));
    EXPECT_TRUE(DocHelper::ReadDocumentEx(nullptr, &again, stale.get()));
    EXPECT_FALSE(stale->m_pPrDrvr);
    EXPECT_EQ(stale->m_pFIB->m_prDrvr->m_lcb, 0u);
    Ref<DOCDocument> hostile = make<DOCDocument>();
    hostile->m_pFIB->m_plcfbkf->m_fc = 4;
    hostile->m_pFIB->m_plcfbkf->m_lcb = 0xFFFFFFF0;
    MemoryInputStream third(table.data(), uint32_t(table.size()));
    EXPECT_FALSE(DocHelper::ReadDocumentEx(nullptr, &third, hostile.get()));
}

}  // namespace
}  // namespace tsr

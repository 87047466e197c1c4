// The lists and the document properties of a rich-text document converted to a new DOC file,
// checked through the file's own list and property readers after writing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper1_Dop.h"
#include "engine/formats/doc/DocHelper1_ListInfo.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

// ---- Lists

enum class ConvertedKind { Plain, Bulleted, Numbered };

// One paragraph of a model document: its kind and level, and where it sits. Paragraphs with the
// same cell number (from 1) share one cell of one table; 0 is the section's body.
struct ConvertedParagraph {
    ConvertedKind kind;
    uint32_t level = 0;
    uint32_t cell = 0;
    uint32_t section = 0;
};

// A model document of those paragraphs, each given the empty paragraph run that the paragraph
// pass leaves in its cookie; the runs come back in document order.
struct ConvertedListsModel {
    Ref<Document1> document = make<Document1>();
    std::vector<Ref<PAPX>> runs;
    std::vector<Paragraph1*> paragraphs;  // owned by the document

    explicit ConvertedListsModel(const std::vector<ConvertedParagraph>& paragraphs) {
        DocumentContent* content = document->GetDocumentContent();
        Section1* section = nullptr;
        uint32_t sectionNumber = UINT32_MAX;
        uint32_t cellNumber = 0;
        TableCell1* cell = nullptr;
        bool cellHasParagraph = false;
        for (const ConvertedParagraph& p : paragraphs) {
            if (p.section != sectionNumber) {
                section = content->NewSection(0xFFFFFFFFu);
                sectionNumber = p.section;
                cellNumber = 0;
            }
            Paragraph1* paragraph = nullptr;
            if (p.cell == 0) {
                paragraph = section->NewParagraph(0xFFFFFFFFu);
            } else {
                if (p.cell != cellNumber) {
                    cell = section->NewTable(0xFFFFFFFFu)->NewRow(0)->NewCell(0);
                    cellNumber = p.cell;
                    cellHasParagraph = false;
                }
                // A new cell holds its paragraph already.
                paragraph = cellHasParagraph ? cell->NewParagraph(0xFFFFFFFFu) : cast<Paragraph1>(cell->GetObject(0));
                cellHasParagraph = true;
            }
            testing::richtext::appendTextRun(paragraph, u"x");
            if (p.kind != ConvertedKind::Plain) {
                ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
                style->SetList_(true);
                style->SetNumbered_(p.kind == ConvertedKind::Numbered);
                style->SetIndentLevel_(p.level);
            }
            Ref<PAPX> run = make<PAPX>(0, 0);
            paragraph->SetSaveLoadCookie(run.get());
            runs.push_back(run);
            this->paragraphs.push_back(paragraph);
        }
        content->ClearCache();
    }
};

// The list tables as the file's table stream holds them, read back into a new DOC file.
Ref<DOCDocument> listTablesReadBack(DOCDocument* written) {
    MemoryOutputStream table;
    EXPECT_TRUE(DocHelper::WriteListFormatInfo(written, &table));
    const std::vector<uint8_t> bytes = testing::WrittenBytes(table);
    Ref<DOCDocument> read = make<DOCDocument>();
    read->m_pFIB = written->m_pFIB;
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(DocHelper::ReadListFormatInfo(&stream, read.get()));
    return read;
}

uint16_t convertedRunListIndex(const PAPX* run) {
    uint16_t index = 0;
    return DocHelper::GetPropertyWORD(run, sprmPIlfo, &index) ? index : 0;
}

// Each case: the paragraphs, the list index each run names (0: none), and how many lists the
// document gets.
TEST(DocConvertedLists, RunsOfOneKindMakeOneListEachAndTheRunsNameIt) {
    using K = ConvertedKind;
    struct ListsCase {
        const char* name;
        std::vector<ConvertedParagraph> paragraphs;
        std::vector<uint16_t> indexes;
        uint32_t lists;
    };
    const ListsCase cases[] = {
        {"three bulleted in a row", {{K::Bulleted}, {K::Bulleted, 1}, {K::Bulleted}}, {1, 1, 1}, 1},
        {"bulleted, numbered, bulleted", {{K::Bulleted}, {K::Numbered}, {K::Bulleted}}, {1, 2, 3}, 3},
        {"a plain paragraph between bullets", {{K::Bulleted}, {K::Plain}, {K::Bulleted}}, {1, 0, 2}, 2},
        {"a table between numbers", {{K::Numbered}, {K::Plain, 0, 1}, {K::Numbered}}, {1, 0, 2}, 2},
        {"two numbers in one cell", {{K::Numbered}, {K::Numbered, 0, 1}, {K::Numbered, 0, 1}}, {1, 2, 2}, 2},
        // Only the start of a table, row or cell ends a list: the paragraph after a table whose
        // last cell ends in a list paragraph of its kind joins that list.
        {"a number after a table ending in numbers", {{K::Numbered, 0, 1}, {K::Numbered}}, {1, 1}, 1},
        {"two cells of their own", {{K::Numbered, 0, 1}, {K::Numbered, 0, 2}}, {1, 2}, 2},
        {"a new section ends the list", {{K::Bulleted, 0, 0, 0}, {K::Bulleted, 0, 0, 1}}, {1, 2}, 2},
        {"no list paragraphs", {{K::Plain}, {K::Plain, 0, 1}}, {0, 0}, 0},
    };
    for (const ListsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertedListsModel model(c.paragraphs);
        Ref<DOCDocument> doc = make<DOCDocument>();
        DocHelper1::SetupListInfo(doc.get(), model.document.get());
        ASSERT_EQ(model.runs.size(), c.indexes.size());
        for (size_t i = 0; i < c.indexes.size(); ++i) {
            SCOPED_TRACE(i);
            const PAPX* run = model.runs[i].get();
            EXPECT_EQ(convertedRunListIndex(run), c.indexes[i]);
            // Level first, then the index; the list paragraph style for bullets and numbers alike.
            if (c.indexes[i] == 0) {
                EXPECT_EQ(run->m_pSPRMs->count(), 0u);
                EXPECT_EQ(run->m_usISTD, 0);
                continue;
            }
            ASSERT_EQ(run->m_pSPRMs->count(), 2u);
            EXPECT_EQ(cast<SPRM>(run->m_pSPRMs->objectAtIndex(0))->m_usOpCode, sprmPIlvl);
            EXPECT_EQ(run->m_usISTD, 30);
        }
        EXPECT_EQ(doc->m_pListInfo->rgLfo->count(), c.lists);
        EXPECT_EQ(doc->m_pListInfo->rgLfoData->count(), c.lists);
        EXPECT_EQ(doc->m_pPlfLst->rgLstf->count(), c.lists);
        EXPECT_EQ(doc->m_pListNames->GetEntryCount(), c.lists);
        if (c.lists == 0) {
            EXPECT_EQ(doc->m_pRgdofr->m_pDofrhs->count(), 0u);
            continue;
        }
        // Every list's style record sits in the one fragment, in list order.
        ASSERT_EQ(doc->m_pRgdofr->m_pDofrhs->count(), 1u);
        auto* styles = cast<DofrRglstsf>(doc->m_pRgdofr->m_pDofrhs->objectAtIndex(0));
        ASSERT_TRUE(styles);
        ASSERT_EQ(styles->rglstsf->count(), c.lists);
        for (uint32_t k = 0; k < c.lists; ++k) {
            const auto* style = cast<Lstsf>(styles->rglstsf->objectAtIndex(k));
            EXPECT_EQ(style->ilst, k);
            EXPECT_EQ(style->istdList, 12);
            EXPECT_EQ(doc->m_pListInfo->LFOAt(k)->lsid, int32_t(k + 1));
            EXPECT_EQ(doc->m_pPlfLst->LSTFAt(k)->lsid, k + 1);
        }
    }
}

// Two lists of several levels, written as the table stream holds them and read back by the
// file's list reader: each paragraph run reads as the model paragraph it came from, bullets as
// bullets, numbers counted per list and level.
TEST(DocConvertedLists, ListsReadBackToTheSameListsAndLevels) {
    using K = ConvertedKind;
    const std::vector<ConvertedParagraph> paragraphs = {
        {K::Numbered, 0}, {K::Numbered, 1}, {K::Numbered, 1}, {K::Numbered, 0}, {K::Numbered, 2},
        {K::Plain},       {K::Bulleted, 0}, {K::Bulleted, 3}, {K::Bulleted, 1}, {K::Bulleted, 8},
    };
    // The number a numbered paragraph reads with: the level's start for the first of its level,
    // 0 (counted on from the one before) after that; 0 for bullets.
    const std::vector<uint32_t> numbers = {1, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    ConvertedListsModel model(paragraphs);
    Ref<DOCDocument> doc = make<DOCDocument>();
    DocHelper1::SetupListInfo(doc.get(), model.document.get());
    Ref<DOCDocument> read = listTablesReadBack(doc.get());
    ASSERT_EQ(read->m_pPlfLst->rgLstf->count(), 2u);
    ASSERT_EQ(read->m_pListInfo->rgLfo->count(), 2u);
    EXPECT_EQ(read->m_pListNames->GetEntryCount(), 2u);

    DocParseState state(read.get());
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        Ref<PAP> pap = make<PAP>();
        pap->AdjustWithSPRMs(model.runs[i]->m_pSPRMs.get());
        Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
        if (paragraphs[i].kind == K::Plain) {
            EXPECT_EQ(pap->m_ilfo, 0);
            continue;
        }
        DocHelper1::SetupParagraphStyle(style.get(), read.get(), pap.get(), &state);
        bool list = false, numbered = true;
        uint32_t level = 99, number = 0;
        EXPECT_TRUE(style->GetList(&list) && list);
        EXPECT_TRUE(style->GetNumbered(&numbered));
        EXPECT_EQ(numbered, paragraphs[i].kind == K::Numbered);
        EXPECT_TRUE(style->GetIndentLevel(&level));
        EXPECT_EQ(level, paragraphs[i].level);
        // The level's indent, 720 twips and 360 more per level, with a 360-twip hanging first line.
        MarginInfo* margins = style->GetMarginInfo();
        ASSERT_TRUE(margins);
        double first = 0;
        EXPECT_DOUBLE_EQ(margins->GetLeftMargin(), (720 + 360 * paragraphs[i].level) / 1440.0);
        EXPECT_TRUE(style->GetFirstLineOffset(&first));
        EXPECT_DOUBLE_EQ(first, -0.25);
        if (numbered) {
            EXPECT_TRUE(style->GetNumber(&number));
            EXPECT_EQ(number, numbers[i]);
        }
    }

    // Level 3 of each list as read: decimal numbers with the level's placeholder, or the bullet
    // character in the symbol font (index 1).
    const LVL* numberedLevel = cast<LVL>(read->m_pPlfLst->LSTFAt(0)->m_pLVLs->objectAtIndex(3));
    EXPECT_EQ(numberedLevel->pLvlf->nfc, 0);
    EXPECT_EQ(numberedLevel->pXst->rgtchar, (std::vector<char16_t>{3, u'.'}));
    const LVL* bulletLevel = cast<LVL>(read->m_pPlfLst->LSTFAt(1)->m_pLVLs->objectAtIndex(3));
    EXPECT_EQ(bulletLevel->pLvlf->nfc, 23);
    EXPECT_EQ(bulletLevel->pXst->rgtchar, (std::vector<char16_t>{u'\uF0B7'}));
    const auto* font = cast<SPRM>(bulletLevel->grpprlChpx->objectAtIndex(0));
    EXPECT_EQ(font->m_usOpCode, 0x4A4F);
    EXPECT_EQ(font->m_wParam, 1);
    const auto* indent = cast<SPRM>(bulletLevel->grpprlPapx->objectAtIndex(0));
    EXPECT_EQ(indent->m_wParam, 1800);
}

// A list paragraph that has no paragraph run still makes and counts its list: the next one of its
// kind joins it.
TEST(DocConvertedLists, AParagraphWithoutARunStillCountsInItsList) {
    ConvertedListsModel model({{ConvertedKind::Bulleted}, {ConvertedKind::Bulleted}});
    model.paragraphs[0]->SetSaveLoadCookie(nullptr);
    Ref<DOCDocument> doc = make<DOCDocument>();
    DocHelper1::SetupListInfo(doc.get(), model.document.get());
    EXPECT_EQ(doc->m_pListInfo->rgLfo->count(), 1u);
    EXPECT_EQ(convertedRunListIndex(model.runs[1].get()), 1);
}

// ---- Document properties

Ref<DOP> convertedDopReadBack(Document1* model) {
    Ref<DOCDocument> doc = make<DOCDocument>();
    DocHelper1::SetupDop(doc.get(), model);
    MemoryOutputStream out;
    EXPECT_TRUE(doc->m_pDOP->Write(&out));
    const std::vector<uint8_t> bytes = testing::WrittenBytes(out);
    EXPECT_EQ(bytes.size(), DOP::kDop2007Length);
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<DOP> read = make<DOP>();
    EXPECT_TRUE(read->Read(&stream, uint32_t(bytes.size())));
    return read;
}

// What a reader of the written properties sees: the statistics of a one-word document, notes
// numbered from 1, endnotes at the end in lower-case roman, tabs every half inch, and the
// compatibility flags of the first option block repeated in the later ones.
TEST(DocConvertedDop, TheFixedPropertiesReadBackAfterWriting) {
    Ref<Document1> empty = make<Document1>();
    Ref<DOP> read = convertedDopReadBack(empty.get());
    const DOP2007& dop = *read->m_pDOP;
    struct Value {
        const char* field;
        uint32_t got, expected;
    };
    const Value values[] = {
        {"cWords", dop.cWords, 1},
        {"cCh", dop.cCh, 6},
        {"cPg", dop.cPg, 1},
        {"cParas", dop.cParas, 1},
        {"cLines", dop.cLines, 1},
        {"cChWS", dop.cChWS, 6},
        {"nFtn", dop.nFtn, 1},
        {"nEdn", dop.nEdn, 1},
        {"epc", dop.epc, 3},
        {"nfcEdnRef", dop.nfcEdnRef, 2},
        {"dxaTab", dop.dxaTab, 720},
        {"dxaHotZ", dop.dxaHotZ, 360},
        {"fpc", dop.fpc, 1},
        {"lvlDop", dop.lvlDop, 9},
        {"pctWwdSaved", dop.pctWwdSaved, 200},
        {"xaGrid", dop.pDogrid->xaGrid, 1800},
        {"yaGrid", dop.pDogrid->yaGrid, 1440},
        {"dxaGrid", dop.pDogrid->dxaGrid, 180},
        {"fFollowMargins", dop.pDogrid->fFollowMargins, 1},
        {"fKerningPunct", dop.pDoptypography->fKerningPunct, 1},
        {"iPixelsPerInch_WebOpt", dop.iPixelsPerInch_WebOpt, 96},
        {"screenSize_WebOpt", dop.screenSize_WebOpt, 3},
        {"istdTableDflt", dop.istdTableDflt, 0x0FFF},
        {"grfFmtFilter", dop.grfFmtFilter, 0x3F01},
        {"cpgText", dop.cpgText, 1252},
        {"cpMinRMText", dop.cpMinRMText, 0x7FFFFFFF},
        {"cpMinRmHdrTxbx", dop.cpMinRmHdrTxbx, 0x7FFFFFFF},
        {"rsidRoot", dop.rsidRoot, 0x00DE32B6},
        {"iDocProtCur", dop.iDocProtCur, 3},
        {"fAcetateShowInkAtn", dop.fAcetateShowInkAtn, 1},
        {"fProtEnabled", dop.fProtEnabled, 0},
        {"fFacingPages", dop.fFacingPages, 0},
        {"dttmCreated", dop.dttmCreated, 0},
        {"fDontMakeSpaceForUL", dop.pCopts80->fDontMakeSpaceForUL, 1},
        {"fDontAdjustLineHeightInTable", dop.pCopts->fDontAdjustLineHeightInTable, 1},
    };
    for (const Value& v : values) EXPECT_EQ(v.got, v.expected) << v.field;

    // The four flags set in the first block, and one left clear, in each of the three blocks.
    const Copts60* blocks[] = {dop.pCopts60.get(), dop.pCopts80.get(), dop.pCopts.get()};
    for (const Copts60* block : blocks) {
        EXPECT_TRUE(block->fLeaveBackslashAlone && block->fExpShRtn && block->fDntULTrlSpc && block->fDntBlnSbDbWid);
        EXPECT_FALSE(block->fNoTabForInd);
    }
}

// A document whose paragraphs' spaces add (a .docx's w:doNotUseHTMLParagraphAutoSpacing) says so
// in the written compatibility options, which the .doc reader and LibreOffice read it from; one
// whose spaces overlap leaves the flag clear.
TEST(DocConvertedDop, ParagraphSpacesThatAddAreWrittenAsSuch) {
    for (const bool add : {false, true}) {
        Ref<Document1> document = make<Document1>();
        document->GetDocumentContent()->m_bParagraphSpacesAdd = add;
        EXPECT_EQ(convertedDopReadBack(document.get())->m_pDOP->pCopts->fDontUseHTMLParagraphAutoSpacing, add);
    }
}

// Whatever the document holds, every converted document gets the same properties: they are not
// its own statistics.
TEST(DocConvertedDop, EveryConvertedDocumentGetsTheSameProperties) {
    Ref<Document1> empty = make<Document1>();
    Ref<Document1> longer = make<Document1>();
    Section1* section = longer->GetDocumentContent()->NewSection(0);
    for (int i = 0; i < 5; ++i)
        testing::richtext::appendTextRun(section->NewParagraph(0xFFFFFFFFu), u"many words in this paragraph");
    Ref<DOP> first = convertedDopReadBack(empty.get());
    Ref<DOP> second = convertedDopReadBack(longer.get());
    EXPECT_TRUE(first->Match(*second));
    EXPECT_EQ(second->m_pDOP->cWords, 1u);
    // And they replace what a DOP held before.
    Ref<DOCDocument> doc = make<DOCDocument>();
    doc->m_pDOP->m_pDOP->cWords = 500;
    doc->m_pDOP->m_pDOP->pCopts60->fNoTabForInd = true;
    DocHelper1::SetupDop(doc.get(), longer.get());
    EXPECT_TRUE(doc->m_pDOP->Match(*first));
}

}  // namespace
}  // namespace tsr

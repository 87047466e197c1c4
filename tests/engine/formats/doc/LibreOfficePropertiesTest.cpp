// The paragraph property layers of lo_properties.doc, a file LibreOffice wrote from a document
// whose paragraphs, styles and table rows carry known properties: props_dump.py cut each style's
// base and paragraph modifiers and each paragraph's style index and modifiers out of the file on
// its own (lo_properties.json). Folded, they must give the values the source document set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"

namespace tsr {
namespace {

constexpr uint32_t kPropertiesDefaultColor = 0x01020304;

Ref<MutableArray> propertiesSprmGroup(const std::string& hex) {
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes(hex);
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<MutableArray> sprms = MutableArray::create();
    EXPECT_TRUE(ReadSPRMGroup(&stream, uint32_t(bytes.size()), sprms.get())) << hex;
    return sprms;
}

// The style sheet and the paragraphs of the JSON, one entry a line; paragraphs by their text as
// the JSON spells it.
struct PropertiesLayers {
    Ref<DOCDocument> document = make<DOCDocument>();
    std::map<std::string, Ref<PAPX>> paragraphs;
};

PropertiesLayers readPropertiesLayers() {
    PropertiesLayers layers;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_properties.json")));
    const std::regex style(R"re(\{"style": \{"istd": (\d+), "base": (\d+), "sprms": (null|"([0-9a-f]*)")\}\})re");
    const std::regex paragraph(
        R"re(\{"paragraph": \{"text": "((?:[^"\\]|\\.)*)", "istd": (\d+), "sprms": "([0-9a-f]*)"\}\})re");
    std::smatch match;
    std::string previousText;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, match, style)) {
            Ref<DOC_STD> std = make<DOC_STD>();
            std->stdf->stdfBase->istdBase = uint16_t(std::stoi(match[2]));
            if (match[3] != "null") {
                std->m_pParagraphUPX = make<UPX>();
                std->m_pParagraphUPX->m_sprms = propertiesSprmGroup(match[4]);
            }
            RirizoReruzu::SetAtGrow_(layers.document->m_pSTDs.get(), uint32_t(std::stoi(match[1])), std.get());
        } else if (std::regex_search(line, match, paragraph)) {
            Ref<PAPX> papx = make<PAPX>(0, 0);
            papx->m_usISTD = uint16_t(std::stoi(match[2]));
            papx->m_pSPRMs = propertiesSprmGroup(match[3]);
            // A row's end mark has no text: it is named after the last cell's.
            const std::string text = match[1].str().empty() ? "row end after " + previousText : match[1].str();
            layers.paragraphs[text] = papx;
            previousText = text;
        }
    }
    return layers;
}

Ref<PAP> foldPropertiesParagraph(const PropertiesLayers& layers, const std::string& text) {
    Ref<PAP> pap = make<PAP>();
    auto found = layers.paragraphs.find(text);
    EXPECT_NE(found, layers.paragraphs.end()) << text;
    if (found != layers.paragraphs.end()) pap->AdjustWithPAPX(layers.document.get(), found->second.get());
    return pap;
}

class LibreOfficeProperties : public ::testing::Test {
protected:
    void SetUp() override {
        m_layers = readPropertiesLayers();
        ASSERT_GE(m_layers.document->m_pSTDs->count(), 23u);
        ASSERT_GE(m_layers.paragraphs.size(), 20u);
    }
    PropertiesLayers m_layers;
};

TEST_F(LibreOfficeProperties, ParagraphsFoldToTheSourceAlignmentsIndentsAndSpacing) {
    const struct {
        const char* text;
        uint8_t logicalJc;
        int8_t bidi;
        int32_t left, right, left1;
        uint32_t before, after;
    } cases[] = {
        {"Centred.", 1, 0, 0, 0, 0, 0, 0},
        {"Right-aligned.", 2, 0, 0, 0, 0, 0, 0},
        // Start in a right-to-left paragraph is its right edge; indents 0.5in and 0.25in.
        {"Right to left, start-aligned.", 2, 1, 720, 360, 0, 0, 0},
        // 1in, 0.5in, -0.25in, 0.1in, 0.2in.
        {"Indented with space before and after.", 0, 0, 1440, 720, -360, 144, 288},
        // Its style sets 0.15in before.
        {"Derived style.", 0, 0, 0, 0, 0, 216, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<PAP> pap = foldPropertiesParagraph(m_layers, c.text);
        EXPECT_EQ(pap->GetLogicalJc(), c.logicalJc);
        EXPECT_EQ(pap->m_fBiDi, c.bidi);
        EXPECT_EQ(pap->m_dxaLeft, c.left);
        EXPECT_EQ(pap->m_dxaRight, c.right);
        EXPECT_EQ(pap->m_dxaLeft1, c.left1);
        EXPECT_EQ(pap->m_dyaBefore, c.before);
        EXPECT_EQ(pap->m_dyaAfter, c.after);
        EXPECT_EQ(pap->m_fInTable, 0);
    }
    EXPECT_EQ(foldPropertiesParagraph(m_layers, "Derived style.")->m_istd, 21);
}

TEST_F(LibreOfficeProperties, LineSpacingTabStopsBordersAndShading) {
    Ref<PAP> half = foldPropertiesParagraph(m_layers, "One and a half lines.");
    ASSERT_NE(half->m_lspd, nullptr);
    EXPECT_EQ(half->m_lspd->GetValue(), 0x00010000u | 360);  // 240ths of a line: 1.5 lines
    Ref<PAP> exact = foldPropertiesParagraph(m_layers, "Exactly 360 twips.");
    ASSERT_NE(exact->m_lspd, nullptr);
    EXPECT_EQ(int16_t(exact->m_lspd->dyaLine), -360);  // negative: exactly
    EXPECT_EQ(exact->m_lspd->fMultLinespace, 0);

    Ref<PAP> tabs = foldPropertiesParagraph(m_layers, R"(a\tb\tc\td)");
    ASSERT_NE(tabs->m_pPChgTabsPapxOperand, nullptr);
    const PChgTabsAdd* added = tabs->m_pPChgTabsPapxOperand->PChgTabsAdd_.get();
    EXPECT_EQ(tabs->m_pPChgTabsPapxOperand->PChgTabsDel_->cTabs, 0);
    ASSERT_EQ(added->cTabs, 3);
    EXPECT_EQ(added->rgdxaAdd, (std::vector<int16_t>{1440, 3600, 5760}));
    const uint16_t alignments[] = {0, 1, 2}, leaders[] = {0, 0, 1};  // left, centre, right dotted
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<const TBD*>(added->rgtbdAdd->objectAtIndex(i))->jc, alignments[i]);
        EXPECT_EQ(static_cast<const TBD*>(added->rgtbdAdd->objectAtIndex(i))->tlc, leaders[i]);
    }

    // LibreOffice writes each border and the shading in both forms, the current one last.
    Ref<PAP> box = foldPropertiesParagraph(m_layers, "Boxed and shaded.");
    for (const BrcOperand* border :
         {box->m_pBrcTop.get(), box->m_pBrcLeft.get(), box->m_pBrcBottom.get(), box->m_pBrcRight.get()}) {
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->brc->cv, 0x000000FFu);  // red
    }
    for (const Brc80* border :
         {box->m_pBrcTop80.get(), box->m_pBrcLeft80.get(), box->m_pBrcBottom80.get(), box->m_pBrcRight80.get()})
        EXPECT_EQ(border, nullptr);
    ASSERT_NE(box->m_pParagraphShd, nullptr);
    EXPECT_EQ(box->m_pParagraphShd80, nullptr);
    EXPECT_EQ(box->m_pParagraphShd->shd->GetColor(kPropertiesDefaultColor), 0xFFFF00FFu);  // yellow
}

// The row ends carry the table definition: 1in, 2in and 1in cells, then thirteen of 0.5in; the
// 13-cell definition is 290 bytes, past one size byte.
TEST_F(LibreOfficeProperties, RowEndsGiveCellBoundariesAndShadingsAndWriteTheDefinitionBackWhole) {
    const struct {
        const char* rowEnd;
        std::vector<int16_t> boundaries;
        std::vector<uint32_t> colours;
    } rows[] = {
        {"row end after c", {0, 1440, 4320, 5760}, {0xFFFF00FF, kPropertiesDefaultColor, 0x0000FFFF}},
        {"row end after 12",
         {0, 720, 1440, 2160, 2880, 3600, 4320, 5040, 5760, 6480, 7200, 7920, 8640, 9360},
         std::vector<uint32_t>(12, kPropertiesDefaultColor)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rowEnd);
        Ref<PAP> pap = foldPropertiesParagraph(m_layers, row.rowEnd);
        EXPECT_EQ(pap->m_fInTable, 1);
        EXPECT_EQ(pap->m_itap, 1);
        EXPECT_EQ(pap->m_fTtp, 1);
        const TDefTableOperand* cells = pap->m_pTap->m_pTDefTableOperand.get();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->m_pXASs, row.boundaries);
        ASSERT_NE(pap->m_pDefTableShdOperand1, nullptr);
        std::vector<uint32_t> colours;
        for (const Ref<Object>& shd : pap->m_pDefTableShdOperand1->m_pShds->objects())
            colours.push_back(static_cast<const Shd*>(shd.get())->GetColor(kPropertiesDefaultColor));
        if (colours.size() == 13) {
            EXPECT_EQ(colours.back(), 0xFFFF00FFu);
            colours.pop_back();
        }
        EXPECT_EQ(colours, row.colours);

        // The definition written back is the modifier's operand, byte for byte.
        const PAPX* papx = m_layers.paragraphs.at(row.rowEnd).get();
        const SPRM* definition = papx->FindSPRM(sprmTDefTable);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(cells->GetLength(), definition->m_usParamSize);
        std::vector<uint8_t> written(cells->GetLength());
        ASSERT_TRUE(cells->Write(written.data()));
        uint8_t* operand = definition->GetData();
        EXPECT_EQ(tsr::testing::HexText(written.data(), written.size()),
                  tsr::testing::HexText(operand, written.size()));
        std::free(operand);
    }
    EXPECT_EQ(foldPropertiesParagraph(m_layers, "row end after 12")->m_pTap->m_pTDefTableOperand->GetLength(), 290);
    Ref<PAP> cell = foldPropertiesParagraph(m_layers, "a");
    EXPECT_EQ(cell->m_fInTable, 1);
    EXPECT_EQ(cell->m_itap, 1);
    EXPECT_EQ(cell->m_fTtp, 0);
    EXPECT_EQ(cell->m_pTap->m_pTDefTableOperand, nullptr);
}

// LibreOffice bases its style 17 on 16 and 16 on the default style 0, and gives 17 no
// paragraph modifiers of its own: applying 17 gives 16's values over 0's.
TEST_F(LibreOfficeProperties, AStyleChainOfTheFileFoldsRootFirst) {
    Ref<PAP> chained = make<PAP>();
    chained->AdjustWithISTD(m_layers.document.get(), 17);
    Ref<PAP> byHand = make<PAP>();
    for (uint32_t istd : {0u, 16u})
        byHand->AdjustWithSPRMs(static_cast<const DOC_STD*>(m_layers.document->m_pSTDs->objectAtIndex(istd))
                                    ->m_pParagraphUPX->m_sprms.get());
    EXPECT_EQ(chained->m_istd, 0);
    ASSERT_NE(chained->m_lspd, nullptr);
    EXPECT_EQ(chained->m_lspd->GetValue(), byHand->m_lspd->GetValue());
    EXPECT_EQ(chained->m_dyaAfter, byHand->m_dyaAfter);
    EXPECT_NE(chained->m_dyaAfter, 0u);
}

}  // namespace
}  // namespace tsr

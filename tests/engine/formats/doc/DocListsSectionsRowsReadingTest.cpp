// List numbering of DOC paragraphs, section records, row-end table properties and the column grid
// of a table, read into the rich-text model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/Sections.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace {

using tsr::make;
using tsr::Ref;
using tsr::SPRM;
namespace DocHelper1 = tsr::DocHelper1;

// Lists 100 (nine levels: 0 numbered from 3 with a 0.5 inch indent, 1 bullets, 2 numbered from 1)
// and 200 (level 2 numbered without restart, limit 0); overrides 1 and 2 name them, override 3 a
// list the file does not hold.
Ref<tsr::DOCDocument> listsReadingDocument() {
    Ref<tsr::DOCDocument> doc = make<tsr::DOCDocument>();
    for (uint32_t lsid : {100u, 200u}) {
        Ref<tsr::LSTF> list = make<tsr::LSTF>();
        list->lsid = lsid;
        for (uint32_t level = 0; level < tsr::LSTF::kLevelCount; ++level) {
            Ref<tsr::LVL> lvl = make<tsr::LVL>();
            lvl->pLvlf->nfc = level == 1 ? 23 : 0;
            lvl->pLvlf->iStartAt = level == 0 ? 3 : 1;
            if (lsid == 200 && level == 2) {
                lvl->pLvlf->fNoRestart = true;
                lvl->pLvlf->ilvlRestartLim = 0;
            }
            if (level == 0) lvl->grpprlPapx->addObject(SPRM::initWithWord(tsr::sprmPDxaLeft, 720));
            list->m_pLVLs->addObject(lvl);
        }
        doc->m_pPlfLst->rgLstf->addObject(list);
    }
    for (int32_t lsid : {100, 200, 300}) {
        Ref<tsr::LFO> override_ = make<tsr::LFO>();
        override_->lsid = lsid;
        doc->m_pListInfo->rgLfo->addObject(override_);
    }
    return doc;
}

struct ListParagraph {
    uint16_t ilfo;
    uint8_t ilvl;
    bool list, hasNumbering, numbered;
    uint32_t number;
};

void expectListParagraphs(tsr::DOCDocument* doc, const std::vector<ListParagraph>& paragraphs) {
    tsr::DocParseState state(doc);
    int i = 0;
    for (const ListParagraph& p : paragraphs) {
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        pap->m_ilfo = p.ilfo;
        pap->m_ilvl = p.ilvl;
        Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
        DocHelper1::SetupParagraphStyle(style.get(), doc, pap.get(), &state);
        bool list = false, numbered = false;
        uint32_t number = 0, level = 0;
        style->GetList(&list);
        EXPECT_EQ(list, p.list) << i;
        EXPECT_EQ(style->GetIndentLevel(&level), p.hasNumbering) << i;
        EXPECT_EQ(style->GetNumbered(&numbered) && numbered, p.numbered) << i;
        if (p.numbered) {
            EXPECT_TRUE(style->GetNumber(&number)) << i;
            EXPECT_EQ(number, p.number) << i;
            EXPECT_EQ(level, p.ilvl) << i;
        }
        ++i;
    }
}

Ref<tsr::SEPX> sectionRecord(std::vector<Ref<SPRM>> sprms) {
    Ref<tsr::SEPX> record = make<tsr::SEPX>(0, 1);
    for (const Ref<SPRM>& sprm : sprms) record->m_pPRLs->addObject(sprm);
    return record;
}

// A row definition of the boundaries with one descriptor per (unit, width, vertical merge).
struct CellDescriptor {
    int32_t unit;
    uint16_t width;
    int32_t vertMerge = 0;
};
Ref<tsr::TDefTableOperand> rowDefinition(const std::vector<int16_t>& bounds, const std::vector<CellDescriptor>& cells,
                                         uint16_t columns) {
    Ref<tsr::TDefTableOperand> definition = make<tsr::TDefTableOperand>();
    definition->m_usColumns = columns;
    definition->m_pXASs = bounds;
    for (const CellDescriptor& c : cells) {
        Ref<tsr::TC80> tc = make<tsr::TC80>();
        tc->pTcgrf->ftsWidth = c.unit;
        tc->pTcgrf->vertMerge = c.vertMerge;
        tc->wWidth = c.width;
        definition->m_pTC80s->addObject(tc);
    }
    return definition;
}

tsr::TableRow1* modelRow(Ref<tsr::Table1>& table, uint32_t cells) {
    if (!table) table = make<tsr::Table1>();
    tsr::TableRow1* row = table->NewRow(0xFFFFFFFFu);
    for (uint32_t c = 0; c < cells; ++c) row->NewCell(c);
    return row;
}

}  // namespace

TEST(DocListsSectionsRowsReadingTest, NumberedParagraphsCountAndBadReferencesGiveNoNumbering) {
    Ref<tsr::DOCDocument> doc = listsReadingDocument();
    expectListParagraphs(doc.get(), {
                                        {1, 0, true, true, true, 3},  // the level's start value
                                        {1, 0, true, true, true, 0},  // continues
                                        {0xF801, 0, false, false, false, 0},
                                        {0x800, 0, true, false, false, 0},
                                        {0, 0, false, false, false, 0},
                                        {4, 0, true, false, false, 0},  // past the overrides
                                        {3, 0, true, false, false, 0},  // no such list
                                        {1, 9, true, false, false, 0},  // no such level
                                        {1, 1, true, true, false, 0},  // bullets
                                    });
    // The level's indent applies to a list paragraph.
    Ref<tsr::PAP> pap = make<tsr::PAP>();
    pap->m_ilfo = 1;
    Ref<tsr::ParagraphStyle1> style = make<tsr::ParagraphStyle1>();
    tsr::DocParseState state(doc.get());
    DocHelper1::SetupParagraphStyle(style.get(), doc.get(), pap.get(), &state);
    EXPECT_DOUBLE_EQ(style->GetMarginInfo_()->GetLeftMargin_(), 0.5);
}

TEST(DocListsSectionsRowsReadingTest, LevelWithoutRestartContinuesUnlessAShallowerLevelCameBetween) {
    Ref<tsr::DOCDocument> doc = listsReadingDocument();
    // Two paragraphs of list 100 at level 2 (1 and 2), then list 200's level 2 carries on at 3.
    expectListParagraphs(doc.get(), {
                                        {1, 2, true, true, true, 1},
                                        {1, 2, true, true, true, 0},
                                        {2, 2, true, true, true, 3},
                                    });
    // A level-0 paragraph in between restarts it.
    expectListParagraphs(doc.get(), {
                                        {1, 2, true, true, true, 1},
                                        {1, 0, true, true, true, 3},
                                        {2, 2, true, true, true, 1},
                                    });
}

TEST(DocListsSectionsRowsReadingTest, SectionPageSetup) {
    const struct {
        uint8_t sbkc;
        int32_t breakType;
    } breaks[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 0}, {200, 0}};
    for (const auto& b : breaks) {
        Ref<tsr::Section1> section = make<tsr::Section1>();
        DocHelper1::SetupSectionFromSEPX(section.get(), sectionRecord({SPRM::initWithByte(0x3009, b.sbkc)}).get());
        EXPECT_EQ(section->m_breakType_, b.breakType) << int(b.sbkc);
    }
    Ref<tsr::Section1> section = make<tsr::Section1>();
    DocHelper1::SetupSectionFromSEPX(
        section.get(),
        sectionRecord({SPRM::initWithWord(0x500B, 1), SPRM::initWithByte(0x301D, 2), SPRM::initWithWord(0xB01F, 16838),
                       SPRM::initWithWord(0xB020, 11906), SPRM::initWithWord(0x9023, 1440),
                       SPRM::initWithWord(0x9024, uint16_t(-720)), SPRM::initWithWord(0xB021, 1800),
                       SPRM::initWithWord(0xB022, 360), SPRM::initWithWord(0x900C, 720),
                       SPRM::initWithWord(0xB017, 360), SPRM::initWithWord(0xB018, 540),
                       SPRM::initWithWord(0xB025, 144), SPRM::initWithByte(0x300A, 1), SPRM::initWithByte(0x3011, 1),
                       SPRM::initWithByte(0x3012, 0), SPRM::initWithByte(0x3228, 1),
                       SPRM::initWithDWord(0x7044, 70000)})
            .get());
    EXPECT_EQ(section->m_uiColumns, 2u);
    ASSERT_TRUE(section->m_pPaperInfo);
    EXPECT_FALSE(section->m_pPaperInfo->GetPortrait());
    EXPECT_DOUBLE_EQ(section->m_pPaperInfo->GetWidth(), 16838 / 1440.0);
    EXPECT_DOUBLE_EQ(section->m_pPaperInfo->GetHeight(), 11906 / 1440.0);
    EXPECT_DOUBLE_EQ(section->m_pMarginInfo->GetTopMargin_(), 1.0);
    EXPECT_DOUBLE_EQ(section->m_pMarginInfo->GetBottomMargin_(), -0.5);
    EXPECT_DOUBLE_EQ(section->m_pMarginInfo->GetLeftMargin_(), 1.25);
    EXPECT_DOUBLE_EQ(section->m_pMarginInfo->GetRightMargin_(), 0.25);
    EXPECT_DOUBLE_EQ(section->m_columnSpacing, 0.5);
    EXPECT_DOUBLE_EQ(section->m_headerDistance, 0.25);
    EXPECT_DOUBLE_EQ(section->m_footerDistance, 0.375);
    EXPECT_DOUBLE_EQ(section->m_gutterMargin, 0.1);
    EXPECT_TRUE(section->m_bDifferentFirstPage);
    EXPECT_TRUE(section->m_bPageNumberRestart);
    EXPECT_FALSE(section->m_bShowEndNotes);
    EXPECT_EQ(section->m_b3RTL, 1);
    EXPECT_EQ(section->m_uiPageNumber, 70000u);

    Ref<tsr::Section1> untouched = make<tsr::Section1>();
    DocHelper1::SetupSectionFromSEPX(untouched.get(), nullptr);
    EXPECT_EQ(untouched->m_breakType_, 2);
    EXPECT_FALSE(untouched->m_pPaperInfo);
}

TEST(DocListsSectionsRowsReadingTest, RowHeightsWidthsMergesAndShading) {
    const struct {
        int32_t twips;
        bool specified, exact;
        double inches;
    } heights[] = {{-360, true, true, 0.25}, {360, true, false, 0.25}, {0, false, false, 0}};
    for (const auto& h : heights) {
        Ref<tsr::Table1> table;
        tsr::TableRow1* row = modelRow(table, 1);
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        pap->m_pTap->m_dyaRowHeight = h.twips;
        pap->m_pTap->m_fBiDi = 1;
        DocHelper1::SetupRowFromPAP(row, pap.get());
        EXPECT_EQ(row->GetHeightSpecified(), h.specified) << h.twips;
        EXPECT_EQ(row->GetHeightExact(), h.exact) << h.twips;
        EXPECT_DOUBLE_EQ(row->GetHeight(), h.inches) << h.twips;
        EXPECT_EQ(row->m_b3RTL, 1);
    }

    // Five cells, four descriptors: the fifth takes the last one again.
    Ref<tsr::Table1> table;
    tsr::TableRow1* row = modelRow(table, 5);
    Ref<tsr::PAP> pap = make<tsr::PAP>();
    pap->m_pTap->m_pTDefTableOperand =
        rowDefinition({0, 1, 2, 3, 4, 5}, {{3, 1440, 1}, {2, 2500}, {0, 99}, {3, 700}}, 5);
    pap->m_pDefTableShdOperand2 = make<tsr::DefTableShdOperand>();
    pap->m_pDefTableShdOperand2->AddRow(0, 0x0000FF, 0);
    pap->m_pDefTableShdOperand1 = make<tsr::DefTableShdOperand>();
    pap->m_pDefTableShdOperand1->AddRow(0, 0x00FF00, 0);
    pap->m_pDefTableShdOperand1->AddRow(0, 0, 0);
    DocHelper1::SetupRowFromPAP(row, pap.get());
    EXPECT_TRUE(row->GetCellAt(0)->GetWidthSpecified());
    EXPECT_EQ(row->GetCellAt(0)->GetWidthTWIPS(), 1440);
    EXPECT_TRUE(row->GetCellAt(0)->GetMergedWithCellAbove());
    EXPECT_TRUE(row->GetCellAt(1)->GetWidthIsPercentage());
    EXPECT_DOUBLE_EQ(row->GetCellAt(1)->GetWidthPercentage(), 0.5);
    EXPECT_FALSE(row->GetCellAt(1)->GetMergedWithCellAbove());
    EXPECT_TRUE(row->GetCellAt(2)->GetWidthSpecified());
    EXPECT_EQ(row->GetCellAt(2)->GetWidthTWIPS(), 0);
    EXPECT_EQ(row->GetCellAt(3)->GetWidthTWIPS(), 700);
    EXPECT_EQ(row->GetCellAt(4)->GetWidthTWIPS(), 700);
    EXPECT_EQ(row->GetCellAt(0)->GetBackgroundColor_(), 0x00FF00FFu);
    EXPECT_EQ(row->GetCellAt(1)->GetBackgroundColor_(), 0xFFFFFF00u);
    EXPECT_EQ(row->GetCellAt(2)->GetBackgroundColor_(), 0xFFFFFF00u);  // the second operand starts at 22

    Ref<tsr::Table1> wider;
    tsr::TableRow1* last = modelRow(wider, 3);
    Ref<tsr::PAP> lastPap = make<tsr::PAP>();
    lastPap->m_pTap->m_pTDefTableOperand = rowDefinition({0, 1, 2, 3}, {{1, 100}, {3, 200}}, 3);
    lastPap->m_pDefTableShd80Operand = make<tsr::DefTableShd80Operand>();
    lastPap->m_pDefTableShd80Operand->AddRow(6, 2, 1);  // the background ico counts, not the pattern
    DocHelper1::SetupRowFromPAP(last, lastPap.get());
    EXPECT_FALSE(last->GetCellAt(0)->GetWidthSpecified());  // a unit the model has no form for
    EXPECT_EQ(last->GetCellAt(2)->GetWidthTWIPS(), 200);
    EXPECT_EQ(last->GetCellAt(0)->GetBackgroundColor_(), tsr::DocHelper::ColorFromIco(2, 0));
    EXPECT_EQ(last->GetCellAt(1)->GetBackgroundColor_(), 0xFFFFFF00u);

    // A definition without descriptors leaves the widths unspecified.
    Ref<tsr::Table1> bare;
    tsr::TableRow1* bareRow = modelRow(bare, 2);
    Ref<tsr::PAP> barePap = make<tsr::PAP>();
    barePap->m_pTap->m_pTDefTableOperand = rowDefinition({0, 1, 2}, {}, 2);
    DocHelper1::SetupRowFromPAP(bareRow, barePap.get());
    EXPECT_FALSE(bareRow->GetCellAt(0)->GetWidthSpecified());
    EXPECT_FALSE(bareRow->GetCellAt(1)->GetWidthSpecified());
}

// The widths of a cell descriptor's borders, in eighths of a point: the top and bottom ones for
// the room the layout leaves above and below the cell's text, all four for the lines drawn on the
// cell's edges; an absent border or one of no kind is no line.
TEST(DocListsSectionsRowsReadingTest, CellBorderWidthsFromTheDescriptors) {
    const struct {
        const char* name;
        uint8_t width;
        int32_t kind;
        bool absent;
        float points;
    } cases[] = {
        {"single, 4 eighths", 4, 1, false, 0.5f},
        {"double, 12 eighths", 12, 3, false, 1.5f},
        {"no kind", 4, 0, false, 0},
        {"absent", 4, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<tsr::Table1> table;
        tsr::TableRow1* row = modelRow(table, 1);
        Ref<tsr::PAP> pap = make<tsr::PAP>();
        pap->m_pTap->m_pTDefTableOperand = rowDefinition({0, 1440}, {{3, 1440}}, 1);
        auto* tc = tsr::cast<tsr::TC80>(pap->m_pTap->m_pTDefTableOperand->m_pTC80s->objectAtIndex(0));
        tc->pBrcTop->dptLineWidth = c.width;
        tc->pBrcTop->brcType = c.kind;
        tc->pBrcTop->m_bNoBorder = c.absent;
        tc->pBrcBottom->dptLineWidth = uint8_t(c.width * 2);
        tc->pBrcBottom->brcType = c.kind;
        tc->pBrcBottom->m_bNoBorder = c.absent;
        tc->pBrcLeft->dptLineWidth = uint8_t(c.width * 3);
        tc->pBrcLeft->brcType = c.kind;
        tc->pBrcLeft->m_bNoBorder = c.absent;
        tc->pBrcRight->dptLineWidth = uint8_t(c.width * 4);
        tc->pBrcRight->brcType = c.kind;
        tc->pBrcRight->m_bNoBorder = c.absent;
        DocHelper1::SetupRowFromPAP(row, pap.get());
        EXPECT_FLOAT_EQ(row->GetCellAt(0)->GetTopBorderWidth(), c.points);
        EXPECT_FLOAT_EQ(row->GetCellAt(0)->GetBottomBorderWidth(), 2 * c.points);
        EXPECT_FLOAT_EQ(row->GetCellAt(0)->GetLeftBorderWidth(), 3 * c.points);
        EXPECT_FLOAT_EQ(row->GetCellAt(0)->GetRightBorderWidth(), 4 * c.points);
    }
}

namespace {

// A DOC file holding one body table of rowCount rows of three cells, each row's definition given,
// and the model document with a table of the given cell counts at its start.
struct GridReading {
    tsr_doc_edit::EditDoc e{u"\r", 1};
    Ref<tsr::Document1> model = make<tsr::Document1>();
    tsr::Table1* table = nullptr;

    GridReading(const std::vector<std::vector<int16_t>>& definitions, const std::vector<uint32_t>& modelCells) {
        e.paragraphPages({{{0, 1}}});
        e.characterPages({{{0, 1}}});
        e.doc->InsertTable(0, 1, 3, uint32_t(definitions.size()));
        for (size_t r = 0; r < definitions.size(); ++r) {
            tsr::PX* rowEnd = e.doc->GetPAPXAtOffset(uint32_t(4 * r + 3), nullptr, nullptr);
            const std::vector<int16_t>& bounds = definitions[r];
            std::vector<CellDescriptor> cells(bounds.size() - 1, {1, 0});
            Ref<tsr::TDefTableOperand> definition = rowDefinition(bounds, cells, uint16_t(bounds.size() - 1));
            std::vector<uint8_t> bytes(definition->GetLength());
            definition->Write(bytes.data());
            tsr::DocHelper::SetPropertyData(rowEnd, tsr::sprmTDefTable, bytes.data(), uint16_t(bytes.size()));
        }
        model->m_pDOCDocument = e.doc;
        tsr::Section1* section = model->GetDocumentContent()->NewSection(0xFFFFFFFFu);
        table = section->NewTable(0);
        for (uint32_t cells : modelCells) {
            tsr::TableRow1* row = table->NewRow(0xFFFFFFFFu);
            for (uint32_t c = 0; c < cells; ++c) row->NewCell(c);
        }
    }

    std::vector<int16_t> columns() const {
        std::vector<int16_t> out;
        for (const tsr::TableColumnInfo& info : table->m_pColumnInfo) out.push_back(info.m_twipsWidth);
        return out;
    }
};

}  // namespace

TEST(DocListsSectionsRowsReadingTest, GridFromRowsThatSplitItDifferently) {
    GridReading g({{0, 1000, 2000, 3000}, {0, 2000, 3000}}, {3, 2});
    ASSERT_EQ(g.table->GetDOCOffset(), 0u);
    tsr::DOCReaderWriter::SetupTable(g.table, 6.0);
    EXPECT_EQ(g.columns(), (std::vector<int16_t>{1000, 1000, 1000}));
    tsr::TableRow1* second = g.table->GetRow(1);
    EXPECT_EQ(second->GetCellAt(0)->GetColSpan(), 2u);
    EXPECT_EQ(second->GetCellAt(1)->GetColSpan(), 1u);
    EXPECT_EQ(second->GetCellAt(1)->GetFirstCol(), 2u);
    EXPECT_EQ(g.table->GetRow(0)->GetCellAt(2)->GetColSpan(), 1u);
}

TEST(DocListsSectionsRowsReadingTest, DefaultOrZeroWidthRowsTakeTheFirstRowsCellWidths) {
    for (const std::vector<int16_t>& first :
         {std::vector<int16_t>{-108, 2000, 4000, 8414}, std::vector<int16_t>{0, 1000, 1000, 3000}}) {
        GridReading g({first, {0, 500, 1000, 1500}}, {3, 3});
        tsr::TableRow1* row = g.table->GetRow(0);
        row->GetCellAt(1)->SetWidth_(true, false, 2000, 0);
        row->GetCellAt(2)->SetWidth_(true, true, 0, 0.25);
        tsr::DOCReaderWriter::SetupTable(g.table, 6.0);
        EXPECT_EQ(g.columns(), (std::vector<int16_t>{1440, 2000, 2160})) << first[0];
    }
}

TEST(DocListsSectionsRowsReadingTest, GridWiderThanTheModelHoldsTakesTheFirstRowsCellWidths) {
    std::vector<int16_t> wide;
    for (int16_t x = 0; x <= 100 * 20; x += 20) wide.push_back(x);
    GridReading g({wide, {0, 1000, 2000, 3000}}, {3, 3});
    tsr::DOCReaderWriter::SetupTable(g.table, 6.0);
    EXPECT_EQ(g.columns(), (std::vector<int16_t>{1440, 1440, 1440}));
    EXPECT_EQ(g.table->GetRow(0)->GetCellAt(0)->GetColSpan(), 1u);
}

TEST(DocListsSectionsRowsReadingTest, FirstLayoutOfATableTakesItsGridFromTheFile) {
    GridReading g({{0, 1000, 2000, 3000}, {0, 2000, 3000}}, {3, 2});
    g.table->LayoutTable(6.0);
    EXPECT_EQ(g.columns(), (std::vector<int16_t>{1000, 1000, 1000}));
    EXPECT_EQ(g.table->GetRow(1)->GetCellAt(0)->GetColSpan(), 2u);
    // Once set, the grid is the table's own: a later layout does not read the file again.
    g.table->SetColumnWidth_(0, 500);
    g.table->LayoutTable(6.0);
    EXPECT_EQ(g.columns()[0], 500);
}

// A section's page-number format (sprmSNfcPgn) and its restart: the format codes the list labels
// share, decimal for codes without a rule; a restart without its own start counts from 1.
TEST(DocListsSectionsRowsReadingTest, SectionsPageNumberFormatAndRestart) {
    const struct {
        uint8_t nfc;
        int32_t format;
    } formats[] = {{0, tsr::DocumentHelper::kListDecimal},     {1, tsr::DocumentHelper::kListUpperRoman},
                   {2, tsr::DocumentHelper::kListLowerRoman},  {3, tsr::DocumentHelper::kListUpperLetter},
                   {4, tsr::DocumentHelper::kListLowerLetter}, {200, tsr::DocumentHelper::kListDecimal}};
    for (const auto& f : formats) {
        Ref<tsr::Section1> section = make<tsr::Section1>();
        DocHelper1::SetupSectionFromSEPX(
            section.get(), sectionRecord({SPRM::initWithByte(0x300E, f.nfc), SPRM::initWithByte(0x3011, 1)}).get());
        EXPECT_EQ(section->m_pageNumberFormat, f.format) << int(f.nfc);
        EXPECT_TRUE(section->m_bPageNumberRestart);
        EXPECT_EQ(section->m_uiPageNumber, 1u);
    }
    Ref<tsr::Section1> plain = make<tsr::Section1>();
    DocHelper1::SetupSectionFromSEPX(plain.get(), sectionRecord({SPRM::initWithWord(0x500B, 0)}).get());
    EXPECT_EQ(plain->m_pageNumberFormat, tsr::DocumentHelper::kListDecimal);
    EXPECT_FALSE(plain->m_bPageNumberRestart);
}

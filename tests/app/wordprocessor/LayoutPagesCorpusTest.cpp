// Pagination of the layout corpus's multi-page documents (tests/fixtures/layout, see NOTE there):
// wp_layout_dump paginates each .docx and LibreOffice's .doc of it, and check_pages.py compares the
// pages with LibreOffice's PDF of the .docx and prints a row of figures per reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

TEST(LayoutPagesCorpus, PageCountsAgreeWithLibreOffice) {
    if (!testing::HaveCommand("pdftotext") || !testing::HaveCommand("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is missing";
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_pages.py");
    for (const char* name : {"pages_long", "pages_breaks", "pages_sections", "pages_columns"}) {
        SCOPED_TRACE(name);
        std::string readings;
        for (const char* extension : {"docx", "doc"}) {
            const std::string source = testing::FixturePath(std::string("layout/") + name + "." + extension);
            const std::string json = folder.native(std::string(name) + "." + extension + ".json");
            const testing::ToolRun dump =
                testing::RunShell(std::string("'") + TSR_WP_LAYOUT_DUMP + "' '" + source + "' > '" + json + "'");
            ASSERT_EQ(dump.status, 0) << dump.output;
            readings += " '" + json + "'";
        }
        const std::string pdf = testing::FixturePath(std::string("layout/") + name + ".docx.pdf");
        const testing::ToolRun run = testing::RunPythonChecker("'" + checker + "' '" + pdf + "'" + readings);
        ASSERT_EQ(run.status, 0) << run.output;
        std::printf("%s", run.output.substr(0, run.output.rfind("\n[")).c_str());
        std::printf("\n");
        // The .docx reading, the one LibreOffice exported: as many pages as its PDF, and the
        // pagination came to its end rather than to the cap.
        const std::string first = run.output.substr(run.output.rfind("\n[") + 1);
        const size_t pages = first.find("\"pages\": "), pdfPages = first.find("\"pdf_pages\": ");
        ASSERT_NE(pages, std::string::npos);
        EXPECT_EQ(std::stoi(first.substr(pages + 9)), std::stoi(first.substr(pdfPages + 13)));
        EXPECT_EQ(first.find("\"capped\": true"), std::string::npos);
        // Lines LibreOffice also has on the page start where its lines start.
        const size_t worstX = first.find("\"worst_x\": ");
        ASSERT_NE(worstX, std::string::npos);
        EXPECT_LE(std::stod(first.substr(worstX + 11)), 1.0) << "a first word's x on the .docx's pages";
    }
}

// The [judged, agreed] pair the checker gives for a kind of placement in its first reading's JSON;
// {0, 0} when it has none.
std::pair<int, int> placementOf(const std::string& reading, const std::string& kind) {
    const size_t at = reading.find("\"" + kind + "\": [");
    if (at == std::string::npos) return {0, 0};
    const size_t open = reading.find('[', at);
    const int judged = std::stoi(reading.substr(open + 1));
    const int agreed = std::stoi(reading.substr(reading.find(',', open) + 1));
    return {judged, agreed};
}

// Tables, notes and balanced columns: each document's .docx and .doc paginated, the .docx's cells
// and footnotes looked for on LibreOffice's pages.
TEST(LayoutPagesCorpus, TablesNotesAndBalancedColumnsAgainstLibreOffice) {
    if (!testing::HaveCommand("pdftotext") || !testing::HaveCommand("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is missing";
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_pages.py");
    struct Case {
        const char* name;
        bool samePageCount;  // LibreOffice gives endnotes pages of their own; we follow the text
        bool everyCellPlaced;  // every cell LibreOffice shows on one page is on that page here too
        // Footnotes on another page than LibreOffice's. LibreOffice splits notes_footnotes' note 14
        // over pages 1 and 2; we never split a note and the footnote reserve grows by tenths of the
        // page, so the line holding its reference goes to page 2, and two of the notes LibreOffice
        // shows whole on one page come a page later here.
        int footnotesElsewhere;
    } cases[] = {
        {"tables_basic", true, false, 0},   {"tables_long", true, false, 0},    {"tables_styled", true, true, 0},
        {"notes_footnotes", true, true, 2}, {"notes_endnotes", false, true, 0}, {"columns_balanced", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string readings;
        for (const char* extension : {"docx", "doc"}) {
            const std::string source = testing::FixturePath(std::string("layout/") + c.name + "." + extension);
            const std::string json = folder.native(std::string(c.name) + "." + extension + ".json");
            const testing::ToolRun dump =
                testing::RunShell(std::string("'") + TSR_WP_LAYOUT_DUMP + "' '" + source + "' > '" + json + "'");
            ASSERT_EQ(dump.status, 0) << dump.output;
            readings += " '" + json + "'";
        }
        const std::string docx = testing::FixturePath(std::string("layout/") + c.name + ".docx");
        const std::string pdf = docx + ".pdf";
        const testing::ToolRun run =
            testing::RunPythonChecker("'" + checker + "' --source '" + docx + "' '" + pdf + "'" + readings);
        ASSERT_EQ(run.status, 0) << run.output;
        std::printf("%s\n", run.output.substr(0, run.output.rfind("\n[")).c_str());
        const std::string json = run.output.substr(run.output.rfind("\n[") + 1);
        const std::string first = json.substr(0, json.find("\"reading\"", 10));
        EXPECT_EQ(first.find("\"capped\": true"), std::string::npos);
        const size_t pages = first.find("\"pages\": "), pdfPages = first.find("\"pdf_pages\": ");
        ASSERT_NE(pages, std::string::npos);
        if (c.samePageCount) EXPECT_EQ(std::stoi(first.substr(pages + 9)), std::stoi(first.substr(pdfPages + 13)));
        const auto [footnotesJudged, footnotesAgreed] = placementOf(first, "footnotes");
        EXPECT_EQ(footnotesAgreed, footnotesJudged - c.footnotesElsewhere) << "each footnote on LibreOffice's page";
        const auto [endnotes, endnotesShown] = placementOf(first, "endnotes");
        EXPECT_EQ(endnotesShown, endnotes) << "every endnote once";
        const auto [cellsJudged, cellsAgreed] = placementOf(first, "cells");
        if (c.everyCellPlaced) EXPECT_EQ(cellsAgreed, cellsJudged) << "each cell on LibreOffice's page";
    }
}

std::string rrggbbOf(uint32_t clientColour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", unsigned(ColorTransformHelper::ClientColorToRGBA(clientColour) >> 8));
    return text;
}

// The corpus's styled table read and its first page laid out: the frame of its table, with the
// document and layout that keep it.
struct LaidOutStyledTable {
    Ref<Document1> document;
    Ref<DocumentInfo> info;
    TableFrame* frame = nullptr;
};

LaidOutStyledTable layOutStyledTable() {
    LaidOutStyledTable laid;
    Ref<String> path = String::fromUTF8(testing::FixturePath("layout/tables_styled.docx"));
    laid.document = DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
    if (!laid.document) return laid;
    laid.info = DocumentLayoutHelper::documentInfoFromDocument(laid.document.get(), 1);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, laid.info.get());
    if (!page) return laid;
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        for (const Ref<ColumnFrame>& each : column->GetColumnFrames())
            if (!laid.frame) laid.frame = cast<TableFrame>(each.get());
    return laid;
}

// The corpus's styled table read, laid out and styled by its frame; a row and a column added and
// the document saved: python-docx finds the rows, the columns and the colours the style reported.
TEST(LayoutPagesCorpus, RowAndColumnCommandsOnTheStyledTableSurviveASave) {
    LaidOutStyledTable laid = layOutStyledTable();
    TableFrame* frame = laid.frame;
    ASSERT_TRUE(frame);
    Document1* document = laid.document.get();
    ASSERT_EQ(frame->GetObjects().size(), 8u);
    Ref<TableProperties> style = frame->GetCalculatedTableProperties();
    EXPECT_EQ(style->numberOfHeaderRows, 1);
    EXPECT_EQ(style->numberOfFooterRows, 1);
    EXPECT_EQ(style->numberOfNormalRows, 6);
    EXPECT_TRUE(style->alternatingRowColors);
    // The colours tables_styled was written with (make_corpus.py, STYLED_COLOURS).
    EXPECT_EQ(rrggbbOf(style->headerRowColor), "C0504D");
    EXPECT_EQ(rrggbbOf(style->rowColor), "FFFFFF");
    EXPECT_EQ(rrggbbOf(style->rowColorAlternate), "D9D9D9");
    EXPECT_EQ(rrggbbOf(style->footerColor), "4F81BD");

    // Body rows 0 to 5 alternate; the new one, body row 6, takes the row colour.
    TableRowFrame* added = frame->NewRowBasedOnTableProperties();
    ASSERT_TRUE(added);
    EXPECT_EQ(frame->GetObjects()[7].get(), added) << "above the footer row";
    frame->NewColumnBasedOnTableProperties();
    testing::TemporaryFolder folder;
    Ref<String> saved = String::fromUTF8(folder.native("styled.docx"));
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document, saved.get(), nullptr, nullptr));
    const testing::ToolRun run = testing::RunPythonChecker(
        "'" + testing::FixturePath("layout/check_styled_table.py") + "' '" + folder.native("styled.docx") + "' 9 4 " +
        rrggbbOf(style->headerRowColor) + " " + rrggbbOf(style->rowColor) + " " + rrggbbOf(style->rowColorAlternate) +
        " " + rrggbbOf(style->footerColor));
    EXPECT_EQ(run.status, 0) << run.output;
}

// A table style written into the styled table through the layout state, with colours of its own
// over those the file came with, and saved: python-docx reads each row's new w:shd fill.
TEST(LayoutPagesCorpus, ATableStyleUpdateReachesTheSavedShading) {
    LaidOutStyledTable laid = layOutStyledTable();
    TableFrame* frame = laid.frame;
    ASSERT_TRUE(frame && frame->table());
    Document1* document = laid.document.get();
    Table1* table = frame->table();
    const uint32_t rows = table->GetRowCount(), columns = table->GetRow(0)->GetColumnCount();
    Ref<TableProperties> style = make<TableProperties>();
    style->numberOfHeaderRows = 1;
    style->numberOfFooterRows = 1;
    style->alternatingRowColors = true;
    style->headerRowColor = ColorTransformHelper::RGBAToClientColor(0x1F6F3AFFu);
    style->rowColor = ColorTransformHelper::RGBAToClientColor(0xFFF2CCFFu);
    style->rowColorAlternate = ColorTransformHelper::RGBAToClientColor(0xDDEBF7FFu);
    style->footerColor = ColorTransformHelper::RGBAToClientColor(0x7030A0FFu);
    laid.info->updateTable(table, style.get());

    testing::TemporaryFolder folder;
    Ref<String> saved = String::fromUTF8(folder.native("restyled.docx"));
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document, saved.get(), nullptr, nullptr));
    const testing::ToolRun run = testing::RunPythonChecker(
        "'" + testing::FixturePath("layout/check_styled_table.py") + "' '" + folder.native("restyled.docx") + "' " +
        std::to_string(rows) + " " + std::to_string(columns) + " 1F6F3A FFF2CC DDEBF7 7030A0");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace tsr

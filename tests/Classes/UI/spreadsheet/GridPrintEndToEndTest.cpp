// The grid's print of a workbook against LibreOffice's print of it (its words kept beside the
// book): the same pages, the same texts on each, and each text in the same cell once the two pages
// are matched by one scale and offset per axis (least squares over the texts' left and top edges).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/graphics/DrawingContext.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

// The book read and a grid over it with one cell selected, as the editor prints it.
struct GridOverBook {
    Ref<Workbook> workbook;
    Ref<GridController> controller = make<GridController>();
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
    explicit GridOverBook(const std::string& book) {
        Ref<ErrorOb> error = make<ErrorOb>();
        workbook = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(book).get(), error.get(), nullptr);
        controller->setWorkbook(workbook.get());
        grid->setController(controller.get());
        grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    }
};

// Every sheet printed as the printing callers print the grid: Letter pages of a PDF.
void printBookToPDF(const std::string& book, const std::string& pdf) {
    GridOverBook over(book);
    ASSERT_TRUE(over.workbook);
    GridView* grid = over.grid.get();
    std::vector<uint8_t> bytes;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(
        [&bytes](const uint8_t* data, size_t length) {
            bytes.insert(bytes.end(), data, data + length);
            return true;
        },
        graphics::PDFDocumentInfo{});
    const Rect page = RectMake(0, 0, 612, 792);
    grid->prepareForPrintRendering(page);
    for (int32_t i = 0; i < grid->numberOfPrintPages(); ++i) {
        ASSERT_TRUE(context->beginPage(page));
        graphics::PushContext(context.get());
        context->saveGState();
        grid->prepareForPrintPageIntoRect(i, page);
        grid->drawPageIntoRect(i, page);
        context->restoreGState();
        graphics::PopContext();
        ASSERT_TRUE(context->endPage());
    }
    grid->finishPrintRendering();
    ASSERT_TRUE(context->finish());
    context = nullptr;
    WriteFileBytes(pdf, bytes);
}

struct PrintedWord {
    std::string text;
    double x0, y0, x1, y1;
};
using PrintedPage = std::vector<PrintedWord>;

std::vector<PrintedPage> pdfWordsOf(const std::string& pdf) {
    const std::string bbox = RunShell("pdftotext -bbox '" + pdf + "' -").output;
    std::vector<PrintedPage> pages;
    const std::regex word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*?)</word>");
    // Pages are cut out by searching, not by a pattern: the standard library's matcher recurses
    // once a character, and a page of words ran past the stack of an instrumented test.
    for (size_t start = bbox.find("<page"); start != std::string::npos;) {
        const size_t open = bbox.find('>', start);
        const size_t close = open == std::string::npos ? open : bbox.find("</page>", open);
        if (close == std::string::npos) break;
        start = bbox.find("<page", close);
        pages.emplace_back();
        const std::string body = bbox.substr(open + 1, close - open - 1);
        for (auto w = std::sregex_iterator(body.begin(), body.end(), word); w != std::sregex_iterator(); ++w)
            pages.back().push_back(
                {(*w)[5], std::stod((*w)[1]), std::stod((*w)[2]), std::stod((*w)[3]), std::stod((*w)[4])});
    }
    return pages;
}

// The kept JSON: a list of pages, each a list of ["text", x0, y0, x1, y1], one word a line.
std::vector<PrintedPage> keptWordsOf(const std::string& path) {
    std::vector<PrintedPage> pages;
    std::istringstream lines(ReadFileText(path));
    const std::regex word("^\\[\"((?:[^\"\\\\]|\\\\.)*)\", ([\\d.]+), ([\\d.]+), ([\\d.]+), ([\\d.]+)\\],?$");
    for (std::string line; std::getline(lines, line);) {
        if (line == "[" && !pages.empty() && pages.back().empty()) continue;
        if (line == "[") {
            pages.emplace_back();
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, word))
            pages.back().push_back({m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    }
    // The outer list's own "[" opened an empty first page.
    if (!pages.empty() && pages.front().empty()) pages.erase(pages.begin());
    return pages;
}

std::vector<std::string> printedTokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

TEST(GridPrintEndToEnd, PagesMatchLibreOfficesPrint) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string book = FixturePath("sheet-editor/books/print-book.xlsx");
    const std::vector<PrintedPage> theirs = keptWordsOf(FixturePath("sheet-editor/books/print-book-lo-words.json"));
    TemporaryFolder folder;
    printBookToPDF(book, folder.native("ours.pdf"));
    const std::vector<PrintedPage> ours = pdfWordsOf(folder.native("ours.pdf"));
    ASSERT_EQ(theirs.size(), 3u);
    ASSERT_EQ(ours.size(), theirs.size());

    // Our cells' edges on each page, from the grid as it prints.
    GridOverBook over(book);
    ASSERT_TRUE(over.workbook);
    GridView* grid = over.grid.get();
    const Rect letter = RectMake(0, 0, 612, 792);
    grid->prepareForPrintRendering(letter);
    for (size_t p = 0; p < ours.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        grid->prepareForPrintPageIntoRect(int32_t(p), letter);
        // Texts, word by word (LibreOffice's words; our runs are a cell's text each).
        std::map<std::string, int> theirTokens, ourTokens;
        for (const PrintedWord& w : theirs[p])
            for (const std::string& t : printedTokens(w.text)) ++theirTokens[t];
        for (const PrintedWord& w : ours[p])
            for (const std::string& t : printedTokens(w.text)) ++ourTokens[t];
        int total = 0, found = 0;
        for (const auto& [t, n] : theirTokens) total += n, found += std::min(n, ourTokens[t]);
        EXPECT_GE(found, total * 98 / 100) << found << " of " << total;

        // Texts of one word that stand once on both pages, matched up and fitted per axis.
        std::map<std::string, std::pair<const PrintedWord*, const PrintedWord*>> pairs;
        std::map<std::string, int> theirCount, ourCount;
        for (const PrintedWord& w : theirs[p]) ++theirCount[w.text];
        for (const PrintedWord& w : ours[p]) ++ourCount[w.text];
        for (const PrintedWord& w : theirs[p])
            if (theirCount[w.text] == 1) pairs[w.text].first = &w;
        for (const PrintedWord& w : ours[p])
            if (ourCount[w.text] == 1 && pairs.count(w.text)) pairs[w.text].second = &w;
        std::vector<std::pair<const PrintedWord*, const PrintedWord*>> matched;
        for (const auto& [t, pair] : pairs)
            if (pair.first && pair.second) matched.push_back(pair);
        ASSERT_GE(matched.size(), 2u);
        auto fit = [&](auto edge) {
            double mx = 0, my = 0;
            for (auto& [a, b] : matched) mx += edge(a), my += edge(b);
            mx /= double(matched.size()), my /= double(matched.size());
            double sxx = 0, sxy = 0;
            for (auto& [a, b] : matched) sxx += (edge(a) - mx) * (edge(a) - mx), sxy += (edge(a) - mx) * (edge(b) - my);
            const double scale = sxx > 0 ? sxy / sxx : 1;
            return std::pair<double, double>{scale, my - scale * mx};
        };
        const auto [ax, bx] = fit([](const PrintedWord* w) { return w->x0; });
        const auto [ay, by] = fit([](const PrintedWord* w) { return w->y0; });
        // The cell of a point on our page, within 2 points of its edges.
        auto sameCell = [&](double a, double b, bool rows) {
            const int32_t count = rows ? 200 : 60;
            for (int32_t k = 0; k < count; ++k) {
                const double lo = rows ? grid->YFromRow(k) : grid->XFromCol(k);
                const double hi = rows ? grid->YFromRow(k + 1) : grid->XFromCol(k + 1);
                const bool inA = a >= lo - 2 && a < hi + 2, inB = b >= lo - 2 && b < hi + 2;
                if (inA && inB) return true;
            }
            return false;
        };
        for (auto& [a, b] : matched) {
            SCOPED_TRACE(a->text);
            EXPECT_TRUE(sameCell(ax * a->x0 + bx, b->x0 + 1, false)) << ax * a->x0 + bx << " and " << b->x0;
            EXPECT_TRUE(sameCell(ay * a->y0 + by, b->y0 + 1, true)) << ay * a->y0 + by << " and " << b->y0;
        }
    }
    grid->finishPrintRendering();
}

}  // namespace
}  // namespace tsr::testing

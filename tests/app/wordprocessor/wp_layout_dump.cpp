// wp_layout_dump FILE [--max-pages N] [--no-lines]: reads a .docx or .doc, paginates it to its end
// and writes JSON to standard output: per page its paper size, per header, column and footer the
// lines of its frames (text, and the origin of each line in page points from the top-left corner;
// a table cell's lines say their nesting depth as "cell"), and its footnotes and endnotes, each
// with its text and its lines; with --no-lines only the paper sizes. A test tool for the layout's checks and
// benchmark, not a command of the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "tests/support/JsonText.h"

namespace {

using namespace tsr;

std::string dumpJsonText(std::u16string_view text) { return testing::JsonText(String::create(text)->toUTF8()); }

std::string dumpNumber(double value) { return testing::JsonNumber(value, 2); }

// The lines of a text frame laid out from the text, as JSON objects appended to json; cellDepth
// above 0 marks the lines of a table cell at that nesting depth.
void appendFrameLines(std::string& json, bool& firstLine, const CTFrame* textFrame, const std::u16string& all,
                      const Rect& draw, uint32_t cellDepth) {
    for (size_t l = 0; l < CTFrameGetLines(textFrame).size(); ++l) {
        const CFRange r = CTLineGetStringRange(CTFrameGetLines(textFrame)[l].get());
        const Point origin = textFrame->lineOrigins()[l];
        std::u16string_view shown;
        if (size_t(r.location) < all.size())
            shown = std::u16string_view(all).substr(size_t(r.location), size_t(r.length));
        if (!firstLine) json += ",";
        firstLine = false;
        json += "{\"text\":" + dumpJsonText(shown) + ",\"x\":" + dumpNumber(draw.origin.x + origin.x) +
                ",\"y\":" + dumpNumber(draw.origin.y + draw.size.height - origin.y);
        if (cellDepth > 0) json += ",\"cell\":" + std::to_string(cellDepth);
        json += "}";
    }
}

void appendColumnLines(std::string& json, bool& firstLine, DocumentInfo* info, ColumnInfo* column, int32_t pageNumber,
                       uint32_t cellDepth) {
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        // A table's cells row by row, each cell's column in turn, nested tables inside them.
        if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->GetObjects())
                for (const Ref<TableCellFrame>& cell : row->GetObjects())
                    if (cell->columnInfo())
                        appendColumnLines(json, firstLine, info, cell->columnInfo(), pageNumber, cellDepth + 1);
            continue;
        }
        auto* paragraph = cast<ParagraphFrame>(frame.get());
        const CTFrame* textFrame = paragraph ? paragraph->GetTextFrame() : nullptr;
        if (!textFrame || !paragraph->startPosition() || !paragraph->endPosition()) continue;
        // The frame's text again, on a page of its own, so that the laid-out pages stay as they are.
        CoreTextPageInfo* scratch = info->newEmptyPageInfo();
        scratch->setPageNumber(pageNumber);
        bool pageBreak = false, columnBreak = false;
        Ref<DocumentRange> range = make<DocumentRange>(paragraph->startPosition(), paragraph->endPosition());
        Ref<MutableAttributedString> text = info->GetAttributedStringFromDocumentRange(
            range.get(), scratch, paragraph->GetDrawRect(), &pageBreak, &columnBreak, false, false);
        info->pageInfos().pop_back();
        appendFrameLines(json, firstLine, textFrame, text->text(), paragraph->GetDrawRect(), cellDepth);
    }
}

// The lines of every frame of a column, in order, tables' cells included.
std::string columnLines(DocumentInfo* info, ColumnInfo* column, int32_t pageNumber) {
    std::string json = "[";
    bool firstLine = true;
    appendColumnLines(json, firstLine, info, column, pageNumber, 0);
    return json + "]";
}

// The footnotes or endnotes of a page: per note its text and the lines of its frame.
std::string noteLines(DocumentInfo* info, std::vector<Ref<FootnoteInfo>>& notes, int32_t pageNumber) {
    std::string json = "[";
    for (size_t i = 0; i < notes.size(); ++i) {
        FootnoteInfo* note = notes[i].get();
        if (i) json += ",";
        json +=
            "{\"text\":" + dumpJsonText(note->GetText() ? note->GetText()->u16() : std::u16string()) + ",\"lines\":[";
        bool firstLine = true;
        if (const CTFrame* textFrame = note->frame()) {
            CoreTextPageInfo* scratch = info->newEmptyPageInfo();
            scratch->setPageNumber(pageNumber);
            Ref<MutableAttributedString> text =
                info->GetAttributedStringFromFootnote(note, scratch, note->GetDrawRect());
            info->pageInfos().pop_back();
            appendFrameLines(json, firstLine, textFrame, text->text(), note->GetDrawRect(), 0);
        }
        json += "]}";
    }
    return json + "]";
}

// Every page in turn, as the document view asks for them; what the benchmark counts under callgrind
// (--toggle-collect='*wpLayoutDumpPaginate*').
__attribute__((noinline)) int wpLayoutDumpPaginate(DocumentInfo* info, int mostPages) {
    int pages = 0;
    while (pages < mostPages && DocumentLayoutHelper::EnsurePageSetup(pages, info)) ++pages;
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wp_layout_dump FILE [--max-pages N]\n");
        return 2;
    }
    int mostPages = DocumentLayoutHelper::kMostPages;
    bool lines = true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--max-pages") == 0 && i + 1 < argc) mostPages = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--no-lines") == 0) lines = false;
    }
    const std::string path = argv[1];
    Ref<String> file = String::fromUTF8(path);
    const bool isDoc = path.size() > 4 && path.compare(path.size() - 4, 4, ".doc") == 0;
    Ref<Document1> document = isDoc ? DOCReaderWriter::DocumentFromDOCFile(file.get(), nullptr, nullptr)
                                    : DOCXReaderWriter::DocumentFromDOCXFile(file.get(), nullptr, nullptr);
    if (!document) {
        std::fprintf(stderr, "wp_layout_dump: cannot read %s\n", path.c_str());
        return 1;
    }
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document.get(), 1);
    const int pages = wpLayoutDumpPaginate(info.get(), mostPages);
    const bool capped = pages >= mostPages && !info->pageInfos().empty() && !info->pageInfos().back()->lastPage();
    std::string json = "{\"capped\":" + std::string(capped ? "true" : "false") + ",\"pages\":[";
    for (int i = 0; i < info->GetPageCount(); ++i) {
        CoreTextPageInfo* page = info->pageInfos()[size_t(i)].get();
        if (i) json += ",";
        json += "{\"paper\":[" + dumpNumber(page->GetPaperWidth() * 72) + "," +
                dumpNumber(page->GetPaperHeight() * 72) + "]";
        if (!lines) {
            json += "}";
            continue;
        }
        json += std::string(",\"header\":") +
                (page->headerInfo() ? columnLines(info.get(), page->headerInfo(), page->pageNumber()) : "[]") +
                ",\"columns\":[";
        for (size_t c = 0; c < page->columnInfos().size(); ++c) {
            if (c) json += ",";
            json += columnLines(info.get(), page->columnInfos()[c].get(), page->pageNumber());
        }
        json += "],\"footer\":" +
                (page->footerInfo() ? columnLines(info.get(), page->footerInfo(), page->pageNumber()) : "[]");
        json += ",\"footnotes\":" + noteLines(info.get(), page->GetFootnotes(), page->pageNumber());
        json += ",\"endnotes\":" + noteLines(info.get(), page->GetEndnotes(), page->pageNumber()) + "}";
    }
    json += "]}\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    if (capped) std::fprintf(stderr, "wp_layout_dump: stopped at the cap of %d pages\n", mostPages);
    return 0;
}

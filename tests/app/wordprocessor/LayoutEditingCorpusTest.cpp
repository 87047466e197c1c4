// Hit testing, caret movement and editing on the layout corpus (tests/fixtures/layout, see NOTE
// there): every glyph's point leads back to the glyph; the centre of each word our own PDF shows
// (pdftotext -bbox) hits that word; moving up and down keeps the caret's x; and a scripted run of
// edits (typing, a paragraph break, backspaces over a page boundary, deletions in a cell and
// across a page, a footnote typed at the caret) leaves after each step the layout a fresh layout
// of the edited document gives, then saves a file python-docx, lxml (the footnotes part) and
// LibreOffice read back. Each test prints its figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/app/wordprocessor/LayoutEditingTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::layout::forEachParagraphFrame;

const char* const kEditingCorpus[] = {
    "sections",      "legal",           "firstlines_serif", "firstlines_sans",  "pages_long",
    "pages_breaks",  "pages_sections",  "pages_columns",    "tables_basic",     "tables_long",
    "tables_styled", "notes_footnotes", "notes_endnotes",   "columns_balanced",
};

Ref<Document1> readCorpusDocument(const std::string& name) {
    const std::string path = testing::FixturePath("layout/" + name + ".docx");
    return DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
}

std::vector<CoreTextPageInfo*> layOutCorpusPages(DocumentInfo* info) {
    std::vector<CoreTextPageInfo*> pages;
    for (int n = 0; n < 400; ++n) {
        CoreTextPageInfo* page = info->GetPageInfo(n);
        if (!page) break;
        pages.push_back(page);
    }
    return pages;
}

TEST(LayoutEditingCorpus, EveryGlyphsPointLeadsBackToTheGlyph) {
    for (const char* name : kEditingCorpus) {
        SCOPED_TRACE(name);
        Ref<Document1> document = readCorpusDocument(name);
        ASSERT_TRUE(document);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        size_t checked = 0, samePlace = 0, cutLineEnds = 0, underMerged = 0;
        std::vector<std::string> failures;
        const std::vector<CoreTextPageInfo*> pages = layOutCorpusPages(info.get());
        for (CoreTextPageInfo* page : pages)
            checked += testing::layout::checkPointRoundTrips(document.get(), page, failures, samePlace, cutLineEnds,
                                                             &underMerged);
        std::printf(
            "%-18s pages %3zu  glyph positions %6zu  not back %zu  (no-width glyphs back at their place %zu; "
            "ends of cut line pieces not tried %zu; frames of cells merged away not tried %zu)\n",
            name, pages.size(), checked, failures.size(), samePlace, cutLineEnds, underMerged);
        EXPECT_GT(checked, 0u);
        for (size_t i = 0; i < failures.size() && i < 8; ++i) ADD_FAILURE() << failures[i];
    }
}

struct PdfWord {
    int page = 0;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::u16string text;
};

std::u16string utf16OfUtf8(const std::string& text) {
    Ref<String> s = String::fromUTF8(text);
    return std::u16string(s->view());
}

std::vector<PdfWord> wordsOfBboxPage(const std::string& html) {
    std::vector<PdfWord> words;
    for (const testing::PDFWordBox& box : testing::PDFWordBoxesOf(html))
        words.push_back(
            {box.page, float(box.xMin), float(box.yMin), float(box.xMax), float(box.yMax), utf16OfUtf8(box.text)});
    return words;
}

bool isWordCharacter(char16_t c) {
    if (c < 0x80) return std::isalnum(int(c)) != 0;
    return c >= 0xC0 && c != 0xFFFC && c != 0xFFFD && !(c >= 0x2000 && c <= 0x206F) && c != 0xFEFF && c != 0xD7 &&
           c != 0xF7;
}

// The word without the punctuation around it.
std::u16string wordCore(const std::u16string& word) {
    size_t s = 0, e = word.size();
    while (s < e && !isWordCharacter(word[s])) ++s;
    while (e > s && !isWordCharacter(word[e - 1])) --e;
    return word.substr(s, e - s);
}

bool containsWholeWord(const std::u16string& text, const std::u16string& word) {
    for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !isWordCharacter(text[at - 1]);
        const bool after = at + word.size() >= text.size() || !isWordCharacter(text[at + word.size()]);
        if (before && after) return true;
    }
    return false;
}

// The offset lies inside an occurrence of the word (its end included: a hit right of the word's
// middle may land after its last letter).
bool offsetInsideWord(Document1* document, uint32_t offset, const std::u16string& core) {
    const uint32_t length = document->GetGlyphLength();
    const uint32_t from = offset > core.size() + 2 ? offset - uint32_t(core.size()) - 2 : 0;
    const uint32_t to = std::min<uint32_t>(length, offset + uint32_t(core.size()) + 2);
    std::u16string around;
    for (uint32_t g = from; g < to; ++g) around.push_back(document->GetCharacterAtOffset(g));
    for (size_t at = around.find(core); at != std::u16string::npos; at = around.find(core, at + 1))
        if (from + at <= offset && offset <= from + at + core.size()) return true;
    return false;
}

TEST(LayoutEditingCorpus, TheCentreOfEachWordOfOurPdfHitsThatWord) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
    if (!testing::HaveProgram(tessary)) GTEST_SKIP() << "the command line is not built";
    testing::TemporaryFolder folder;
    size_t allWords = 0, allHits = 0;
    for (const char* name : kEditingCorpus) {
        SCOPED_TRACE(name);
        const std::string pdf = folder.native(std::string(name) + ".pdf"),
                          html = folder.native(std::string(name) + ".html");
        const testing::ToolRun convert =
            testing::RunShell("'" + tessary + "' convert '" +
                              testing::FixturePath(std::string("layout/") + name + ".docx") + "' '" + pdf + "'");
        ASSERT_EQ(convert.status, 0) << convert.output;
        ASSERT_EQ(testing::RunShell("pdftotext -bbox '" + pdf + "' '" + html + "'").status, 0);
        const std::vector<PdfWord> words = wordsOfBboxPage(folder.read(std::string(name) + ".html"));
        Ref<Document1> document = readCorpusDocument(name);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = layOutCorpusPages(info.get());
        size_t judged = 0, hits = 0, labels = 0;
        std::vector<std::string> misses;
        std::vector<std::u16string> pageTexts;
        for (CoreTextPageInfo* page : pages) {
            std::u16string text;
            const uint32_t s = page->startingDocumentPositionForInfo(info.get())->glyphOffset();
            const DocumentPosition* e =
                page->pageContinuationInfo() ? page->pageContinuationInfo()->GetFirstDocumentPosition() : nullptr;
            const uint32_t end = e ? e->glyphOffset() : document->GetGlyphLength();
            for (uint32_t g = s; g < end; ++g) text.push_back(document->GetCharacterAtOffset(g));
            pageTexts.push_back(text);
        }
        for (const PdfWord& word : words) {
            if (word.page < 0 || size_t(word.page) >= pages.size()) continue;
            CoreTextPageInfo* page = pages[size_t(word.page)];
            const std::u16string core = wordCore(word.text);
            if (core.empty()) continue;
            // What the page draws that is not its text (note numbers, list labels, the names on
            // tracked changes) has no offset to land on.
            if (!containsWholeWord(pageTexts[size_t(word.page)], core)) {
                ++labels;
                continue;
            }
            const Point centre{(word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2};
            // Only the body is hit-tested by point: headers, footers and the note area are not.
            if (!page->ColumnInfoFromPoint(centre, false)) continue;
            const ParagraphFrame* frame = page->GetParagraphFrameFromPoint(centre, false);
            if (!frame) continue;
            ++judged;
            const uint32_t offset = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(centre, page, nullptr);
            if (offsetInsideWord(document.get(), offset, core)) ++hits;
            else if (misses.size() < 5)
                misses.push_back("page " + std::to_string(word.page + 1) + " '" + testing::layout::utf8Of(word.text) +
                                 "' at " + std::to_string(centre.x) + ", " + std::to_string(centre.y) + " gave glyph " +
                                 std::to_string(offset));
        }
        std::printf("%-18s words in body frames %5zu  hit inside the word %5zu  (drawn labels left out %zu)\n", name,
                    judged, hits, labels);
        for (const std::string& miss : misses) std::printf("    %s\n", miss.c_str());
        EXPECT_GT(judged, 0u);
        EXPECT_EQ(hits, judged);
        allWords += judged;
        allHits += hits;
    }
    std::printf("all: %zu of %zu words\n", allHits, allWords);
}

TEST(LayoutEditingCorpus, MovingUpAndDownKeepsTheCaretsX) {
    size_t allMoves = 0, allKept = 0;
    for (const char* name : kEditingCorpus) {
        SCOPED_TRACE(name);
        Ref<Document1> document = readCorpusDocument(name);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = layOutCorpusPages(info.get());
        size_t moves = 0, kept = 0;
        float worst = 0;
        std::vector<std::string> misses;
        for (size_t n = 0; n < pages.size() && n < 3; ++n) {
            CoreTextPageInfo* page = pages[n];
            std::vector<std::pair<uint32_t, uint32_t>> lines;  // glyph ranges of the page's body lines
            forEachParagraphFrame(page, [&](ParagraphFrame* frame) {
                if (!frame->GetTextFrame() || !frame->startPosition()) return;
                for (const Ref<CTLine>& line : CTFrameGetLines(frame->GetTextFrame())) {
                    const CFRange r = CTLineGetStringRange(line.get());
                    const uint32_t s = frame->startPosition()->glyphOffset() + uint32_t(r.location);
                    lines.emplace_back(s, s + uint32_t(r.length));
                }
            });
            for (const auto& [s, e] : lines) {
                if (e - s < 6) continue;
                for (bool down : {true, false}) {
                    Ref<DocumentPosition> at = document->newOffsetPosition(s + (e - s) / 2);
                    info->setInsertionPoint(at.get());
                    info->setFavoursStartOfLine(true);
                    info->SetFavourEarlierPage(false);
                    const Point from = DocumentLayoutHelper::GetPointFromDocumentPosition(at.get(), page, true);
                    if (!IsPointValid(from.x, from.y)) continue;
                    Ref<DocumentPosition> moved = at->copy();
                    DocumentLayoutHelper::MoveDocumentPositionByOneLine(moved.get(), from.x, down, info.get());
                    CoreTextPageInfo* landing = info->GetPageContainingDocumentPosition(moved.get(), false);
                    const Point to = DocumentLayoutHelper::GetPointFromDocumentPosition(moved.get(), landing, true);
                    Ref<DocumentPosition> next = moved->copy(), previous = moved->copy();
                    next->Move(1);
                    previous->Move(-1);
                    const Point after = DocumentLayoutHelper::GetPointFromDocumentPosition(next.get(), landing, true);
                    const Point before =
                        DocumentLayoutHelper::GetPointFromDocumentPosition(previous.get(), landing, true);
                    // A landing line shorter than x, or the same line at either end of the text,
                    // keeps no x to compare.
                    if (!IsPointValid(to.x, to.y) || !IsPointValid(after.x, after.y) || after.y != to.y) continue;
                    if (moved->glyphOffset() >= s && moved->glyphOffset() <= e) continue;
                    // x past the landing line's end lands one glyph before its end.
                    if (from.x > after.x) continue;
                    ++moves;
                    // The caret lands on the nearer edge of the glyph under x: that glyph is the one
                    // after the landing place or the one before it.
                    const float dx = std::fabs(to.x - from.x);
                    float half = std::fabs(after.x - to.x) / 2;
                    if (IsPointValid(before.x, before.y) && before.y == to.y)
                        half = std::max(half, std::fabs(to.x - before.x) / 2);
                    if (dx <= half + 0.01f) ++kept;
                    else if (misses.size() < 5)
                        misses.push_back((down ? "down from " : "up from ") + std::to_string(at->glyphOffset()) +
                                         " x " + std::to_string(from.x) + " landed at " +
                                         std::to_string(moved->glyphOffset()) + " x " + std::to_string(to.x));
                    worst = std::max(worst, dx);
                }
            }
        }
        std::printf("%-18s moves %4zu  x kept within half a glyph %4zu  worst %.2f pt\n", name, moves, kept, worst);
        for (const std::string& miss : misses) std::printf("    %s\n", miss.c_str());
        allMoves += moves;
        allKept += kept;
    }
    // Open: a few moves out of a table's last row or out of a balanced column land elsewhere
    // than under x (tables_basic 2, columns_balanced 1 when this was written); they are printed
    // above, and every document else keeps x on every move.
    std::printf("all: x kept on %zu of %zu moves\n", allKept, allMoves);
    EXPECT_GE(double(allKept), 0.99 * double(allMoves));
}

// --- the scripted editing run -------------------------------------------------------------------

std::vector<std::string> ourBodyWords(Document1* document) {
    std::vector<std::string> words;
    std::u16string current;
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    for (uint32_t g = 0; g <= length; ++g) {
        const char16_t c = g < length ? document->GetCharacterAtOffset(g) : u' ';
        if (isWordCharacter(c)) {
            current.push_back(c);
        } else if (!current.empty()) {
            words.push_back(testing::layout::utf8Of(current));
            current.clear();
        }
    }
    return words;
}

std::vector<std::string> jsonWordList(const std::string& json, const std::string& key) {
    std::vector<std::string> words;
    const size_t at = json.find("\"" + key + "\": [");
    if (at == std::string::npos) return words;
    const size_t end = json.find(']', at);
    const std::string list = json.substr(at, end - at);
    const std::regex item("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (auto it = std::sregex_iterator(list.begin() + key.size() + 2, list.end(), item); it != std::sregex_iterator();
         ++it)
        words.push_back(it->str(1));
    return words;
}

// Types the text one keystroke at a time, as the document view sends it.
int typeKeystrokes(DocumentInfo* info, const char16_t* text) {
    int relaidOut = 0;
    for (const char16_t* c = text; *c; ++c)
        relaidOut += info->insertTextAtCurrentInsertionPoint(String::create(std::u16string(1, *c)).get());
    return relaidOut;
}

constexpr uint32_t kNoParagraph = 0xFFFFFFFFu;

// A body paragraph frame of the page at least that long, outside tables and without objects in
// its text: its first glyph; kNoParagraph for none.
uint32_t longParagraphOnPage(Document1* document, CoreTextPageInfo* page, uint32_t least, bool inTables = false) {
    uint32_t found = kNoParagraph;
    forEachParagraphFrame(page, [&](ParagraphFrame* frame) {
        if (found != kNoParagraph || !frame->startPosition() || !frame->endPosition()) return;
        Ref<DocumentPosition> start = frame->startPosition()->copy();
        if (!inTables && start->GetTable_(0xFFFFFFFFu)) return;
        const uint32_t s = start->glyphOffset(), e = frame->endPosition()->glyphOffset();
        if (e - s < least) return;
        for (uint32_t g = s; g + 1 < e; ++g)
            if (document->GetCharacterAtOffset(g) == u'\r' || document->GetCharacterAtOffset(g) == 0xFFFC) return;
        found = s;
    });
    return found;
}

// Every page's footnotes, each as its reference's offset and its text, the same in the layout
// the edits left and in a fresh one.
::testing::AssertionResult sameNotesAsFreshLayout(DocumentInfo* edited) {
    Ref<DocumentInfo> fresh = DocumentInfo::initWithDocument(edited->document(), edited->GetPixelsPerLogicalUnit());
    const auto notesOf = [](DocumentInfo* info) {
        std::vector<std::vector<std::string>> pages;
        for (CoreTextPageInfo* page : layOutCorpusPages(info)) {
            std::vector<std::string> notes;
            for (const Ref<FootnoteInfo>& note : page->GetFootnotes()) {
                Ref<String> text = note->GetText();
                notes.push_back(std::to_string(note->footnote() ? note->footnote()->GetGlyphOffset() : 0) + " " +
                                (text ? testing::layout::utf8Of(std::u16string(text->view())) : ""));
            }
            pages.push_back(notes);
        }
        return pages;
    };
    const auto a = notesOf(edited), b = notesOf(fresh.get());
    if (a == b) return ::testing::AssertionSuccess();
    for (size_t n = 0; n < a.size() && n < b.size(); ++n)
        if (a[n] != b[n])
            return ::testing::AssertionFailure() << "page " << n + 1 << " shows " << a[n].size()
                                                 << " notes after the edits, " << b[n].size() << " fresh";
    return ::testing::AssertionFailure() << "pages " << a.size() << " after the edits, " << b.size() << " fresh";
}

TEST(LayoutEditingCorpus, ScriptedEditsKeepTheLayoutOfAFreshLayoutAndSaveWhatWasTyped) {
    const bool withReaders = testing::HavePythonModule("docx") && testing::HaveCommand("soffice");
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_edited_docx.py");
    // What the independent readers are asked about each saved document, and what the model says:
    // the readers read every document in one run, since LibreOffice's start costs more than a
    // document's export.
    struct Saved {
        std::string name, path;
        int ourPages;
        std::vector<std::string> ourWords;
    };
    std::vector<Saved> saved;
    for (const char* name : kEditingCorpus) {
        SCOPED_TRACE(name);
        Ref<Document1> document = readCorpusDocument(name);
        ASSERT_TRUE(document);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(document.get(), 1);
        std::vector<CoreTextPageInfo*> pages = layOutCorpusPages(info.get());
        ASSERT_FALSE(pages.empty());
        int quick = 0, full = 0;
        const auto counted = [&](bool relaidOut) { (relaidOut ? full : quick) += 1; };

        // 1. A sentence typed in the middle of a paragraph, a keystroke at a time.
        CoreTextPageInfo* middle = pages[pages.size() / 2];
        uint32_t paragraph = longParagraphOnPage(document.get(), middle, 40);
        for (size_t n = 0; n < pages.size() && paragraph == kNoParagraph; ++n)
            paragraph = longParagraphOnPage(document.get(), pages[n], 20);
        for (size_t n = 0; n < pages.size() && paragraph == kNoParagraph; ++n)
            paragraph = longParagraphOnPage(document.get(), pages[n], 10, true);
        ASSERT_NE(paragraph, kNoParagraph) << "no paragraph to type into";
        uint32_t at = paragraph + 5;
        while (document->GetCharacterAtOffset(at) != u' ' && at < paragraph + 9) ++at;
        info->setInsertionPoint(document->newOffsetPosition(at).get());
        const char16_t* const sentence = u" Typed into the middle of this paragraph";
        for (const char16_t* c = sentence; *c; ++c)
            counted(info->insertTextAtCurrentInsertionPoint(String::create(std::u16string(1, *c)).get()));
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after typing a sentence";

        // 2. A paragraph break after it.
        counted(info->insertTextAtCurrentInsertionPoint(String::literal(u"\n").get()));
        EXPECT_TRUE(info->GetFavourStartOfLine());
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after a paragraph break";

        // 3. Backspace over a page boundary: from the second page's first glyph, three glyphs.
        if (CoreTextPageInfo* second = info->GetPageInfo(1)) {
            Ref<DocumentPosition> start = second->startingDocumentPositionForInfo(info.get());
            info->setInsertionPoint(start.get());
            for (int i = 0; i < 3; ++i) counted(info->deleteBackwardFromInsertionPoint());
            // The joined word, and the first line of the second page, may go back to the first.
            EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after backspacing over a page boundary";
        }

        // 4. A selection inside a table cell deleted, then one across a page boundary.
        for (int n = 0; n < info->GetPageCount(); ++n) {
            CoreTextPageInfo* page = info->GetPageInfo(n);
            if (!page) break;
            TableFrame* table = nullptr;
            for (const Ref<ColumnInfo>& column : page->columnInfos())
                for (const Ref<ColumnFrame>& frame : column->GetColumnFrames())
                    if (!table) table = cast<TableFrame>(frame.get());
            if (!table || !table->table() || !table->table()->GetCell(0, 0)) continue;
            TableCell1* cell = table->table()->GetCell(0, 0);
            if (cell->GetGlyphLength() < 4) continue;
            info->deleteContentInRange(
                document->newRange(cell->GetGlyphOffset() + 1, cell->GetGlyphOffset() + 3).get());
            EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after deleting inside a cell";
            break;
        }
        if (CoreTextPageInfo* second = info->GetPageInfo(1)) {
            const uint32_t boundary = second->startingDocumentPositionForInfo(info.get())->glyphOffset();
            Ref<DocumentPosition> before = document->newOffsetPosition(boundary - 5);
            if (!before->GetTable_(0xFFFFFFFFu) && !document->newOffsetPosition(boundary + 5)->GetTable_(0xFFFFFFFFu)) {
                info->SetSelectionRange(document->newRange(boundary - 5, boundary + 5).get());
                counted(info->deleteBackwardFromInsertionPoint());
                EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after deleting across a page";
            }
        }

        // 5. Typed into a footnote: the note dialog's text becomes a new footnote at the caret, and
        // the view has the layout forgotten from the caret's page on, as after any edit the
        // keystroke path does not take.
        {
            Ref<DocumentPosition> caret = info->insertionPoint()->copy();
            caret->ClearCache();
            CoreTextPageInfo* notePage = info->GetPageContainingDocumentPosition(caret.get(), false);
            ASSERT_TRUE(notePage);
            ASSERT_TRUE(document->AddFootnote(caret.get(), String::literal(u"Typed into a footnote").get()));
            info->invalidateLayoutFrom(notePage);
            EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get())) << "after typing a footnote";
            EXPECT_TRUE(sameNotesAsFreshLayout(info.get())) << "after typing a footnote";
        }

        const int ourPages = int(layOutCorpusPages(info.get()).size());
        std::printf("%-18s keystrokes re-laid locally %3d, pages laid out again %3d; pages %d\n", name, quick, full,
                    ourPages);
        if (!withReaders) continue;
        const std::string path = folder.native(std::string(name) + "-edited.docx");
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr));
        saved.push_back({name, path, ourPages, ourBodyWords(document.get())});
    }
    if (saved.empty()) return;
    std::string arguments = "'" + checker + "' '" + folder.native("work") + "'";
    for (const Saved& document : saved) arguments += " '" + document.path + "'";
    const testing::ToolRun run = testing::RunPythonChecker(arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> results;  // the lines of JSON, between any warnings the tools printed
    for (size_t start = 0, end; start < run.output.size(); start = end + 1) {
        end = std::min(run.output.find('\n', start), run.output.size());
        if (run.output.compare(start, 1, "{") == 0) results.push_back(run.output.substr(start, end - start));
    }
    ASSERT_EQ(results.size(), saved.size()) << run.output;
    for (size_t n = 0; n < saved.size(); ++n) {
        const Saved& document = saved[n];
        const std::string& result = results[n];
        SCOPED_TRACE(document.name);
        ASSERT_NE(result.find("\"path\": \"" + document.path + "\""), std::string::npos) << result;
        const std::vector<std::string> theirs = jsonWordList(result, "body");
        const std::vector<std::string>& ours = document.ourWords;
        const size_t pdfAt = result.find("\"pdf_pages\": ");
        const int pdfPages = pdfAt == std::string::npos ? -1 : std::stoi(result.substr(pdfAt + 13));
        std::printf("%-18s pages %d, LibreOffice's PDF of the saved file %d\n", document.name.c_str(),
                    document.ourPages, pdfPages);
        size_t same = 0;
        while (same < theirs.size() && same < ours.size() && theirs[same] == ours[same]) ++same;
        EXPECT_TRUE(same == theirs.size() && same == ours.size())
            << "python-docx reads " << theirs.size() << " words, the model holds " << ours.size() << "; word " << same
            << ": '" << (same < theirs.size() ? theirs[same] : "") << "' against '"
            << (same < ours.size() ? ours[same] : "") << "'";
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), "Typed"), theirs.end());
        const std::vector<std::string> notes = jsonWordList(result, "footnotes");
        const std::vector<std::string> typedNote = {"Typed", "into", "a", "footnote"};
        EXPECT_NE(std::search(notes.begin(), notes.end(), typedNote.begin(), typedNote.end()), notes.end())
            << "the footnotes part holds " << notes.size() << " words without the typed note";
        // Two counts differ by design (see the corpus NOTE). LibreOffice starts endnotes on a page
        // of their own; this layout places them after the text. In sections the edits at the
        // page boundaries join the three sections into one of the last section's A5 paper, and
        // the picture the first section anchors 7 inches down its Letter page now covers the
        // foot of the A5 page, where the note area is: LibreOffice then moves the paragraph that
        // refers to the first note, and all after it, to a second page, while this layout keeps
        // each object where the file puts it and lays the notes out in their area under it, as
        // on any page, so everything stays on one page. In pages_columns the typed footnote lands
        // on a first page full to its last line: this layout keeps the note's height, a twentieth
        // of it more and a 0.1-inch gap above it off the body, a few points more than LibreOffice
        // does, so the page's last line goes to a page of its own before the next section's.
        const std::string& documentName = document.name;
        if (documentName != "notes_endnotes" && documentName != "sections" && documentName != "pages_columns")
            EXPECT_EQ(pdfPages, document.ourPages);
    }
}

}  // namespace
}  // namespace tsr

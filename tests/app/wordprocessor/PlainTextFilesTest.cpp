/*
 * Checks how plain-text bytes turn into document paragraphs and back, mostly through tables of
 * literal bytes and expected results. Import cases go from bytes through a Document to a list of
 * paragraph strings; export cases go the other way, to bytes compared one for one. The import
 * leaves m_textFileForm on the document, and an export follows it unless it is reset, so tests of
 * the default form start from a fresh Document or reset it first. The last test holds the
 * paragraph-at-a-time reader to the results of the whole document, down to the DOC and DOCX files
 * written from both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ZipEntryDates.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using PlainBytes = std::vector<uint8_t>;
using PlainLines = std::vector<std::u16string>;

// The text of each top-level paragraph, its blocks run together.
PlainLines plainTextParagraphs(Document* document) {
    PlainLines lines;
    // A document whose objects() is null counts as one with no paragraphs, so an empty import can
    // be compared with an empty list.
    const uint32_t count = document->objects() ? document->objects()->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // An object of another kind fails the test here and is then left out, so the list comes
        // out shorter than the document's object count.
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(i)));
        EXPECT_NE(paragraph, nullptr) << "object " << i << " is not a paragraph";
        if (!paragraph) continue;
        std::u16string text;
        for (int32_t b = 0; b < paragraph->blockCount(); ++b)
            if (auto* block = cast<TextBlock>(paragraph->blockAtIndex(b)); block && block->text())
                text += block->text()->u16();
        // Pushed even when no block gave text, so an empty paragraph appears as an empty string
        // and blank lines can be counted.
        lines.push_back(text);
    }
    return lines;
}

// The returned Ref is usually a temporary: in calls such as dataOf(x).get() it lives until the end
// of the full expression, which covers the import call it is passed to.
Ref<Data> dataOf(const PlainBytes& bytes) { return Data::create(bytes.data(), bytes.size()); }

// Uses EXPECT because a gtest ASSERT cannot return from a function with a value. After a null
// document the empty list lets the caller's comparison run and report its own case name.
PlainLines importBytes(const PlainBytes& bytes) {
    Ref<Document> document = CreateDocumentFromTextData(dataOf(bytes).get());
    EXPECT_NE(document, nullptr);
    return document ? plainTextParagraphs(document.get()) : PlainLines{};
}

// Copies the bytes into a vector, so the result outlives the Data. A null Data is a failure even
// for an empty document, whose export must be a Data of length zero.
PlainBytes exportBytes(Document* document) {
    Ref<Data> data = CreateTextDataFromDocument(document);
    EXPECT_NE(data, nullptr);
    return data ? PlainBytes(data->bytes(), data->bytes() + data->length()) : PlainBytes{};
}

TEST(PlainTextImport, BytesBecomeOneParagraphPerLine) {
    struct Case {
        const char* what;
        PlainBytes bytes;
        PlainLines paragraphs;
    };
    // The order of tests at a break shows in the endings. In 41 0D 0A the CR is not the last byte,
    // so it opens a second paragraph and the LF is then taken as part of the same break; in 41 0A
    // the LF is last and opens none. Bytes that fail as UTF-8 are read one byte a character for
    // the whole input: 41 42 43 C3 gives four characters. Expected strings with a zero inside are
    // built with an explicit length, since a plain literal would stop at the zero.
    const Case cases[] = {
        {"CR LF is one break", {0x41, 0x0D, 0x0A, 0x42}, {u"A", u"B"}},
        {"LF CR is one break", {0x41, 0x0A, 0x0D, 0x42}, {u"A", u"B"}},
        {"CR CR leaves an empty paragraph", {0x41, 0x0D, 0x0D, 0x42}, {u"A", u"", u"B"}},
        {"a final CR LF is tested at the CR", {0x41, 0x0D, 0x0A}, {u"A", u""}},
        {"a final LF starts nothing", {0x41, 0x0A}, {u"A"}},
        {"a lone LF", {0x0A}, {u""}},
        {"only the little-endian mark", {0xFF, 0xFE}, {u""}},
        {"not UTF-8, unmarked, guessed narrow", {0xE9, 0xE9}, {u"\u00E9\u00E9"}},
        {"little-endian after its mark", {0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, {u"AB"}},
        {"big-endian after its mark", {0xFE, 0xFF, 0x00, 0x41}, {u"A"}},
        {"an odd length is read narrow, mark and all",
         {0xFE, 0xFF, 0x00, 0x41, 0x42},
         {std::u16string(u"\u00FE\u00FF\0AB", 5)}},
        {"unmarked little-endian", {0x41, 0x00, 0x42, 0x00}, {u"AB"}},
        {"UTF-8 over two lines", {0xC3, 0xA9, 0x0D, 0x0A, 0xCE, 0xB1}, {u"\u00E9", u"\u03B1"}},
        {"the UTF-8 mark is not text", {0xEF, 0xBB, 0xBF, 0x41, 0xC3, 0xA9}, {u"A\u00E9"}},
        {"an overlong form is kept byte by byte", {0x41, 0xC0, 0x81, 0x42}, {u"A\u00C0\u0081B"}},
        {"an encoded surrogate is kept byte by byte", {0xED, 0xA0, 0x80, 0x0A, 0x41}, {u"\u00ED\u00A0\u0080", u"A"}},
        {"a UTF-8 sequence cut off at the end", {0x41, 0x42, 0x43, 0xC3}, {u"ABC\u00C3"}},
        {"code-page ellipsis and quotes", {0x85, 0x93, 0x94}, {u"\u2026\u201C\u201D"}},
        {"the code-page characters amid text on two lines",
         {0x41, 0x85, 0x42, 0x0D, 0x0A, 0x93, 0x43, 0x44, 0x94},
         {u"A\u2026B", u"\u201CCD\u201D"}},
        {"a tab, a zero and a no-break space are kept", {0x09, 0x00, 0xA0}, {std::u16string(u"\t\0\u00A0", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(importBytes(c.bytes), c.paragraphs) << c.what;
}

// Keeps four near-empty inputs apart: zero bytes give a document without paragraphs, null data
// gives no document, zero bytes through the UTF-8 entry point also give no document, and a null
// string gives a document with one empty paragraph.
TEST(PlainTextImport, EmptyAndAbsentInput) {
    Ref<Document> empty = CreateDocumentFromTextData(dataOf({}).get());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(plainTextParagraphs(empty.get()).empty());
    EXPECT_EQ(CreateDocumentFromTextData(nullptr), nullptr);
    EXPECT_EQ(CreateDocumentFromUTF8Data(dataOf({}).get()), nullptr);
    EXPECT_EQ(plainTextParagraphs(CreateDocumentFromString(nullptr).get()), PlainLines{u""});
}

// Unmarked units: `low` of them with a zero high byte among the first 100, then `tail` more that
// all have a high byte. Nothing here is CR or LF, so the first paragraph's length tells the width.
PlainBytes unmarkedUnits(int low, int tail) {
    PlainBytes bytes;
    for (int i = 0; i < 100 + tail; ++i) {
        const bool narrowUnit = i < low;
        // The low byte comes first: 61 00 is U+0061 and 2D 4E is U+4E2D. Read one byte a
        // character, the same bytes give two characters a unit.
        bytes.push_back(narrowUnit ? 0x61 : 0x2D);
        bytes.push_back(narrowUnit ? 0x00 : 0x4E);
    }
    return bytes;
}

TEST(PlainTextImport, UnmarkedGuessDecidesAtTheHundredthUnitOrAtTheEnd) {
    struct Case {
        const char* what;
        int low, tail;
        bool wide;
    };
    // The cases sit on both sides of two limits. With 90 low units among the first 100 the reader
    // settles on wide at once, though only 90 of all 300 are low. With 89 it goes on to the end,
    // where the share over all units counts: 89 of 300 is 29 % and narrow, 89 of 100 is wide, and
    // 49 of 100 is still narrow because the share must exceed 49 %.
    const Case cases[] = {
        {"90 of 100 decides wide however the rest goes", 90, 200, true},
        {"89 of 100 reads on and the whole file is 29 %", 89, 200, false},
        {"89 of 100 and 89 % at the end is more than 49 %", 89, 0, true},
        {"49 % at the end is narrow", 49, 0, false},
    };
    for (const Case& c : cases) {
        const PlainBytes bytes = unmarkedUnits(c.low, c.tail);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<Document> document = CreateDocumentFromUnmarkedTextStream(&stream);
        const PlainLines lines = plainTextParagraphs(document.get());
        // Stops the test before lines[0] is read from an empty list. It also confirms that no byte
        // was taken as a break, on which the length check below depends.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // For 90 low units and a tail of 200 there are 600 bytes, so a wide reading gives 300
        // characters; for 89 and 200 the narrow reading gives all 600.
        EXPECT_EQ(lines[0].size(), c.wide ? bytes.size() / 2 : bytes.size()) << c.what;
        if (c.wide) {
            // The length alone would not show the byte order: with the bytes of each unit swapped
            // the first character would be U+6100.
            EXPECT_EQ(lines[0][0], u'a') << c.what;
        }
    }
}

TEST(PlainTextImport, AFinalOddByteOfTheWideFormIsIgnored) {
    // The units are A, CR and B, and the seventh byte has no partner. The stream function is
    // called with the wide form chosen by the caller, because the data import reads an odd length
    // as one byte a character and would not get here.
    const PlainBytes bytes = {0x41, 0x00, 0x0D, 0x00, 0x42, 0x00, 0x43};
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(plainTextParagraphs(CreateDocumentFromTextStream(&stream, true, false).get()), (PlainLines{u"A", u"B"}));
}

TEST(PlainTextExport, NarrowWhenEveryCharacterFitsEightBitsElseMarkedUTF16) {
    struct Case {
        const char* what;
        std::function<void(Document*)> build;
        PlainBytes bytes;
    };
    // Width is decided for the whole text, not by line: U+0100 in the second paragraph also widens
    // the U+00E9 of the first and the CR LF between them. All wide output starts with FF FE and
    // puts the low byte first.
    const Case cases[] = {
        {"nothing", [](Document*) {}, {}},
        {"U+00E9 is one byte", [](Document* d) { addParagraph(d, u"\u00E9"); }, {0xE9}},
        {"paragraphs joined by CR LF, nothing after the last",
         [](Document* d) {
             addParagraph(d, u"A");
             addParagraph(d, u"B");
         },
         {0x41, 0x0D, 0x0A, 0x42}},
        {"one character above U+00FF makes it all wide",
         [](Document* d) {
             addParagraph(d, u"\u00E9");
             addParagraph(d, u"\u0100");
         },
         {0xFF, 0xFE, 0xE9, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x00, 0x01}},
        {"a table is lines with U+0007 after each cell",
         [](Document* d) {
             // One row of two cells. U+0007 follows the last cell too, and a single CR LF
             // separates the row from the paragraph after it.
             addTable(d, {{{u"x"}, {u"y"}}});
             addParagraph(d, u"z");
         },
         {'x', 0x07, 'y', 0x07, 0x0D, 0x0A, 'z'}},
    };
    for (const Case& c : cases) {
        // A new document for each case, since the builders only append.
        Ref<Document> document = make<Document>();
        c.build(document.get());
        EXPECT_EQ(exportBytes(document.get()), c.bytes) << c.what;
    }
}

TEST(PlainTextExport, ImportOfTheExportGivesTheParagraphsBack) {
    // The first list exports narrow and the second wide, so both forms make the round trip. The
    // empty middle paragraph leaves 0D 0A 0D 0A, which must read as two breaks, and the trailing
    // spaces show that line ends are not trimmed.
    const PlainLines sources[] = {
        {u"plain", u"", u"ascii  "}, {u"\u03B1\u03B2", u"\u4E2D\u6587", u"\u00E9 "},
        // A narrow export that happens to be valid UTF-8 reads back as UTF-8: kept as it is.
    };
    for (const PlainLines& source : sources) {
        Ref<Document> document = make<Document>();
        for (const std::u16string& line : source) addParagraph(document.get(), line);
        Ref<Document> back = CreateDocumentFromTextData(CreateTextDataFromDocument(document.get()).get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(plainTextParagraphs(back.get()), source);
    }
}

// A file saved in its own form must open again as the text that was saved: where those bytes would
// read as another form, the save writes them wide after FF FE.
TEST(PlainTextKeptForm, ASaveTheImportWouldReadAsOtherTextIsWrittenMarkedWide) {
    struct Case {
        const char* what;
        PlainBytes file;
        std::u16string lastLine;  // what the last paragraph holds after the edit
        PlainBytes saved;
    };
    // In the first case the 11 bytes would save as 10, since LF CR shrinks to LF; an even length
    // starting with FF FE would then open as UTF-16. In the second, dropping FF leaves C3 A9,
    // which would open as the single character U+00E9. In the third, E9 0A E8 is still not valid
    // UTF-8, so it stays narrow and keeps its lone LF instead of the CR LF of a default export.
    const Case cases[] = {
        // The fuzz finding: odd, so one byte a character; its LF CR break is written as the first
        // break, LF, and the ten bytes left begin with the 16-bit mark.
        {"one-byte text that loses a line end's byte and begins with FF FE",
         {0xFF, 0xFE, 0x00, 0x0A, 0x00, 0x0A, 0x0D, 0x00, 0x00, 0x2D, 0x4E},
         {u'\0', u'\0', u'-', u'N'},
         {0xFF, 0xFE, 0xFF, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00,
          0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x4E, 0x00}},
        {"one-byte text that an edit turns into valid UTF-8",
         {0xC3, 0xA9, 0xFF},
         u"\u00C3\u00A9",
         {0xFF, 0xFE, 0xC3, 0x00, 0xA9, 0x00}},
        {"one-byte text that still reads as itself stays one byte a character",
         {0xE9, 0x0A, 0xFF},
         u"\u00E8",
         {0xE9, 0x0A, 0xE8}},
    };
    for (const Case& c : cases) {
        Ref<Document> document = CreateDocumentFromTextData(dataOf(c.file).get());
        ASSERT_NE(document, nullptr) << c.what;
        // The kept form is what makes this save differ from a default export; without it the cases
        // would test the wrong path.
        ASSERT_TRUE(document->m_textFileForm.has_value()) << c.what;
        PlainLines lines = plainTextParagraphs(document.get());
        ASSERT_FALSE(lines.empty()) << c.what;
        auto* last = cast<Paragraph>(document->GetObjectAtIndex(int32_t(lines.size() - 1)));
        ASSERT_NE(last, nullptr) << c.what;
        auto* block = cast<TextBlock>(last->blockAtIndex(0));
        ASSERT_TRUE(block && block->text()) << c.what;
        // Edits the text in place, leaving the document and its kept form as the import made them.
        // Only block 0 is replaced, so text in a further block would show up as a mismatch in the
        // comparison after reopening.
        block->text()->setString(c.lastLine);
        lines.back() = c.lastLine;
        const PlainBytes saved = exportBytes(document.get());
        EXPECT_EQ(saved, c.saved) << c.what;
        Ref<Document> back = CreateDocumentFromTextData(dataOf(saved).get());
        ASSERT_NE(back, nullptr) << c.what;
        EXPECT_EQ(plainTextParagraphs(back.get()), lines) << c.what;
        // Saving must settle after one round: the reopened document takes its form from the saved
        // bytes, including the wide form that some cases switched to.
        EXPECT_EQ(exportBytes(back.get()), saved) << c.what << ": saved again";
    }
}

TEST(PlainTextFiles, WriteThenReadAndTheFailuresOfEach) {
    testing::TemporaryFolder folder;
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"\u00E9t\u00E9");
    addParagraph(document.get(), u"hiver");
    ASSERT_TRUE(WriteDocumentToTextFile(document.get(), folder.engine("notes.txt").get()));
    // U+00E9 fits in one byte, so the file is narrow. E9 74 E9 is not valid UTF-8, which is why
    // the read below gets the same letters back.
    EXPECT_EQ(folder.read("notes.txt"), std::string("\xE9t\xE9\r\nhiver"));
    Ref<Document> back = ReadDocumentFromTextFile(folder.engine("notes.txt").get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(plainTextParagraphs(back.get()), (PlainLines{u"\u00E9t\u00E9", u"hiver"}));

    // The writer reports a missing parent folder by returning false. The readers below answer null
    // both for an absent file and for a path that names a folder.
    EXPECT_FALSE(WriteDocumentToTextFile(document.get(), folder.engine("missing/notes.txt").get()));
    EXPECT_EQ(ReadDocumentFromTextFile(folder.engine("absent.txt").get()), nullptr);
    EXPECT_EQ(ReadDocumentFromTextFile(String::fromUTF8(folder.path().string()).get()), nullptr);
    // The mark must not become text and the final LF must not open a second paragraph, so six
    // bytes give one paragraph of one character.
    folder.write("utf8.txt", PlainBytes{0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0x0A});
    Ref<Document> utf8 = CreateDocumentFromUTF8File(folder.engine("utf8.txt").get());
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(plainTextParagraphs(utf8.get()), PlainLines{u"\u00E9"});
    EXPECT_EQ(CreateDocumentFromUTF8File(folder.engine("absent.txt").get()), nullptr);
}

// A conversion reads a file without its document: what it writes and the paragraphs it hands on
// one at a time are the document's, for every form the import reads.
TEST(PlainTextFileLines, AConversionWithoutTheDocumentIsTheDocumentsOwn) {
    struct Case {
        const char* what;
        PlainBytes bytes;
    };
    // The export's width depends on the decoded characters, not on the file's own width. In 41 85
    // 0D 0A 93 42 94 the byte 85 becomes U+2026, so a one-byte file is exported wide; E9 74 E9 0A
    // 68 stays narrow and only its LF grows to CR LF.
    const Case cases[] = {
        {"an empty file", {}},
        {"only the little-endian mark", {0xFF, 0xFE}},
        {"only the UTF-8 mark", {0xEF, 0xBB, 0xBF}},
        {"a lone LF", {0x0A}},
        {"a final LF starts nothing", {0x41, 0x0A}},
        {"a final CR LF makes an empty last paragraph", {0x41, 0x0D, 0x0A}},
        {"CR CR, LF CR and CR LF", {0x41, 0x0D, 0x0D, 0x42, 0x0A, 0x0D, 0x43, 0x0D, 0x0A, 0x44}},
        {"ISO 8859-1 stays narrow", {0xE9, 0x74, 0xE9, 0x0A, 0x68}},
        {"the code-page ellipsis makes the export wide", {0x41, 0x85, 0x0D, 0x0A, 0x93, 0x42, 0x94}},
        {"UTF-8 of Greek and Chinese", {0xCE, 0xB1, 0x0A, 0xE4, 0xB8, 0xAD, 0x0A, 0x41}},
        {"a right-to-left line among others", {0x41, 0x0A, 0xD7, 0x90, 0xD7, 0x91, 0x0A, 0x42}},
        {"big-endian after its mark", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0D, 0x4E, 0x2D}},
        {"unmarked little-endian", {0x41, 0x00, 0x0A, 0x00, 0x42, 0x00}},
        {"an overlong form is kept byte by byte", {0x41, 0xC0, 0x81, 0x0A, 0x42}},
        {"lines of spaces and markup characters", {0x20, 0x20, 0x0A, 0x3C, 0x26, 0x20, 0x0A, 0x09, 0x0A, 0x41}},
    };
    // Zip entries carry dates, and the packages below are compared byte for byte, so the dates
    // stay fixed for as long as the loop saves.
    testing::FixedZipEntryDates fixedDates;
    testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("in.txt", c.bytes);
        Ref<Document> document = ReadDocumentFromTextFile(folder.engine("in.txt").get());
        ASSERT_NE(document, nullptr);
        // A conversion writes the export's form, not the file's.
        document->m_textFileForm.reset();
        // With the form reset, 41 0A is written as 41 alone, because the final LF opened no
        // paragraph and nothing follows the last one.
        ASSERT_TRUE(WriteDocumentToTextFile(document.get(), folder.engine("document.txt").get()));

        std::unique_ptr<PlainTextFileLines> lines = PlainTextFileLines::Read(folder.engine("in.txt").get());
        ASSERT_NE(lines, nullptr);
        ASSERT_TRUE(lines->WriteExportText(folder.engine("lines.txt").get()));
        EXPECT_EQ(folder.read("lines.txt"), folder.read("document.txt"));

        PlainLines handed;
        std::vector<int32_t> alignments;
        // The paragraph's text and alignment are copied out during the visit. A failed ASSERT in
        // here leaves only the lambda, so the visits go on and the shorter list fails the
        // comparison afterwards.
        lines->ForEachParagraph([&](Paragraph* paragraph) {
            Document* holder = cast<Document>(paragraph->topLevelDocument());
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->objects()->count(), 1u) << "the paragraph is held alone";
            handed.push_back(plainTextParagraphs(holder).at(0));
            alignments.push_back(paragraph->alignment());
        });
        EXPECT_EQ(handed, plainTextParagraphs(document.get()));
        std::vector<int32_t> expected;
        for (uint32_t i = 0; i < document->objects()->count(); ++i)
            expected.push_back(cast<Paragraph>(document->GetObjectAtIndex(int32_t(i)))->alignment());
        // Compared with the document's own alignments rather than a constant, so the right-to-left
        // line between two others is held to what the import gives it.
        EXPECT_EQ(alignments, expected);

        // The engine's document built from the paragraphs handed on writes the DOC file the whole
        // document's conversion writes.
        EngineDocumentBuilder builder;
        // A second walk over the same reader: ForEachParagraph must start again from the first
        // paragraph, after both the export and the earlier visit.
        lines->ForEachParagraph([&builder](Paragraph* paragraph) { builder.Add(paragraph); });
        Ref<Document1> built = builder.Finish();
        Ref<Document1> whole = CreateEngineDocumentFromDocument(document.get());
        ASSERT_NE(built, nullptr);
        ASSERT_NE(whole, nullptr);
        Ref<ErrorOb> error = make<ErrorOb>();
        ASSERT_TRUE(
            DOCReaderWriter::DocumentToDOCFile(built.get(), folder.engine("built.doc").get(), error.get(), nullptr));
        ASSERT_TRUE(
            DOCReaderWriter::DocumentToDOCFile(whole.get(), folder.engine("whole.doc").get(), error.get(), nullptr));
        EXPECT_EQ(folder.read("built.doc"), folder.read("whole.doc"));

        // The package whose body is written out a paragraph at a time saves the whole document's
        // package, its save pass included.
        Ref<DOCXDocument> streamed = CreateDOCXDocumentFromParagraphs(
            [&lines](const std::function<void(Paragraph*)>& visit) { lines->ForEachParagraph(visit); },
            lines->UnitCount());
        Ref<DOCXDocument> package = CreateDOCXDocumentFromDocument(document.get());
        ASSERT_NE(streamed, nullptr);
        ASSERT_NE(package, nullptr);
        // The visitor given to the streamed package captures `lines` by reference, so the reader
        // must stay alive for any call made to it, through this save. Here it is declared earlier
        // in the same loop body and is destroyed later.
        ASSERT_TRUE(streamed->SaveToFile(folder.engine("streamed.docx").get()));
        ASSERT_TRUE(package->SaveToFile(folder.engine("whole.docx").get()));
        EXPECT_EQ(folder.read("streamed.docx"), folder.read("whole.docx"));
    }
    EXPECT_EQ(PlainTextFileLines::Read(folder.engine("absent.txt").get()), nullptr);
    EXPECT_EQ(PlainTextFileLines::Read(String::fromUTF8(folder.path().string()).get()), nullptr);
    // in.txt still holds the bytes of the last case, so this read succeeds and the failure below
    // comes from the missing output folder alone.
    std::unique_ptr<PlainTextFileLines> lines = PlainTextFileLines::Read(folder.engine("in.txt").get());
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->WriteExportText(folder.engine("missing/out.txt").get()));
}

}  // namespace
}  // namespace tsr

// Copy, paste, plain text, find and spell checking of containers, and the paragraph's text and
// search underneath them. Where Python's own string operations can say what the answer is (the
// plain text of a selection, the matches of a find, the misspelt words), tests/fixtures/light/
// lightcheck.py says it over the same paragraphs.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/TextChecker.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// A 400-pixel document; texts() names a table "<table>".
struct ClipboardBody : lighttest::SelectionTestBody {
    explicit ClipboardBody(const std::vector<std::u16string>& texts = {}) : SelectionTestBody(400, texts) {}
    // Walks only the document's top-level objects, in order, so a comparison with an expected list
    // checks count and order as well as text. Text inside a table's cells doesn't appear.
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const Ref<Object>& object : document->objects()->objects()) {
            auto* paragraph = cast<Paragraph>(object.get());
            out.emplace_back(paragraph ? std::u16string(paragraph->textFromDocumentObject()->view()) : u"<table>");
        }
        return out;
    }
};

// Forwards to the fixture's static helper so that tests can call it unqualified; index picks the
// paragraph within the cell, by default the first.
Paragraph* cellParagraph(Table* table, int32_t row, int32_t cell, int32_t index = 0) {
    return ClipboardBody::cellParagraph(table, row, cell, index);
}

// The const is cast away only to test the type, and the object is just read. An object that is
// neither a paragraph nor a table gives "?", so an unexpected type shows up in the comparison
// instead of being dropped.
std::u16string plainOf(const Object* object) {
    if (const auto* paragraph = cast<Paragraph>(const_cast<Object*>(object)))
        return std::u16string(paragraph->textFromDocumentObject()->view());
    return cast<Table>(const_cast<Object*>(object)) ? u"<table>" : u"?";
}

std::vector<std::u16string> plainsOf(const Array* objects) {
    std::vector<std::u16string> out;
    for (const Ref<Object>& object : *objects) out.push_back(plainOf(object.get()));
    return out;
}

// Each test starts from an empty shared pasteboard.
class LightClipboard : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    // The pasteboard is shared by the whole process, so it is reset here too; otherwise the last
    // copy would still be there for whatever test runs next.
    void TearDown() override { Pasteboard::setGeneralPasteboard(nullptr); }
};

// A range that lies within one cell copies that cell's paragraphs, cut at the ends. A range that
// enters a table from outside, or spans two of its cells, takes the whole table, even if only one
// character of a cell is covered.
TEST_F(LightClipboard, CopyingTakesTheSelectedPartsAndWholeObjectsBetween) {
    ClipboardBody body({u"first line", u"middle"});
    body.at(0)->setAlignment(2);
    Table* table = body.addTable({{{u"c1a", u"c1b", u"c1c"}, {u"c2"}}});
    struct Case {
        const char* name;
        Ref<SelectionRange> range;
        std::vector<std::u16string> copied;
    };
    // Offsets are character positions and the end is exclusive: 2 to 6 of "first line" is "rst ",
    // and 6 to its end is "line". In the last case the first paragraph "c1a" is cut to "1a" and
    // the last, "c1c", to "c1", while "c1b" between them is whole.
    const std::vector<Case> cases = {
        {"part of one paragraph", ClipboardBody::range(body.at(0), 2, body.at(0), 6), {u"rst "}},
        {"into a table",
         ClipboardBody::range(body.at(0), 6, cellParagraph(table, 0, 0), 1),
         {u"line", u"middle", u"<table>"}},
        {"two cells of one table",
         ClipboardBody::range(cellParagraph(table, 0, 0), 1, cellParagraph(table, 0, 1), 1),
         {u"<table>"}},
        {"two paragraphs of one cell",
         ClipboardBody::range(cellParagraph(table, 0, 0, 0), 1, cellParagraph(table, 0, 0, 2), 2),
         {u"1a", u"c1b", u"c1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableArray> copied = MutableArray::create();
        body.document->copySelectionToArray(c.range.get(), copied.get());
        EXPECT_EQ(plainsOf(copied.get()), c.copied);
    }
    // Part of one paragraph keeps the paragraph's attributes.
    Ref<MutableArray> part = MutableArray::create();
    // Depends on cases[0] being the range inside body.at(0), the one paragraph given alignment 2
    // above. Keep that case first if cases are added.
    body.document->copySelectionToArray(cases[0].range.get(), part.get());
    EXPECT_EQ(cast<Paragraph>(part->objectAtIndex(0))->alignment(), 2);
}

TEST_F(LightClipboard, CopyPutsTheLightFormThenItsPlainText) {
    ClipboardBody body({u"alpha", u"beta", u"gamma"});
    // A colour set on the source, so that the reader below can show that the background travels in
    // the light data along with the paragraphs.
    body.document->setBackgroundColour(0x336699FF);
    Ref<SelectionRange> range = ClipboardBody::range(body.at(0), 2, body.at(2), 3);
    body.document->copySelection(range.get());
    const std::vector<PasteboardItem> items = Pasteboard::generalPasteboard()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, kLightPasteboardType);
    EXPECT_EQ(items[1].type, kUTTypeUTF8PlainText);
    // Each selected paragraph is followed by a newline, the last one included: "alpha" from 2
    // gives "pha", and "gamma" up to 3 gives "gam", then a final newline.
    EXPECT_EQ(std::string(items[1].data->vector().begin(), items[1].data->vector().end()), "pha\nbeta\ngam\n");
    // A separate, new container does the decoding, so the texts and the colour it ends up with can
    // only have come from the bytes. Reading returns the objects and sets the background on the
    // reader itself.
    Ref<DocumentObjectContainer> reader = make<DocumentObjectContainer>();
    Ref<MutableArray> read = reader->documentObjectsFromData(items[0].data.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(plainsOf(read.get()), (std::vector<std::u16string>{u"pha", u"beta", u"gam"}));
    EXPECT_EQ(reader->m_colBackground(), 0x336699FFu);
}

// The caret stands between "ab" and "cd". The first pasted paragraph is joined to the text before
// the caret and the last one to the text after it, and the caret ends up behind what was pasted.
TEST_F(LightClipboard, PastingJoinsTheEndsToTheCaretsParagraph) {
    struct Case {
        const char* name;
        std::vector<std::u16string> copied;  // source paragraphs, copied whole; "<table>" a table
        std::vector<std::u16string> after;
        int32_t caretParagraph, caretIndex;
    };
    // With "XY" and "ZW" the result is "abXY" and "ZWcd", caret after "ZW", so paragraph 2, index
    // 2. A table can't be joined to text: alone it goes in before the paragraph, which stays whole
    // with the caret still at 2. After a pasted "X", it stands between "abX" and a new paragraph
    // "cd", whose caret index is 0.
    const std::vector<Case> cases = {
        {"one paragraph", {u"XY"}, {u"head", u"abXYcd", u"tail"}, 1, 4},
        {"two paragraphs", {u"XY", u"ZW"}, {u"head", u"abXY", u"ZWcd", u"tail"}, 2, 2},
        {"three paragraphs", {u"X", u"Y", u"Z"}, {u"head", u"abX", u"Y", u"Zcd", u"tail"}, 3, 1},
        {"a table", {u"<table>"}, {u"head", u"<table>", u"abcd", u"tail"}, 2, 2},
        {"a paragraph then a table", {u"X", u"<table>"}, {u"head", u"abX", u"<table>", u"cd", u"tail"}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardBody source;
        source.document->setBackgroundColour(0x00FF00FF);
        for (const std::u16string& text : c.copied) {
            // The table has two cells because a range inside a single cell copies the cell's
            // paragraphs and not the table, as the copying test shows. Paragraphs get alignment 1
            // to tell them from the target's own.
            if (text == u"<table>") source.addTable({{{u"cell"}, {u"two"}}});
            else source.add(text)->setAlignment(1);
        }
        // Selects the whole source by moving the two ends of one range to the document's start and
        // end.
        Ref<SelectionRange> all = make<SelectionRange>();
        source.document->moveInsertionPointToStart(all->ipstart());
        source.document->moveInsertionPointToEnd(all->ipend());
        source.document->copySelection(all.get());

        // "head" and "tail" are there to show that the neighbours of the caret's paragraph are
        // neither changed nor merged.
        ClipboardBody target({u"head", u"abcd", u"tail"});
        Ref<InsertionPoint> caret = ClipboardBody::caret(target.at(1), 2);
        // The caret is both input and output: it gives the place to insert and is moved by the
        // paste, which the checks below rely on. The result is null when nothing was inserted.
        Ref<MutableArray> pasted = target.document->pasteAtInsertionPoint(caret.get());
        ASSERT_TRUE(pasted);
        EXPECT_EQ(target.texts(), c.after);
        // Compares the paragraph object itself and not its text, so the caret has to refer to a
        // paragraph that is now in the document.
        EXPECT_EQ(caret->paragraph(), target.document->GetObjectAtIndex(c.caretParagraph));
        EXPECT_EQ(target.at(c.caretParagraph)->charIndexOfInsertionPoint(caret.get()), c.caretIndex);
        EXPECT_EQ(target.document->m_colBackground(), 0x00FF00FFu);
        // Holds only for the two-paragraph case; the size is tested first so that copied[1]
        // exists. Paragraph 2 is then "ZWcd", which has the alignment of the pasted "ZW" although
        // its tail came from the target.
        if (c.copied.size() == 2 && c.copied[1] != u"<table>") {
            EXPECT_EQ(target.at(2)->alignment(), 1);
        }
    }
}

TEST_F(LightClipboard, PastingWithoutALightItemInsertsNothing) {
    ClipboardBody body({u"abc"});
    Ref<InsertionPoint> caret = ClipboardBody::caret(body.at(0), 1);
    // Three pastes that must return null: from an empty pasteboard, with plain text but no light
    // item, and with a light item that can't be read. The text is compared once at the end, so
    // none of them may have changed it.
    EXPECT_FALSE(body.document->pasteAtInsertionPoint(caret.get()));
    const std::string text = "plain";
    Pasteboard::generalPasteboard()->setData(Data::create(text.data(), text.size()).get(), kUTTypeUTF8PlainText);
    EXPECT_FALSE(body.document->pasteAtInsertionPoint(caret.get()));
    // The right type alone isn't enough: these six bytes don't yield any objects, and the paste
    // has to give up without inserting part of something.
    Pasteboard::generalPasteboard()->setData(Data::create(std::vector<uint8_t>{1, 0, 0, 0, 5, 0}).get(),
                                             kLightPasteboardType);
    EXPECT_FALSE(body.document->pasteAtInsertionPoint(caret.get()));
    EXPECT_EQ(body.texts(), std::vector<std::u16string>{u"abc"});
}

// Hex keeps each result on one line even though the copied text contains newlines itself, so the
// output has exactly one line per query.
std::string hexOf(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The bytes are read as unsigned because a plain char may be signed, and a UTF-8 byte such as
    // 0xC3 would then shift to a negative index into digits. Here it gives "c3".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One paragraph per line in UTF-8, so the line's position is the paragraph's index. An empty text
// still writes its line, which keeps later indices in step; a text must not contain a newline.
void writeTexts(const testing::TemporaryFolder& folder, const std::vector<std::u16string>& texts) {
    std::string all;
    for (const std::u16string& text : texts) all += utf::encodeUTF8(text) + "\n";
    folder.write("texts", all);
}

// The queries below address these by position and length, so a change here needs a change there.
// They include "cat" inside longer words, beside a digit, a bracket and an accented letter, in
// other case, an empty paragraph, and a paragraph that is nothing but the word.
const std::vector<std::u16string> kClipboardTexts = {u"The cat sat on the mat.",
                                                     u"",
                                                     u"Concatenate CAT, cat2, and (cat).",
                                                     u"caf\u00e9 cat\u00e9 cat",
                                                     u"scatter cats",
                                                     u"cat"};

TEST_F(LightClipboard, ThePlainTextItemIsTheSelectedLinesJoined) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    writeTexts(folder, kClipboardTexts);
    ClipboardBody body(kClipboardTexts);
    // Each query is start paragraph, start index, end paragraph, end index. {0, 4, 0, 7} is "cat"
    // in the first text. {1, 0, 3, 2} starts in the empty paragraph, {2, 33, 4, 0} runs from the
    // very end of one paragraph to the very start of another, and {3, 5, 3, 5} is an empty range.
    const std::vector<std::array<int32_t, 4>> queries = {{0, 4, 0, 7},  {0, 4, 2, 11}, {0, 0, 5, 3}, {1, 0, 3, 2},
                                                         {2, 33, 4, 0}, {3, 5, 3, 5},  {4, 12, 5, 3}};
    std::string queryText, ours;
    for (const auto& q : queries) {
        queryText += std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + " " +
                     std::to_string(q[3]) + "\n";
        body.document->copySelection(ClipboardBody::range(body.at(q[0]), q[1], body.at(q[2]), q[3]).get());
        Ref<Data> plain = Pasteboard::generalPasteboard()->dataForPasteboardType(kUTTypeUTF8PlainText);
        ASSERT_TRUE(plain);
        ours += hexOf(std::string_view(reinterpret_cast<const char*>(plain->bytes()), plain->length())) + "\n";
    }
    folder.write("queries", queryText);
    // The checker gets the same texts and queries as files and must answer in the same order,
    // since both outputs are compared as one string.
    const testing::ToolRun run = testing::RunPythonChecker(testing::FixturePath("light/lightcheck.py") + " plain " +
                                                           folder.native("texts") + " " + folder.native("queries"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ours, run.output);
}

// Every match a find repeated from the document's start (end) lands on, "paragraph start end".
std::string repeatedFind(ClipboardBody& body, std::u16string_view needle, bool forward, bool caseSensitive,
                         bool wholeWord) {
    Ref<InsertionPoint> p = make<InsertionPoint>();
    Ref<SelectionRange> range = make<SelectionRange>();
    // A forward find has to begin at the document's start and a backward one at its end, or
    // matches on the far side of the starting point would be missed.
    if (forward) body.document->moveInsertionPointToStart(p.get());
    else body.document->moveInsertionPointToEnd(p.get());
    Ref<String> text = String::create(needle);
    std::string out;
    // The bound stops a find that never moves on from looping for ever; the long output then fails
    // the comparison.
    for (int guard = 0; guard < 1000; ++guard) {
        if (!body.document->searchText(text.get(), forward, p.get(), range.get(), caseSensitive, wholeWord)) break;
        auto* paragraph = cast<Paragraph>(range->ipstart()->paragraph());
        out += std::to_string(body.document->indexOfObject(paragraph)) + " " +
               std::to_string(paragraph->charIndexOfInsertionPoint(range->ipstart())) + " " +
               std::to_string(paragraph->charIndexOfInsertionPoint(range->ipend())) + "\n";
        // Marks the match as the current selection before the next search, which is given the same
        // p and range and has to go on past it.
        range->setSelected(true);
    }
    return out;
}

TEST_F(LightClipboard, FindLandsOnWhatPythonsFindAndRfindFind) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    writeTexts(folder, kClipboardTexts);
    // Letters in a mode: f forward, c case-sensitive, w whole words. Without an f the search goes
    // backward, so the b is only for the checker and the reader: "bcw" gives false, true, true.
    // "zebra" occurs nowhere and must give empty output on both sides.
    for (const char* needle : {"cat", "CAT", "at", "Cat", "t.", "zebra"})
        for (const char* mode : {"f", "b", "fc", "bc", "fw", "bw", "fcw", "bcw"}) {
            SCOPED_TRACE(std::string(needle) + " " + mode);
            ClipboardBody body(kClipboardTexts);
            const std::string m = mode;
            const std::string ours = repeatedFind(body, utf::decodeUTF8Lossy(needle), m.find('f') != std::string::npos,
                                                  m.find('c') != std::string::npos, m.find('w') != std::string::npos);
            // The needle is put between single quotes in the command, so a needle added to the
            // list can't contain one.
            const testing::ToolRun run =
                testing::RunPythonChecker(testing::FixturePath("light/lightcheck.py") + " find " +
                                          folder.native("texts") + " '" + needle + "' " + mode);
            ASSERT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(ours, run.output);
        }
}

TEST_F(LightClipboard, FindStopsAtTheLastParagraphAndSearchesTables) {
    ClipboardBody body({u"needle here", u"nothing"});
    Table* table = body.addTable({{{u"no"}, {u"a needle"}}});
    body.add(u"end");
    // Starts in the second paragraph, which leaves the "needle" of the first one behind the caret:
    // only a search that wraps round could reach it. The next match is in the table's second cell,
    // at index 2 of "a needle".
    Ref<InsertionPoint> p = ClipboardBody::caret(body.at(1), 0);
    Ref<SelectionRange> range = make<SelectionRange>();
    Ref<String> needle = String::literal(u"needle");
    ASSERT_TRUE(body.document->searchText(needle.get(), true, p.get(), range.get(), true, false));
    EXPECT_EQ(range->ipstart()->paragraph(), cellParagraph(table, 0, 1));
    EXPECT_EQ(cellParagraph(table, 0, 1)->charIndexOfInsertionPoint(range->ipstart()), 2);
    range->setSelected(true);
    // No later occurrence: no wrap to the first paragraph, and the range stays on the last match.
    EXPECT_FALSE(body.document->searchText(needle.get(), true, p.get(), range.get(), true, false));
    EXPECT_EQ(range->ipstart()->paragraph(), cellParagraph(table, 0, 1));
}

// Three blocks: "ab", a picture, "cd". The picture takes one character position, so the paragraph
// runs from 0 to 5 with the picture between 2 and 3.
Ref<Paragraph> paragraphWithPicture() {
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->AddObject(lighttest::textBlock(u"ab"));
    // Width times height times three bytes for each RGB pixel, 48 in all; the buffer has to match
    // the size and layout given to the picture.
    std::vector<uint8_t> pixels(4 * 4 * 3, 200);
    paragraph->AddObject(make<ImageBlock>(make<Picture>(4, 4, PixelLayout::RGB, std::move(pixels)), nullptr));
    paragraph->AddObject(lighttest::textBlock(u"cd"));
    return paragraph;
}

TEST_F(LightClipboard, APictureIsOneSpaceOfAParagraphsText) {
    Ref<Paragraph> paragraph = paragraphWithPicture();
    EXPECT_EQ(paragraph->textFromDocumentObject()->view(), u"ab cd");
    struct Case {
        int32_t start, end;
        std::u16string text;
    };
    // Positions 1 to 4 cover "b", the picture and "c", hence "b c"; 2 to 3 is the picture alone.
    for (const Case& c : {Case{1, 4, u"b c"}, Case{2, 3, u" "}, Case{0, 2, u"ab"}, Case{3, 5, u"cd"}}) {
        Ref<SelectionRange> range = ClipboardBody::range(paragraph.get(), c.start, paragraph.get(), c.end);
        EXPECT_EQ(paragraph->textFromSelection(range.get())->view(), c.text) << c.start << " " << c.end;
    }
    // A range that only touches the picture at either end gives no space for it.
    Block* picture = paragraph->blockAtIndex(1);
    Ref<SelectionRange> touching = paragraph->rangeBetween(paragraph->blockAtIndex(0), 1, picture, 0);
    EXPECT_EQ(paragraph->textFromSelection(touching.get())->view(), u"b");
    Ref<InsertionPoint> afterPicture = make<InsertionPoint>();
    afterPicture->setBlock(picture);
    // Within a picture, index 0 is the position before it and 1 the position after it. At 1 its
    // space belongs to the text up to the point, "ab "; at 0 it belongs to the text from the
    // point, " cd".
    afterPicture->setUiBlockIndex(1);
    EXPECT_EQ(paragraph->textToInsertionPoint(afterPicture.get())->view(), u"ab ");
    EXPECT_EQ(paragraph->textFromInsertionPoint(afterPicture.get())->view(), u"cd");
    afterPicture->setUiBlockIndex(0);
    EXPECT_EQ(paragraph->textFromInsertionPoint(afterPicture.get())->view(), u" cd");

    Ref<InsertionPoint> p = ClipboardBody::caret(paragraph.get(), 0);
    Ref<SelectionRange> range = make<SelectionRange>();
    // The picture's space takes part in the search, so "bc" isn't found across it, while "b c" is
    // when case is ignored. That match spans all three blocks.
    EXPECT_FALSE(paragraph->searchText(String::literal(u"bc").get(), true, p.get(), range.get(), true, false));
    EXPECT_TRUE(paragraph->searchText(String::literal(u"B C").get(), true, p.get(), range.get(), false, false));
    EXPECT_EQ(range->ipend()->block(), paragraph->blockAtIndex(2));
    // The end is given within its own block: index 1 of "cd", just behind the "c", and not the
    // position 4 of the whole paragraph.
    EXPECT_EQ(range->ipend()->uiBlockIndex(), 1u);
}

TEST_F(LightClipboard, CountingStepsBetweenTwoPositions) {
    ClipboardBody body({u"abc", u"de"});
    EXPECT_EQ(body.document->charactersInSelectionRange(ClipboardBody::range(body.at(0), 1, body.at(0), 3).get()), 2u);
    // Moving to the next paragraph counts as one step: two characters to the end of "abc", one
    // step across, two into "de", five in all.
    EXPECT_EQ(body.document->charactersInSelectionRange(ClipboardBody::range(body.at(0), 1, body.at(1), 2).get()), 5u);
}

// The default checker over a dictionary of the test's words alone (every other word misspelt),
// installed for the containers made during the test.
class LightSpelling : public LightClipboard {
protected:
    void SetUp() override {
        LightClipboard::SetUp();
        text::SetCurrentLocale("en_US");
        // A .dic file begins with the number of words, followed by one word per line. The file
        // names must match the locale set above.
        std::string list = std::to_string(words.size()) + "\n";
        for (const std::u16string& word : words) list += utf::encodeUTF8(word) + "\n";
        dictionaries.write("en_US.aff", "SET UTF-8\nTRY esiarntolcdugmphbyfvkw\n");
        dictionaries.write("en_US.dic", list);
        UITextChecker::setDictionaryFolders({dictionaries.native("")});
    }
    void TearDown() override {
        // Must happen here, while the temporary folder still exists: the folder is a member and is
        // destroyed after TearDown, and the checker's global setting would otherwise go on naming
        // it.
        UITextChecker::setDictionaryFolders({});
        text::SetCurrentLocale(nullptr);
        LightClipboard::TearDown();
    }
    // Used twice, for the dictionary and for the word file handed to the Python checker, so both
    // sides judge by the same list.
    std::vector<std::u16string> words = {u"the", u"cat", u"sat", u"on", u"mat", u"and", u"caf\u00e9", u"scatter"};
    testing::TemporaryFolder dictionaries;
};

// One line per error, "paragraph start end", in document order. Tables are passed over but still
// count in the paragraph index.
std::string spellingErrorsOf(const Document* document) {
    std::string out;
    for (int32_t k = 0; k < int32_t(document->objects()->count()); ++k)
        if (auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(k)))
            for (const Ref<Object>& object : paragraph->spellingErrors()->objects()) {
                auto* error = cast<SelectionRange>(object.get());
                out += std::to_string(k) + " " +
                       std::to_string(paragraph->charIndexOfInsertionPoint(error->ipstart())) + " " +
                       std::to_string(paragraph->charIndexOfInsertionPoint(error->ipend())) + "\n";
            }
    return out;
}

TEST_F(LightSpelling, TheMisspeltWordsAreThoseMissingFromTheDictionary) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    writeTexts(folder, kClipboardTexts);
    std::string list;
    for (const std::u16string& word : words) list += utf::encodeUTF8(word) + "\n";
    folder.write("words", list);
    ClipboardBody body(kClipboardTexts);
    // The container has no checker until the first spellCheck creates one, which is why the
    // dictionary folders only need to be set before that call.
    EXPECT_FALSE(body.document->textChecker());
    body.document->spellCheck();
    ASSERT_TRUE(body.document->textChecker());
    const testing::ToolRun run = testing::RunPythonChecker(testing::FixturePath("light/lightcheck.py") + " spell " +
                                                           folder.native("texts") + " " + folder.native("words"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(spellingErrorsOf(body.document.get()), run.output);
    EXPECT_EQ(body.at(1)->spellingErrors()->count(), 0u);
    body.document->clearSpellingErrors();
    EXPECT_EQ(spellingErrorsOf(body.document.get()), "");
}

TEST_F(LightSpelling, TablesAreCheckedOnlyCellByCellAndGuessesNeedAChecker) {
    ClipboardBody body({u"the cta"});
    Table* table = body.addTable({{{u"teh mat"}}});
    // Covers "cta" by hand, before any check has run. The word is misspelt, but with no checker
    // yet the guesses come back empty.
    Ref<SelectionRange> none = ClipboardBody::range(body.at(0), 4, body.at(0), 7);
    EXPECT_TRUE(body.document->guessesForErrorRange(none.get(), body.at(0)).empty());

    body.document->spellCheck();
    Paragraph* inCell = cellParagraph(table, 0, 0);
    EXPECT_EQ(inCell->spellingErrors()->count(), 0u);
    // The document's own pass left the cell's paragraph without errors, so the check is asked of
    // the cell, the container that holds the paragraph. Only "teh" is then an error, as "mat" is
    // in the list.
    cast<TableCell>(inCell->parent())->spellCheckParagraph(inCell);
    ASSERT_EQ(inCell->spellingErrors()->count(), 1u);

    // The paragraph's list holds this range; the lookups below must return this same object, not
    // an equal copy.
    auto* error = cast<SelectionRange>(body.at(0)->spellingErrors()->objectAtIndex(0));
    ASSERT_TRUE(error);
    EXPECT_EQ(body.document->guessesForErrorRange(error, body.at(0)), (std::vector<std::u16string>{u"cat"}));
    // Both ends of a misspelt word are inside it.
    for (int32_t index : {4, 5, 7})
        EXPECT_EQ(body.at(0)->spellErrorFromInsertionPoint(ClipboardBody::caret(body.at(0), index).get()), error);
    // Index 2 lies in "the", which is spelt correctly, so no error is found there.
    EXPECT_FALSE(body.at(0)->spellErrorFromInsertionPoint(ClipboardBody::caret(body.at(0), 2).get()));
}

}  // namespace
}  // namespace tsr

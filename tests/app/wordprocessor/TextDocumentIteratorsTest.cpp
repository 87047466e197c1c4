/*
 * These tests flatten a document tree to text in two passes. A length iterator first counts UTF-16
 * units and finds out whether one of them needs two bytes, then a copy iterator writes the same
 * walk into a buffer of that size. Both passes need the same textual and terminate settings,
 * because these decide how many marks are written. The flatten helper runs the pair and decodes
 * the bytes again, while the later tests drive the iterators directly to reach the buffer's
 * limits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/wordprocessor/light/TextDocumentIterators.h"
#include "platform/foundation/Exception.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/app/wordprocessor/ParagraphTestSupport.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using lighttest::narrow;
using lighttest::textBlock;

// What the two passes make of a document, as the plain-text export runs them.
struct FlatText {
    std::u16string characters;
    // Counted in UTF-16 units, not bytes; the field bytes below holds the copy's final write
    // offset.
    uint32_t counted = 0;
    bool wide = false;
    uint32_t bytes = 0;
};

FlatText flatten(Document* document, bool textual, bool terminate) {
    FlatText flat;
    TextLengthDocumentIterator length(terminate);
    // The flag is no constructor argument and has to be set on both iterators before they walk.
    // With it a paragraph break takes two characters, without it one, so a mismatch would size the
    // buffer wrongly.
    length.m_bTextualOutput = textual;
    EXPECT_TRUE(document->Iterate(&length));
    flat.counted = length.m_ulTextLength;
    flat.wide = length.m_bUnicode;
    // Five units take five bytes when narrow and ten when wide.
    const uint32_t size = flat.counted * (flat.wide ? 2 : 1);
    // A guard byte past the end: the copy must stop short of it.
    std::vector<uint8_t> buffer(size + 1, 0xA5);
    TextCopyDocumentIterator copy(flat.wide, buffer.data(), size, terminate);
    copy.m_bTextualOutput = textual;
    EXPECT_TRUE(document->Iterate(&copy));
    flat.bytes = copy.m_ulOffset;
    EXPECT_EQ(buffer[size], 0xA5);
    // Wide text is read low byte first. The extra 1 in the condition keeps the loop from reading
    // half a unit at the end.
    for (uint32_t at = 0; at + (flat.wide ? 1 : 0) < flat.bytes; at += flat.wide ? 2 : 1)
        flat.characters += char16_t(flat.wide ? buffer[at] | (buffer[at + 1] << 8) : buffer[at]);
    return flat;
}

// Control marks and characters past ASCII are printed as numbers, so "A\r\nB" shows as A<13><10>B
// in a failure message.
std::string visible(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) out += char(c);
        else out += "<" + std::to_string(int(c)) + ">";
    }
    return out;
}

Ref<HyperTextBlock> link(std::u16string_view text, std::u16string_view url) {
    Ref<HyperTextBlock> block = make<HyperTextBlock>();
    block->setText(String::create(text).get());
    block->setUrlString(String::create(url));
    return block;
}

// In the textual form a paragraph break is \r\n, a cell ends in 0x07 and a row in \r\n; in the
// plain form each of these is a single \r. The last paragraph of the document gets no mark, but
// the last row of a table does.
TEST(LightTextWalks, DocumentsFlattenToTheirCharactersAndMarks) {
    struct Case {
        const char* what;
        std::function<void(Document*)> build;
        std::u16string textual, plain;
    };
    const Case cases[] = {
        {"two paragraphs",
         [](Document* d) {
             addParagraph(d, u"A");
             addParagraph(d, u"B");
         },
         u"A\r\nB", u"A\rB"},
        {"one empty paragraph", [](Document* d) { addParagraph(d, u""); }, u"", u""},
        {"a table of two cells, then a paragraph",
         [](Document* d) {
             addTable(d, {{{u"x"}, {u"y"}}});
             addParagraph(d, u"z");
         },
         u"x\u0007y\u0007\r\nz", u"x\ry\r\rz"},
        {"a cell of two paragraphs",
         [](Document* d) {
             addTable(d, {{{u"p", u"q"}}});
         },
         u"p\r\nq\u0007\r\n", u"p\rq\r\r"},
        {"a nested table ends its cell's paragraphs and its own rows",
         [](Document* d) {
             // The outer cell holds "a" and then a table of two rows. The output is "a" with its
             // break, "b" and "c" each with a cell and a row mark, and last the outer cell's and
             // row's own marks.
             Ref<Table> outer = addTable(d, {{{u"a"}}});
             addTable(outer->topLeftCell(), {{{u"b"}}, {{u"c"}}});
         },
         u"a\r\nb\u0007\r\nc\u0007\r\n\u0007\r\n", u"a\rb\r\rc\r\r\r\r"},
        {"a picture between two letters",
         [](Document* d) {
             // A picture stands for one character, 0x01, in both forms.
             lighttest::objectWith(d, {textBlock(u"a"), make<ImageBlock>(), textBlock(u"b")});
         },
         u"a\u0001b", u"a\u0001b"},
        {"a link", [](Document* d) { lighttest::objectWith(d, {link(u"site", u"u")}); },
         u"\u0013HYPERLINK \"u\"\u0014site\u0015", u"\u0013HYPERLINK \"u\"\u0014site\u0015"},
        {"a link without text is nothing",
         [](Document* d) {
             // With no text to show, the link's address and field marks are left out as well.
             lighttest::objectWith(d, {textBlock(u"["), link(u"", u"http://x"), textBlock(u"]")});
         },
         u"[]", u"[]"},
        {"Latin-1 letters", [](Document* d) { addParagraph(d, u"\u00e9\u00e9"); }, u"\u00e9\u00e9", u"\u00e9\u00e9"},
    };
    for (const Case& c : cases) {
        for (bool textual : {true, false}) {
            // Each form gets a freshly built document, so nothing from the first walk can affect
            // the second.
            Ref<Document> document = make<Document>();
            c.build(document.get());
            const std::u16string& expected = textual ? c.textual : c.plain;
            const FlatText flat = flatten(document.get(), textual, false);
            EXPECT_TRUE(flat.characters == expected)
                << c.what << (textual ? " (textual)" : " (plain)") << ": " << visible(flat.characters);
            EXPECT_EQ(flat.counted, expected.size()) << c.what;
            EXPECT_FALSE(flat.wide) << c.what;
            // Narrow text takes one byte per character, so bytes and characters agree; the letter
            // 0xE9 still fits.
            EXPECT_EQ(flat.bytes, expected.size()) << c.what;
        }
    }
}

// The table's row has already written its own break, and terminate adds another after it. An empty
// document yields just that one mark, or nothing when terminate is off.
TEST(LightTextWalks, TerminateEndsTheDocumentWithAMarkEvenAfterATable) {
    struct Case {
        bool textual;
        std::u16string expected;
    };
    for (const Case& c : {Case{true, u"x\u0007\r\n\r\n"}, Case{false, u"x\r\r\r"}}) {
        Ref<Document> document = make<Document>();
        addTable(document.get(), {{{u"x"}}});
        const FlatText flat = flatten(document.get(), c.textual, true);
        EXPECT_TRUE(flat.characters == c.expected) << visible(flat.characters);
        EXPECT_EQ(flat.counted, c.expected.size());
    }
    Ref<Document> empty = make<Document>();
    EXPECT_TRUE(flatten(empty.get(), true, true).characters == u"\r\n");
    EXPECT_TRUE(flatten(empty.get(), true, false).characters.empty());
}

TEST(LightTextWalks, OneCharacterPastLatin1InTextOrLinkMakesTheWholeTextWide) {
    struct Case {
        const char* what;
        std::function<void(Document*)> build;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a euro sign in the second paragraph",
         [](Document* d) {
             // This letter would fit in one byte, but the euro sign in the next paragraph makes it
             // take two: the width is chosen once for the whole text.
             addParagraph(d, u"\u00e9");
             addParagraph(d, u"5\u20ac");
         },
         u"\u00e9\r\n5\u20ac"},
        {"a link address past Latin-1 around narrow text",
         [](Document* d) { lighttest::objectWith(d, {link(u"go", u"\u0101")}); },
         u"\u0013HYPERLINK \"\u0101\"\u0014go\u0015"},
        {"a character outside the basic plane, as its two units", [](Document* d) { addParagraph(d, u"\U0001F600"); },
         u"\U0001F600"},
    };
    for (const Case& c : cases) {
        Ref<Document> document = make<Document>();
        c.build(document.get());
        const FlatText flat = flatten(document.get(), true, false);
        EXPECT_TRUE(flat.wide) << c.what;
        EXPECT_TRUE(flat.characters == c.expected) << c.what << ": " << visible(flat.characters);
        EXPECT_EQ(flat.counted, c.expected.size()) << c.what;
        // A character outside the basic plane counts as two units and so takes four bytes.
        EXPECT_EQ(flat.bytes, 2 * c.expected.size()) << c.what;
    }
}

TEST(LightTextWalks, TheCopyStopsAtTheEndOfItsBufferAndTheWalkAnswersNo) {
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"ab");
    Ref<Paragraph> later = addParagraph(document.get(), u"cd");
    TextLengthDocumentIterator length(false);
    length.m_bTextualOutput = true;
    ASSERT_TRUE(document->Iterate(&length));
    // The six are "ab", \r\n and "cd".
    ASSERT_EQ(length.m_ulTextLength, 6u);

    // The tree grows between the passes: the copy fills the buffer and goes no further.
    cast<TextBlock>(later->blockAtIndex(0))->appendString(String::literal(u"ef").get());
    std::vector<uint8_t> buffer(8, 0xA5);
    // The iterator is told of six bytes while the buffer has eight, so a write past the limit
    // lands on a guard byte. The grown text would need all eight, and the walk reports false when
    // it runs out of room.
    TextCopyDocumentIterator copy(false, buffer.data(), 6, false);
    copy.m_bTextualOutput = true;
    EXPECT_FALSE(document->Iterate(&copy));
    EXPECT_EQ(copy.m_ulOffset, 6u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 6), "ab\r\ncd");
    EXPECT_EQ(buffer[6], 0xA5);

    // A length counted without the textual marks, copied with them; a wide unit that half fits.
    std::vector<uint8_t> wide(6, 0xA5);
    // Five bytes hold "a" and "b" as wide units. The third unit would need bytes 4 and 5, so
    // nothing of it is written and the offset stays at 4.
    TextCopyDocumentIterator halves(true, wide.data(), 5, false);
    halves.m_bTextualOutput = true;
    EXPECT_FALSE(document->Iterate(&halves));
    EXPECT_EQ(halves.m_ulOffset, 4u);
    EXPECT_EQ(wide[4], 0xA5);
    // A start offset beyond the buffer writes nothing.
    buffer.assign(8, 0xA5);
    // A direct AddCharacter call from a bad offset throws, whereas a walk that fills its buffer
    // returns false. The buffer is larger than the stated size so that a stray byte at 5 could be
    // seen.
    TextCopyDocumentIterator beyond(false, buffer.data(), 4, false);
    beyond.m_ulOffset = 5;
    EXPECT_THROW(beyond.AddCharacter(u'x'), Exception);
    EXPECT_EQ(buffer[5], 0xA5);
}

TEST(LightTextWalks, AStartOffsetLeavesRoomForAByteOrderMark) {
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"\u20ac");
    std::vector<uint8_t> buffer(4, 0);
    TextCopyDocumentIterator copy(true, buffer.data(), 4, false);
    // The size of 4 includes the two bytes skipped here, which the walk leaves untouched for the
    // caller to fill. One wide unit then ends exactly at 4.
    copy.m_ulOffset = 2;
    // A null string adds nothing and does not move the offset.
    copy.AddString(nullptr);
    ASSERT_TRUE(document->Iterate(&copy));
    EXPECT_EQ(copy.m_ulOffset, 4u);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 0, 0xAC, 0x20}));
}

}  // namespace
}  // namespace tsr

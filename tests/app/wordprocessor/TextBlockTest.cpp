/*
 * These tests cover text blocks on their own and inside a document: character mapping, text
 * ownership, edits by index, width measuring and copying. Most work on a loose block. The width
 * test needs more, because a block is measured only once its document has a registered view to
 * supply font and zoom. The copy test follows a link block through copyObject and then overwrites
 * that copy with Copy.
 */
#include <gtest/gtest.h>

#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr {
namespace {

using lighttest::objectWith;
using lighttest::PinnedFontView;
using lighttest::textBlock;

// The single quotes 0x91 and 0x92 pass through unchanged, and so does 0x2026, which is already the
// mapped value.
TEST(TextBlock, AppendCharMapsOnlyTheEllipsisAndDoubleQuotesOfThe8BitCodePage) {
    const std::pair<char16_t, char16_t> cases[] = {
        {0x85, 0x2026}, {0x93, 0x201C}, {0x94, 0x201D}, {0x91, 0x91}, {0x92, 0x92}, {u'a', u'a'}, {0x2026, 0x2026},
    };
    for (const auto& [in, out] : cases) {
        Ref<TextBlock> block = make<TextBlock>();
        block->setText(nullptr);
        block->appendChar(in);
        ASSERT_TRUE(block->text());
        EXPECT_EQ(block->text()->u16(), std::u16string(1, out)) << int(in);
    }
}

TEST(TextBlock, JustSpacesIsANonEmptyRunOfU0020) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"", false}, {u" ", true}, {u"   ", true}, {u" a ", false}, {u"\u00A0", false}, {u"\t", false},
    };
    for (const auto& [text, spaces] : cases) {
        Ref<TextBlock> block = textBlock(text);
        EXPECT_EQ(block->justSpaces(), spaces) << std::string(text, text + std::char_traits<char16_t>::length(text));
        EXPECT_EQ(block->blockLength(), int32_t(std::char_traits<char16_t>::length(text)));
    }
    // A block given null text counts as zero characters long, so callers need no check of their
    // own.
    Ref<TextBlock> none = make<TextBlock>();
    none->setText(nullptr);
    EXPECT_FALSE(none->justSpaces());
    EXPECT_EQ(none->blockLength(), 0);
}

TEST(TextBlock, SetTextKeepsACopyAndSetMTextTheStringItself) {
    Ref<MutableString> caller = MutableString::create(u"abc");
    Ref<TextBlock> block = make<TextBlock>();
    block->setText(caller.get());
    // Changing the caller's string after setText must not reach the block. After setMText the same
    // kind of change must, which is why the "!" appended below appears in mText().
    caller->append(u"def");
    EXPECT_EQ(block->text()->u16(), u"abc");
    block->setMText(caller);
    caller->append(u"!");
    EXPECT_EQ(block->mText()->u16(), u"abcdef!");
    EXPECT_EQ(block->characterCount(), 7);

    // "abcdef!" becomes "abc<>def!", and dropping the leading "a" leaves eight characters. Index 9
    // is therefore one past the end and throws instead of being clamped.
    block->insertString(String::literal(u"<>").get(), 3);
    block->deleteCharactersInRange(0, 1);
    EXPECT_EQ(block->text()->u16(), u"bc<>def!");
    EXPECT_THROW(block->insertString(String::literal(u"x").get(), 9), Exception);
    EXPECT_THROW(block->insertString(String::literal(u"x").get(), -1), Exception);
    EXPECT_THROW(block->deleteCharactersInRange(7, 2), Exception);
    block->appendString(String::literal(u"?").get());
    EXPECT_EQ(block->text()->u16(), u"bc<>def!?");
}

// Widths in design units of the pinned face, as tests/fixtures/light/fonts/measure.py reads them.
constexpr int64_t kAvatarUnits = 7698, kVatUnits = 3763;

// The face has 2048 units to the em, so 7698 units at 20 points give 7698 * 20 / 2048 =
// 75.17578125. The sum is done in double and rounded to float once, which lets the tests compare
// exactly.
float atSize(int64_t units, float points) { return float(double(units) * points / 2048.0); }

TEST(TextBlock, WidthBetweenMeasuresTheRangeInTheBlocksStyleAtTheViewsZoom) {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    Ref<StyleChange> style = make<StyleChange>();
    style->setFontSize(20.0f);
    Ref<TextBlock> styled = textBlock(u"AVATAR", style);
    Ref<TextBlock> inherited = textBlock(u"AVATAR");
    objectWith(document.get(), {styled, inherited});
    // No view, no font: nothing is measured.
    EXPECT_EQ(styled->widthBetween(0, 6), 0.0f);

    document->registerView(view.get());
    EXPECT_EQ(styled->widthBetween(0, 6), atSize(kAvatarUnits, 20.0f));
    // The end index is exclusive: 1 to 4 covers "VAT".
    EXPECT_EQ(styled->widthBetween(1, 4), atSize(kVatUnits, 20.0f));
    EXPECT_EQ(styled->widthBetween(2, 2), 0.0f);
    // The document's default style is 10 points.
    EXPECT_EQ(inherited->widthBetween(0, 6), atSize(kAvatarUnits, 10.0f));
    // Zoom multiplies the point size, so 20 points at factor 2 measure like 40.
    view->setScaleFactor(2.0f);
    EXPECT_EQ(styled->widthBetween(0, 6), atSize(kAvatarUnits, 40.0f));

    // Ranges outside the text measure nothing.
    const std::pair<uint32_t, uint32_t> outside[] = {{3, 2}, {0, 7}, {6, 7}, {7, 7}, {UINT32_MAX, UINT32_MAX}};
    // The text has six letters: 3-2 is reversed, 0-7 runs one past the end, and 7-7 is empty but
    // lies outside. The largest values would show an overflow in the range check.
    for (const auto& [start, end] : outside) EXPECT_EQ(styled->widthBetween(start, end), 0.0f) << start << "-" << end;
}

TEST(TextBlock, CopiesTakeTheirOwnStyleTextLinkAndFieldData) {
    Ref<StyleChange> style = make<StyleChange>();
    style->setItalic(true);
    style->setMask(0x02);
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    Ref<String> text = String::literal(u"see here");
    link->setText(text.get());
    link->setStyle(style);
    link->setUrlString(String::literal(u"https://example.org/a"));
    link->setFieldData(String::literal(u"HYPERLINK"));
    link->setWidth(44);
    link->setHeight(12);

    Ref<HyperTextBlock> copy = cast<HyperTextBlock>(link->copyObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text()->u16(), u"see here");
    // This compares pointers: the copy must hold a different string object with equal characters.
    EXPECT_NE(copy->text(), link->text());
    ASSERT_TRUE(copy->ownStyle());
    EXPECT_NE(copy->ownStyle(), style.get());
    EXPECT_TRUE(copy->ownStyle()->isEqualTo(style.get()));
    EXPECT_EQ(copy->ownStyle()->mask(), 0x02);
    EXPECT_EQ(copy->urlString()->u16(), u"https://example.org/a");
    EXPECT_EQ(copy->fieldData()->u16(), u"HYPERLINK");
    EXPECT_EQ(copy->width(), 44);
    // A block's height is not part of its copy.
    EXPECT_EQ(copy->height(), 0.0f);

    // Copied over a block that had a style and a link of its own, a plain source leaves none.
    Ref<HyperTextBlock> plain = make<HyperTextBlock>();
    plain->setText(nullptr);
    // Copy writes from the receiver into its argument, so here it is copy that gets overwritten by
    // plain. Its null source text arrives as an empty string, not as null.
    plain->Copy(copy.get());
    EXPECT_FALSE(copy->ownStyle());
    EXPECT_FALSE(copy->urlString());
    EXPECT_FALSE(copy->fieldData());
    ASSERT_TRUE(copy->text());
    EXPECT_EQ(copy->text()->u16(), u"");

    // copyObject keeps the source's type: a plain text block must not come back as a link block.
    Ref<TextBlock> asText = cast<TextBlock>(textBlock(u"t")->copyObject());
    ASSERT_TRUE(asText);
    EXPECT_FALSE(cast<HyperTextBlock>(asText.get()));
    asText->setWidth(5);
    asText->setHeight(6);
    asText->resetDimensions();
    EXPECT_EQ(asText->width(), 0);
    EXPECT_EQ(asText->height(), 0.0f);
}

}  // namespace
}  // namespace tsr

// The character, special-information and paragraph exceptions and the ruler, built byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::BytesWrittenBy;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32At;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::operator+;

namespace {

// Little-endian 16-bit words, and one 32-bit value.
std::vector<uint8_t> textWords(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    // AppendLE16 puts the low byte first, so a 32-bit mask given as two words has its low half
    // first: {0, 0x0003} is the mask 0x00030000.
    for (uint32_t word : words) AppendLE16(bytes, word);
    return bytes;
}

std::vector<uint8_t> textLong(uint32_t value) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, value);
    return bytes;
}

// Reads a T from the start of bytes; *end is where the reading stopped.
template <class T>
Ref<T> readTextExceptionFrom(const std::vector<uint8_t>& bytes, uint32_t* end = nullptr) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<T> value = make<T>();
    // A false result is recorded and the value is returned all the same. A raised read error
    // leaves through here, which is what the tests of short data collect with PPTReadErrorReason.
    EXPECT_TRUE(value->ReadFromStream(&stream, nullptr));
    if (end) *end = stream.GetOffset();
    return value;
}

template <class T>
std::vector<uint8_t> writtenTextException(T* value) {
    return BytesWrittenBy([&](BaseBinaryOutputStream* stream) { return value->WriteToStream(stream, nullptr); });
}

// Reads bytes whole as a T and writes it back; the length must be what is written.
template <class T>
std::vector<uint8_t> roundTripTextException(const std::vector<uint8_t>& bytes) {
    uint32_t end = 0;
    Ref<T> value = readTextExceptionFrom<T>(bytes, &end);
    EXPECT_EQ(end, bytes.size());
    const std::vector<uint8_t> written = writtenTextException(value.get());
    // A length that disagrees with the bytes written would give an enclosing record a wrong size,
    // so each round trip compares the two.
    EXPECT_EQ(value->GetLength(), written.size());
    return written;
}

}  // namespace

// The 32-bit mask tells which values follow. Their order in the file is not the order of the mask
// bits: the size has bit 17 and the extra fonts bits 21 to 23, yet the fonts are stored first.
TEST(PPTTextExceptions, CharacterExceptionsReadTheirValuesInFileOrderAndWriteOnlyNamedBits) {
    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;  // empty: the same as in
    };
    // Mask, style word, four font references, size, colour and position. In the output the mask's
    // low half and the style both shrink from 0xFFFF to 0x3EB7. The high half becomes 0x07FF: bits
    // 20 and 24 to 26 stay set although no value for them follows here.
    const std::vector<uint8_t> allValues =
        ConcatBytes({textWords({0xFFFF, 0xFFFF, 0xFFFF, 1, 2, 3, 4, 18}), {10, 20, 30, 0xFE}, textWords({0xFFF0})});
    const Case cases[] = {
        {"a mask of 0 is the mask alone", textWords({0, 0}), {}},
        {"fHasStyle alone makes the style word present", textWords({0x0C00, 0, 0x0C00}), {}},
        {"every bit set: the unnamed bits are dropped from mask and style", allValues,
         ConcatBytes({textWords({0x3EB7, 0x07FF, 0x3EB7, 1, 2, 3, 4, 18}), {10, 20, 30, 0xFE}, textWords({0xFFF0})})},
        {"the extra fonts come before the size", textWords({0, 0x00E2, 7, 8, 9, 24}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty expectation stands for the input itself, which works because even an exception
        // without values writes its four mask bytes.
        EXPECT_EQ(roundTripTextException<TextCFException>(c.in), c.out.empty() ? c.in : c.out);
    }

    Ref<TextCFException> all = readTextExceptionFrom<TextCFException>(allValues);
    EXPECT_EQ(all->fontRef, 1);
    EXPECT_EQ(all->symbolFontRef, 4);
    EXPECT_EQ(all->fontSize, 18);
    EXPECT_EQ(all->color->blue, 30);
    // 0xFFF0 is -16: the position is signed.
    EXPECT_EQ(all->position, int16_t(0xFFF0));
    // Four bits of the style word, 10 to 13, are read as one number, so all of them set give 15.
    EXPECT_EQ(all->fontStyle->pp9rt, 0xFu);
    EXPECT_TRUE(all->Match(readTextExceptionFrom<TextCFException>(allValues).get()));
}

TEST(PPTTextExceptions, CharacterExceptionWritesTheBitsOfTheValuesItHolds) {
    auto built = make<TextCFException>();
    built->SetFontRef(5);
    built->SetSize(18);
    // Four bytes of mask and two for each value. The length is asked before the first write, so it
    // cannot rely on something the write prepares.
    EXPECT_EQ(built->GetLength(), 8u);
    EXPECT_EQ(writtenTextException(built.get()), ConcatBytes({textLong(0x00030000), textWords({5, 18})}));

    // A value removed after reading takes its bit and field with it.
    Ref<TextCFException> read = readTextExceptionFrom<TextCFException>(textWords({0, 0x0003, 5, 18}));
    // The mask is built from the values held, not from the one that was read: without the font,
    // 0x00030000 becomes 0x00020000.
    read->fontRef.reset();
    EXPECT_EQ(writtenTextException(read.get()), ConcatBytes({textLong(0x00020000), textWords({18})}));

    // A colour attached by its setter is written after the size, before the position.
    auto colored = make<TextCFException>();
    // Assigning the field directly is enough to set bit 19. The values are given in an order other
    // than the file's, which must not affect the output.
    colored->position = 3;
    colored->SetColor(1, 2, 3, 0xFE);
    colored->SetSize(12);
    EXPECT_EQ(writtenTextException(colored.get()),
              ConcatBytes({textLong(0x000E0000), textWords({12}), {1, 2, 3, 0xFE}, textWords({3})}));
}

TEST(PPTTextExceptions, ExtensionCharacterExceptionsKeepOnlyTheirNamedParts) {
    // Version 9: only the low four bits of the run id word.
    const std::vector<uint8_t> nine = ConcatBytes({textLong(0x00100000), textLong(0xFFFFFFF5)});
    // Of 0xFFFFFFF5 the low four bits remain, giving 5.
    EXPECT_EQ(roundTripTextException<TextCFException9>(nine), ConcatBytes({textLong(0x00100000), textLong(5)}));

    // Version 10: the fonts in order, and the pp11ext word not kept and written as 0.
    const std::vector<uint8_t> ten = ConcatBytes({textLong(0x07000000), textWords({11, 12}), textLong(0x01020304)});
    Ref<TextCFException10> read = readTextExceptionFrom<TextCFException10>(ten);
    EXPECT_EQ(read->wEAFontRef, 11);
    EXPECT_EQ(read->csFontRef, 12);
    EXPECT_EQ(roundTripTextException<TextCFException10>(ten),
              ConcatBytes({textLong(0x07000000), textWords({11, 12}), textLong(0)}));
    // Bit 25 goes with the font. Bit 26 stays although the word's value was not kept, so the word
    // is still written as 0 and the mask goes from 0x07000000 to 0x05000000.
    read->csFontRef.reset();
    EXPECT_EQ(writtenTextException(read.get()), ConcatBytes({textLong(0x05000000), textWords({11}), textLong(0)}));
}

TEST(PPTTextExceptions, SpecialInformationReadsItsFieldsInFileOrder) {
    // Every flag: spelling, languages, bidi before the extension word, then the smart tags.
    const std::vector<uint8_t> every = ConcatBytes({textLong(0x0267), textWords({0x0007, 0x0409, 0x0411, 1}),
                                                    textLong(0x80000003), textLong(2), textLong(7), textLong(9)});
    // The mask 0x0267 has bits 0, 1, 2, 5, 6 and 9. Bidi is bit 6 and the extension word bit 5, so
    // here too the stored order differs from the bit order.
    Ref<TextSIException> read = readTextExceptionFrom<TextSIException>(every);
    EXPECT_TRUE(read->spellInfo->grammar);
    EXPECT_EQ(read->lid, 0x0409);
    EXPECT_EQ(read->altLid, 0x0411);
    EXPECT_EQ(read->bidi, 1);
    // One 32-bit word holds both values: in 0x80000003 the low bits give the run id 3 and the top
    // bit gives the grammar error.
    EXPECT_EQ(read->pp10runid, 3);
    EXPECT_EQ(read->grammarError, true);
    EXPECT_EQ(read->smartTags->rgSmartTagIndex, (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(roundTripTextException<TextSIException>(every), every);

    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    // Of the flags 0xFFFFFC19 bit 0 alone is named, so just the spelling word follows, and of its
    // sixteen bits three are kept.
    const Case cases[] = {
        {"unnamed flags and spelling bits are dropped", ConcatBytes({textLong(0xFFFFFC19), textWords({0xFFFF})}),
         ConcatBytes({textLong(0x0001), textWords({0x0007})})},
        {"smart tags with count 0 are four bytes", ConcatBytes({textLong(0x0200), textLong(0)}),
         ConcatBytes({textLong(0x0200), textLong(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(roundTripTextException<TextSIException>(c.in), c.out);
    }

    // A run id without its grammar flag makes no extension word.
    auto built = make<TextSIException>();
    // The extension word needs both of its parts. With the run id alone the word is left out and
    // so is its mask bit, which leaves four bytes of mask and two of language.
    built->pp10runid = 4;
    built->SetLang(0x0409);
    EXPECT_EQ(writtenTextException(built.get()), ConcatBytes({textLong(0x0002), textWords({0x0409})}));
    EXPECT_FALSE(built->fPp10ext);
    EXPECT_EQ(built->GetLength(), 6u);
}

TEST(PPTTextExceptions, CountsThatDoNotFitTheDataFailBeforeAnythingIsAllocated) {
    // 0x40000000 indexes of four bytes are 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A
    // size check done that way would let this count pass.
    const std::vector<uint8_t> smartTags = ConcatBytes({textLong(0x0200), textLong(0x40000000), textLong(1)});
    EXPECT_NE(PPTReadErrorReason([&] { readTextExceptionFrom<TextSIException>(smartTags); }), "");
    // 0xFFFF tab stops of four bytes each are announced, and four bytes follow.
    const std::vector<uint8_t> tabs = ConcatBytes({textLong(0x00100000), textWords({0xFFFF, 1, 2})});
    EXPECT_NE(PPTReadErrorReason([&] { readTextExceptionFrom<TextPFException>(tabs); }), "");
    // Three tab stops need 12 bytes and the ruler has 8 left. The count is a plausible one, so it
    // has to be compared with the data and not with a fixed limit.
    const std::vector<uint8_t> rulerTabs = ConcatBytes({textLong(0x4), textWords({3, 1, 2, 3, 4})});
    EXPECT_NE(PPTReadErrorReason([&] { readTextExceptionFrom<TextRuler>(rulerTabs); }), "");
    // A value cut short raises too.
    EXPECT_NE(PPTReadErrorReason([&] { readTextExceptionFrom<TextCFException>(textWords({0, 0x0002})); }), "");
}

TEST(PPTTextExceptions, ParagraphExceptionsReadTheirValuesInFileOrder) {
    struct Case {
        const char* what;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;  // empty: the same as in
    };
    // The position in this table matters: the checks after the loop take the last case as
    // cases[3], so a case added before it shifts that index.
    const Case cases[] = {
        {"a mask of 0 is the mask alone", textLong(0), {}},
        {"bulletHasSize alone makes the bullet flags present", ConcatBytes({textLong(0x8), textWords({0x8})}), {}},
        {"bits 9 and 22 and the unnamed flag bits are dropped",
         ConcatBytes({textLong(0x00400201 | 0x00020000), textWords({0xFFF1, 0xFFF9})}),
         ConcatBytes({textLong(0x00020001), textWords({0x1, 0x1})})},
        {"every value, the spacing before the margins",
         ConcatBytes({textLong(0x003FFDFF),
                      textWords({0x000F, 0x2022, 2, 90}),
                      {9, 8, 7, 0xFE},
                      textWords({0xFFFF, 100, 0xFFEC, 20, 576, 0xFF70, 1152, 2, 288, 3, 576, 0, 2, 0x7, 1})}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the third case the mask loses bits 9 and 22, leaving 0x00020001. The bullet flags
        // keep their low four bits, 0xFFF1 to 0x1, and the wrap flags their low three, 0xFFF9 to
        // 0x1.
        EXPECT_EQ(roundTripTextException<TextPFException>(c.in), c.out.empty() ? c.in : c.out);
    }

    // The mask 0x003FFDFF sets bits 0 to 21 except 9, so each optional value is present and can be
    // read without a check.
    Ref<TextPFException> every = readTextExceptionFrom<TextPFException>(cases[3].in);
    EXPECT_EQ(every->bulletChar, 0x2022);
    EXPECT_EQ(every->bulletFontRef, 2);
    EXPECT_EQ(every->textAlignment, -1);
    EXPECT_EQ(every->lineSpacing_, 100);
    // A negative spacing must keep its sign: 0xFFEC is -20, just as the indent 0xFF70 is -144.
    EXPECT_EQ(every->spaceBefore_, -20);
    EXPECT_EQ(every->leftMargin, 576);
    EXPECT_EQ(every->indent, -144);
    EXPECT_EQ(every->defaultTabSize, 1152);
    // An assertion, because the lines below index into the list.
    ASSERT_EQ(every->tabStops->rgTabStop.size(), 2u);
    EXPECT_EQ(every->tabStops->rgTabStop[0]->position, 288);
    EXPECT_EQ(every->tabStops->rgTabStop[0]->type, 3);
    EXPECT_EQ(every->fontAlign, 2);
    EXPECT_TRUE(every->wrapFlags->overflow);
    EXPECT_EQ(every->textDirection, 1);

    // A third tab stop is written with the count of three.
    auto stop = make<TabStop>();
    stop->position = 999;
    every->tabStops->rgTabStop.push_back(stop);
    // The write has to come before the check of the count: adding to the list leaves the count at
    // 2, and writing brings it to 3. The output grows by four bytes, a 16-bit position and a
    // 16-bit type.
    const std::vector<uint8_t> written = writtenTextException(every.get());
    EXPECT_EQ(every->tabStops->count, 3);
    EXPECT_EQ(written.size(), cases[3].in.size() + 4);
    EXPECT_EQ(every->GetLength(), written.size());
    EXPECT_TRUE(every->Match(readTextExceptionFrom<TextPFException>(written).get()));
    EXPECT_FALSE(every->Match(readTextExceptionFrom<TextPFException>(cases[3].in).get()));
}

TEST(PPTTextExceptions, ParagraphSettersAnnounceTheirValues) {
    auto bullet = make<TextPFException>();
    // The four flags are false and still announced: mask bits 0 to 3 say that the flags are
    // stated, and the flags word of 0 says what they are. Bits 4 to 7 stand for the font, colour,
    // size and character, which makes 0xFF.
    bullet->SetBulletInfo(false, false, false, false, 0x2022, 3, 80, 1, 2, 3, 0xFE);
    const std::vector<uint8_t> written = writtenTextException(bullet.get());
    EXPECT_EQ(LE32At(written, 0), 0xFFu);
    EXPECT_EQ(written, ConcatBytes({textLong(0xFF), textWords({0, 0x2022, 3, 80}), {1, 2, 3, 0xFE}}));

    auto spacing = make<TextPFException>();
    // The setters are called out of file order. The output still has alignment, spacing, margin,
    // indent, wrap flags and direction, and the mask 0x002E7D00 holds bits 8, 10 to 14, 17 to 19
    // and 21. All three wrap bits are set although just one flag is true.
    spacing->SetMarginIndentInfo(576, -288);
    spacing->SetLineSpacingInfo(90, 10, 20);
    spacing->SetAlign(2);
    spacing->SetWrapFlags(false, true, false);
    spacing->SetTextDirection(1);
    EXPECT_EQ(writtenTextException(spacing.get()),
              ConcatBytes({textLong(0x002E7D00), textWords({2, 90, 10, 20, 576, uint16_t(-288), 0x2, 1})}));
    EXPECT_EQ(spacing->GetLength(), 20u);

    // A mask that announces flags it has no object for cannot be written.
    auto broken = make<TextPFException>();
    // Setting the mask bit directly bypasses SetWrapFlags, which would supply the flags. The
    // failure is a false result from the write, not a raised error.
    broken->masks.wordWrap = true;
    MemoryOutputStream stream;
    EXPECT_FALSE(broken->WriteToStream(&stream, nullptr));
}

TEST(PPTTextExceptions, ExtensionParagraphExceptionWritesWhatItHolds) {
    // Bits 23 to 25 announce the picture reference 4, the word 1 that says whether there is
    // automatic numbering, and the scheme 3 with its start number 2.
    const std::vector<uint8_t> nine = ConcatBytes({textLong(0x03800000), textWords({4, 1, 3, 2})});
    Ref<TextPFException9> read = readTextExceptionFrom<TextPFException9>(nine);
    EXPECT_EQ(read->bulletBlipRef, 4);
    EXPECT_EQ(read->bulletAutoNumberScheme->scheme, 3);
    EXPECT_EQ(read->bulletAutoNumberScheme->startNum, 2);
    EXPECT_EQ(roundTripTextException<TextPFException9>(nine), nine);
    // Removing the reference clears bit 23 and leaves the two numbering parts untouched.
    read->bulletBlipRef.reset();
    EXPECT_EQ(writtenTextException(read.get()), ConcatBytes({textLong(0x03000000), textWords({1, 3, 2})}));
    EXPECT_EQ(make<TextAutoNumberScheme>()->startNum, 1);
}

TEST(PPTTextExceptions, RulersWriteTheFlagsOfTheValuesTheyHold) {
    EXPECT_EQ(roundTripTextException<TextRuler>(textLong(0)), textLong(0));
    // Bits 0 to 12 are the named ones. The rest are dropped and take no data with them, so the
    // mask alone is read.
    EXPECT_EQ(roundTripTextException<TextRuler>(textLong(0xFFFFE000)), textLong(0));

    auto indent = make<TextRuler>();
    // The third indent is bit 10, hence 0x400. The other levels stay absent and are not written as
    // zeros.
    indent->indent3 = 144;
    EXPECT_EQ(writtenTextException(indent.get()), ConcatBytes({textLong(0x400), textWords({144})}));

    // cLevels comes before the tab size though its bit is higher; margins and indents alternate.
    const std::vector<uint8_t> every =
        ConcatBytes({textLong(0x1FFF), textWords({5, 1152, 1, 100, 0, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51})});
    // The words after the mask are the level count 5, the tab size 1152, one tab stop at 100 of
    // type 0, and then five pairs of margin and indent from 10, 11 to 50, 51.
    Ref<TextRuler> read = readTextExceptionFrom<TextRuler>(every);
    EXPECT_EQ(read->cLevels, 5);
    EXPECT_EQ(read->defaultTabSize, 1152);
    EXPECT_EQ(read->leftMargin1, 10);
    EXPECT_EQ(read->indent1, 11);
    EXPECT_EQ(read->indent5, 51);
    EXPECT_EQ(roundTripTextException<TextRuler>(every), every);
    EXPECT_TRUE(read->Match(readTextExceptionFrom<TextRuler>(every).get()));
    // Zero is a value like any other here: the margin was 40 and is still present, so the rulers
    // differ in the value and not in what they hold.
    read->leftMargin4 = 0;
    EXPECT_FALSE(read->Match(readTextExceptionFrom<TextRuler>(every).get()));
}

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <typeinfo>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "engine/containers/ZipHelper_CRC.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/app/wordprocessor/LightFormatTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::describeLightSelection;

std::string lightFormatScript() { return testing::FixturePath("light/lightfmt.py"); }
using testing::AppendLE32;

Ref<StyleChange> formatStyle(float size, int32_t font, int32_t mask = 0) {
    Ref<StyleChange> style = make<StyleChange>(false, false, false, font, size, kLightOpaqueBlack, kLightNoColor);
    style->setMask(mask);
    return style;
}

Ref<Paragraph> formatParagraph(std::u16string_view text, Ref<StyleChange> style, int32_t width = 300) {
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->setWidth(width);
    paragraph->AddObject(lighttest::textBlock(text, std::move(style)));
    return paragraph;
}

Ref<Picture> formatPicture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 11 + 5);
    return make<Picture>(width, height, PixelLayout::RGB, std::move(pixels));
}

std::vector<uint8_t> bytesOf(const Data* data) { return data ? data->vector() : std::vector<uint8_t>{}; }

// A selection with every kind of node: styled runs, a link, a picture, a bulleted paragraph, a
// table with a nested table and coloured cells, and a slide-number field.
Ref<MutableArray> mixedSelection() {
    Ref<MutableArray> objects = MutableArray::create();
    Ref<StyleChange> bold = make<StyleChange>(true, false, true, 4, 14.0f, 0x112233FF, 0x445566FF);
    bold->setMask(kStyleChangeBold | kStyleChangeUnderline);
    Ref<Paragraph> first = formatParagraph(u"plain ", formatStyle(12.0f, 3));
    first->AddObject(lighttest::textBlock(u"bold", bold));
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    link->setText(String::literal(u" link").get());
    link->setUrlString(String::literal(u"https://example.org/"));
    link->setStyle(formatStyle(12.0f, 3));
    first->AddObject(link);
    Ref<ImageBlock> image = make<ImageBlock>(formatPicture(5, 3), formatStyle(12.0f, 3));
    image->imageAttributes()->m_usXRatio = 500;
    first->AddObject(image);
    first->setBulleted(true, false, true);
    first->SetLevel(2);
    first->setAlignment(3);
    first->setLeftMargin(60);
    objects->addObject(first);

    Ref<Table> table = make<Table>();
    table->setWidth(280);
    Ref<TableRow> row = table->NewRow();
    Ref<TableCell> left = row->NewCell();
    left->setBackgroundColour(0xAA0000FF);
    left->addDocumentObject(formatParagraph(u"cell", formatStyle(10.0f, 1), 140));
    Ref<TableCell> right = row->NewCell();
    Ref<Table> inner = right->NewTable();
    inner->setWidth(100);
    inner->NewRow()->NewCell()->addDocumentObject(formatParagraph(u"inner", formatStyle(9.0f, 2), 90));
    objects->addObject(table);
    Ref<Paragraph> last = formatParagraph(u"\u00e9\U0001F600", formatStyle(20.0f, 0));
    Ref<TextBlock> field = lighttest::textBlock(u"12", formatStyle(20.0f, 0));
    field->setSlideNumberField(true);
    last->AddObject(field);
    objects->addObject(last);
    return objects;
}

TEST(LightByteFormat, AnEmptyListAndTheSmallestParagraphAreWrittenByteForByte) {
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<MutableArray> none = MutableArray::create();
    EXPECT_EQ(bytesOf(container->dataFromDocumentObjects(none.get()).get()),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(container->serializedLength(none.get()), 12u);

    Ref<MutableArray> one = MutableArray::create();
    one->addObject(formatParagraph(u"AB", formatStyle(12.0f, 3)));
    const std::vector<uint8_t> bytes = bytesOf(container->dataFromDocumentObjects(one.get()).get());
    ASSERT_EQ(bytes.size(), 77u);
    EXPECT_EQ(testing::LE32At(bytes, 12), 300u);  // the paragraph's width
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 69, bytes.begin() + 73), (std::vector<uint8_t>{0x41, 0, 0x42, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 57, bytes.begin() + 61), (std::vector<uint8_t>{0x0C, 0, 0, 0}));

    // The independent writer makes the same bytes from the format's tables.
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    for (const auto& [name, expected] : {std::pair<std::string, std::vector<uint8_t>>{
                                             "empty", bytesOf(container->dataFromDocumentObjects(none.get()).get())},
                                         {"example77", bytes}}) {
        const testing::ToolRun run =
            testing::RunPythonChecker(lightFormatScript() + " make " + name + " " + folder.native(name));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(testing::ReadFileBytes(folder.native(name)), expected) << name;
    }
}

TEST(LightByteFormat, EachRecordIsAsLongAsItsLengthSays) {
    Ref<MutableArray> objects = mixedSelection();
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<Data> data = container->dataFromDocumentObjects(objects.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->length(), container->serializedLength(objects.get()));

    auto* first = cast<Paragraph>(objects->objectAtIndex(0));
    auto* text = cast<TextBlock>(first->blockAtIndex(1));
    EXPECT_EQ(text->serializedLength(), 24u + 4u + 2u * 4u);
    auto* image = cast<ImageBlock>(first->blockAtIndex(3));
    Ref<Data> png = image->pngForWriting();
    ASSERT_GT(png->length(), 0u);
    EXPECT_EQ(image->serializedLength(), 24u + 4u + png->length() + 12u);
    uint64_t blocks = 0;
    for (int32_t k = 0; k < first->blockCount(); ++k) blocks += 4 + first->blockAtIndex(k)->serializedLength();
    EXPECT_EQ(first->serializedLength(), 21u + 4u + blocks);
    EXPECT_EQ(image->imageAttributes()->serializedLength(), 12u);
}

TEST(LightByteFormat, ReadingGivesBackTheTreeWithAnEmptyBlockOpeningEachParagraph) {
    Ref<MutableArray> objects = mixedSelection();
    Ref<DocumentObjectContainer> source = make<DocumentObjectContainer>();
    source->setBackgroundColour(0x12345678);
    Ref<Data> data = source->dataFromDocumentObjects(objects.get());
    ASSERT_TRUE(data);

    Ref<DocumentObjectContainer> target = make<DocumentObjectContainer>();
    Ref<MutableArray> read = target->documentObjectsFromData(data.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(target->m_colBackground(), 0x12345678u);
    EXPECT_EQ(describeLightSelection(read.get(), target->m_colBackground(), true),
              describeLightSelection(objects.get(), 0x12345678, false));

    auto* first = cast<Paragraph>(read->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), nullptr);
    auto* opening = cast<TextBlock>(first->blockAtIndex(0));
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->blockLength(), 0);
    // The link's address is not carried: the run comes back as plain text.
    EXPECT_EQ(typeid(*first->blockAtIndex(3)), typeid(TextBlock));
    auto* image = cast<ImageBlock>(first->blockAtIndex(4));
    ASSERT_TRUE(image && image->image());
    EXPECT_EQ(image->image()->pixels(), formatPicture(5, 3)->pixels());
    EXPECT_EQ(image->width(), 5);
    EXPECT_EQ(image->imageAttributes()->m_type, ImageAttributes::kPNGImage);

    auto* table = cast<Table>(read->objectAtIndex(1));
    ASSERT_TRUE(table);
    TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(0))->cellAtIndex(0);
    EXPECT_EQ(cell->firstDocumentObject()->parent(), cell);
    EXPECT_EQ(cell->width(), 140);
}

// A slide-number field is bit 8 of its text record's style flags, above the style's byte: a bold
// field keeps both, and the same record without the bit (as every record before it was written)
// reads as the number's text.
TEST(LightByteFormat, ASlideNumberFieldIsABitAboveTheStylesFlags) {
    Ref<StyleChange> bold = formatStyle(12.0f, 3, kStyleChangeBold);
    bold->setBold(true);
    Ref<Paragraph> paragraph = formatParagraph(u"Slide ", formatStyle(12.0f, 3));
    Ref<TextBlock> field = lighttest::textBlock(u"7", bold);
    field->setSlideNumberField(true);
    paragraph->AddObject(field);
    paragraph->AddObject(lighttest::textBlock(u" of", formatStyle(12.0f, 3)));
    Ref<MutableArray> objects = MutableArray::create();
    objects->addObject(paragraph);
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    std::vector<uint8_t> bytes = bytesOf(container->dataFromDocumentObjects(objects.get()).get());
    // Form head 8, paragraph kind 4, paragraph head 21, block count 4; the first block's entry
    // 4 + 24 + 4 + 12; then the field's kind and its style's mask.
    const size_t flagsAt = 8 + 4 + 21 + 4 + 44 + 4 + 4;
    ASSERT_GT(bytes.size(), flagsAt + 4);
    EXPECT_EQ(testing::LE32At(bytes, flagsAt), 0x101u);
    EXPECT_EQ(testing::LE32At(bytes, flagsAt - 44), 0u);  // the text before it

    for (const bool withBit : {true, false}) {
        SCOPED_TRACE(withBit);
        if (!withBit) bytes[flagsAt + 1] = 0;
        Ref<MutableArray> read = container->documentObjectsFromData(Data::create(bytes).get());
        ASSERT_TRUE(read);
        auto* back = cast<Paragraph>(read->objectAtIndex(0));
        ASSERT_EQ(back->blockCount(), 4);  // the empty block a read paragraph opens with first
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(cast<TextBlock>(back->blockAtIndex(k))->slideNumberField(), withBit && k == 2) << k;
        EXPECT_TRUE(back->blockAtIndex(2)->ownStyle()->bold());
    }
}

// A style that keeps the face its file named (drawn in the face of its index) numbers the name in
// its flags' upper half, and the names follow the form once each: a reader that stops at the form
// (as readers before did) reads the index's face alone, and so does ours where the records' numbers
// are 0 (as every record before was written), the list does not read whole, or a number is past it.
TEST(LightByteFormat, AFileFaceNameIsNumberedInAListAfterTheForm) {
    auto kept = [](int32_t font, const char16_t* face, bool bold = false) {
        Ref<StyleChange> style = formatStyle(12.0f, font, bold ? kStyleChangeBold : 0);
        style->setBold(bold);
        style->setFontNameIndex(font, String::create(std::u16string_view(face)));
        return style;
    };
    Ref<StyleChange> calibri = kept(3, u"Calibri"), cambria = kept(4, u"Cambria", true), cell = kept(3, u"Calibri");
    Ref<Paragraph> paragraph = formatParagraph(u"Calibri ", calibri);
    paragraph->AddObject(lighttest::textBlock(u"plain ", formatStyle(12.0f, 3)));
    paragraph->AddObject(lighttest::textBlock(u"Cambria", cambria));
    Ref<Table> table = make<Table>();
    table->setWidth(200);
    table->NewRow()->NewCell()->addDocumentObject(formatParagraph(u"cell", cell, 100));
    Ref<MutableArray> objects = MutableArray::create();
    objects->addObject(paragraph);
    objects->addObject(table);
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    std::vector<uint8_t> bytes = bytesOf(container->dataFromDocumentObjects(objects.get()).get());
    const size_t form = size_t(container->serializedLength(objects.get()));
    // Two names of seven units: a count, then each as its length and units.
    ASSERT_EQ(bytes.size(), form + 4 + 2 * (4 + 14));
    EXPECT_EQ(testing::LE32At(bytes, form), 2u);
    EXPECT_EQ(testing::LE32At(bytes, form + 4), 7u);
    EXPECT_EQ(bytes[form + 8], 'C');
    EXPECT_EQ(bytes[form + 10], 'a');
    EXPECT_EQ(bytes[form + 26], 'C');
    EXPECT_EQ(bytes[form + 28], 'a');
    EXPECT_EQ(bytes[form + 30], 'm');
    // Form head 8, paragraph kind 4, paragraph head 21, block count 4, the first block's kind and
    // mask; "Calibri " takes 4 + 24 + 4 + 16 and "plain " 4 + 24 + 4 + 12.
    const size_t firstFlags = 8 + 4 + 21 + 4 + 4 + 4;
    EXPECT_EQ(testing::LE32At(bytes, firstFlags), 0x10000u);
    EXPECT_EQ(testing::LE32At(bytes, firstFlags + 48), 0u);
    EXPECT_EQ(testing::LE32At(bytes, firstFlags + 48 + 44), 0x20001u);

    const std::string whole = describeLightSelection(objects.get(), container->m_colBackground(), false);
    // The same tree without the names, and its form as a writer before wrote it, the list after it.
    for (StyleChange* style : {calibri.get(), cambria.get(), cell.get()})
        style->setFontNameIndex(style->fontNameIndex());
    const std::string stripped = describeLightSelection(objects.get(), container->m_colBackground(), false);
    std::vector<uint8_t> unnumbered = bytesOf(container->dataFromDocumentObjects(objects.get()).get());
    ASSERT_EQ(unnumbered.size(), form);
    unnumbered.insert(unnumbered.end(), bytes.begin() + long(form), bytes.end());
    std::vector<uint8_t> pastTheList = bytes;
    pastTheList[firstFlags + 2] = 3;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool names;
    };
    const Case cases[] = {
        {"whole", bytes, true},
        {"the form alone", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(form)), false},
        {"numbers of 0", unnumbered, false},
        {"a list cut inside its last name", std::vector<uint8_t>(bytes.begin(), bytes.end() - 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DocumentObjectContainer> reader = make<DocumentObjectContainer>();
        Ref<MutableArray> read = reader->documentObjectsFromData(Data::create(c.bytes).get());
        ASSERT_TRUE(read);
        EXPECT_EQ(describeLightSelection(read.get(), reader->m_colBackground(), true), c.names ? whole : stripped);
    }
    // A number the list does not hold: that style keeps no name, the others theirs.
    Ref<MutableArray> read = container->documentObjectsFromData(Data::create(pastTheList).get());
    ASSERT_TRUE(read);
    auto* back = cast<Paragraph>(read->objectAtIndex(0));
    EXPECT_EQ(back->blockAtIndex(1)->style()->fileFontName(), nullptr);
    EXPECT_EQ(back->blockAtIndex(1)->style()->fontNameIndex(), 3);
    ASSERT_NE(back->blockAtIndex(3)->style()->fileFontName(), nullptr);
    EXPECT_EQ(std::u16string(back->blockAtIndex(3)->style()->fileFontName()->view()), u"Cambria");

    // The independent reader finds the same names where they are.
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    folder.write("faces", bytes);
    const testing::ToolRun run = testing::RunPythonChecker(lightFormatScript() + " dump " + folder.native("faces"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, whole);
}

TEST(LightByteFormat, SizesAreTruncatedAndABlockWithoutItsOwnStyleTakesTheInheritedOne) {
    Ref<Document> document = make<Document>();
    Ref<StyleChange> defaults = formatStyle(11.0f, 6);
    defaults->setBold(true);
    document->setDefaultParagraphStyle(defaults);
    Ref<Paragraph> inherited = lighttest::addParagraph(document.get(), u"x");
    Ref<Paragraph> sized = formatParagraph(u"y", formatStyle(10.5f, 1));
    Ref<MutableArray> objects = MutableArray::create();
    objects->addObject(inherited);
    objects->addObject(sized);

    Ref<MutableArray> read = document->documentObjectsFromData(document->dataFromDocumentObjects(objects.get()).get());
    ASSERT_TRUE(read);
    const StyleChange* kept = cast<Paragraph>(read->objectAtIndex(0))->blockAtIndex(1)->ownStyle();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->bold());
    EXPECT_EQ(kept->fontNameIndex(), 6);
    EXPECT_EQ(kept->fontSize(), 11.0f);
    EXPECT_EQ(cast<Paragraph>(read->objectAtIndex(1))->blockAtIndex(1)->ownStyle()->fontSize(), 10.0f);
}

// A record's size field holds sizes far past any page, which layout and drawing would measure
// words of beyond an int; what reads is held to the model's largest size.
TEST(LightByteFormat, SizesPastTheLargestTheModelLaysOutReadAsTheLargest) {
    const struct {
        float written;
        float read;
    } cases[] = {{12.0f, 12.0f},
                 {kLightMostFontSize, kLightMostFontSize},
                 {kLightMostFontSize + 1.0f, kLightMostFontSize},
                 {6.9e9f, kLightMostFontSize}};
    Ref<MutableArray> objects = MutableArray::create();
    for (const auto& entry : cases) objects->addObject(formatParagraph(u"word", formatStyle(entry.written, 1)));
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<MutableArray> read =
        container->documentObjectsFromData(container->dataFromDocumentObjects(objects.get()).get());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->count(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].written);
        const StyleChange* style = cast<Paragraph>(read->objectAtIndex(uint32_t(k)))->blockAtIndex(1)->ownStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->fontSize(), cases[k].read);
    }
}

// A table holding one cell whose form has the version and, for version 0, the 4 bytes it skips.
std::vector<uint8_t> tableWithCellForm(uint32_t version, uint32_t cellColour) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, 1);  // version
    AppendLE32(bytes, 1);  // one object
    AppendLE32(bytes, kLightTableKind);
    for (int k = 0; k < 2; ++k) AppendLE32(bytes, 0);  // width, left margin
    bytes.push_back(0);
    for (int k = 0; k < 3; ++k) AppendLE32(bytes, 0);  // number, level, alignment
    AppendLE32(bytes, 1);  // rows
    AppendLE32(bytes, 1);  // cells
    AppendLE32(bytes, version);
    if (version == 0) AppendLE32(bytes, 0xDEADBEEF);
    AppendLE32(bytes, 0);  // objects in the cell
    AppendLE32(bytes, cellColour);
    AppendLE32(bytes, 0x01020304);  // the outer form's colour
    return bytes;
}

TEST(LightByteFormat, ACellFormOfVersionZeroSkipsFourBytesBeforeItsCount) {
    for (uint32_t version : {0u, 1u, 2u}) {
        SCOPED_TRACE(version);
        Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
        const std::vector<uint8_t> bytes = tableWithCellForm(version, 0xCAFE00FF);
        Ref<MutableArray> read = container->documentObjectsFromData(Data::create(bytes).get());
        ASSERT_TRUE(read);
        auto* table = cast<Table>(read->objectAtIndex(0));
        ASSERT_TRUE(table);
        EXPECT_EQ(cast<TableRow>(table->GetObjectAtIndex(0))->cellAtIndex(0)->m_colBackground(), 0xCAFE00FFu);
        EXPECT_EQ(container->m_colBackground(), 0x01020304u);
    }
}

// Tables nested to the depth, each in the only cell of the one above.
std::vector<uint8_t> nestedTables(int depth) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, 1);
    for (int level = 0; level < depth; ++level) {
        AppendLE32(bytes, 1);
        AppendLE32(bytes, kLightTableKind);
        bytes.insert(bytes.end(), 21, 0);
        AppendLE32(bytes, 1);  // rows
        AppendLE32(bytes, 1);  // cells
        AppendLE32(bytes, 1);  // the cell form's version
    }
    AppendLE32(bytes, 0);  // the innermost cell is empty
    for (int level = 0; level < depth; ++level) AppendLE32(bytes, kLightNoColor);
    AppendLE32(bytes, kLightNoColor);
    return bytes;
}

TEST(LightByteFormat, MalformedDataReadsAsNothing) {
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    const std::vector<uint8_t> bytes = bytesOf(container->dataFromDocumentObjects(mixedSelection().get()).get());
    ASSERT_FALSE(bytes.empty());
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_FALSE(container->documentObjectsFromData(Data::create(bytes.data(), cut).get()));
    }
    std::vector<uint8_t> padded = bytes;
    padded.insert(padded.end(), 16, 0);
    Ref<MutableArray> read = container->documentObjectsFromData(Data::create(padded).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->count(), 3u);

    EXPECT_TRUE(container->documentObjectsFromData(Data::create(nestedTables(kLightMaximumTableDepth)).get()));
    EXPECT_FALSE(container->documentObjectsFromData(Data::create(nestedTables(kLightMaximumTableDepth + 1)).get()));

    // Counts far beyond the data end the read at the data's end.
    std::vector<uint8_t> huge;
    AppendLE32(huge, 1);
    AppendLE32(huge, 0xFFFFFFFF);
    EXPECT_FALSE(container->documentObjectsFromData(Data::create(huge).get()));
    EXPECT_FALSE(container->documentObjectsFromData(nullptr));
}

// A paragraph that claims a record of 4 GB, so that the form around it would pass the format's
// 32-bit lengths without a buffer of that size being made.
class LightFormatHugeParagraph : public Paragraph {
public:
    uint64_t serializedLength() const override { return uint64_t(1) << 32; }
};

TEST(LightByteFormat, AFormPastFourGigabytesIsNotMade) {
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<MutableArray> objects = MutableArray::create();
    objects->addObject(make<LightFormatHugeParagraph>());
    EXPECT_EQ(container->serializedLength(objects.get()), 12u + 4u + (uint64_t(1) << 32));
    EXPECT_FALSE(container->dataFromDocumentObjects(objects.get()));
}

// The text of a cell of a table written row by row, by row and column: none, a pair of surrogates
// and plain letters of several lengths.
std::u16string lightGridCellText(int32_t row, int32_t column) {
    if (row == 2 && column == 1) return std::u16string();
    return row == 1 ? std::u16string(u"\U0001F600 wide") : u"r" + std::u16string(1 + size_t(column), u'x');
}

// A cell of a table written row by row: its text, style and colour, by row and column.
void fillLightGridCell(TableCell* cell, int32_t row, int32_t column) {
    auto* block = cast<TextBlock>(cast<Paragraph>(cell->objects()->objectAtIndex(0))->blockAtIndex(0));
    const bool marked = (row + column) % 3 == 0;
    block->setText(String::create(lightGridCellText(row, column)).get());
    block->style()->setBold(marked);
    block->style()->setItalic(row % 2 == 1);
    block->style()->setColor(marked ? 0xFF0000FFu : kLightOpaqueBlack);
    if (marked) cell->SetCellBackgroundColor(0x00FF00FFu + uint32_t(column));
}

// The rows a worksheet's copy writes one at a time come out as the table holding them all does:
// headers, the cells' widths (seven cells do not share the row's width evenly), texts and colours.
TEST(LightByteFormat, ATableWrittenRowByRowIsTheFormOfTheWholeTable) {
    struct Case {
        int32_t rows, columns;
    };
    for (const Case c : {Case{1, 1}, Case{4, 3}, Case{3, 7}, Case{0, 2}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        const auto newTable = [](Ref<Document>& document) {
            document = make<Document>();
            document->setBackgroundColour(0x123456FFu);
            Ref<Table> table = make<Table>();
            document->addDocumentObject(table);
            return table;
        };
        const auto newRow = [&c](Table* table) {
            Ref<TableRow> row = table->NewRow();
            for (int32_t j = 0; j < c.columns; ++j) row->NewCell()->NewParagraph();
            return row;
        };
        Ref<Document> whole;
        Ref<Table> wholeTable = newTable(whole);
        for (int32_t i = 0; i < c.rows; ++i) {
            Ref<TableRow> row = newRow(wholeTable.get());
            for (int32_t j = 0; j < c.columns; ++j) fillLightGridCell(row->cellAtIndex(j), i, j);
        }
        Ref<MutableArray> objects = MutableArray::create();
        objects->addObject(wholeTable);
        const std::vector<uint8_t> expected = bytesOf(whole->dataFromDocumentObjects(objects.get()).get());
        ASSERT_FALSE(expected.empty());

        Ref<Document> byRows;
        Ref<Table> table = newTable(byRows);
        Ref<TableRow> row = newRow(table.get());
        const uint32_t background = c.columns > 0 ? row->cellAtIndex(0)->m_colBackground() : 0;
        LightTableRowWriter writer(byRows.get(), table.get(), uint32_t(c.rows));
        for (int32_t i = 0; i < c.rows; ++i) {
            for (int32_t j = 0; j < c.columns; ++j) {
                row->cellAtIndex(j)->SetCellBackgroundColor(background);
                fillLightGridCell(row->cellAtIndex(j), i, j);
            }
            writer.writeRow(row.get());
        }
        EXPECT_EQ(bytesOf(writer.finish().get()), expected);

        // The same rows with each text given apart: what the blocks hold is not written.
        Ref<Document> apart;
        Ref<Table> apartTable = newTable(apart);
        Ref<TableRow> apartRow = newRow(apartTable.get());
        LightTableRowWriter apartWriter(apart.get(), apartTable.get(), uint32_t(c.rows));
        for (int32_t i = 0; i < c.rows; ++i) {
            std::vector<std::u16string> texts;
            for (int32_t j = 0; j < c.columns; ++j) {
                TableCell* cell = apartRow->cellAtIndex(j);
                cell->SetCellBackgroundColor(background);
                fillLightGridCell(cell, i, j);
                cast<TextBlock>(cast<Paragraph>(cell->objects()->objectAtIndex(0))->blockAtIndex(0))
                    ->setText(String::create(std::u16string_view(i % 2 ? u"stale text" : u"")).get());
                texts.push_back(lightGridCellText(i, j));
            }
            const std::vector<std::u16string_view> views(texts.begin(), texts.end());
            apartWriter.writeRowWithTexts(apartRow.get(), views);
        }
        EXPECT_EQ(bytesOf(apartWriter.finish().get()), expected);
    }
}

// Texts given apart stand for one text block a cell: a row of cells holding anything else, or a
// count of texts that is not its cells', is refused rather than written with a text misplaced.
TEST(LightByteFormat, ARowWithItsTextsApartHasOneTextBlockACell) {
    struct Case {
        const char* name;
        int32_t texts;
        void (*shape)(TableRow* row);
        bool written;
    };
    const Case cases[] = {
        {"one text block a cell", 2, [](TableRow*) {}, true},
        {"a text fewer than cells", 1, [](TableRow*) {}, false},
        {"a text more than cells", 3, [](TableRow*) {}, false},
        {"a second paragraph", 2, [](TableRow* row) { row->cellAtIndex(1)->NewParagraph(); }, false},
        {"a second block", 2,
         [](TableRow* row) {
             cast<Paragraph>(row->cellAtIndex(0)->objects()->objectAtIndex(0))->NewTextBlock(true, true);
         },
         false},
        {"a picture block", 2,
         [](TableRow* row) {
             auto* paragraph = cast<Paragraph>(row->cellAtIndex(1)->objects()->objectAtIndex(0));
             paragraph->objects()->removeObjectAtIndex(0);
             paragraph->AddObject(make<ImageBlock>());
         },
         false},
        {"a table in a cell", 2,
         [](TableRow* row) {
             TableCell* cell = row->cellAtIndex(0);
             cell->objects()->removeObjectAtIndex(0);
             cell->AddObject(make<Table>());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        Ref<Table> table = make<Table>();
        document->addDocumentObject(table);
        Ref<TableRow> row = table->NewRow();
        for (int32_t j = 0; j < 2; ++j) row->NewCell()->NewParagraph();
        c.shape(row.get());
        const std::vector<std::u16string_view> texts(size_t(c.texts), u"text");
        LightTableRowWriter writer(document.get(), table.get(), 1);
        writer.writeRowWithTexts(row.get(), texts);
        EXPECT_EQ(bool(writer.finish()), c.written);
    }
}

TEST(LightByteFormat, ATableWrittenRowByRowNeedsTheRowsItAnnounced) {
    Ref<Document> document = make<Document>();
    Ref<Table> table = make<Table>();
    document->addDocumentObject(table);
    Ref<TableRow> row = table->NewRow();
    row->NewCell()->NewParagraph();
    LightTableRowWriter fewer(document.get(), table.get(), 2);
    fewer.writeRow(row.get());
    EXPECT_FALSE(fewer.finish());
    LightTableRowWriter more(document.get(), table.get(), 0);
    more.writeRow(row.get());
    EXPECT_FALSE(more.finish());
}

// The start of a PNG whose header asks for more pixels than the decoder allows.
std::vector<uint8_t> oversizedPNGHeader() {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R', 0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40, 8, 2, 0, 0, 0};
    const uint32_t crc = ZipHelper::CalculteCRC(chunk.data(), uint32_t(chunk.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(crc >> shift));
    return png;
}

TEST(LightByteFormat, APastedPictureThatDoesNotDecodeShowsAsAnEmptyFortyPixelBlock) {
    for (const std::vector<uint8_t>& png : {std::vector<uint8_t>{'n', 'o', 'p', 'e'}, oversizedPNGHeader()}) {
        std::vector<uint8_t> bytes;
        AppendLE32(bytes, 1);
        AppendLE32(bytes, 1);
        AppendLE32(bytes, kLightParagraphKind);
        bytes.insert(bytes.end(), 21, 0);
        AppendLE32(bytes, 1);
        AppendLE32(bytes, kLightImageBlockKind);
        bytes.insert(bytes.end(), 24, 0);
        AppendLE32(bytes, uint32_t(png.size()));
        bytes.insert(bytes.end(), png.begin(), png.end());
        AppendLE32(bytes, 360000);
        AppendLE32(bytes, 360000);
        testing::AppendLE16(bytes, 1000);
        testing::AppendLE16(bytes, 1000);
        AppendLE32(bytes, kLightNoColor);
        Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
        Ref<MutableArray> read = container->documentObjectsFromData(Data::create(bytes).get());
        ASSERT_TRUE(read);
        auto* image = cast<ImageBlock>(cast<Paragraph>(read->objectAtIndex(0))->blockAtIndex(1));
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->image());
        EXPECT_EQ(image->width(), 40);
        EXPECT_EQ(image->imageAttributes()->m_uiOriginalWidth, 360000u);
    }
}

// The independent reader sees our tree; we see the trees it writes.
TEST(LightByteFormat, TheIndependentReaderAndWriterAgreeWithOurs) {
    if (!testing::HavePythonModule("PIL")) GTEST_SKIP() << "python3-pil is not installed";
    testing::TemporaryFolder folder;
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    container->setBackgroundColour(0x0A0B0C0D);
    Ref<MutableArray> ours = mixedSelection();
    folder.write("ours", bytesOf(container->dataFromDocumentObjects(ours.get()).get()));
    testing::ToolRun run = testing::RunPythonChecker(lightFormatScript() + " dump " + folder.native("ours"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, describeLightSelection(ours.get(), 0x0A0B0C0D, false));

    run = testing::RunPythonChecker(lightFormatScript() + " names");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream names(run.output);
    int checked = 0;
    for (std::string name; std::getline(names, name);) {
        SCOPED_TRACE(name);
        const testing::ToolRun made =
            testing::RunPythonChecker(lightFormatScript() + " make " + name + " " + folder.native(name));
        ASSERT_EQ(made.status, 0) << made.output;
        Ref<DocumentObjectContainer> reader = make<DocumentObjectContainer>();
        Ref<MutableArray> read =
            reader->documentObjectsFromData(Data::create(testing::ReadFileBytes(folder.native(name))).get());
        ASSERT_TRUE(read);
        EXPECT_EQ(describeLightSelection(read.get(), reader->m_colBackground(), true), made.output);
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// Pasted data may hold a cell of nothing or a table of no rows, which the editor never makes: the
// caret and the undo of a paste find their places in a cell through its paragraphs, and lost their
// way in them. Made ready for a paste, a cell holds an empty paragraph at least, and rows of no
// cells and tables of no rows are left out.
TEST(LightByteFormat, PastedCellsOfNothingGetAParagraphAndRowsAndTablesOfNothingAreLeftOut) {
    Ref<Table> table = make<Table>();
    table->setWidth(200);
    table->NewRow();  // a first row of no cells
    Ref<TableRow> row = table->NewRow();
    Ref<TableCell> holdingARowlessTable = row->NewCell();
    holdingARowlessTable->NewTable()->setWidth(80);
    Ref<TableCell> empty = row->NewCell();
    Ref<TableCell> kept = row->NewCell();
    kept->addDocumentObject(formatParagraph(u"kept", formatStyle(10.0f, 1), 60));
    Ref<MutableArray> objects = MutableArray::create();
    objects->addObject(table);
    objects->addObject(make<Table>());

    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<MutableArray> read =
        container->documentObjectsFromData(container->dataFromDocumentObjects(objects.get()).get());
    ASSERT_TRUE(read);
    // The reader gives the tree as the bytes hold it.
    ASSERT_EQ(read->count(), 2u);
    PrepareLightObjectsForPaste(read.get());
    ASSERT_EQ(read->count(), 1u);
    auto* readTable = cast<Table>(read->objectAtIndex(0));
    ASSERT_TRUE(readTable);
    ASSERT_EQ(readTable->objects()->count(), 1u);
    TableRow* readRow = cast<TableRow>(readTable->GetObjectAtIndex(0));
    ASSERT_TRUE(readRow);
    ASSERT_EQ(readRow->cellCount(), 3);
    for (int32_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        TableCell* cell = readRow->cellAtIndex(k);
        ASSERT_EQ(cell->objects()->count(), 1u);
        auto* paragraph = cast<Paragraph>(cell->GetObjectAtIndex(0));
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(paragraph->textFromDocumentObject()->toUTF8(), "");
    }
    auto* keptParagraph = cast<Paragraph>(readRow->cellAtIndex(2)->GetObjectAtIndex(0));
    ASSERT_TRUE(keptParagraph);
    EXPECT_EQ(keptParagraph->textFromDocumentObject()->toUTF8(), "kept");
}

}  // namespace
}  // namespace tsr

/*
 * Converts documents between the light model and the engine's model in both directions and checks
 * what is carried, what changes unit and what is left behind. Most tests build a document on one
 * side, run one converter and read the result through the other model's objects; some then convert
 * back to see which values return changed. Small helpers build engine documents from lists of runs
 * and flatten light documents into lines of text, so that structure and text can be compared
 * together. The last test sends a document through a DOC file between the two conversions.
 */
#include "app/wordprocessor/light/EngineDocumentConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using ConvertedLines = std::vector<std::u16string>;

// Each paragraph of the container as a line of its blocks' text; a table's cells add theirs, in
// reading order, each line marked with the cell's "r.c:" place.
void collectConvertedLines(const DocumentObjectContainer* container, const std::u16string& prefix,
                           ConvertedLines& lines) {
    // A container without an object list counts as empty.
    const uint32_t count = container->objects() ? container->objects()->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject* object = container->GetObjectAtIndex(int32_t(i));
        if (auto* paragraph = cast<Paragraph>(object)) {
            std::u16string text = prefix;
            for (int32_t b = 0; b < paragraph->blockCount(); ++b)
                if (auto* block = cast<TextBlock>(paragraph->blockAtIndex(b)); block && block->text())
                    text += block->text()->u16();
            lines.push_back(text);
        } else if (auto* table = cast<Table>(object)) {
            const uint32_t rows = table->objects() ? table->objects()->count() : 0;
            for (uint32_t r = 0; r < rows; ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                // An object in the table that is not a row is passed over.
                for (int32_t c = 0; row && c < row->cellCount(); ++c) {
                    const std::string place = std::to_string(r) + "." + std::to_string(c) + ":";
                    // The prefix grows with each level: text y in cell 0.0 of a table that sits in
                    // cell 0.1 of another becomes "0.1:0.0:y".
                    collectConvertedLines(row->cellAtIndex(c), prefix + std::u16string(place.begin(), place.end()),
                                          lines);
                }
            }
        }
    }
}

ConvertedLines convertedLines(const Document* document) {
    ConvertedLines lines;
    collectConvertedLines(document, u"", lines);
    return lines;
}

// The index counts all objects of the document, tables included, and the result is null where the
// object is not a paragraph.
Paragraph* convertedParagraph(Document* document, int32_t index) {
    return cast<Paragraph>(document->GetObjectAtIndex(index));
}

// An engine document of one section with one paragraph per run list; each run's text as given.
Ref<Document1> engineDocumentOfRuns(const std::vector<std::vector<std::u16string>>& paragraphs) {
    Ref<Document1> engine = make<Document1>();
    // The index with all bits set adds at the end, here and in the calls below, so objects keep
    // the order of the lists.
    Section1* section = engine->GetDocumentContent()->NewSection(uint32_t(-1));
    for (const auto& runs : paragraphs) {
        Paragraph1* paragraph = section->NewParagraph(uint32_t(-1));
        for (const std::u16string& text : runs)
            paragraph->NewTextRun(uint32_t(-1))->SetText(String::create(text).get());
    }
    // Called once the tree is complete; tests that add sections, tables or runs to the returned
    // document call it again.
    engine->GetDocumentContent()->ClearCache();
    return engine;
}

// Looks in the first section alone, and gives null when that section is absent or the object there
// is not a paragraph.
Paragraph1* engineParagraphAt(Document1* engine, uint32_t index) {
    Section1* section = engine->GetSection(0);
    return section ? cast<Paragraph1>(section->GetObject(index)) : nullptr;
}

// Two paragraphs are used because a plain one and a list item take different paths for level,
// number and margin, and because line spacing has two meanings, a multiple and a point size.
TEST(EngineDocumentConversion, ParagraphFormattingGoesToTheEngineInItsUnits) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> margins = addParagraph(document.get(), u"margins");
    // The engine counts margins in inches, with 1440 twips to the inch: 720 becomes 0.5 and 1440
    // becomes 1.0.
    margins->setLeftMarginTwips(720);
    margins->setRightMarginTwips(1440);
    // Top and bottom margins are in points, 72 to the inch, so 9 becomes 0.125 inch.
    margins->setTopMargin(9);  // points, as "Space Above" sets them
    margins->setBottomMargin(0);
    margins->setAlignment(ParagraphStyle1::kAlignCenter);
    // As a multiplier the value counts 240ths of a line: 360 / 240 = 1.5. With the flag off, as
    // for the list item below, 18 is simply 18 points.
    margins->setLineSpacing(360);
    margins->setBLineSpacingIsMultiplier(true);
    Ref<Paragraph> list = addParagraph(document.get(), u"item");
    list->setBulletedNumber(true, 3);
    // The engine's level is one lower than the light one, so 2 arrives as 1.
    list->SetLevel(2);
    list->setLineSpacing(18);
    list->setBLineSpacingIsMultiplier(false);

    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    ASSERT_NE(engine, nullptr);
    // The call returns the setting it replaces, so false here shows that the conversion put the
    // setting back.
    EXPECT_FALSE(engine->SetInternalCallsAllowed(false)) << "internal calls left allowed";
    EXPECT_EQ(engine->GetSectionCount(), 1u);

    ParagraphStyle1* first = engineParagraphAt(engine.get(), 0)->GetParagraphStyle();
    ASSERT_NE(first, nullptr);
    MarginInfo* info = first->GetMarginInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_DOUBLE_EQ(info->GetLeftMargin(), 0.5);
    EXPECT_DOUBLE_EQ(info->GetRightMargin(), 1.0);
    EXPECT_DOUBLE_EQ(info->GetTopMargin(), 0.125);
    EXPECT_DOUBLE_EQ(info->GetBottomMargin(), 0.0);
    // The variables start with values other than the expected ones, so a getter that writes
    // nothing makes the test fail.
    int32_t alignment = -1;
    first->GetAlignment(&alignment);
    EXPECT_EQ(alignment, ParagraphStyle1::kAlignCenter);
    LineSpacing* spacing = first->GetLineSpacing();
    ASSERT_NE(spacing, nullptr);
    EXPECT_TRUE(spacing->IsMultiplier());
    EXPECT_DOUBLE_EQ(spacing->GetMultipler(), 1.5);
    EXPECT_DOUBLE_EQ(spacing->GetLineSpacingReduction_(), 0.0);
    bool isList = true;
    uint32_t level = 0;
    first->GetList(&isList);
    first->GetIndentLevel(&level);
    EXPECT_FALSE(isList);
    // Level 0 is one below the engine's first level, all bits set, which the engine's list
    // information holds at its top level.
    EXPECT_EQ(level, ListInfo::kMaxIndentLevel);

    ParagraphStyle1* second = engineParagraphAt(engine.get(), 1)->GetParagraphStyle();
    bool numbered = false;
    uint32_t number = 0;
    // isList still holds false from the first paragraph, so true has to come from this call.
    second->GetList(&isList);
    second->GetNumbered(&numbered);
    second->GetNumber(&number);
    second->GetIndentLevel(&level);
    EXPECT_TRUE(isList);
    EXPECT_TRUE(numbered);
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(level, 1u);
    ASSERT_NE(second->GetLineSpacing(), nullptr);
    EXPECT_FALSE(second->GetLineSpacing()->IsMultiplier());
    EXPECT_DOUBLE_EQ(second->GetLineSpacing()->GetPointSize(), 18.0);

    // And back: the same values, the list item's margin moved by the engine's list indent.
    Ref<Document> back = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(back, nullptr);
    // Going back multiplies by the same factors: 0.5 inch gives 720 twips, 0.125 inch gives 9
    // points and a multiple of 1.5 gives 360.
    Paragraph* again = convertedParagraph(back.get(), 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->leftMarginTwips(), 720);
    EXPECT_EQ(again->rightMarginTwips(), 1440);
    EXPECT_EQ(again->topMargin(), 9);
    EXPECT_EQ(again->alignment(), ParagraphStyle1::kAlignCenter);
    EXPECT_EQ(again->lineSpacing(), 360u);
    EXPECT_TRUE(again->bLineSpacingIsMultiplier());
    EXPECT_FALSE(again->isBulleted());
    // The item was given no left margin, yet it returns with one: 0 + 0.3 * 1440 = 432 twips. A
    // list item's margin is therefore not the same after a round trip.
    Paragraph* item = convertedParagraph(back.get(), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isBulleted());
    EXPECT_EQ(item->GetBulletNumber(), 3);
    EXPECT_EQ(item->GetLevel(), 2);
    EXPECT_EQ(item->lineSpacing(), 18u);
    EXPECT_FALSE(item->bLineSpacingIsMultiplier());
    EXPECT_EQ(item->leftMarginTwips(), 432) << "0.3 inch added to a list item's margin";
}

// Checks the conversion function alone first, then the same limits through a whole document, where
// the list indent is added as well.
TEST(EngineDocumentConversion, EngineMarginsBecomeSixteenBitTwips) {
    struct Case {
        double inches;
        int32_t twips;
    };
    // Inches times 1440, rounded and held to -32768 through 32767. 22.75 gives 32760 and still
    // fits, while 100 gives 144000 and is held to 32767. NaN compares false with both limits, so
    // it needs a result of its own, which is 0.
    const Case cases[] = {
        {0.5, 720},
        {-0.5, -720},
        {1.0 / 2880.0, 1},  // half a twip rounds away from zero
        {-1.0 / 2880.0, -1},
        {22.75, 32760},
        {100.0, 32767},  // would wrap to a negative margin
        {-100.0, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EngineMarginInchesToTwips(c.inches), c.twips) << c.inches;

    Ref<Document1> engine = engineDocumentOfRuns({{u"wide"}, {u"listed"}});
    // A new engine paragraph may have no style or margin object yet, so the GetOrCreate calls make
    // them before values are set.
    MarginInfo* wide = engineParagraphAt(engine.get(), 0)->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
    wide->SetLeftMargin_(100.0);
    wide->SetRightMargin_(0.5);
    ParagraphStyle1* listed = engineParagraphAt(engine.get(), 1)->GetOrCreateParagraphStyle();
    listed->SetList_(true);
    listed->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    Ref<Document> light = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(light, nullptr);
    // The left margin is compared in pixels, through the same conversion from the largest twip
    // value.
    EXPECT_EQ(convertedParagraph(light.get(), 0)->leftMargin(), TwipsToPixels(32767));
    EXPECT_EQ(convertedParagraph(light.get(), 0)->rightMarginTwips(), 720);
    // 0.5 inch is 720 twips, and the list indent adds 432, which makes 1152.
    EXPECT_EQ(convertedParagraph(light.get(), 1)->leftMarginTwips(), 1152);
}

TEST(EngineDocumentConversion, CharacterFormattingBothWays) {
    Ref<Document> document = make<Document>();
    // The paragraph gets no text of its own, so the styled block's run is the engine paragraph's
    // object 0.
    Ref<Paragraph> paragraph = addParagraph(document.get(), u"");
    // Takes a family other than the default one. A lost font name comes back as the default
    // family, so testing with the default would hide the loss.
    const int32_t family = FontManager::GetDefaultFontIndex() == 0 ? 1 : 0;
    Ref<StyleChange> style = make<StyleChange>(true, false, true, family, 10.5f, 0x336699FFu, 0xFFFF00FFu);
    paragraph->AddObject(lighttest::textBlock(u"styled", style));
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    ASSERT_NE(engine, nullptr);
    auto* run = cast<TextRun>(engineParagraphAt(engine.get(), 0)->GetObject(0));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetText()->u16(), u"styled");
    CharacterStyle* engineStyle = run->GetCharacterStyle();
    // Each flag starts as the opposite of what is expected, so a getter that leaves it alone is
    // noticed.
    bool bold = false, italic = true, underline = false;
    uint32_t colour = 0, highlight = 0;
    double size = 0;
    engineStyle->GetBold(&bold);
    engineStyle->GetItalic(&italic);
    engineStyle->GetUnderline(&underline);
    engineStyle->GetTextColor(&colour);
    engineStyle->GetHighlightColor(&highlight);
    engineStyle->GetFontSize(&size);
    ObjectRef name;
    engineStyle->GetFontName(&name);
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_TRUE(underline);
    EXPECT_EQ(colour, 0x336699FFu);
    EXPECT_EQ(highlight, 0xFFFF00FFu);
    // The engine keeps the half point; it is lost on the way back, where 10.5 becomes 10.
    EXPECT_DOUBLE_EQ(size, 10.5);
    ASSERT_NE(name.Str(), nullptr);
    // The light model knows a font family by index and the engine by name, so the name is what
    // must match here and must lead back to the same index below.
    EXPECT_EQ(name.Str()->u16(), GetFontFamilyName(family)->u16());

    Ref<Document> back = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(back, nullptr);
    auto* block = cast<TextBlock>(convertedParagraph(back.get(), 0)->blockAtIndex(0));
    ASSERT_NE(block, nullptr);
    StyleChange* again = block->ownStyle();
    ASSERT_NE(again, nullptr);
    // Seven low bits, as many as the properties checked below: the returned block states each of
    // them itself and leaves none to be inherited.
    EXPECT_EQ(again->mask(), 0x7F);
    EXPECT_TRUE(again->bold());
    EXPECT_FALSE(again->italic());
    EXPECT_TRUE(again->underline());
    EXPECT_EQ(again->color(), 0x336699FFu);
    EXPECT_EQ(again->backColor(), 0xFFFF00FFu);
    EXPECT_EQ(again->fontSize(), 10.0f) << "whole points only";
    EXPECT_EQ(again->fontNameIndex(), family);
}

// An engine size far past any page is held to the largest the light model lays out.
TEST(EngineDocumentConversion, EngineSizesPastTheLightModelsLargestComeBackAsTheLargest) {
    // 1638.5 is still within the limit and just loses its fraction. 3.2e243 is far beyond what a
    // float can hold, so the size has to be limited while it is still a double.
    const struct {
        double engine;
        float light;
    } cases[] = {{1638.5, 1638.0f}, {1639.0, kLightMostFontSize}, {3.2e243, kLightMostFontSize}};
    for (const auto& entry : cases) {
        // Names the size in each failure message, since all cases share the same checks.
        SCOPED_TRACE(entry.engine);
        Ref<Document1> engine = engineDocumentOfRuns({{u"big"}});
        cast<TextRun>(engineParagraphAt(engine.get(), 0)->GetObject(0))
            ->GetOrCreateCharacterStyle()
            ->SetFontSize(entry.engine);
        Ref<Document> light = CreateDocumentFromEngineDocument(engine.get());
        ASSERT_NE(light, nullptr);
        StyleChange* style = cast<TextBlock>(convertedParagraph(light.get(), 0)->blockAtIndex(0))->ownStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->fontSize(), entry.light);
    }
}

// The run is given no character style, so the values must come from what the engine resolves for
// it. The conversion writes them into the block's own style instead of leaving that empty.
TEST(EngineDocumentConversion, AnEngineRunWithoutOwnFormattingTakesWhatItResolvesTo) {
    Ref<Document1> engine = engineDocumentOfRuns({{u"plain"}});
    Ref<Document> light = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(light, nullptr);
    StyleChange* style = cast<TextBlock>(convertedParagraph(light.get(), 0)->blockAtIndex(0))->ownStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->fontSize(), 11.0f);
    EXPECT_FALSE(style->bold());
    EXPECT_EQ(style->fontNameIndex(), GetFontFamilyIndex(nullptr)) << "an unknown family is the default one";
}

TEST(EngineDocumentConversion, LineBreaksInsideEngineRunsMakeParagraphs) {
    // blocksInLast is the block count of the last light paragraph, which shows whether a run went
    // on in an open paragraph or began a new one.
    struct Case {
        const char* what;
        std::vector<std::u16string> runs;
        ConvertedLines lines;
        int32_t blocksInLast;
    };
    // CR and LF each end a paragraph, so CR LF gives two breaks with an empty paragraph between. A
    // new paragraph is made only when something follows the break. In the last case "ab" ends at
    // the CR, "cd" opens a second paragraph and the next run adds "ef" to it. A paragraph made by
    // a break has one block more than its pieces of text, hence 2 for "cd" and 3 for "cd" with
    // "ef"; the extra one adds no text.
    const Case cases[] = {
        {"CR between letters", {u"ab\rcd"}, {u"ab", u"cd"}, 2},
        {"LF between letters", {u"ab\ncd"}, {u"ab", u"cd"}, 2},
        {"CR LF leaves an empty paragraph", {u"ab\r\ncd"}, {u"ab", u"", u"cd"}, 2},
        {"a break at the run's end starts nothing", {u"ab\r"}, {u"ab"}, 1},
        {"a break alone", {u"\r"}, {u""}, 1},
        {"two runs share the paragraph", {u"ab", u"cd"}, {u"abcd"}, 2},
        {"the second run goes on after the first's break", {u"ab\rcd", u"ef"}, {u"ab", u"cdef"}, 3},
    };
    for (const Case& c : cases) {
        Ref<Document1> engine = engineDocumentOfRuns({c.runs});
        // Set on the single engine paragraph, so the loop below can check that every paragraph
        // split from it takes the same formatting.
        engineParagraphAt(engine.get(), 0)->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
        Ref<Document> light = CreateDocumentFromEngineDocument(engine.get());
        ASSERT_NE(light, nullptr) << c.what;
        EXPECT_EQ(convertedLines(light.get()), c.lines) << c.what;
        const int32_t count = int32_t(light->objects()->count());
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(convertedParagraph(light.get(), i)->alignment(), ParagraphStyle1::kAlignRight) << c.what;
        EXPECT_EQ(convertedParagraph(light.get(), count - 1)->blockCount(), c.blocksInLast) << c.what;
    }
}

// The two directions differ: towards the engine a table keeps its rows, cells and cell colours but
// not its cell text, while from the engine the text and nested tables come too.
TEST(EngineDocumentConversion, TablesCarryTheirShapeTowardsTheEngineAndTheirTextBack) {
    Ref<Document> document = make<Document>();
    // Two rows of two cells, the last cell with two paragraphs. A single cell gets a colour, so
    // that a colour put in the wrong cell is noticed.
    Ref<Table> table = addTable(document.get(), {{{u"a"}, {u"b"}}, {{u"c"}, {u"d", u"e"}}});
    auto* row = cast<TableRow>(table->GetObjectAtIndex(1));
    row->cellAtIndex(1)->SetCellBackgroundColor(0x00FF00FFu);
    addParagraph(document.get(), u"after");
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    ASSERT_NE(engine, nullptr);
    auto* engineTable = cast<Table1>(engine->GetSection(0)->GetObject(0));
    ASSERT_NE(engineTable, nullptr);
    ASSERT_EQ(engineTable->GetRowCount(), 2u);
    for (uint32_t r = 0; r < 2; ++r) {
        auto* engineRow = cast<TableRow1>(engineTable->GetObject(r));
        ASSERT_EQ(engineRow->GetObjectCount(), 2u);
        for (uint32_t c = 0; c < 2; ++c) {
            auto* cell = cast<TableCell1>(engineRow->GetObject(c));
            // Only the cell at row 1, column 1 was given a colour; the other three must arrive
            // with the value of a cell that has none set.
            EXPECT_EQ(cell->m_colBackground, r == 1 && c == 1 ? 0x00FF00FFu : 0xFFFFFF00u);
            for (uint32_t i = 0; i < cell->GetObjectCount(); ++i) {
                auto* paragraph = cast<Paragraph1>(cell->GetObject(i));
                // A cell may hold paragraphs as long as they have no runs, and objects of other
                // kinds pass.
                EXPECT_TRUE(!paragraph || paragraph->GetObjectCount() == 0) << "cell text is not carried";
            }
        }
    }
    // The paragraph after the table must stay second in the section, with its text, even though
    // the cells lost theirs.
    auto* after = cast<Paragraph1>(engine->GetSection(0)->GetObject(1));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(cast<TextRun>(after->GetObject(0))->GetText()->u16(), u"after");

    // From the engine, cells bring their text and the tables inside them.
    Ref<Document1> filled = engineDocumentOfRuns({});
    Section1* section = filled->GetSection(0);
    Table1* outer = section->NewTable(uint32_t(-1));
    TableRow1* outerRow = outer->NewRow(uint32_t(-1));
    TableCell1* textCell = outerRow->NewCell(uint32_t(-1));
    textCell->m_colBackground = 0x123456FFu;
    // A new engine cell already has a paragraph at index 0, so the run goes there and no paragraph
    // is added first.
    cast<Paragraph1>(textCell->GetObject(0))->NewTextRun(uint32_t(-1))->SetText(String::literal(u"x").get());
    TableCell1* nestCell = outerRow->NewCell(uint32_t(-1));
    // Makes a table of one row and one cell inside the second cell and keeps that innermost cell.
    TableCell1* inner = nestCell->NewTable(uint32_t(-1))->NewRow(uint32_t(-1))->NewCell(uint32_t(-1));
    cast<Paragraph1>(inner->GetObject(0))->NewTextRun(uint32_t(-1))->SetText(String::literal(u"y").get());
    filled->GetDocumentContent()->ClearCache();
    Ref<Document> light = CreateDocumentFromEngineDocument(filled.get());
    ASSERT_NE(light, nullptr);
    auto* lightTable = cast<Table>(light->GetObjectAtIndex(0));
    ASSERT_NE(lightTable, nullptr);
    auto* lightRow = cast<TableRow>(lightTable->GetObjectAtIndex(0));
    ASSERT_EQ(lightRow->cellCount(), 2);
    EXPECT_EQ(lightRow->cellAtIndex(0)->m_colBackground(), 0x123456FFu);
    const ConvertedLines lines = convertedLines(light.get());
    // The lines are searched, not compared as a whole, so further lines from the cells, such as
    // empty paragraphs, make no difference.
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"0.0:x"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"0.1:0.0:y"), lines.end()) << "the nested table's text";
}

// A light document has no sections here: the paragraphs of the first one become its content and
// those of any later section are left out.
TEST(EngineDocumentConversion, OnlyTheFirstSectionComesBack) {
    Ref<Document1> engine = engineDocumentOfRuns({{u"first"}});
    Paragraph1* second = engine->GetDocumentContent()->NewSection(uint32_t(-1))->NewParagraph(uint32_t(-1));
    second->NewTextRun(uint32_t(-1))->SetText(String::literal(u"second").get());
    engine->GetDocumentContent()->ClearCache();
    // Makes sure that there really is a second section to leave out.
    ASSERT_EQ(engine->GetSectionCount(), 2u);
    Ref<Document> light = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(convertedLines(light.get()), ConvertedLines{u"first"});
    // Null gives null in both directions.
    EXPECT_EQ(CreateDocumentFromEngineDocument(nullptr), nullptr);
    EXPECT_EQ(CreateEngineDocumentFromDocument(nullptr), nullptr);
}

// The paragraph holds plain text, a link and a picture block. The link becomes an ordinary run
// with its visible text, and the picture gives no run at all, so three pieces turn into two.
TEST(EngineDocumentConversion, PicturesAndLinkAddressesStayBehind) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = addParagraph(document.get(), u"see ");
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    link->setText(String::literal(u"here").get());
    link->setUrlString(String::literal(u"https://example.org/").get());
    paragraph->AddObject(link);
    paragraph->NewImageBlock(true);
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    ASSERT_NE(engine, nullptr);
    Paragraph1* engineParagraph = engineParagraphAt(engine.get(), 0);
    ASSERT_EQ(engineParagraph->GetObjectCount(), 2u) << "two text runs, no picture";
    // Run 0 is "see ", so the link's text has to be the next one.
    EXPECT_EQ(cast<TextRun>(engineParagraph->GetObject(1))->GetText()->u16(), u"here");
}

// Light document to a DOC file and back through the engine's reader: the text survives the
// engine's writer and reader.
TEST(EngineDocumentConversion, ADocumentSurvivesADOCFile) {
    // An empty paragraph, letters outside any single 8-bit character set, and a tab inside a line
    // are the parts that a file format could drop or change.
    const ConvertedLines source = {u"Alpha", u"", u"\u03B1\u03B2\u03B3 \u4E2D\u6587", u"tab\there"};
    Ref<Document> document = make<Document>();
    for (const std::u16string& line : source) addParagraph(document.get(), line);
    Ref<Document1> engine = CreateEngineDocumentFromDocument(document.get());
    ASSERT_NE(engine, nullptr);
    testing::TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    // Must succeed before the file is read again below; the same error object serves both calls.
    ASSERT_TRUE(
        DOCReaderWriter::DocumentToDOCFile(engine.get(), folder.engine("notes.doc").get(), error.get(), nullptr));
    Ref<Document1> read = DOCReaderWriter::DocumentFromDOCFile(folder.engine("notes.doc").get(), error.get(), nullptr);
    ASSERT_NE(read, nullptr);
    Ref<Document> back = CreateDocumentFromEngineDocument(read.get());
    ASSERT_NE(back, nullptr);
    // The lines join the blocks of each paragraph, so it doesn't matter if the reader divides the
    // text into other runs. Formatting is not compared.
    EXPECT_EQ(convertedLines(back.get()), source);
}

}  // namespace
}  // namespace tsr

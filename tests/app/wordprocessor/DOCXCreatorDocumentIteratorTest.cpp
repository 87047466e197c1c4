// Light documents written as word-processing packages, read back from the saved archive: page
// margins, paragraph margins, lists and spacing, run text and formatting, tables with their cell
// colours, and pictures with their parts and sizes.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::textBlock;

// The saved archive of the document's package; fails the test when no package is made.
testing::SavedArchive lightDOCXArchive(Document* document) {
    // A function that returns a value cannot use the fatal ASSERT macros, so a missing package is
    // only recorded as a failure here. The archive is then built from null and the caller goes on.
    Ref<DOCXDocument> package = CreateDOCXDocumentFromDocument(document);
    EXPECT_NE(package, nullptr);
    // The saved data is a temporary that lives until the end of this statement, long enough for
    // the archive to be built from it.
    return testing::SavedArchive(package ? package->SaveToData().get() : nullptr);
}

std::string lightDOCXBody(Document* document) { return lightDOCXArchive(document).text("word/document.xml"); }

// Every match of the pattern's first group, in order.
std::vector<std::string> lightDOCXMatches(const std::string& text, const std::string& pattern) {
    // The pattern needs at least one group, since only group 1 is collected. The dot does not
    // match a line break in this grammar, so an element has to stand on one line to be found.
    std::vector<std::string> found;
    // The iterator refers to the expression and does not own it, so the expression must be a named
    // object that outlives the loop.
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// The paragraphs' elements, in order (those inside cells included).
std::vector<std::string> lightDOCXParagraphs(const std::string& body) {
    // The lazy match stops at the first closing tag, which keeps neighbouring paragraphs apart.
    // The opening tag is matched whole, so paragraph properties are not taken for a paragraph. The
    // second form catches a paragraph with no content.
    return lightDOCXMatches(body, "(<w:p>.*?</w:p>|<w:p/>)");
}

// The run texts of the paragraph element in order, as the file has them.
std::string lightDOCXRunText(const std::string& paragraph) {
    std::string text;
    // After the t only a space or the closing bracket may follow, so tabs and table elements are
    // not taken for text. Entities are left as they stand, and an ampersand comes back as &amp;.
    for (const std::string& piece : lightDOCXMatches(paragraph, "<w:t(?: [^>]*)?>([^<]*)</w:t>")) text += piece;
    return text;
}

Ref<StyleChange> lightDOCXStyle(bool bold, bool italic, bool underline, int32_t font, float size, uint32_t color,
                                uint32_t backColor) {
    // Size is in points. Colours are red, green, blue and then alpha from the highest byte down:
    // 0xFF0000FF is opaque red and 0xFF000000 is red that is fully transparent.
    return make<StyleChange>(bold, italic, underline, font, size, color, backColor);
}

TEST(DOCXCreatorDocumentIterator, EmptyDocumentWritesTheEmptyBodyWithInchMargins) {
    Ref<Document> document = make<Document>();
    testing::SavedArchive archive = lightDOCXArchive(document.get());
    ASSERT_TRUE(archive.valid());
    const std::string body = archive.text("word/document.xml");
    EXPECT_TRUE(lightDOCXParagraphs(body).empty()) << body;
    // Margins are in twips, 1440 to the inch.
    EXPECT_NE(body.find("<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\""),
              std::string::npos)
        << body;
    EXPECT_FALSE(archive.has("word/media/image1.png"));
}

TEST(DOCXCreatorDocumentIterator, TheStackIsBalancedAfterTheWalkAndAHeaderWalk) {
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"before");
    // The braces nest as rows, cells and a cell's paragraphs. The first row has two cells, the
    // second of them with two paragraphs, and the second row has one cell, so the walk enters and
    // leaves containers of unequal size.
    lighttest::addTable(document.get(), {{{u"a"}, {u"b", u"c"}}, {{u"d"}}});
    addParagraph(document.get(), u"after");
    Ref<DOCXDocument> package = make<DOCXDocument>();
    // The package gets its main document here, which the iterator needs as its first container, so
    // this comes before init.
    DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
    auto iterator = make<DOCXCreatorDocumentIterator>();
    iterator->init(package.get());
    // One entry is the resting depth: the body that top-level objects are added to.
    ASSERT_EQ(iterator->stackDepth(), 1u);
    ASSERT_TRUE(document->Iterate(iterator.get()));
    EXPECT_EQ(iterator->stackDepth(), 1u);
    // Paragraph, table, paragraph. The four paragraphs in cells belong to the table. Had a
    // container been left on the stack, "after" would have gone into it and the count would be 2.
    EXPECT_EQ(package->m_pDOCXMainDocument->GetDocumentObjectCount(), 3u);

    // A header walked into a container of its own leaves the stack as it found it.
    Ref<DocumentHeaderFooter> header = make<DocumentHeaderFooter>();
    addParagraph(header.get(), u"header");
    Ref<DOCXDocument> other = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocument(other.get(), false);
    ASSERT_TRUE(iterator->SetupHeaderFooter(header.get(), other->m_pDOCXMainDocument.get(), 1, 0));
    EXPECT_EQ(iterator->stackDepth(), 1u);
    // The header's paragraph goes to the container it was given, and the body walked earlier keeps
    // its three objects.
    EXPECT_EQ(other->m_pDOCXMainDocument->GetDocumentObjectCount(), 1u);
    EXPECT_EQ(package->m_pDOCXMainDocument->GetDocumentObjectCount(), 3u);
}

TEST(DOCXCreatorDocumentIterator, HeadersAndFootersAreNotWritten) {
    Ref<Document> document = make<Document>();
    document->m_pDefaultHeader = make<DocumentHeaderFooter>();
    addParagraph(document->m_pDefaultHeader.get(), u"header text");
    addParagraph(document.get(), u"body text");
    // Only the main document part is read, so the test shows that the header's text does not leak
    // into the body.
    const std::string body = lightDOCXBody(document.get());
    EXPECT_EQ(lightDOCXParagraphs(body).size(), 1u) << body;
    EXPECT_EQ(body.find("header text"), std::string::npos);
}

TEST(DOCXCreatorDocumentIterator, ParagraphMarginsListsAndSpacing) {
    struct Case {
        const char* name;
        std::function<void(Paragraph*)> setup;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        {"left margin 360", [](Paragraph* p) { p->setLeftMarginTwips(360); }, {"<w:ind w:left=\"360\""}, {"<w:numPr>"}},
        {"all four margins",
         [](Paragraph* p) {
             // Left and right margins are set in twips and written as they are. Top and bottom are
             // set in points and written in twips, 20 to the point: 6 becomes 120 and 12 becomes
             // 240.
             p->setLeftMarginTwips(36);
             p->setRightMarginTwips(72);
             p->setTopMargin(6);  // points, as "Space Above" sets them
             p->setBottomMargin(12);
         },
         {"w:left=\"36\"", "w:right=\"72\"", "w:before=\"120\"", "w:after=\"240\""},
         {}},
        {"margin past 16 bits held at the end",
         [](Paragraph* p) { p->setLeftMarginTwips(40000); },
         {"<w:ind w:left=\"32767\""},
         {}},
        {"bulleted level 1 keeps its margins",
         [](Paragraph* p) {
             p->setLeftMarginTwips(360);
             p->setBottomMargin(6);
             p->setBulletedAndIndent(true, false);
             // Levels count from 1 in the light document and from 0 in the file, so level 1 is
             // written as 0 and level 2 as 1. Level 0 and the lowest 32-bit number are also
             // written as 0. The latter must be caught before 1 is taken off, as that would
             // overflow.
             p->SetLevel(1);
         },
         {"<w:ilvl w:val=\"0\"/>", "<w:ind w:left=\"360\"", "w:after=\"120\""},
         {"w:right="}},
        {"bulleted level 2",
         [](Paragraph* p) { p->setBulletedAndIndent(true, false), p->SetLevel(2); },
         {"<w:ilvl w:val=\"1\"/>"},
         {}},
        {"bulleted without a level",
         [](Paragraph* p) { p->setBulletedAndIndent(true, false), p->SetLevel(0); },
         {"<w:ilvl w:val=\"0\"/>"},
         {}},
        {"bulleted at the lowest level a 32-bit number holds",
         [](Paragraph* p) { p->setBulletedAndIndent(true, false), p->SetLevel(INT32_MIN); },
         {"<w:ilvl w:val=\"0\"/>"},
         {}},
        {"numbered level 1",
         [](Paragraph* p) {
             // No margin is set on this item, so no indent may be written over the one that its
             // list provides.
             p->setBulleted(true, false, true);
             p->SetLevel(1);
         },
         {"<w:ilvl w:val=\"0\"/>"},
         {"<w:ind "}},
        {"multiplier spacing 360",
         [](Paragraph* p) {
             // With the "auto" rule the file counts in 240ths of a line, so 360 means one and a
             // half lines. The same number as point spacing, in the next case, writes no line
             // attribute at all.
             p->setLineSpacing(360);
             p->setBLineSpacingIsMultiplier(true);
         },
         {"w:line=\"360\" w:lineRule=\"auto\"/>"},
         {}},
        {"point spacing not written",
         [](Paragraph* p) {
             p->setLineSpacing(360);
             p->setBLineSpacingIsMultiplier(false);
         },
         {},
         {"w:line="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        c.setup(addParagraph(document.get(), u"text").get());
        // Looking only inside the paragraph matters for the absent texts, because the section's
        // page margins also have left and right attributes.
        const std::vector<std::string> paragraphs = lightDOCXParagraphs(lightDOCXBody(document.get()));
        ASSERT_EQ(paragraphs.size(), 1u);
        // The expected texts include the closing quote, so a left margin of 36 is not satisfied by
        // 360.
        for (const std::string& text : c.present)
            EXPECT_NE(paragraphs[0].find(text), std::string::npos) << text << "\n" << paragraphs[0];
        for (const std::string& text : c.absent) EXPECT_EQ(paragraphs[0].find(text), std::string::npos) << text;
        EXPECT_EQ(lightDOCXRunText(paragraphs[0]), "text");
    }
}

TEST(DOCXCreatorDocumentIterator, NumberedAndBulletedItemsGoToTheirOwnLists) {
    Ref<Document> document = make<Document>();
    for (bool numbered : {true, true, false}) {
        Ref<Paragraph> paragraph = addParagraph(document.get(), numbered ? u"n" : u"b");
        // The third argument makes the item numbered. Numbered items set the bulleted flag as
        // well, so that flag alone cannot tell the two lists apart.
        paragraph->setBulleted(true, false, numbered);
        paragraph->SetLevel(1);
    }
    testing::SavedArchive archive = lightDOCXArchive(document.get());
    const std::vector<std::string> ids =
        lightDOCXMatches(archive.text("word/document.xml"), "<w:numId w:val=\"(\\d+)\"");
    ASSERT_EQ(ids.size(), 3u);
    // The two numbered items share a list, or the second would start again at 1. The bulleted one
    // has to point to another.
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    const std::string numbering = archive.text("word/numbering.xml");
    EXPECT_NE(numbering.find("w:val=\"bullet\""), std::string::npos) << numbering;
    EXPECT_NE(numbering.find("w:val=\"decimal\""), std::string::npos) << numbering;
}

TEST(DOCXCreatorDocumentIterator, RunTextDropsControlsAndKeepsTabsAndMarkup) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = make<Paragraph>();
    // The escape takes exactly four digits, so the c after it is a letter of the text. XML 1.0
    // does not allow this control character even as an entity, so it has to be dropped or the part
    // could not be parsed.
    paragraph->AddObject(textBlock(u"a\tb\u0001c & <d>"));
    // This block starts with a tab, which shows that a tab at the edge of a run is kept as well as
    // one inside it.
    paragraph->AddObject(textBlock(u"\tend"));
    document->addDocumentObject(paragraph);
    const std::string body = lightDOCXBody(document.get());
    const std::vector<std::string> paragraphs = lightDOCXParagraphs(body);
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(lightDOCXRunText(paragraphs[0]), "a\tbc &amp; &lt;d&gt;\tend");
    // The whole part is searched, since one such character anywhere would spoil it.
    EXPECT_EQ(body.find('\x01'), std::string::npos);
}

TEST(DOCXCreatorDocumentIterator, RunFormattingFromTheEffectiveStyle) {
    struct Case {
        const char* name;
        Ref<StyleChange> style;
        std::vector<std::string> present, absent;
    };
    const int32_t font = 1;
    // The name comes from the same lookup the styles use, so the test does not depend on which
    // font has this index.
    const std::string family = StyleObject::fontDisplayNameFromIndex(font)->toUTF8();
    // Sizes are written in half points: 14 becomes 28 and 12 becomes 24. A highlight in the file
    // is one of a fixed set of names, so yellow can be written, while 0x123456 has no name and is
    // left out. A colour whose alpha is 0 writes neither a text colour nor a highlight.
    const std::vector<Case> cases = {
        {"red bold italic underlined 14 points",
         lightDOCXStyle(true, true, true, font, 14.0f, 0xFF0000FF, kLightNoColor),
         {"<w:rFonts w:ascii=\"" + family + "\"", "<w:b/>", "<w:i/>", "<w:u w:val=\"single\"/>", "<w:sz w:val=\"28\"/>",
          "<w:color w:val=\"FF0000\"/>"},
         {"<w:highlight"}},
        {"plain black on a yellow highlight",
         lightDOCXStyle(false, false, false, 0, 12.0f, kLightOpaqueBlack, 0xFFFF00FF),
         {"<w:color w:val=\"000000\"/>", "<w:highlight w:val=\"yellow\"/>", "<w:sz w:val=\"24\"/>"},
         {"<w:b/>", "<w:i/>", "w:val=\"single\""}},
        {"a background without a highlight name",
         lightDOCXStyle(false, false, false, 0, 12.0f, 0x123456FF, 0x123456FF),
         {"<w:color w:val=\"123456\"/>"},
         {"<w:highlight"}},
        {"transparent colours",
         lightDOCXStyle(false, false, false, 0, 12.0f, 0xFF000000, 0xFFFF0000),
         {},
         {"<w:highlight", "<w:color"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        Ref<Paragraph> paragraph = make<Paragraph>();
        paragraph->AddObject(textBlock(u"styled", c.style));
        document->addDocumentObject(paragraph);
        const std::string body = lightDOCXBody(document.get());
        for (const std::string& text : c.present) EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
        for (const std::string& text : c.absent) EXPECT_EQ(body.find(text), std::string::npos) << text;
    }

    // A link writes its text but not its address; a block without a style of its own takes the
    // document's default paragraph style (10 points).
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = make<Paragraph>();
    Ref<HyperTextBlock> link = make<HyperTextBlock>();
    link->setText(String::literal(u"site").get());
    link->setUrlString(String::literal(u"http://example.com/").get());
    paragraph->AddObject(link);
    document->addDocumentObject(paragraph);
    const std::string body = lightDOCXBody(document.get());
    // Exactly one piece of text is expected, so an address added to the run would fail here too.
    EXPECT_EQ(lightDOCXRunText(lightDOCXParagraphs(body).at(0)), "site");
    EXPECT_EQ(body.find("example.com"), std::string::npos);
    // Ten points are 20 half points.
    EXPECT_NE(body.find("<w:sz w:val=\"20\"/>"), std::string::npos) << body;
}

Ref<Table> lightDOCXColouredTable(Document* document, const std::vector<std::vector<std::u16string>>& rows,
                                  uint32_t firstColour) {
    Ref<Table> table = document->NewTable();
    // The colour numbers the cells in the order they are made: each step adds one to the red byte,
    // so 0x10FF00FF is followed by 0x11FF00FF. The fills read back then show which cell each came
    // from.
    uint32_t colour = firstColour;
    for (const auto& texts : rows) {
        Ref<TableRow> row = table->NewRow();
        for (const std::u16string& text : texts) {
            Ref<TableCell> cell = row->NewCell();
            addParagraph(cell.get(), text);
            cell->SetCellBackgroundColor(colour);
            colour += 0x01000000;
        }
    }
    return table;
}

// Shorter rows are filled up with cells that have an empty paragraph and no colour. With rows of 1
// and 3 the grid has 3 columns and 6 cells but only 4 fills, 10FF00 to 13FF00.
TEST(DOCXCreatorDocumentIterator, TablesGetTheWidestRowsColumnsAndTheirCellColours) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::u16string>> rows;
        size_t columns;
        std::vector<std::string> cellTexts;  // row by row, every cell of the grid
        std::vector<std::string> fills;
    };
    const std::vector<Case> cases = {
        {"2 x 3",
         {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}},
         3,
         {"a", "b", "c", "d", "e", "f"},
         {"10FF00", "11FF00", "12FF00", "13FF00", "14FF00", "15FF00"}},
        {"second row wider",
         {{u"a"}, {u"b", u"c", u"d"}},
         3,
         {"a", "", "", "b", "c", "d"},
         {"10FF00", "11FF00", "12FF00", "13FF00"}},
        {"first row wider", {{u"a", u"b"}, {u"c"}}, 2, {"a", "b", "c", ""}, {"10FF00", "11FF00", "12FF00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        lightDOCXColouredTable(document.get(), c.rows, 0x10FF00FF);
        const std::string body = lightDOCXBody(document.get());
        EXPECT_EQ(testing::Occurrences(body, "<w:gridCol "), c.columns) << body;
        // A row may be written with or without attributes, so both openings are counted. Neither
        // matches the row's properties element.
        EXPECT_EQ(testing::Occurrences(body, "<w:tr>") + testing::Occurrences(body, "<w:tr "), c.rows.size());
        std::vector<std::string> cells = lightDOCXMatches(body, "<w:tc>(.*?)</w:tc>");
        ASSERT_EQ(cells.size(), c.cellTexts.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            // Every cell holds a paragraph, as the schema asks, even one the row did not fill.
            const std::vector<std::string> paragraphs = lightDOCXParagraphs(cells[i]);
            ASSERT_EQ(paragraphs.size(), 1u) << cells[i];
            EXPECT_EQ(lightDOCXRunText(paragraphs[0]), c.cellTexts[i]) << i;
        }
        // The whole lists are compared, so a filled-up cell that was given a colour would fail, as
        // would two colours in the wrong order.
        EXPECT_EQ(lightDOCXMatches(body, "<w:shd [^>]*w:fill=\"([0-9A-F]{6})\""), c.fills);
    }
}

TEST(DOCXCreatorDocumentIterator, AnEmptyCellStillHoldsAParagraph) {
    Ref<Document> document = make<Document>();
    // The first cell is made with no paragraph at all, unlike those of the coloured tables, so the
    // writer has to supply one for a cell that does exist.
    lighttest::addTable(document.get(), {{{}, {u"x"}}});
    const std::vector<std::string> cells = lightDOCXMatches(lightDOCXBody(document.get()), "<w:tc>(.*?)</w:tc>");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(lightDOCXParagraphs(cells[0]).size(), 1u) << cells[0];
}

// A picture block of the kind with bytes of its own, at a natural size in twips and the ratios.
Ref<ImageBlock> lightDOCXPicture(int32_t type, uint32_t width, uint32_t height, uint16_t xRatio, uint16_t yRatio,
                                 const std::string& bytes) {
    Ref<ImageBlock> block = make<ImageBlock>();
    ImageAttributes* image = block->imageAttributes();
    image->m_type = type;
    // The ratios are thousandths of the natural size: a width of 1440 twips at 500 is shown as
    // 720.
    image->m_uiOriginalWidth = width;
    image->m_uiOriginalHeight = height;
    image->m_usXRatio = xRatio;
    image->m_usYRatio = yRatio;
    // The bytes need not form a real picture, because the tests only check that they reach the
    // media part unchanged.
    image->SetData(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    return block;
}

TEST(DOCXCreatorDocumentIterator, PicturesWithTheirPartsAndSizes) {
    struct Case {
        const char* name;
        int32_t type;
        uint32_t width, height;
        uint16_t xRatio, yRatio;
        std::string part;  // empty: nothing is written for the picture
        // The drawing's extent and the picture's frame: both the shown size, which the page lays
        // out (the natural size is the picture part's own).
        std::vector<std::string> extent, shown;
    };
    // The file measures in units of 914400 to the inch, which is 635 to the twip. 1440 twips at
    // 500 thousandths are 720, and 720 x 635 = 457200. 40000 at 2000 are 80000 twips, giving
    // 50800000, so neither step may be cut to 16 bits. 4000000 x 635 passes 2147483647 and is held
    // there, while the height of 100 still gives 63500.
    const std::vector<Case> cases = {
        {"PNG 1440 x 720 at 500 and 1000",
         2,
         1440,
         720,
         500,
         1000,
         "media/image1.png",
         {"457200", "457200"},
         {"457200", "457200"}},
        {"JPEG", 1, 2880, 1440, 1000, 1000, "media/image1.jpeg", {"1828800", "914400"}, {"1828800", "914400"}},
        {"past 16 bits of twips",
         2,
         40000,
         36000,
         2000,
         500,
         "media/image1.png",
         {"50800000", "11430000"},
         {"50800000", "11430000"}},
        {"an extent past 32 bits held at the end",
         2,
         4000000,
         100,
         1000,
         1000,
         "media/image1.png",
         {"2147483647", "63500"},
         {"2147483647", "63500"}},
        {"a shown size past 32 bits of twips held at the end",
         2,
         4294967295u,
         1440,
         65535,
         1000,
         "media/image1.png",
         {"2147483647", "914400"},
         {"2147483647", "914400"}},
        {"metafile without a part name", ImageAttributes::kEMFImage, 1440, 1440, 1000, 1000, "", {}, {}},
        {"no picture kind", ImageAttributes::kNoImage, 1440, 1440, 1000, 1000, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = make<Document>();
        Ref<Paragraph> paragraph = make<Paragraph>();
        // Text on both sides shows that a skipped picture does not take its neighbours with it.
        paragraph->AddObject(textBlock(u"before"));
        paragraph->AddObject(lightDOCXPicture(c.type, c.width, c.height, c.xRatio, c.yRatio, "picture bytes"));
        paragraph->AddObject(textBlock(u"after"));
        document->addDocumentObject(paragraph);
        testing::SavedArchive archive = lightDOCXArchive(document.get());
        const std::string body = archive.text("word/document.xml");
        const std::string relationships = archive.text("word/_rels/document.xml.rels");
        EXPECT_EQ(lightDOCXRunText(lightDOCXParagraphs(body).at(0)), "beforeafter");
        // A picture that cannot be written must leave no trace: no drawing, no relationship and no
        // part. A relationship left alone would point to a part that is not there.
        if (c.part.empty()) {
            EXPECT_EQ(body.find("<w:drawing"), std::string::npos) << body;
            EXPECT_EQ(relationships.find("media/"), std::string::npos) << relationships;
            for (const std::string& name : archive.names()) EXPECT_EQ(name.find("media"), std::string::npos) << name;
            continue;
        }
        EXPECT_EQ(archive.text("word/" + c.part), "picture bytes");
        EXPECT_NE(relationships.find("Target=\"" + c.part + "\""), std::string::npos) << relationships;
        // The pattern stays within one element and expects the Id before the Target.
        const std::vector<std::string> ids = lightDOCXMatches(relationships, "Id=\"(rId\\d+)\"[^>]*Target=\"media/");
        ASSERT_EQ(ids.size(), 1u) << relationships;
        // The drawing finds its picture only through this id, so it has to be the one in the
        // relationships.
        EXPECT_NE(body.find("r:embed=\"" + ids[0] + "\""), std::string::npos) << body;
        const std::vector<std::string> extent = lightDOCXMatches(body, "<wp:extent cx=\"(\\d+)\"");
        // The helper returns only the first group, so the height takes a second pass with the
        // width as plain pattern.
        const std::vector<std::string> extentHeight = lightDOCXMatches(body, "<wp:extent cx=\"\\d+\" cy=\"(\\d+)\"");
        ASSERT_EQ(extent.size(), 1u) << body;
        EXPECT_EQ((std::vector<std::string>{extent[0], extentHeight.at(0)}), c.extent);
        // Asking for the width attribute leaves out extension-list elements, which have the same
        // name but no size.
        const std::vector<std::string> shown = lightDOCXMatches(body, "<a:ext cx=\"(\\d+)\"");
        const std::vector<std::string> shownHeight = lightDOCXMatches(body, "<a:ext cx=\"\\d+\" cy=\"(\\d+)\"");
        ASSERT_EQ(shown.size(), 1u) << body;
        EXPECT_EQ((std::vector<std::string>{shown[0], shownHeight.at(0)}), c.shown);
    }
}

// The number counts the pictures written, whatever their kind. The metafile in the middle is
// skipped without using one up, so the second part is image2 and not image3, and a JPEG goes on
// from a PNG.
TEST(DOCXCreatorDocumentIterator, EachPictureTakesTheNextDrawingNumber) {
    Ref<Document> document = make<Document>();
    Ref<Paragraph> paragraph = make<Paragraph>();
    paragraph->AddObject(lightDOCXPicture(2, 20, 20, 1000, 1000, "first"));
    paragraph->AddObject(lightDOCXPicture(ImageAttributes::kEMFImage, 20, 20, 1000, 1000, "skipped"));
    paragraph->AddObject(lightDOCXPicture(1, 20, 20, 1000, 1000, "second"));
    document->addDocumentObject(paragraph);
    testing::SavedArchive archive = lightDOCXArchive(document.get());
    EXPECT_EQ(archive.text("word/media/image1.png"), "first");
    EXPECT_EQ(archive.text("word/media/image2.jpeg"), "second");
    EXPECT_EQ(testing::Occurrences(archive.text("word/document.xml"), "<w:drawing>"), 2u);
}

// A paragraph of nothing but spaces is written as it stands, and the document saved is left as it
// was (the save emptied such paragraphs of the open document first).
TEST(DOCXCreatorDocumentIterator, SaveKeepsParagraphsOfSpacesAndWritesTheFile) {
    testing::TemporaryFolder folder;
    Ref<Document> document = make<Document>();
    addParagraph(document.get(), u"   ");
    addParagraph(document.get(), u" kept  ");
    ASSERT_TRUE(SaveDocumentToDOCXFile(document.get(), folder.engine("saved.docx").get()));
    // Read back from the disk and not from memory, so the writing of the file is tested as well.
    const std::vector<uint8_t> saved = testing::ReadFileBytes(folder.native("saved.docx"));
    const std::string body =
        testing::SavedArchive(Data::create(saved.data(), saved.size()).get()).text("word/document.xml");
    const std::vector<std::string> paragraphs = lightDOCXParagraphs(body);
    ASSERT_EQ(paragraphs.size(), 2u) << body;
    EXPECT_EQ(lightDOCXRunText(paragraphs[0]), "   ");
    EXPECT_EQ(lightDOCXRunText(paragraphs[1]), " kept  ");
    // Without this attribute a reader may drop spaces at the ends of a run, and the first
    // paragraph would come back empty.
    for (const std::string& paragraph : paragraphs)
        EXPECT_NE(paragraph.find("xml:space=\"preserve\""), std::string::npos) << paragraph;
    // Asked after the save, of the open document itself, to show that its spaces are still there.
    EXPECT_EQ(cast<Paragraph>(document->GetObjectAtIndex(0))->textFromDocumentObject()->toUTF8(), "   ");

    // A target that cannot be written fails and leaves nothing behind.
    EXPECT_FALSE(WriteDocumentToDOCXFile(document.get(), folder.engine("no such folder/saved.docx").get()));
    // A missing document and a missing path are refused with false, like the folder that does not
    // exist.
    EXPECT_FALSE(WriteDocumentToDOCXFile(nullptr, folder.engine("other.docx").get()));
    EXPECT_FALSE(WriteDocumentToDOCXFile(document.get(), nullptr));
    // The one entry is the earlier save, so none of the three failures left a partial or temporary
    // file in the folder.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.docx"});
}

}  // namespace
}  // namespace tsr

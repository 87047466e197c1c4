// The markup of pictures placed in a package and the picture operations of an open package:
// inline and anchored drawings, moving and resizing them in DrawingML and in VML, the VML style
// editor, and the look-ups from an offset to a picture's elements.
#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/model/WrapDistances.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/CommaLocale.h"

namespace tsr {
namespace {

using testing::ParsedParagraph;

// Builds a package with its standard parts in place, as the tests need that insert pictures and
// read content types, relationships or a saved archive. Tests that only edit a parsed fragment do
// with a bare DOCXDocument.
Ref<DOCXDocument> newPicturePackage() {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
    return package;
}

// A paragraph of the package's body holding one run of the text.
DOCXParagraph* textParagraph(DOCXDocument* package, const char16_t* text) {
    // The object count as index appends the paragraph. An emptied package starts with no body
    // objects, so the first call makes object 0, which the read-back below relies on.
    Ref<DOCXParagraph> paragraph = package->NewParagraph(package->GetDocumentObjectCount());
    paragraph->NewRun(0)->AppendText(String::literal(text).get());
    // The local reference ends here, so the raw pointer stays valid only as long as the package
    // holds the paragraph. Callers must keep the package alive while they use it.
    return paragraph.get();
}

Ref<ImageAttributes1> pictureOfKind(int32_t type, int16_t width = 1440, int16_t height = 720) {
    auto picture = make<ImageAttributes1>();
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    picture->m_type = type;
    // Three bytes that form no real image are enough, since the tests look at markup and at the
    // stored part. One test finds the same three bytes again in the saved media part.
    const uint8_t bytes[] = {7, 8, 9};
    picture->m_pData_ = Data::create(bytes, sizeof bytes);
    return picture;
}

std::string contentTypesText(DOCXDocument* package) {
    return xmltest::Write(package->m_pContentTypes->m_pXMLDocument.get());
}

// Gives the extensions in document order with repeats kept, so comparing the whole list also
// catches a doubled or misplaced entry. Override elements do not match the pattern.
std::vector<std::string> defaultExtensions(DOCXDocument* package) {
    // The text has to be a named local: the regex iterators point into it and would dangle over a
    // temporary.
    const std::string text = contentTypesText(package);
    std::vector<std::string> values;
    // The match relies on Extension being the first attribute and on double quotes, which is how
    // the part is written here.
    const std::regex pattern("<Default Extension=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

// The markup of an inline drawing of that kind written into a bare run.
std::string inlineMarkup(int32_t type) {
    Ref<XMLDocument> run = testing::ParseDOCXFragment("<w:r/>");
    // The numbers differ by purpose so that a mix-up shows: 1 is the drawing number, 100 and 200
    // become wp:extent, 50 and 100 become a:ext. The element belongs to the run's document, so it
    // is written out before that document goes.
    XMLTag* drawing =
        DOCXHelper::DoAddDrawing(run->GetRootTag(), 1, String::literal(u"rId5").get(), type, 100, 200, 50, 100);
    return xmltest::Write(drawing, -1);
}

TEST(DOCXPictureMarkup, InlineJPEGWithDrawingNumberOne) {
    // The name counts one below the drawing number: number 1 gives id 1 and "Picture 0", just as
    // number 5 gives "Picture 4" in the anchor test.
    const std::string markup = inlineMarkup(ImageAttributes1::JPEG);
    EXPECT_NE(markup.find("<wp:docPr id=\"1\" name=\"Picture 0\" descr=\"Picture.jpg\"/>"), std::string::npos)
        << markup;
    EXPECT_NE(markup.find("<pic:cNvPr id=\"0\" name=\"Picture.jpg\"/><pic:cNvPicPr/>"), std::string::npos);
    EXPECT_NE(markup.find("<wp:extent cx=\"100\" cy=\"200\"/>"), std::string::npos);
    EXPECT_NE(markup.find("<a:ext cx=\"50\" cy=\"100\"/>"), std::string::npos);
    EXPECT_NE(markup.find("<a:blip r:embed=\"rId5\" cstate=\"print\"/>"), std::string::npos);
    // The first three marks belong to the PNG form checked further down, the last to anchored
    // drawings. None may appear in an inline JPEG.
    for (const char* png : {"a:srcRect", "bwMode", "a:noFill", "wp:wrapSquare"})
        EXPECT_EQ(markup.find(png), std::string::npos) << png;
    // Every kind but PNG is written as a JPEG is.
    for (int32_t type : {ImageAttributes1::GIF, ImageAttributes1::EMF, ImageAttributes1::TIFF})
        EXPECT_EQ(inlineMarkup(type), markup) << type;
    const std::string png = inlineMarkup(ImageAttributes1::PNG);
    // The PNG form differs here too: the inner name repeats "Picture 0" and the file name moves to
    // descr, while the JPEG form uses the file name as the name.
    EXPECT_NE(png.find("<pic:cNvPr id=\"0\" name=\"Picture 0\" descr=\"Picture.png\"/>"), std::string::npos) << png;
    EXPECT_NE(png.find("<a:picLocks noChangeAspect=\"1\" noChangeArrowheads=\"1\"/>"), std::string::npos);
    EXPECT_NE(png.find("<a:srcRect/><a:stretch>"), std::string::npos);
    EXPECT_NE(png.find("<pic:spPr bwMode=\"auto\">"), std::string::npos);
    EXPECT_NE(png.find("<a:noFill/></pic:spPr>"), std::string::npos);
}

TEST(DOCXPictureMarkup, AnchorWrapsSquareAtItsDistancesAndMovesInPlace) {
    Ref<XMLDocument> run = testing::ParseDOCXFragment("<w:r/>");
    XMLTag* drawing =
        DOCXHelper::DoAddImageTags(run->GetRootTag(), 5, String::literal(u"rId1").get(), ImageAttributes1::JPEG, 10, 20,
                                   100, 200, 100, 200, WrapDistances{1, 2, 3, 4});
    XMLTag* anchor = drawing->GetSubTag(0);
    DOCXHelper::AddPositionTags(anchor, 30, 40);
    // The second call must replace the offsets of the first, so 50 and 60 remain and 30 and 40 are
    // gone.
    DOCXHelper::AddPositionTags(anchor, 50, 60);
    const std::string markup = xmltest::Write(drawing, -1);
    // The distances given, each on its side.
    EXPECT_NE(markup.find("<wp:anchor distT=\"2\" distB=\"4\" distL=\"1\" distR=\"3\" simplePos=\"0\""),
              std::string::npos)
        << markup;
    // The searched text runs unbroken from wp:simplePos to wp:extent. A second pair of position
    // elements, or a pair placed after the extent, would break the match; the schema fixes the
    // order of an anchor's children.
    EXPECT_NE(markup.find("<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\">"
                          "<wp:posOffset>50</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
                          "<wp:posOffset>60</wp:posOffset></wp:positionV><wp:extent"),
              std::string::npos)
        << markup;
    EXPECT_NE(
        markup.find("<wp:effectExtent l=\"19050\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapSquare wrapText=\"bothSides\"/>"
                    "<wp:docPr id=\"5\" name=\"Picture 4\""),
        std::string::npos);
    // An anchor that lost its position gets the elements appended, with the frames it needs.
    Ref<XMLDocument> bare = testing::ParseDOCXFragment("<wp:anchor><wp:positionH relativeFrom=\"page\"/></wp:anchor>");
    DOCXHelper::AddPositionTags(bare->GetRootTag(), 7, 8);
    // The horizontal element was there without an offset and relative to the page. It is reused
    // with its frame changed to the column, and the missing vertical element is made, so there is
    // still one of each.
    EXPECT_EQ(testing::WrittenChildren(bare->GetRootTag()),
              "<wp:positionH relativeFrom=\"column\"><wp:posOffset>7</wp:posOffset></wp:positionH>"
              "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>8</wp:posOffset></wp:positionV>");
}

TEST(DOCXPictureMarkup, EveryMediaPartHasAContentType) {
    const struct {
        int32_t type;
        std::vector<std::string> defaults;
    } cases[] = {
        // A new package lacks only "gif" of the three picture types.
        {ImageAttributes1::PNG, {"gif", "jpeg", "png", "rels", "xml"}},
        {ImageAttributes1::EMF, {"emf", "gif", "jpeg", "png", "rels", "xml"}},
        {ImageAttributes1::TIFF, {"tiff", "gif", "jpeg", "png", "rels", "xml"}},
        {ImageAttributes1::DIB, {"dib", "gif", "jpeg", "png", "rels", "xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh package for each kind keeps the entries added by one case out of the next one's
        // list.
        Ref<DOCXDocument> package = newPicturePackage();
        package->InsertImage(textParagraph(package.get(), u"ab"), 1, pictureOfKind(c.type).get());
        // PNG is declared from the start, so only gif is new in its list. Any other kind in the
        // table adds its own extension as well, in front of gif.
        EXPECT_EQ(defaultExtensions(package.get()), c.defaults);
    }
    Ref<DOCXDocument> package = newPicturePackage();
    package->InsertImage(textParagraph(package.get(), u"ab"), 1, pictureOfKind(ImageAttributes1::WMF).get());
    EXPECT_NE(contentTypesText(package.get()).find("<Default Extension=\"wmf\" ContentType=\"image/x-wmf\"/>"),
              std::string::npos);
}

TEST(DOCXPictureMarkup, InsertedPNGAsThirdDrawing) {
    Ref<DOCXDocument> package = newPicturePackage();
    package->GetNextDrawingNumber_();
    package->GetNextDrawingNumber_();
    // The two calls above use up drawing numbers 1 and 2, so the picture takes number 3, which
    // shows in the part name img3.png.
    DOCXParagraph* paragraph = textParagraph(package.get(), u"abcd");
    package->InsertImage(paragraph, 2, pictureOfKind(ImageAttributes1::PNG, 2880, 1440).get());
    EXPECT_EQ(paragraph->GetGlyphLength(), 6u) << "four letters, the picture and the mark";
    uint32_t start = 0;
    // Inserting at offset 2 splits the single run "abcd". The picture takes one glyph, so the runs
    // are "ab" at 0, the drawing at 2 and "cd" at 3.
    DOCXRun* run = paragraph->GetRunAtOffset(2, &start);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->IsDrawing());
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(paragraph->GetRunAtOffset(3, &start)->GetText()->toUTF8(), "cd");
    Ref<Data> saved = package->SaveToData();
    testing::SavedArchive archive(saved.get());
    EXPECT_EQ(archive.text("word/media/img3.png"), std::string("\x07\x08\x09"));
    const std::string rels = archive.text("word/_rels/document.xml.rels");
    // The target is relative to the folder of the main document, hence no leading "word/".
    EXPECT_NE(rels.find("Target=\"media/img3.png\""), std::string::npos) << rels;
    const std::string main = archive.text("word/document.xml");
    EXPECT_NE(main.find("<w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline"), std::string::npos) << main;
    // The picture is 2880 by 1440 twips, or 2 by 1 inches. At 914400 EMU to the inch that gives
    // 1828800 by 914400.
    EXPECT_NE(main.find("<wp:extent cx=\"1828800\" cy=\"914400\"/>"), std::string::npos);
    // The saved package reads back with the picture in its place.
    Ref<DOCXDocument> reread = make<DOCXDocument>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    auto* readParagraph = dynamic_cast<DOCXParagraph*>(reread->GetDocumentObject(0));
    ASSERT_NE(readParagraph, nullptr);
    EXPECT_TRUE(readParagraph->GetRunAtOffset(2, &start)->IsDrawing());
}

TEST(DOCXPictureMarkup, InsertedPicturesAtTheEndAndOfUnknownKind) {
    Ref<DOCXDocument> package = newPicturePackage();
    DOCXParagraph* paragraph = textParagraph(package.get(), u"ab");
    package->AddFloatingImage(paragraph, 2, 1.0, 0.5, pictureOfKind(ImageAttributes1::JPEG).get(),
                              tsr::kUnstatedWrapDistances);
    // Offset 2 is the end of "ab", so nothing is split: the paragraph holds the text run and the
    // drawing run, with no empty run left behind.
    ASSERT_EQ(paragraph->GetObjectCount(), 2u);
    auto* last = dynamic_cast<DOCXRun*>(paragraph->GetParagraphObject(1));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsDrawing());
    XMLTag* anchor = package->GetXMLInlineOrAnchorTag(paragraph, 2);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->NameView(), u"wp:anchor");
    const std::string markup = xmltest::Write(anchor, -1);
    // The position is given in inches: 1.0 becomes 914400 EMU across and 0.5 becomes 457200 down.
    EXPECT_NE(markup.find("<wp:posOffset>914400</wp:posOffset>"), std::string::npos) << markup;
    EXPECT_NE(markup.find("<wp:posOffset>457200</wp:posOffset>"), std::string::npos);
    // A picture of no known kind has no part name: nothing is added, no relationship either.
    const uint32_t relationships = package->m_pMainDocumentRelationships->m_pRelationships->count();
    package->InsertImage(paragraph, 0, pictureOfKind(0).get());
    EXPECT_EQ(paragraph->GetObjectCount(), 2u);
    // The count to compare with was taken after the JPEG went in, so its relationship is already
    // included.
    EXPECT_EQ(package->m_pMainDocumentRelationships->m_pRelationships->count(), relationships);
}

// A run holding a DrawingML picture with a transform, and one holding a VML shape.
const char* const kDrawingMLRun =
    "<w:r><w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"2\"/><a:graphic><a:graphicData><pic:pic><pic:spPr>"
    "<a:xfrm><a:off x=\"0\" y=\"0\"/></a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>"
    "</w:drawing></w:r>";
const char* const kVMLRun = "<w:r><w:pict><v:shape style=\"position:absolute;width:10pt\"/></w:pict></w:r>";

TEST(DOCXPictureMarkup, ResizingWritesTheFormTheRunHolds) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    // The two letters ahead of the picture put it at offset 2, so the setters have to find the run
    // by offset rather than take the first one.
    ParsedParagraph drawing(std::string("<w:r><w:t>ab</w:t></w:r>") + kDrawingMLRun);
    package->SetImageWidth(drawing.paragraph.get(), 2, 1.0);
    package->SetImageHeight(drawing.paragraph.get(), 2, 30.0);
    const std::string written = drawing.written();
    // One inch is 914400 EMU. Thirty inches would be 43200 twips but are held to 32767, the
    // largest 16-bit value, and 32767 times 635 EMU is 20807045. Setting the height keeps the
    // width set before it.
    EXPECT_NE(written.find("<wp:extent cx=\"914400\" cy=\"20807045\"/>"), std::string::npos) << written;
    // The fragment's transform starts with only a:off, so the a:ext found here was made by the
    // setters.
    EXPECT_NE(written.find("<a:ext cx=\"914400\" cy=\"20807045\"/>"), std::string::npos)
        << "the transform gets the size too, 30 inches held to 32767 twips";

    // A locale with a decimal comma would turn locale-dependent number formatting into
    // "72,000000pt", which is no valid VML length. The test goes on only when the comma is really
    // in force.
    if (!testing::ActivateCommaLocale() || std::localeconv()->decimal_point[0] != ',') {
        // The locale is shared by the whole process and GTEST_SKIP returns at once, so it is reset
        // first; otherwise later tests would run with the comma.
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef is needed)";
    }
    ParsedParagraph vml(kVMLRun);
    package->SetImageWidth(vml.paragraph.get(), 0, 1.0);
    package->SetImagePosition(vml.paragraph.get(), 0, 0.5, 0.25);
    std::setlocale(LC_ALL, "C");
    // At 72 points to the inch, 1.0 gives 72, 0.5 gives 36 and 0.25 gives 18. The width is
    // replaced where it stood, and the margins, absent before, are added at the end.
    EXPECT_NE(vml.written().find("style=\"position:absolute;width:72.000000pt;margin-left:36.000000pt;"
                                 "margin-top:18.000000pt\""),
              std::string::npos)
        << vml.written();
}

TEST(DOCXPictureMarkup, SettersWithoutARunChangeNothing) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    // With no run at offset 0, the setters and the look-up must cope with finding nothing.
    ParsedParagraph empty("");
    package->SetImageWidth(empty.paragraph.get(), 0, 1.0);
    package->SetImageHeight(empty.paragraph.get(), 0, 1.0);
    package->SetImagePosition(empty.paragraph.get(), 0, 1.0, 1.0);
    EXPECT_EQ(empty.written(), "");
    EXPECT_EQ(package->GetXMLInlineOrAnchorTag(empty.paragraph.get(), 0), nullptr);
    // A text run is no picture: its element stays as it was.
    ParsedParagraph text("<w:r><w:t>a</w:t></w:r>");
    package->SetImageWidth(text.paragraph.get(), 0, 1.0);
    package->SetImagePosition(text.paragraph.get(), 0, 1.0, 1.0);
    EXPECT_EQ(text.written(), "<w:r><w:t>a</w:t></w:r>");
}

TEST(DOCXPictureMarkup, LookupsFollowTheFirstChildren) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph both("<w:r><w:drawing><wp:inline/><wp:anchor><wp:extent cx=\"3\"/></wp:anchor></w:drawing></w:r>");
    XMLTag* element = package->GetXMLInlineOrAnchorTag(both.paragraph.get(), 0);
    ASSERT_NE(element, nullptr);
    // The anchor is chosen although the inline element comes first. The extent exists only inside
    // the anchor, so the next look-up succeeds by following the same choice.
    EXPECT_EQ(element->NameView(), u"wp:anchor");
    ASSERT_NE(package->GetXMLExtent(both.paragraph.get(), 0), nullptr);
    EXPECT_EQ(package->GetXMLPict(both.paragraph.get(), 0), nullptr);

    ParsedParagraph drawing(kDrawingMLRun);
    ASSERT_NE(package->GetpXMLGraphicData(drawing.paragraph.get(), 0), nullptr);
    // The transform lies deep inside the inline element, under the graphic data, the picture and
    // its shape properties.
    XMLTag* transform = package->GetXMLXFrm(drawing.paragraph.get(), 0);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->NameView(), u"a:xfrm");

    ParsedParagraph vml(kVMLRun);
    ASSERT_NE(package->GetXMLShape(vml.paragraph.get(), 0), nullptr);
    EXPECT_EQ(package->GetXMLInlineOrAnchorTag(vml.paragraph.get(), 0), nullptr);
}

TEST(DOCXPictureMarkup, StyleTextEdits) {
    // The rows fix the editor's rules. Every entry of the name gets the new value, as with the
    // doubled width; a missing name is appended. Names match by case, so "Width" stays and "width"
    // is added. A semicolon inside quotes does not split an entry, a word without a colon is kept
    // with an empty value, and empty entries are dropped.
    const struct {
        const char* style;  // nullptr: none
        const char* name;
        const char* value;
        const char* result;
    } cases[] = {
        {"position:absolute;width:10pt", "width", "20pt", "position:absolute;width:20pt"},
        {"position:absolute;width:10pt", "height", "5pt", "position:absolute;width:10pt;height:5pt"},
        {"visible", "width", "1pt", "visible:;width:1pt"},
        {"width:1pt;x:a;width:2pt", "width", "3pt", "width:3pt;x:a;width:3pt"},
        {"Width:1pt", "width", "3pt", "Width:1pt;width:3pt"},
        {"font:\"a;b\";width:1pt", "font", "c", "font:c;width:1pt"},
        {nullptr, "width", "1pt", "width:1pt"},
        {"", "width", "1pt", "width:1pt"},
        {"width:1pt;;height:2pt;", "height", "3pt", "width:1pt;height:3pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style ? c.style : "(none)");
        // A null style and an empty one are separate inputs that must give the same result,
        // without a leading semicolon.
        Ref<String> style = c.style ? String::fromUTF8(c.style) : nullptr;
        Ref<String> result =
            DOCXDocument::SetStyle(style.get(), String::fromUTF8(c.name).get(), String::fromUTF8(c.value).get());
        EXPECT_EQ(result->toUTF8(), c.result);
    }
    // The style is written back as markup: a quote read decoded goes back escaped.
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph vml("<w:r><w:pict><v:shape style=\"font-family:&quot;A&amp;B&quot;\"/></w:pict></w:r>");
    uint32_t start = 0;
    package->SetPictDrawingStyleValue(vml.paragraph->GetRunAtOffset(0, &start), String::literal(u"width").get(),
                                      String::literal(u"1pt").get());
    // Written raw, the quote would end the attribute early and the ampersand would make the XML
    // malformed. The new entry follows after a semicolon.
    EXPECT_NE(vml.written().find("style=\"font-family:&quot;A&amp;B&quot;;width:1pt\""), std::string::npos)
        << vml.written();
}

}  // namespace
}  // namespace tsr

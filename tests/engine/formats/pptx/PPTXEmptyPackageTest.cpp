// The package a presentation gets when it did not come from one: saved and read again, its lists,
// relationships and parts agree, its master and layout resolve for a slide added to it, the
// master's text styles and the theme say what a new presentation starts from, and a package that
// was read is never emptied.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/foundation/DebugHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::AttributeOf;
using testing::SavedPPTX;

// Each call builds a package of its own, so a test can add slides to it or set it up again without
// another test seeing the change.
Ref<PPTXDocument> NewPackage() {
    auto package = make<PPTXDocument>();
    PPTXHelper::SetupEmptyPPTXDocument(package.get(), false);
    return package;
}

// The named children's attribute, in document order.
std::vector<std::string> ChildAttributes(XMLTag* parent, const char16_t* name, const char16_t* attribute) {
    // A null parent gives an empty vector, so a missing list shows up as a failed comparison
    // instead of a crash. A child with the right name adds an entry even where the attribute is
    // absent, which keeps two lists read from the same parent aligned by position.
    std::vector<std::string> values;
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i)
        if (parent->GetSubTag(i)->MatchName(name)) values.push_back(AttributeOf(parent->GetSubTag(i), attribute));
    return values;
}

// Null passes straight through, so calls can be nested along a path of element names and a missing
// step anywhere on it comes out as null at the end.
XMLTag* Child(XMLTag* parent, const char16_t* name) {
    return parent ? OpenXMLHelper::findDrawingChildNamed(parent, name) : nullptr;
}

// Slides, layouts and masters share this p:cSld/p:spTree structure, so one helper serves all
// three. The tree's first two children are the group's own properties, which is why the tests
// below count shapes from index 2.
XMLTag* ShapeTree(PPTXSlideBase* part) { return Child(Child(part->GetRootTag(), u"p:cSld"), u"p:spTree"); }

// The parsed text's root; the tree lives as long as the test program.
XMLTag* RootOf(const std::string& xml) {
    // Tags are handed out as plain pointers into their document. Without this list the document
    // would be released on return and the returned root would dangle.
    static std::vector<Ref<XMLDocument>> kept;
    kept.push_back(XMLHelper::ParseXML(String::fromUTF8(xml).get(), false, false));
    // A function that returns a value cannot use ASSERT, so a parse failure is recorded with the
    // first 200 characters of the text and the caller gets null.
    EXPECT_TRUE(kept.back()) << xml.substr(0, 200);
    return kept.back() ? kept.back()->GetRootTag() : nullptr;
}

// Whole vectors are compared, so an extra, missing or moved entry fails as surely as a wrong one.
TEST(PPTXEmptyPackage, SavedPartsAndTheirListsComeInTheirFixedOrder) {
    Ref<PPTXDocument> package = NewPackage();
    SavedPPTX saved(package.get());

    XMLTag* types = RootOf(saved.Text("[Content_Types].xml"));
    EXPECT_EQ((std::vector<std::string>{"png", "jpeg", "xml", "rels"}),
              ChildAttributes(types, u"Default", u"Extension"));
    // The overrides name the seven parts that need a content type of their own. Relationship files
    // are not among them, as the "rels" default covers them by extension.
    EXPECT_EQ((std::vector<std::string>{"/ppt/presentation.xml", "/ppt/presProps.xml", "/ppt/viewProps.xml",
                                        "/ppt/tableStyles.xml", "/ppt/slideMasters/slideMaster1.xml",
                                        "/ppt/slideLayouts/slideLayout1.xml", "/ppt/theme/theme1.xml"}),
              ChildAttributes(types, u"Override", u"PartName"));

    XMLTag* packageRelationships = RootOf(saved.Text("_rels/.rels"));
    EXPECT_EQ(std::vector<std::string>{"ppt/presentation.xml"},
              ChildAttributes(packageRelationships, u"Relationship", u"Target"));

    // Number 2 is left free, for the first slide.
    XMLTag* relationships = RootOf(saved.Text("ppt/_rels/presentation.xml.rels"));
    EXPECT_EQ((std::vector<std::string>{"rId1", "rId3", "rId4", "rId5", "rId6"}),
              ChildAttributes(relationships, u"Relationship", u"Id"));
    // This list pairs by position with the identifiers above: rId1 is the master, rId3 presProps,
    // rId4 viewProps, rId5 the theme and rId6 tableStyles.
    EXPECT_EQ((std::vector<std::string>{"slideMasters/slideMaster1.xml", "presProps.xml", "viewProps.xml",
                                        "theme/theme1.xml", "tableStyles.xml"}),
              ChildAttributes(relationships, u"Relationship", u"Target"));

    // These parts are checked for presence alone. The total of 12 below is the seven overridden
    // parts, the content types list, and four relationship files: the package's, the
    // presentation's, the master's and the layout's.
    for (const char* part :
         {"ppt/presProps.xml", "ppt/viewProps.xml", "ppt/tableStyles.xml",
          "ppt/slideMasters/_rels/slideMaster1.xml.rels", "ppt/slideLayouts/_rels/slideLayout1.xml.rels"})
        EXPECT_TRUE(saved.Has(part)) << part;
    // Nothing from a read archive: the package holds exactly what was built.
    EXPECT_EQ(12u, saved.Names().size());
}

TEST(PPTXEmptyPackage, ReadBackTheSlideSizeListsAndOwnerChainResolve) {
    Ref<PPTXDocument> built = NewPackage();
    // The slide is added before saving, so its link to the layout has to survive the round trip as
    // well.
    PPTXSlide* added = built->GetPPTXPresentation()->NewSlide(0);
    ASSERT_TRUE(added);
    // The new slide takes the gap between rId1 and rId3, not the number after the highest, which
    // would be rId7.
    EXPECT_EQ("rId2", added->GetSlideOwnerRelationshipID()->toUTF8());
    SavedPPTX saved(built.get());
    // The package read back is a separate object from the built one, so the presentation and the
    // slide are fetched again from it and "added" is not used past this point.
    Ref<PPTXDocument> package = saved.Reread();
    PPTXPresentation* presentation = package->GetPPTXPresentation();

    XMLTag* root = presentation->m_pPresentationXML_->GetRootTag();
    // Sizes are in EMU, 914400 to the inch: 9144000 by 6858000 is 10 by 7.5 inches, a 4:3 slide.
    XMLTag* size = Child(root, u"p:sldSz");
    EXPECT_EQ("9144000", AttributeOf(size, u"cx"));
    EXPECT_EQ("6858000", AttributeOf(size, u"cy"));
    EXPECT_EQ("1", AttributeOf(root, u"saveSubsetFonts"));
    EXPECT_EQ(std::vector<std::string>{"2147483648"},
              ChildAttributes(Child(root, u"p:sldMasterIdLst"), u"p:sldMasterId", u"id"));

    // This has to stop the test on failure, since the slide at index 0 is dereferenced right after
    // it.
    ASSERT_EQ(1u, presentation->GetSlideCount());
    PPTXSlide* slide = presentation->GetSlide(0);
    // From here the chain is followed as a slide's text would follow it: slide to layout, layout
    // to master, and then the theme as the slide itself resolves it. A broken relationship at any
    // step gives a wrong path or name below.
    Ref<PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
    Ref<PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
    EXPECT_EQ("/ppt/slideLayouts/slideLayout1.xml", testing::PathOf(layout.get()));
    EXPECT_EQ("/ppt/slideMasters/slideMaster1.xml", testing::PathOf(master.get()));
    EXPECT_EQ("Title Slide", AttributeOf(Child(layout->GetRootTag(), u"p:cSld"), u"name"));
    XMLDocument* theme = slide->GetThemeXMLDocument();
    ASSERT_TRUE(theme);
    EXPECT_EQ("Office Theme", AttributeOf(theme->GetRootTag(), u"name"));

    // The master lists its one layout, and the entry's relationship names the layout's part.
    XMLTag* layoutList = Child(master->GetRootTag(), u"p:sldLayoutIdLst");
    // The count is asserted before the entry at index 0 is taken.
    ASSERT_EQ(1u, layoutList->GetSubTagCount());
    XMLTag* entry = layoutList->GetSubTag(0);
    // Master and layout identifiers share one number range that starts at 2147483648 (2 to the
    // power 31). The master holds that first number, so its layout takes the next one.
    EXPECT_EQ("2147483649", AttributeOf(entry, u"id"));
    // The entry holds no path, just a relationship identifier, which has meaning solely within the
    // master's own relationships. That is why the lookup goes through the master and not through
    // the presentation.
    Ref<String> id = entry->GetUnquotedAttributeValue(String::literal(u"r:id").get());
    String* target = master->GetSlideRelationships()->GetTargetForID(id.get());
    ASSERT_TRUE(target);
    // The target is relative to the master's folder: from /ppt/slideMasters it leads to
    // /ppt/slideLayouts/slideLayout1.xml, the path checked above.
    EXPECT_EQ("../slideLayouts/slideLayout1.xml", target->toUTF8());
}

// The layout's date, footer and slide-number placeholders carry other numbers than the master's
// (10, 11, 12 against 2, 3, 4): they match the master's of their kind all the same, which places
// them, as a master holds one placeholder of each kind.
TEST(PPTXEmptyPackage, LayoutPlaceholdersAreBareAndTheFooterKindsMatchTheirMastersByKind) {
    // The temporaries last until the end of this statement, so the built package and its saved
    // bytes are still there while the archive is read again.
    Ref<PPTXDocument> package = SavedPPTX(NewPackage().get()).Reread();
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    // Here the slide is added after the round trip, unlike in the test above, so the layout is
    // found from what was read and not from what was just built.
    presentation->NewSlide(0);
    Ref<PPTXSlideLayout> layout = presentation->GetSlide(0)->GetPPTXSlideLayout();
    Ref<PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
    struct Expected {
        const char* type;
        const char* index;
        const char* masterShapeId;  // the master's placeholder it matches
    };
    // The rows follow the order of the layout's shapes. "ctrTitle" matches the master's title,
    // shape 2, although neither has an index. "subTitle" has index 1, as the master's body
    // placeholder does, yet matches nothing because the type differs.
    const Expected expected[] = {{"ctrTitle", "<none>", "2"},
                                 {"subTitle", "1", "none"},
                                 {"dt", "10", "4"},
                                 {"ftr", "11", "5"},
                                 {"sldNum", "12", "6"}};
    XMLTag* tree = ShapeTree(layout.get());
    // Two group property tags and five placeholders make seven children. A different count would
    // shift the rows against the shapes, so the test stops here.
    ASSERT_EQ(2u + std::size(expected), tree->GetSubTagCount());
    for (size_t i = 0; i < std::size(expected); ++i) {
        XMLTag* shape = tree->GetSubTag(uint32_t(2 + i));
        XMLTag* placeholder = OpenXMLHelper::GetShapePlaceholderTag(shape);
        SCOPED_TRACE(expected[i].type);
        EXPECT_EQ(expected[i].type, AttributeOf(placeholder, u"type"));
        EXPECT_EQ(expected[i].index, AttributeOf(placeholder, u"idx"));
        XMLTag* spPr = Child(shape, u"p:spPr");
        // Title and subtitle are placed on the layout; the rest take everything from the master.
        EXPECT_EQ(i < 2 ? 1u : 0u, spPr->GetSubTagCount());
        // The match is made from the placeholder tag alone, so the shape's name and number in the
        // layout play no part in it.
        XMLTag* matched = master->FindPlaceholderShapeXMLTag(placeholder);
        EXPECT_EQ(expected[i].masterShapeId,
                  matched ? AttributeOf(Child(Child(matched, u"p:nvSpPr"), u"p:cNvPr"), u"id") : std::string("none"));
    }
    // The master's own indexes are listed to show that 10, 11 and 12 do not occur there, so the
    // matches above cannot have come from equal numbers.
    std::vector<std::string> masterIndexes;
    XMLTag* masterTree = ShapeTree(master.get());
    for (uint32_t i = 2; i < masterTree->GetSubTagCount(); ++i)
        masterIndexes.push_back(AttributeOf(OpenXMLHelper::GetShapePlaceholderTag(masterTree->GetSubTag(i)), u"idx"));
    EXPECT_EQ((std::vector<std::string>{"<none>", "1", "2", "3", "4"}), masterIndexes);
}

TEST(PPTXEmptyPackage, MasterTextStylesHoldTheirLevels) {
    Ref<PPTXDocument> package = NewPackage();
    // The array hands out its objects without their type, so the cast relies on the list holding
    // nothing but masters. The styles are read from the package as built, with no round trip.
    auto* master = static_cast<PPTXSlideMaster*>(package->GetPPTXPresentation()->m_pSlideMasters->objectAtIndex(0));
    XMLTag* styles = Child(master->GetRootTag(), u"p:txStyles");

    XMLTag* title = Child(styles, u"p:titleStyle");
    // The title style has a single level, centred and with bullets switched off explicitly.
    ASSERT_EQ(1u, title->GetSubTagCount());
    EXPECT_EQ("ctr", AttributeOf(Child(title, u"a:lvl1pPr"), u"algn"));
    EXPECT_TRUE(Child(Child(title, u"a:lvl1pPr"), u"a:buNone"));

    // The fields are text because they are compared with the attributes as written, so even a
    // different spelling of the same number would fail.
    struct BodyLevel {
        const char* marL;
        const char* indent;
        const char* bullet;
        const char* size;
    };
    // The negative indent hangs the bullet to the left of the text, and margin plus indent puts
    // the bullet at 457200 EMU, half an inch, per level: 342900 - 342900 = 0 for the first, 742950
    // - 285750 = 457200 for the second, 3886200 - 228600 = 3657600 for the ninth. Sizes are in
    // hundredths of a point, so 3200 is 32 points.
    const BodyLevel body[] = {
        {"342900", "-342900", "\u2022", "3200"},  {"742950", "-285750", "-", "2800"},
        {"1143000", "-228600", "\u2022", "2400"}, {"1600200", "-228600", "-", "2000"},
        {"2057400", "-228600", "\u00BB", "2000"}, {"2514600", "-228600", "\u2022", "2000"},
        {"2971800", "-228600", "\u2022", "2000"}, {"3429000", "-228600", "\u2022", "2000"},
        {"3886200", "-228600", "\u2022", "2000"},
    };
    XMLTag* bodyStyle = Child(styles, u"p:bodyStyle");
    ASSERT_EQ(9u, bodyStyle->GetSubTagCount());
    for (int32_t level = 0; level < 9; ++level) {
        SCOPED_TRACE(level);
        // Levels count from 0 here while the element names count from 1, so level 0 is a:lvl1pPr
        // and level 8 is a:lvl9pPr.
        XMLTag* properties = OpenXMLHelper::GetListLevelXMLTag(bodyStyle, level);
        ASSERT_TRUE(properties);
        EXPECT_EQ(body[level].marL, AttributeOf(properties, u"marL"));
        EXPECT_EQ(body[level].indent, AttributeOf(properties, u"indent"));
        EXPECT_EQ(body[level].bullet, AttributeOf(Child(properties, u"a:buChar"), u"char"));
        EXPECT_EQ(body[level].size, AttributeOf(Child(properties, u"a:defRPr"), u"sz"));
        // Percentages are in thousandths, so 20000 is 20% of the font size: 6.4 points before a
        // 32-point paragraph.
        EXPECT_EQ("20000", AttributeOf(Child(Child(properties, u"a:spcBef"), u"a:spcPct"), u"val"));
    }

    XMLTag* other = Child(styles, u"p:otherStyle");
    // Ten children are the nine levels read below and one that is not a level.
    ASSERT_EQ(10u, other->GetSubTagCount());
    for (int32_t level = 0; level < 9; ++level) {
        XMLTag* properties = OpenXMLHelper::GetListLevelXMLTag(other, level);
        ASSERT_TRUE(properties);
        // The margin grows by half an inch per level, from "0" to "3657600". The first level has
        // its zero written out and not left off.
        EXPECT_EQ(std::to_string(level * 457200), AttributeOf(properties, u"marL"));
        // With no indent stated the first line starts at the margin, so nothing hangs as it does
        // in the body style.
        EXPECT_EQ("<none>", AttributeOf(properties, u"indent"));
        // Only the run defaults: no spacing, no bullet.
        ASSERT_EQ(1u, properties->GetSubTagCount());
        EXPECT_TRUE(properties->GetSubTag(0)->MatchName(u"a:defRPr"));
    }
}

TEST(PPTXEmptyPackage, ThemeFontCollectionsDifferOnlyForFiveScripts) {
    Ref<PPTXDocument> package = NewPackage();
    XMLTag* fonts = Child(Child(package->m_pThemesXMLDocument->GetRootTag(), u"a:themeElements"), u"a:fontScheme");
    std::map<std::string, std::string> major, minor;
    // The pairs hold pointers to the maps, so the loop fills "major" and "minor" themselves and
    // not copies of them.
    for (auto [collection, typefaces] :
         {std::pair{Child(fonts, u"a:majorFont"), &major}, std::pair{Child(fonts, u"a:minorFont"), &minor}}) {
        EXPECT_EQ("Calibri", AttributeOf(Child(collection, u"a:latin"), u"typeface"));
        EXPECT_EQ("", AttributeOf(Child(collection, u"a:ea"), u"typeface"));
        const std::vector<std::string> scripts = ChildAttributes(collection, u"a:font", u"script");
        const std::vector<std::string> faces = ChildAttributes(collection, u"a:font", u"typeface");
        // Script and typeface at the same position come from the same a:font element, as both
        // lists visit the same children in the same order.
        for (size_t i = 0; i < scripts.size(); ++i) (*typefaces)[scripts[i]] = faces[i];
        // The count is taken from the list and not from the map, where a script listed twice would
        // collapse into one entry.
        EXPECT_EQ(25u, scripts.size());
    }
    std::vector<std::string> differing;
    for (const auto& [script, face] : major)
        if (minor[script] != face) differing.push_back(script);
    // The names come out in alphabetical order because the map is sorted, whatever order the theme
    // lists them in.
    EXPECT_EQ((std::vector<std::string>{"Arab", "Hebr", "Khmr", "Thai", "Viet"}), differing);
}

// A slide of a new package with the given shape, the package saved and read again or as built,
// and the shape's text read as a slide's text is read.
struct SlideText {
    // The slide below is a plain pointer into this package, so the two have to be kept together
    // for as long as the slide is used.
    Ref<PPTXDocument> package;
    PPTXSlide* slide = nullptr;
    Ref<Document1> document;
    // The resolved anchoring, with -1 standing for not yet read. The flag beside it tells a value
    // that some part states from one that is merely a fallback.
    int32_t anchoring = -1;
    bool anchoringStated = false;
};

SlideText ReadSlideText(const std::string& shape, bool saved) {
    Ref<PPTXDocument> built = NewPackage();
    PPTXSlide* added = built->GetPPTXPresentation()->NewSlide(0);
    // The shape's text uses namespace prefixes it does not declare, so it is wrapped in an element
    // that declares them, and the shape is then that element's first child.
    XMLTag* shapes = RootOf(std::string("<x") + testing::kPresentationNamespaces + ">" + shape + "</x>");
    XMLTag* tree = ShapeTree(added);
    // A copy goes into the slide because the parsed tree stays with its own document. It is put at
    // the end, which in a new slide is index 2, where it is looked up again below.
    tree->m_pSubTags.insertObject(shapes->GetSubTag(0)->copy(), tree->GetSubTagCount());
    SlideText read;
    read.package = saved ? SavedPPTX(built.get()).Reread() : built;
    // The slide is taken from the package chosen above. In the saved case "built" is released on
    // return, so a pointer to "added" must not be kept.
    read.slide = read.package->GetPPTXPresentation()->GetSlide(0);
    XMLTag* shapeTag = ShapeTree(read.slide)->GetSubTag(2);
    XMLTag* body = Child(shapeTag, u"p:txBody");
    auto nvSpPr = make<OpenXMLNvSpPr>(shapeTag);
    auto helper = make<PPTXSetupShapeHelper>(read.slide);
    read.anchoring = helper->GetETAT(body, nvSpPr.get());
    int32_t stated = -1;
    // The same anchoring is asked for again through the lower-level call, for its return value
    // alone; the number it stores is not used.
    read.anchoringStated = PPTXHelper::DoGetETAT(read.slide, body, nvSpPr->GetPlaceholderTag(), &stated);
    read.document = helper->DocumentFromTxBody_(body, nvSpPr.get(), nullptr, nullptr);
    return read;
}

// Null comes back both for a missing document and for a first object that is not a paragraph, so
// callers assert the result once.
Paragraph1* FirstParagraph(Document1* document) {
    return document ? cast<Paragraph1>(document->GetSection(0)->GetObjectEx(0)) : nullptr;
}

TEST(PPTXEmptyPackage, SlidePlaceholdersInheritFromTheNewLayoutAndMaster) {
    // Read back from the saved file, and on the package as built, whose parts the archive lacks.
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved and read" : "as built");
        // The layout's "Title 1" states no anchoring: the master's title placeholder does.
        SlideText title = ReadSlideText(
            "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"ctrTitle\"/></p:nvPr>"
            "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>Hello</a:t></a:r></a:p></p:txBody></p:sp>",
            saved);
        // 1 is the centre anchoring. The flag is checked as well, so a default that happened to be
        // centre would not pass.
        EXPECT_EQ(1, title.anchoring);
        EXPECT_TRUE(title.anchoringStated);
        Paragraph1* heading = FirstParagraph(title.document.get());
        ASSERT_TRUE(heading);
        EXPECT_EQ(1, heading->GetOrCreateParagraphStyle()->GetAlignment_());
        auto* run = cast<TextRun>(heading->GetObjectEx(0));
        ASSERT_TRUE(run);
        // The run has no properties at all, so its size and font can come from nowhere but the
        // inherited styles and theme.
        EXPECT_DOUBLE_EQ(44.0, run->GetOrCreateCharacterStyle()->GetFontSize_());
        ASSERT_TRUE(run->GetOrCreateCharacterStyle()->GetFontName_());
        EXPECT_EQ("Calibri", run->GetOrCreateCharacterStyle()->GetFontName_()->toUTF8());

        // The layout has no body placeholder of index 1 ("subTitle" is another type): the master's
        // body placeholder and its body style give the second level; the theme's "tx1" goes through the
        // colour map to "dk1", a system colour whose last value is black, and "accent1" is 4F81BD.
        SlideText body = ReadSlideText(
            "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Body\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"body\" idx=\"1\"/>"
            "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:pPr lvl=\"1\"/><a:r><a:t>Point</a:t></a:r>"
            "<a:r><a:rPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:rPr><a:t>Blue</a:t></a:r>"
            "</a:p></p:txBody></p:sp>",
            saved);
        Paragraph1* point = FirstParagraph(body.document.get());
        ASSERT_TRUE(point);
        ParagraphStyle1* style = point->GetOrCreateParagraphStyle();
        bool list = false;
        ASSERT_TRUE(style->GetListInfo_());
        // The return value says whether the list setting is stated and the argument receives the
        // setting, so both have to be true.
        EXPECT_TRUE(style->GetListInfo_()->GetList(&list) && list);
        // The paragraph's lvl="1" is the second body level, so the values are that level's 742950
        // and -285750 EMU turned into inches: 0.8125 and -0.3125.
        EXPECT_DOUBLE_EQ(742950 / 914400.0, style->GetOrCreateMarginInfo()->GetLeftMargin_());
        EXPECT_DOUBLE_EQ(-285750 / 914400.0, style->GetFirstLineOffset_());
        auto* plain = cast<TextRun>(point->GetObjectEx(0));
        auto* blue = cast<TextRun>(point->GetObjectEx(1));
        ASSERT_TRUE(plain && blue);
        EXPECT_DOUBLE_EQ(28.0, plain->GetOrCreateCharacterStyle()->GetFontSize_());
        // Colours are held as RGBA with the alpha in the lowest byte, so opaque black is
        // 0x000000FF and 4F81BD becomes 0x4F81BDFF.
        EXPECT_EQ(0x000000FFu, plain->GetOrCreateCharacterStyle()->GetTextColor_());
        EXPECT_EQ(0x4F81BDFFu, blue->GetOrCreateCharacterStyle()->GetTextColor_());
    }
}

TEST(PPTXEmptyPackage, APackageThatWasReadIsNotEmptied) {
    Ref<PPTXDocument> package = testing::ReadPPTX(testing::MakeHandDeck());
    ContentTypes* contentTypes = package->m_pContentTypes.get();
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    const uint32_t entries = package->m_pZipFile->m_pZippedFiles->count();
    // The counter runs on for the whole program, so the checks below compare with this starting
    // value and not with zero.
    const uint32_t assertions = DebugHelper::get_uiAssertions();
    PPTXHelper::SetupEmptyPPTXDocument(package.get(), false);
    EXPECT_EQ(assertions + 1, DebugHelper::get_uiAssertions());
    // The addresses are compared, which shows that the objects were kept and not replaced by
    // others with equal content.
    EXPECT_EQ(contentTypes, package->m_pContentTypes.get());
    EXPECT_EQ(presentation, package->GetPPTXPresentation());
    EXPECT_EQ(entries, package->m_pZipFile->m_pZippedFiles->count());
    EXPECT_EQ(3u, presentation->GetSlideCount());

    // A second set-up of a new package is refused the same way.
    Ref<PPTXDocument> fresh = NewPackage();
    // The flag is true this time, and the refusal does not depend on it.
    PPTXHelper::SetupEmptyPPTXDocument(fresh.get(), true);
    // Two in total means one for each refused call, and so none from building the fresh package in
    // between.
    EXPECT_EQ(assertions + 2, DebugHelper::get_uiAssertions());
    EXPECT_EQ(1u, fresh->GetPPTXPresentation()->m_pSlideMasters->count());
}

// The package fuzz target starts from the new package too. With TSR_WRITE_FUZZ_SEEDS set the test
// writes it; otherwise it checks that the stored seed holds what a new package saves, entry by
// entry (the archive's dates differ from save to save).
TEST(PPTXEmptyPackage, TheFuzzSeedIsTheNewPackage) {
    const std::string path = testing::FixturePath("../../fuzz/seeds/pptx_package/new_empty.pptx");
    Ref<PPTXDocument> package = NewPackage();
    SavedPPTX fresh(package.get());
    // Writing comes before reading, so a run that writes the seed then checks the file it has just
    // stored.
    if (std::getenv("TSR_WRITE_FUZZ_SEEDS"))
        testing::WriteFileBytes(path, reinterpret_cast<const uint8_t*>(fresh.data()->bytes()), fresh.data()->length());
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;
    Ref<ZipFile> stored = ZipHelper::ReadZipFileFromData(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(stored);
    // Equal counts together with the lookup of every fresh name below rule out a stale extra entry
    // in the stored seed.
    ASSERT_EQ(fresh.Names().size(), stored->m_pZippedFiles->count());
    for (const std::string& name : fresh.Names()) {
        ZippedFile* entry = stored->FindZippedFile(String::fromUTF8(name).get());
        // A missing entry and one that fails to decompress both end as null data, and the
        // assertion then names the entry.
        Ref<Data> data = entry ? ZipHelper::Decompress(entry) : nullptr;
        ASSERT_TRUE(data) << name;
        // Decompressed contents are compared, so the way the archive was packed makes no
        // difference either.
        EXPECT_EQ(fresh.Text(name), std::string(data->bytes(), data->bytes() + data->length())) << name;
    }
}

}  // namespace
}  // namespace tsr

// Packages written by LibreOffice and by pptxgenjs (tests/fixtures/pptx/NOTE), read with every
// slide, layout, master, notes slide and notes master loaded, then checked by independent
// scripts: saved unchanged, the package is sound and canonically equal to its source and
// LibreOffice reads the same text from it; each slide resolves its layout, master, colour map,
// theme and placeholders as the script resolves them; and after slide-list edits the lists,
// relationships, parts and Overrides agree and LibreOffice shows the slides in the new order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

const char* const kPackageFixtures[] = {"pptx/lo_deck.pptx", "pptx/pptxgenjs.pptx", "ooxml/lo.pptx"};

Ref<PPTXDocument> ReadFixture(const std::string& path) {
    auto package = make<PPTXDocument>();
    EXPECT_TRUE(package->DoReadFromFile(String::fromUTF8(path).get())) << path;
    return package;
}

std::string PathOrNone(PPTXSlideBase* part) {
    Ref<String> path = part ? part->GetPath() : nullptr;
    return path ? path->toUTF8() : "none";
}

std::string ColorMapLine(PPTXSlideBase* part) {
    XMLTag* map = part->FindXMLClrMapTag();
    if (!map) return "clrMap none";
    std::string line = "clrMap";
    for (uint32_t i = 0; i < map->GetAttributeCount(); ++i) {
        XMLAttribute* attribute = map->m_pAttributes[i];
        line += " " + attribute->GetName_()->toUTF8() + "=" + attribute->GetUnquotedValue(true)->toUTF8();
    }
    return line;
}

std::string ThemeLine(PPTXSlideBase* part) {
    XMLDocument* theme = part->GetThemeXMLDocument();
    if (!theme) return "theme none";
    XMLTag* root = theme->GetRootTag();
    std::string line = "theme " + testing::AttributeOf(root, u"name");
    XMLTag* elements = OpenXMLHelper::findDrawingChildNamed(root, u"a:themeElements");
    for (const char16_t* scheme : {u"a:clrScheme", u"a:fontScheme", u"a:fmtScheme"}) {
        XMLTag* found = elements ? OpenXMLHelper::findDrawingChildNamed(elements, scheme) : nullptr;
        line += "|" + (found ? testing::AttributeOf(found, u"name") : "");
    }
    // The script prints an empty value for a missing name.
    size_t at = 0;
    while ((at = line.find("<none>", at)) != std::string::npos) line.erase(at, 6);
    return line;
}

std::string MatchedShapeID(PPTXSlideBase* parent, XMLTag* placeholder) {
    XMLTag* shape = parent ? parent->FindPlaceholderShapeXMLTag(placeholder) : nullptr;
    XMLTag* properties = shape ? OpenXMLHelper::findDrawingChildNamed(shape, u"p:nvSpPr") : nullptr;
    return properties ? testing::AttributeOf(OpenXMLHelper::findDrawingChildNamed(properties, u"p:cNvPr"), u"id")
                      : "none";
}

std::vector<XMLTag*> PlaceholdersOf(PPTXSlideBase* part) {
    std::vector<XMLTag*> placeholders;
    XMLTag* root = part->GetRootTag();
    XMLTag* common = root ? OpenXMLHelper::findDrawingChildNamed(root, u"p:cSld") : nullptr;
    XMLTag* tree = common ? OpenXMLHelper::findDrawingChildNamed(common, u"p:spTree") : nullptr;
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        XMLTag* placeholder = shape->MatchName(u"p:sp") ? OpenXMLHelper::GetShapePlaceholderTag(shape) : nullptr;
        if (placeholder) placeholders.push_back(placeholder);
    }
    return placeholders;
}

std::string PlaceholderAttribute(XMLTag* placeholder, const char16_t* name) {
    const std::string value = testing::AttributeOf(placeholder, name);
    return value == "<none>" || value.empty() ? "-" : value;
}

// Each slide as the part objects resolve it, in the script's lines.
std::string Resolution(PPTXDocument* package) {
    std::string out;
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    for (uint32_t n = 0; n < presentation->GetSlideCount(); ++n) {
        PPTXSlide* slide = presentation->GetSlide(n);
        Ref<PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
        Ref<PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
        out += "slide " + std::to_string(n) + " " + PathOrNone(slide) + " layout=" + PathOrNone(layout) +
               " master=" + PathOrNone(master) + "\n";
        out += "  " + ColorMapLine(slide) + "\n  " + ThemeLine(slide) + "\n";
        for (XMLTag* placeholder : PlaceholdersOf(slide))
            out += "  ph type=" + PlaceholderAttribute(placeholder, u"type") +
                   " idx=" + PlaceholderAttribute(placeholder, u"idx") +
                   " layout=" + MatchedShapeID(layout, placeholder) + " master=" + MatchedShapeID(master, placeholder) +
                   "\n";
        Ref<PPTXNotesSlide> notes = slide->GetPPTXNotesSlide();
        if (!notes) continue;
        Ref<PPTXNotesMaster> notesMaster = notes->GetPPTXNotesMaster();
        out += "  notes " + PathOrNone(notes) + " master=" + PathOrNone(notesMaster) + "\n";
        out += "    " + ColorMapLine(notes) + "\n    " + ThemeLine(notes) + "\n";
        for (XMLTag* placeholder : PlaceholdersOf(notes))
            out += "    ph type=" + PlaceholderAttribute(placeholder, u"type") +
                   " idx=" + PlaceholderAttribute(placeholder, u"idx") +
                   " master=" + MatchedShapeID(notesMaster, placeholder) + "\n";
    }
    return out;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// What a checker printed, line by line, without the line ends.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

testing::ToolRun RunListChecker(const std::string& arguments) {
    return testing::RunPythonChecker(Quoted(testing::FixturePath("pptx/check_lists.py")) + " " + arguments);
}

bool HaveCheckers() {
    return testing::HavePython() && testing::HavePythonModule("lxml") && testing::HaveCommand("unzip");
}

TEST(PPTXPackageEndToEnd, PackagesSavedUnchangedPassTheChecker) {
    if (!HaveCheckers()) GTEST_SKIP() << "the checkers need python3 with lxml and unzip";
    testing::TemporaryFolder folder;
    for (const char* fixture : kPackageFixtures) {
        SCOPED_TRACE(fixture);
        const std::string original = testing::FixturePath(fixture);
        Ref<PPTXDocument> package = ReadFixture(original);
        // Everything the part objects reach is loaded, and saved from its tree where it is saved.
        const std::string resolution = Resolution(package.get());
        const std::string saved = folder.native("saved.pptx");
        ASSERT_TRUE(package->SaveToFile(String::fromUTF8(saved).get()));
        const testing::ToolRun run =
            testing::RunPythonChecker(Quoted(testing::FixturePath("ooxml/check_package.py")) +
                                      " --order loose --convert " + Quoted(original) + " " + Quoted(saved));
        EXPECT_EQ(0, run.status) << run.output;

        const testing::ToolRun script = RunListChecker("--resolve " + Quoted(original));
        ASSERT_EQ(0, script.status) << script.output;
        EXPECT_EQ(script.output, resolution);
    }
}

// The edits of the slide lists, on the part objects and on the titles LibreOffice is expected to
// show: a new slide first and one last, the second slide moved to the end, the third deleted, a
// notes slide on the first slide without one (on a new notes master when there is none).
std::vector<std::string> EditSlideLists(PPTXPresentation* presentation, std::vector<std::string> titles) {
    auto* second = presentation->GetSlide(1);
    auto* third = presentation->GetSlide(2);
    EXPECT_TRUE(presentation->NewSlide(0));
    titles.insert(titles.begin(), "");
    EXPECT_TRUE(presentation->NewSlide(presentation->GetSlideCount()));
    titles.push_back("");
    const int32_t from = presentation->FindSlideIndex(second);
    EXPECT_TRUE(presentation->MoveSlide(second, presentation->GetSlideCount()));
    const std::string moved = titles[from];
    titles.erase(titles.begin() + from);
    titles.push_back(moved);
    if (third) {
        titles.erase(titles.begin() + presentation->FindSlideIndex(third));
        EXPECT_TRUE(presentation->DeleteSlide(third));
    }
    PPTXNotesMaster* master =
        presentation->GetNotesMasterCount() ? presentation->GetNotesMaster(0) : presentation->NewNotesMaster(0);
    EXPECT_TRUE(master);
    for (uint32_t i = 1; i < presentation->GetSlideCount(); ++i) {
        PPTXSlide* slide = presentation->GetSlide(i);
        if (slide->GetPPTXNotesSlide()) continue;
        EXPECT_TRUE(presentation->NewNotesSlide(slide, master));
        break;
    }
    return titles;
}

std::string Joined(const std::vector<std::string>& titles) {
    std::string out;
    for (size_t i = 0; i < titles.size(); ++i) out += (i ? "|" : "") + titles[i];
    return out;
}

TEST(PPTXPackageEndToEnd, SlideListEditsKeepThePackageSoundAndInOrder) {
    if (!HaveCheckers()) GTEST_SKIP() << "the checkers need python3 with lxml and unzip";
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    // LibreOffice reads the titles of every deck in one start, before the edits and after them:
    // its start costs more than a deck's conversion.
    std::string originals;
    for (const char* fixture : kPackageFixtures) originals += " " + Quoted(testing::FixturePath(fixture));
    const testing::ToolRun before = RunListChecker("--print-titles" + originals);
    ASSERT_EQ(0, before.status) << before.output;
    const std::vector<std::string> titleLines = SplitLines(before.output);
    ASSERT_EQ(titleLines.size(), std::size(kPackageFixtures)) << before.output;
    std::string expectedOrders, savedPackages;
    for (size_t n = 0; n < std::size(kPackageFixtures); ++n) {
        const char* fixture = kPackageFixtures[n];
        SCOPED_TRACE(fixture);
        const std::string original = testing::FixturePath(fixture);
        std::vector<std::string> titles;
        const std::string& line = titleLines[n];
        for (size_t start = 0;;) {
            const size_t bar = line.find('|', start);
            titles.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }

        Ref<PPTXDocument> package = ReadFixture(original);
        titles = EditSlideLists(package->GetPPTXPresentation(), titles);
        const std::string saved = folder.native("edited" + std::to_string(n) + ".pptx");
        ASSERT_TRUE(package->SaveToFile(String::fromUTF8(saved).get()));

        const testing::ToolRun lists = RunListChecker("--baseline " + Quoted(original) + " " + Quoted(saved));
        EXPECT_EQ(0, lists.status) << lists.output;
        expectedOrders += " --titles " + Quoted(Joined(titles));
        savedPackages += " " + Quoted(saved);

        // The saved package resolves as the script resolves it.
        Ref<PPTXDocument> again = ReadFixture(saved);
        const testing::ToolRun script = RunListChecker("--resolve " + Quoted(saved));
        ASSERT_EQ(0, script.status) << script.output;
        EXPECT_EQ(script.output, Resolution(again.get()));
    }
    // Each saved deck's slides in the edited order, a failing one named by its path.
    const testing::ToolRun order = RunListChecker(expectedOrders + savedPackages);
    EXPECT_EQ(0, order.status) << order.output;
}

}  // namespace
}  // namespace tsr

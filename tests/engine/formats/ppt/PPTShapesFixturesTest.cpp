// LibreOffice-written decks read whole, their drawing objects and texts compared with what
// LibreOffice finds in them (fodp_dump.py of its flat export, kept as <deck>.shapes).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/Files.h"

using namespace tsr;

namespace {

std::vector<std::string> shapesFixtureLines(const std::string& name) {
    std::ifstream file(tsr::testing::FixturePath("ppt/" + name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

void appendParagraphLines(TessaryGraphicObjectBase* shape, std::vector<std::string>& out) {
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    Document1* document = text ? text->GetDocument() : nullptr;
    Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->GetObject(i));
        if (!paragraph) continue;
        std::string line = "  p ";
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j)
            if (auto* run = cast<TextRun>(paragraph->GetObject(j)); run && run->GetText())
                line += run->GetText()->toUTF8();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(line);
    }
}

constexpr int32_t kNotesSlideImageKind = 16;

// The drawing's background shape is the page's own: LibreOffice shows it as the page background.
bool isBackgroundShape(const TessaryGraphicObjectBase* shape) {
    const OfficeArtSpContainer* container = shape->m_pShapeContainer;
    return container && container->shapeProp && container->shapeProp->fBackground;
}

void appendObjectLines(TessaryObjectGroup* group, std::vector<std::string>& out, bool withBoxes) {
    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
        TessaryObjectBase* object = group->GetObjectAtIndex(i);
        if (auto* inner = cast<TessaryObjectGroup>(object)) {
            appendObjectLines(inner, out, withBoxes);
            continue;
        }
        auto* shape = cast<TessaryGraphicObjectBase>(object);
        if (!shape || isBackgroundShape(shape)) continue;
        if (withBoxes) {
            double left = 0, top = 0, right = 0, bottom = 0;
            shape->GetExtent(&left, &top, &right, &bottom);
            char line[96];
            std::snprintf(line, sizeof line, "object %.4f %.4f %.4f %.4f", left, top, right - left, bottom - top);
            out.push_back(line);
        }
        // LibreOffice shows a notes page's slide image as a thumbnail, and writes no paragraph
        // for an empty notes placeholder.
        if (!withBoxes && shape->GetShapeType() == kNotesSlideImageKind) continue;
        const size_t before = out.size();
        appendParagraphLines(shape, out);
        if (!withBoxes && out.size() == before + 1 && out.back() == "  p") out.pop_back();
    }
}

std::vector<std::string> modelShapeLines(PresentationDocument* document) {
    std::vector<std::string> out;
    int number = 0;
    for (const Ref<Slide>& slide : document->GetSlides()) {
        out.push_back("slide " + std::to_string(++number));
        appendObjectLines(slide->m_pTopLevelObjects.get(), out, true);
        SlideNotes* notes = slide->m_pSlideNotes.get();
        if (SlideBase* page = notes ? notes->GetNotesSlide() : nullptr) {
            out.push_back("notes");
            appendObjectLines(page->m_pTopLevelObjects.get(), out, false);
        }
    }
    return out;
}

// Lines compared as numbers where they hold a box: within 1/576 inch, the records' unit.
bool sameShapeLine(const std::string& mine, const std::string& theirs) {
    if (mine.rfind("object ", 0) != 0 || theirs.rfind("object ", 0) != 0) return mine == theirs;
    std::istringstream a(mine.substr(7)), b(theirs.substr(7));
    for (int i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        if (!(a >> x) || !(b >> y) || std::fabs(x - y) > 1.0 / 576) return false;
    }
    return true;
}

}  // namespace

TEST(PPTShapesFixtures, DrawingObjectsAndTextsAreTheOnesLibreOfficeFinds) {
    struct Deck {
        const char* name;
        // Where LibreOffice reads otherwise: its line and ours, as they stand.
        std::vector<std::pair<std::string, std::string>> differences;
    };
    // LibreOffice grows a shape whose text is taller than its box to fit the text.
    const Deck decks[] = {
        {"shapetext",
         {// The slide-number field is a marker after a placeholder character in the text; the
          // model keeps the character, LibreOffice shows its field.
          {"  p Slide <number> on 5/6/24", "  p Slide * on 5/6/24"},
          {"object 5.9063 4.7240 3.9374 0.6768", "object 5.9062 4.7240 3.9375 0.6580"}}},
        {"features",
         {{"object 0.3941 0.3941 1.5748 0.3949", "object 0.3941 0.3941 1.5747 0.3785"},
          // The embedded formula's anchor ends left of where it starts; the model keeps the
          // anchor's corners as they are, LibreOffice turns the box round.
          {"object -28.8091 3.1492 31.9583 0.7882", "object 3.1493 3.1493 -31.9583 0.7882"}}},
        {"drawing", {}},
    };
    for (const Deck& deck : decks) {
        SCOPED_TRACE(deck.name);
        Ref<String> path = String::fromUTF8(tsr::testing::FixturePath(std::string("ppt/") + deck.name + ".ppt"));
        auto error = make<ErrorOb>();
        Ref<PresentationDocument> document = PPTHelper::ReadPresentationFromPPTFile(path.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        const std::vector<std::string> mine = modelShapeLines(document.get());
        const std::vector<std::string> theirs = shapesFixtureLines(std::string(deck.name) + ".shapes");
        ASSERT_FALSE(theirs.empty());
        std::ostringstream both;
        for (const std::string& line : mine) both << line << '\n';
        both << "----\n";
        for (const std::string& line : theirs) both << line << '\n';
        EXPECT_EQ(mine.size(), theirs.size()) << both.str();
        for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
            bool excepted = false;
            for (const auto& [lo, ours] : deck.differences) excepted |= theirs[i] == lo && mine[i] == ours;
            EXPECT_TRUE(excepted || sameShapeLine(mine[i], theirs[i])) << i << ": " << mine[i] << " / " << theirs[i];
        }
    }
}

namespace {

// The first shape of the slide, at any depth, whose text starts so.
TessaryGraphicObjectBase* shapeWithTextStarting(TessaryObjectGroup* group, const std::string& start) {
    for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
        TessaryObjectBase* object = group->GetObjectAtIndex(i);
        if (auto* inner = cast<TessaryObjectGroup>(object)) {
            if (TessaryGraphicObjectBase* found = shapeWithTextStarting(inner, start)) return found;
        } else if (auto* shape = cast<TessaryGraphicObjectBase>(object)) {
            std::vector<std::string> lines;
            appendParagraphLines(shape, lines);
            if (!lines.empty() && lines[0].rfind("  p " + start, 0) == 0) return shape;
        }
    }
    return nullptr;
}

Paragraph1* paragraphOfShape(TessaryGraphicObjectBase* shape, uint32_t index) {
    Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    Document1* document = text ? text->GetDocument() : nullptr;
    Section1* section = document ? document->GetSection(0) : nullptr;
    return section && index < section->GetObjectCount() ? cast<Paragraph1>(section->GetObject(index)) : nullptr;
}

}  // namespace

TEST(PPTShapesFixtures, RunsAndLevelsOfLibreOfficesShapeText) {
    Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/shapetext.ppt"));
    auto error = make<ErrorOb>();
    Ref<PresentationDocument> document = PPTHelper::ReadPresentationFromPPTFile(path.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    Slide* slide = document->GetSlides().at(0).get();

    // The text box: "Plain, ", "bold", ", ", "italic red" (28 points, #C00000), " and ", "underlined".
    Paragraph1* runs = paragraphOfShape(shapeWithTextStarting(slide->m_pTopLevelObjects.get(), "Plain"), 0);
    ASSERT_NE(runs, nullptr);
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < runs->GetObjectCount(); ++i) {
        auto* run = cast<TextRun>(runs->GetObject(i));
        if (!run || !run->GetText() || run->GetTextLength() == 0) continue;
        CharacterStyle* style = run->GetCharacterStyle();
        bool bold = false, italic = false, underline = false;
        uint32_t color = 0;
        double size = 0;
        style->GetBold(&bold);
        style->GetItalic(&italic);
        style->GetUnderline(&underline);
        style->GetTextColor(&color);
        style->GetFontSize(&size);
        char line[128];
        std::snprintf(line, sizeof line, "%s|%d%d%d|%08X|%g", run->GetText()->toUTF8().c_str(), bold, italic, underline,
                      color, size);
        seen.push_back(line);
    }
    const std::vector<std::string> expected = {
        "Plain, |000|000000FF|18",    "bold|100|000000FF|18",  ", |000|000000FF|18",
        "italic red|010|C00000FF|28", " and |000|000000FF|18", "underlined|001|000000FF|18",
    };
    EXPECT_EQ(seen, expected);

    // The outline: one paragraph a level, each with its bullet.
    TessaryGraphicObjectBase* outline = shapeWithTextStarting(slide->m_pTopLevelObjects.get(), "Level 0");
    for (uint32_t level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        Paragraph1* paragraph = paragraphOfShape(outline, level);
        ASSERT_NE(paragraph, nullptr);
        uint32_t indent = 99;
        bool list = false;
        paragraph->GetParagraphStyle()->GetIndentLevel(&indent);
        paragraph->GetParagraphStyle()->GetList(&list);
        EXPECT_EQ(indent, level);
        EXPECT_TRUE(list);
    }
    // LibreOffice centres the title as its master's title style says. The paragraph look-ups ask
    // the master only for a shape tied to a master shape, which LibreOffice's title is not, and
    // its document holds no paragraph defaults: the title's built-in alignment, left, stands.
    Paragraph1* title = paragraphOfShape(shapeWithTextStarting(slide->m_pTopLevelObjects.get(), "Shape text"), 0);
    ASSERT_NE(title, nullptr);
    int32_t alignment = -1;
    title->GetParagraphStyle()->GetAlignment(&alignment);
    EXPECT_EQ(alignment, 0);
}

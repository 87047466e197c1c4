// Edits made through the presentation model on LibreOffice's decks and on the blank presentation,
// as a user makes them: shape and placeholder texts replaced, drawing-object properties changed.
// The saved files read back to the same model; the independent walker finds each rewritten text
// box in the format's order with style runs covering its text, and the new font in the
// collection; LibreOffice's flat export shows every edit (fodp_dump.py --formatting).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

// A run or a paragraph of new text; what is not given is not set.
struct EditRun {
    std::u16string text;
    bool bold = false, italic = false, underline = false;
    std::optional<uint32_t> color = std::nullopt;
    std::optional<double> size = std::nullopt;
    const char16_t* font = nullptr;
};
struct EditParagraph {
    std::vector<EditRun> runs;
    std::optional<int32_t> alignment = std::nullopt;
    bool bulleted = false;
    uint32_t level = 0;
    std::optional<double> spacing = std::nullopt;
};

Ref<Document1> editText(const std::vector<EditParagraph>& paragraphs) {
    auto text = make<Document1>();
    Section1* section = text->GetSection(0);
    for (const EditParagraph& p : paragraphs) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        if (p.alignment) style->SetAlignment_(*p.alignment);
        if (p.bulleted) {
            style->SetList_(true);
            style->SetIndentLevel_(p.level);
        }
        if (p.spacing) style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(*p.spacing, 0);
        for (const EditRun& r : p.runs) {
            TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
            run->SetText(String::create(r.text).get());
            CharacterStyle* character = run->GetOrCreateCharacterStyle();
            if (r.bold) character->SetBold_(true);
            if (r.italic) character->SetItalic_(true);
            if (r.underline) character->SetUnderline_(true);
            if (r.color) character->SetTextColor_(*r.color);
            if (r.size) character->SetFontSize_(*r.size, 1.0);
            if (r.font) character->SetFontName_(String::literal(r.font).get());
        }
    }
    return text;
}

Ref<PresentationDocument> openDeckForShapeEdits(const std::string& deck) {
    if (deck.empty()) return PPTReaderWriter::NewPresentationForPPT();
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/" + deck + ".ppt"));
    return PPTReaderWriter::PresentationFromPPTFile(path.get(), error.get(), nullptr);
}

Bytes savedEditBytes(PresentationDocument* document) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Data> data = PPTReaderWriter::PresentationToPPTData(document, error.get(), nullptr);
    EXPECT_TRUE(data) << (error->ErrorString() ? error->ErrorString()->toUTF8() : "");
    return data ? Bytes(data->bytes(), data->bytes() + data->length()) : Bytes();
}

Ref<PresentationDocument> reopenEdited(const Bytes& bytes) {
    Ref<Data> data = Data::create(bytes);
    Ref<ErrorOb> error = make<ErrorOb>();
    return PPTReaderWriter::PresentationFromPPTData(data.get(), error.get(), nullptr);
}

// The index-th object of the page's top-level group.
TessaryGraphicObjectBase* drawnObject(SlideBase* page, uint32_t index) {
    auto* group = page ? cast<TessaryObjectGroup>(page->GetObjectAtIndex(0)) : nullptr;
    if (!group || index >= group->m_pSubObjects.size()) return nullptr;
    return cast<TessaryGraphicObjectBase>(group->m_pSubObjects[index].get());
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// What the edits set on an object: its drawn properties, and its text as paragraphs (text,
// alignment, bullet, level) and runs (text, bold, italic, underline, colour and size, the last two
// as written for a run that sets none).
std::string describeEdited(TessaryGraphicObjectBase* shape) {
    std::ostringstream out;
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    out << "box " << number(left) << "," << number(top) << "," << number(right) << "," << number(bottom) << " rotation "
        << number(std::fmod(shape->GetRotation() + 4 * M_PI, 2 * M_PI)) << " flips " << shape->GetFlipX()
        << shape->GetFlipY();
    TessaryFillStyle* fill = shape->GetFillStyle();
    out << " fill " << fill->GetFillType() << ":" << hex(fill->GetColor_()) << ":" << number(fill->GetOpacity());
    TessaryLineStyle* line = shape->GetLineStyle();
    out << " line " << line->GetHasLine() << ":" << hex(line->GetColor_()) << ":" << number(line->GetThickness()) << ":"
        << line->GetStyle();
    if (auto* l = cast<TessaryLine>(shape))
        out << " connector " << l->GetConnectorType() << ":" << number(l->GetConnectionPoint()) << " arrows "
            << l->GetStartArrowheadStyle() << ":" << l->GetEndArrowheadStyle();
    if (auto* rectangle = cast<QuilletRectangle>(shape))
        out << " corners " << rectangle->GetHasCornerRadius() << ":" << number(rectangle->GetCornerRadiusRatio());
    if (auto* triangle = cast<QuilletTriangle>(shape)) out << " apex " << number(triangle->GetApexRatio());
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    if (!text) return out.str();
    out << " anchor " << text->GetTextAlignment();
    Section1* section = text->GetDocument() ? text->GetDocument()->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->GetObject(i));
        if (!paragraph) continue;
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        int32_t alignment = 0;
        style->GetAlignment(&alignment);
        const bool bulleted = style->GetBulletedList();
        uint32_t level = 0;
        if (bulleted) style->GetIndentLevel(&level);
        out << "\n  p align=" << alignment << " bullet=" << bulleted << " level=" << level;
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
            auto* run = cast<TextRun>(paragraph->GetObject(j));
            if (!run || !run->GetText() || run->GetText()->length() == 0) continue;
            CharacterStyle* character = run->GetCharacterStyle();
            bool bold = false, italic = false, underline = false;
            uint32_t color = 0x000000FF;
            double size = 11;
            character->GetBold(&bold);
            character->GetItalic(&italic);
            character->GetUnderline(&underline);
            character->GetTextColorInternal(&color);
            character->GetFontSize(&size);
            out << "\n    '" << run->GetText()->toUTF8() << "' " << bold << italic << underline << " " << hex(color)
                << " " << number(size);
        }
    }
    return out.str();
}

std::string fontOf(TessaryGraphicObjectBase* shape, uint32_t paragraphIndex, uint32_t runIndex) {
    Document1* document = shape->GetEmbeddedText(false)->GetDocument();
    auto* run = cast<TextRun>(document->GetSection(0)->GetObject(paragraphIndex)->GetObject(runIndex));
    ObjectRef holder;
    if (!run || !run->GetCharacterStyle()->GetFontName(&holder) || !holder.Str()) return "";
    return holder.Str()->toUTF8();
}

// One edited deck: the document, and which of its pages' objects the edits touched.
struct EditedDeck {
    std::string name;
    Ref<PresentationDocument> document;
    std::vector<std::pair<SlideBase*, uint32_t>> edited;
    std::vector<std::string> before;  // describeEdited of each, after the edits
};

SlideBase* pageOf(PresentationDocument* document, bool master) {
    return master ? static_cast<SlideBase*>(document->FindMasterSlideByIndex(0))
                  : static_cast<SlideBase*>(document->FindSlideByIndex(0));
}

void setEditedText(EditedDeck& deck, bool master, uint32_t index, const std::vector<EditParagraph>& paragraphs) {
    SlideBase* page = pageOf(deck.document.get(), master);
    TessaryGraphicObjectBase* shape = drawnObject(page, index);
    ASSERT_TRUE(shape) << deck.name << " " << index;
    shape->GetEmbeddedText(true)->SetDocument(editText(paragraphs).get());
    deck.edited.emplace_back(page, index);
}

// The shapes and placeholders of LibreOffice's shape text deck, and the blank presentation's
// master placeholders, given new texts.
EditedDeck editShapeTexts() {
    EditedDeck deck{"shapetext", openDeckForShapeEdits("shapetext"), {}, {}};
    setEditedText(deck, false, 0, {{{{u"Edited title"}}}, {{{u"and its second line"}}}});
    setEditedText(deck, false, 1,
                  {{{{u"First point"}}, {}, true, 0}, {{{u"Second point"}}, {}, true, 1}, {{{u"Plain paragraph"}}}});
    EditRun bold{u"Bold "}, italic{u"italic "}, underline{u"underlined "}, red{u"red"};
    bold.bold = true;
    italic.italic = true;
    underline.underline = true;
    red.color = 0xCC0000FF;
    red.size = 28;
    EditRun newFont{u"New font"}, caseFont{u" and dejavu"};
    newFont.font = u"Fixture Serif Tessary";
    caseFont.font = u"dejavu sans";
    setEditedText(deck, false, 2, {{{bold, italic, underline, red}}, {{newFont, caseFont}}});
    setEditedText(deck, false, 3, {{{{u"Spaced and centred"}}, 1, false, 0, 1.5}});
    return deck;
}

EditedDeck editBlankPlaceholders() {
    EditedDeck deck{"blank", openDeckForShapeEdits(""), {}, {}};
    // The master's body and title placeholders.
    setEditedText(deck, true, 0, {{{{u"Master body"}}, {}, true, 0}, {{{u"Its second level"}}, {}, true, 1}});
    EditRun title{u"Master title"};
    title.bold = true;
    title.size = 40;
    setEditedText(deck, true, 1, {{{title}, 1}});
    return deck;
}

// The drawing deck's shapes, lines and connectors, their properties changed.
EditedDeck editDrawingProperties() {
    EditedDeck deck{"drawing", openDeckForShapeEdits("drawing"), {}, {}};
    SlideBase* slide = pageOf(deck.document.get(), false);
    auto object = [&](uint32_t index) {
        deck.edited.emplace_back(slide, index);
        return drawnObject(slide, index);
    };
    TessaryGraphicObjectBase* rectangle = object(0);
    rectangle->SetFillColor(0x3366CCFF);
    rectangle->SetFillOpacity(0.5);
    cast<QuilletRectangle>(rectangle)->SetCornerRadiusRatio(true, 0.3);
    rectangle->GetEmbeddedText(true)->SetTextAlignment(2);
    object(1)->SetHasLine(false);
    TessaryGraphicObjectBase* diamond = object(2);
    diamond->SetLineColor(0x00AA00FF);
    diamond->SetLineThickness(4);
    object(3)->SetRotation(M_PI / 6);
    object(4)->SetFlipX(true);
    object(5)->SetFlipY(true);
    cast<QuilletTriangle>(object(6))->SetApexRatio(0.25);
    // A shape LibreOffice wrote without a text box.
    TessaryGraphicObjectBase* star = object(8);
    EXPECT_FALSE(star->m_pShapeContainer->clientTextbox);
    star->GetEmbeddedText(true)->SetDocument(editText({{{{u"Star text"}}}}).get());
    cast<QuilletRectangle>(object(10))->SetCornerRadiusRatio(false, 0);
    auto* line = cast<TessaryLine>(object(15));
    line->SetStartArrowheadStyle(1);
    line->GetStartArrowhead()->SetWidth(0.5);
    line->SetEndArrowheadStyle(4);
    cast<TessaryLine>(object(16))->SetConnectorType(1);
    auto* curved = cast<TessaryLine>(object(17));
    curved->SetConnectorType(2);
    curved->SetConnectionPoint(0.3);
    // The dash goes on the last object drawn: the reader carries a dash it has read on to the
    // shapes after it that name only their line ends.
    TessaryGraphicObjectBase* picture = object(19);
    picture->SetHasLine(true);
    picture->SetLineColor(0xFF0000FF);
    picture->SetLineThickness(2);
    picture->SetLineStyle(2);
    return deck;
}

std::vector<EditedDeck> editedDecks() {
    std::vector<EditedDeck> decks;
    decks.push_back(editShapeTexts());
    decks.push_back(editBlankPlaceholders());
    decks.push_back(editDrawingProperties());
    for (EditedDeck& deck : decks)
        for (const auto& [page, index] : deck.edited) deck.before.push_back(describeEdited(drawnObject(page, index)));
    return decks;
}

uint32_t indexOfPage(PresentationDocument* document, SlideBase* page) {
    const int32_t slide = document->FindSlideIndex(page);
    return slide >= 0 ? uint32_t(slide) : uint32_t(document->FindMasterSlideIndex(page));
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of FIELD= in a walk line; empty when it is not there.
std::string walkField(const std::string& line, const std::string& field) {
    const size_t at = line.find(" " + field + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + field.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

uint64_t sumOfCounts(const std::string& field, bool paragraphRuns) {
    uint64_t sum = 0;
    std::istringstream in(field);
    for (std::string item; std::getline(in, item, ',');)
        if (item != "-") sum += std::stoull(paragraphRuns ? item.substr(0, item.find('/')) : item);
    return sum;
}

}  // namespace

// Every edit survives the save: the file reads back to the objects as the edits left them, the
// fonts named by their runs included.
TEST(PPTShapeEditDecks, SavedEditsReadBackToTheSameModel) {
    for (EditedDeck& deck : editedDecks()) {
        Ref<PresentationDocument> again = reopenEdited(savedEditBytes(deck.document.get()));
        ASSERT_TRUE(again) << deck.name;
        for (size_t i = 0; i < deck.edited.size(); ++i) {
            const auto& [page, index] = deck.edited[i];
            SlideBase* reread =
                cast<MasterSlide>(page)
                    ? static_cast<SlideBase*>(again->FindMasterSlideByIndex(indexOfPage(deck.document.get(), page)))
                    : static_cast<SlideBase*>(again->FindSlideByIndex(indexOfPage(deck.document.get(), page)));
            TessaryGraphicObjectBase* shape = drawnObject(reread, index);
            ASSERT_TRUE(shape) << deck.name << " " << index;
            EXPECT_EQ(describeEdited(shape), deck.before[i]) << deck.name << " " << index;
        }
        if (deck.name != "shapetext") continue;
        SlideBase* slide = again->FindSlideByIndex(0);
        EXPECT_EQ(fontOf(drawnObject(slide, 2), 1, 0), "Fixture Serif Tessary");
        EXPECT_EQ(fontOf(drawnObject(slide, 2), 1, 1), "DejaVu Sans");
        // The line spacing that was set, as a multiplier again.
        auto* spaced =
            cast<Paragraph1>(drawnObject(slide, 3)->GetEmbeddedText(false)->GetDocument()->GetSection(0)->GetObject(0));
        LineSpacing* spacing = spaced->GetOrCreateParagraphStyle()->GetLineSpacing();
        ASSERT_TRUE(spacing && spacing->IsMultiplier());
        EXPECT_DOUBLE_EQ(spacing->GetMultipler(), 1.5);
    }
}

// The walker's reading of the saved files: every rewritten text box in the format's order, its
// paragraph and character runs covering the text and one character more, one special-information
// run likewise, and the font collection grown by the one new font.
TEST(PPTShapeEditDecks, WalkerFindsTheRewrittenTextBoxes) {
    if (!tsr::testing::HavePythonModule("olefile")) GTEST_SKIP() << "python3-olefile is not installed";
    struct Box {
        const char* deck;
        std::string text;
        std::string children;
    };
    const Box boxes[] = {
        {"shapetext", "Edited title\rand its second line", "0f9f,0fa0,0fa1,0faa,0fa6"},
        {"shapetext", "First point\rSecond point\rPlain paragraph", "0f9f,0fa0,0fa1,0faa,0fa6"},
        // The box's action stays, as the rest of its children do; its slide-number marker goes
        // with the field the new text no longer holds.
        {"shapetext", "Bold italic underlined red\rNew font and dejavu", "0f9f,0fa0,0fa1,0faa,0ff2,0fdf,0fa6"},
        {"shapetext", "Spaced and centred", "0f9f,0fa0,0fa1,0faa,0fa6"},
        {"blank", "Master body\rIts second level", "0f9f,0fa0,0fa1,0faa"},
        {"blank", "Master title", "0f9f,0fa0,0fa1,0faa"},
        {"drawing", "Star text", "0f9f,0fa0,0fa1,0faa"},
    };
    tsr::testing::TemporaryFolder folder;
    std::map<std::string, std::vector<std::string>> walks;
    for (EditedDeck& deck : editedDecks()) {
        folder.write(deck.name + ".ppt", savedEditBytes(deck.document.get()));
        const auto run = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/ppt_walk.py") + " '" +
                                                        folder.native(deck.name + ".ppt") + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        walks[deck.name] = splitLines(run.output);
    }
    for (const Box& box : boxes) {
        const std::string* found = nullptr;
        for (const std::string& line : walks[box.deck])
            if (line.rfind("decode OfficeArtClientTextbox ", 0) == 0 &&
                percentDecoded(walkField(line, "texts")) == "u:" + box.text)
                found = &line;
        ASSERT_TRUE(found) << box.text;
        EXPECT_EQ(walkField(*found, "children"), box.children) << box.text;
        const uint64_t covered = box.text.size() + 1;
        EXPECT_EQ(sumOfCounts(walkField(*found, "paragraphs"), true), covered) << *found;
        EXPECT_EQ(sumOfCounts(walkField(*found, "characters"), false), covered) << *found;
        EXPECT_EQ(walkField(*found, "special"), std::to_string(covered)) << *found;
    }
    std::string fonts;
    for (const std::string& line : walks["shapetext"])
        if (line.rfind("decode DocumentTextInfoContainer ", 0) == 0) fonts = walkField(line, "fonts");
    EXPECT_EQ(fonts, "Times%20New%20Roman,Arial,DejaVu%20Sans,starbats,Fixture%20Serif%20Tessary");
}

// LibreOffice's reading of the saved decks shows each edit: the texts with their paragraph and
// run values, and the fills, lines, markers, rotation, flips, geometry and connectors.
TEST(PPTShapeEditDecks, LibreOfficeShowsEveryEdit) {
    struct Expected {
        const char* deck;
        uint32_t object;
        std::vector<std::string> lines;
    };
    const Expected expected[] = {
        {"shapetext",
         0,
         {"  p Edited title", "    run 'Edited title' color=#000000 size=11pt", "  p and its second line"}},
        {"shapetext",
         1,
         {"  p First point", "    para level=0 bullet=1 align=start line-height=-", "  p Second point",
          "    para level=1 bullet=1 align=start line-height=93%", "  p Plain paragraph",
          "    para level=0 bullet=0 align=start line-height=-"}},
        {"shapetext",
         2,
         {"    run 'Bold ' bold color=#000000 size=11pt", "    run 'italic ' italic color=#000000 size=11pt",
          "    run 'underlined ' underline color=#000000 size=11pt", "    run 'red' color=#cc0000 size=28pt",
          "    run 'New font' color=#000000 size=11pt font=Fixture Serif Tessary",
          "    run ' and dejavu' color=#000000 size=11pt font=DejaVu Sans"}},
        {"shapetext", 3, {"  p Spaced and centred", "    para level=0 bullet=0 align=center line-height=150%"}},
        {"drawing",
         0,
         {"  shape custom-shape:round-rectangle", "  modifiers 6480", "  fill solid #3366cc 50%", "  anchor bottom"}},
        {"drawing", 1, {"  line none"}},
        {"drawing", 2, {"  line solid #00aa00 0.141cm"}},
        {"drawing", 3, {"  transform rotate=30.00 mirror=-"}},
        {"drawing", 4, {"  transform rotate=0.00 mirror=H"}},
        {"drawing", 5, {"  transform rotate=0.00 mirror=V"}},
        {"drawing", 6, {"  modifiers 5400"}},
        // Left as it was.
        {"drawing", 7, {"  line solid #000080 0.026cm"}},
        {"drawing", 8, {"  shape custom-shape:star5", "  p Star text"}},
        {"drawing", 10, {"  shape custom-shape:rectangle"}},
        {"drawing", 15, {"  markers start=msArrowEnd_20_8 end=msArrowOvalEnd_20_5"}},
        {"drawing", 16, {"  shape connector:curve"}},
        {"drawing", 17, {"  shape connector:standard", "  path M10997 8996h1200v-1999h2800"}},
        {"drawing", 21, {"  line dash:Dash #ff0000 0.071cm"}},
    };
    tsr::testing::TemporaryFolder folder;
    std::string arguments;
    for (EditedDeck& deck : editedDecks()) {
        folder.write(deck.name + ".ppt", savedEditBytes(deck.document.get()));
        arguments += " '" + folder.native(deck.name + ".ppt") + "'";
    }
    const auto run = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/lo_formatting.py") + arguments);
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice or lxml is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    // Each object's lines, by file and place on the first slide.
    std::map<std::pair<std::string, uint32_t>, std::vector<std::string>> objects;
    std::string file;
    int32_t slide = 0, object = -1;
    for (const std::string& line : splitLines(run.output)) {
        if (line.rfind("file ", 0) == 0) {
            file = line.substr(5, line.size() - 9);
            slide = 0;
            object = -1;
        } else if (line.rfind("slide ", 0) == 0) {
            ++slide;
            object = -1;
        } else if (line.rfind("object ", 0) == 0) {
            ++object;
        } else if (line == "notes") {
            object = -1;
        } else if (slide == 1 && object >= 0) {
            objects[{file, uint32_t(object)}].push_back(line);
        }
    }
    EXPECT_TRUE(objects.count({"blank", 0}) == 0) << "the blank slide has no objects";
    for (const Expected& e : expected) {
        const auto& lines = objects[{e.deck, e.object}];
        for (const std::string& wanted : e.lines)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), wanted) != lines.end())
                << e.deck << " object " << e.object << ": no line \"" << wanted << "\" in\n"
                << [&] {
                       std::string all;
                       for (const auto& l : lines) all += l + "\n";
                       return all;
                   }();
    }
}

// The same edits on a package read from LibreOffice's .pptx, through the DrawingML route: the saved
// package against one saved without edits, part by part (pptx_parts.py, lxml). Only the slide
// changes; a fill colour leaves a picture fill alone, opacity goes to the picture, line values on
// a shape without a line change nothing, a quarter turn keeps the frame and its flips, the
// table's frame moves and takes the new size, and the bent connector takes the new point.
TEST(PPTShapeEditDecks, PackageEditsWriteTheirDrawingML) {
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("pptx/lo_edits.pptx"));
    auto savePackage = [](PresentationDocument* document) {
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<Data> data = PPTXReaderWriter::PresentationToPPTXData(document, error.get(), nullptr);
        EXPECT_TRUE(data);
        return data ? Bytes(data->bytes(), data->bytes() + data->length()) : Bytes();
    };
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> plain = PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
    Ref<PresentationDocument> edited = PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
    ASSERT_TRUE(plain && edited);
    SlideBase* slide = edited->FindSlideByIndex(0);
    auto object = [&](uint32_t index) { return cast<TessaryGraphicObjectBase>(slide->GetObjectAtIndex(index)); };
    object(0)->GetFillStyle()->SetColor(0xFF0000FF);
    object(1)->SetFillOpacity(0.4);
    TessaryGraphicObjectBase* lineless = object(2);
    lineless->SetLineThickness(3);
    lineless->SetLineStyle(1);
    lineless->SetLineColor(0x00FF00FF);
    lineless->SetLineOpacity(0.5);
    cast<QuilletRectangle>(lineless)->SetCornerRadiusRatio(true, 0.25);
    lineless->GetEmbeddedText(true)->SetTextAlignment(2);
    TessaryGraphicObjectBase* ellipse = object(3);
    ellipse->SetRotation(M_PI / 2);
    ellipse->SetFlipY(true);
    ellipse->SetFillColor(0x00FF00FF);
    ellipse->SetFillOpacity(0.5);
    ellipse->SetHasLine(false);
    TessaryGraphicObjectBase* table = object(4);
    table->SetPosition(1, 4);
    table->SetSize(4, 1.5);
    auto* straight = cast<TessaryLine>(object(5));
    straight->SetConnectionPoint(0.3);
    straight->SetStartArrowheadStyle(1);
    straight->SetEndArrowheadStyle(5);
    cast<TessaryLine>(object(6))->SetConnectionPoint(0.3);
    auto* triangle = cast<QuilletTriangle>(object(7));
    triangle->SetApexRatio(0.25);
    triangle->SetFlipX(true);

    tsr::testing::TemporaryFolder folder;
    folder.write("plain.pptx", savePackage(plain.get()));
    folder.write("edited.pptx", savePackage(edited.get()));
    const auto run =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("pptx/pptx_parts.py") + " '" +
                                       folder.native("plain.pptx") + "' '" + folder.native("edited.pptx") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expected = {
        "part ppt/slides/slide1.xml changed",
        "slide ppt/slides/slide1.xml",
        "sp id=36 xfrm=-,-,-,360000,360000,1800000,1080000 geom=rect fill=blip line=0,solid:000000,-,-,- blip=- "
        "anchor=t",
        "pic id=37 xfrm=-,-,-,2520000,360000,1440000,1440000 geom=rect fill=- line=0,none,-,-,- blip=40000 anchor=-",
        "sp id=38 xfrm=-,-,-,4320000,360000,1800000,1080000 geom=roundRect:adj=val 25000 fill=solid:FFCC00 "
        "line=0,none,-,-,- blip=- anchor=b",
        "sp id=39 xfrm=5400000,0,1,6480000,360000,2160000,720000 geom=ellipse fill=solid:00FF00/50000 "
        "line=0,none,-,-,- blip=- anchor=t",
        // Nothing inside the frame's table: no transform or flip is written into its cells.
        "graphicFrame id=40 xfrm=-,-,-,914400,3657600,3657600,1371600 geom=- fill=- line=- blip=- anchor=-",
        "cxnSp id=41 xfrm=-,-,-,3960000,2520000,1440360,720360 geom=straightConnector1 fill=- "
        "line=0,solid:3465A4,-,triangle/sm/sm,arrow/sm/sm blip=- anchor=-",
        "cxnSp id=42 xfrm=-,-,-,6120000,2520000,1800360,1080360 geom=bentConnector3:adj1=val 30000 fill=- "
        "line=0,solid:3465A4,-,-,- blip=- anchor=-",
        "sp id=43 xfrm=0,1,0,360000,4320000,1440000,1080000 geom=triangle:adj=val 25000 fill=solid:3366CC "
        "line=0,solid:000000,-,-,- blip=- anchor=t",
    };
    EXPECT_EQ(splitLines(run.output), expected) << run.output;
}

// Moving objects in the drawing order of a package's slide: a shape moved past the picture and a
// table (its graphic frame) moved to the back are saved where the model has them, as the shape
// tree lists them read back with lxml (pptx_parts.py). The deck whose master holds a shape of its
// own (lo_edits_master.pptx, NOTE) shows it first among the slide's objects, where the slide's
// tree has no element of it: the indices the model gives count it, the tree's do not.
TEST(PPTShapeEditDecks, PackageDrawingOrderFollowsTheModel) {
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    for (const auto& [deck, lent] : {std::pair{"pptx/lo_edits.pptx", 0u}, std::pair{"pptx/lo_edits_master.pptx", 1u}}) {
        SCOPED_TRACE(deck);
        Ref<String> path = String::fromUTF8(tsr::testing::FixturePath(deck));
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<PresentationDocument> plain = PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
        Ref<PresentationDocument> edited = PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
        ASSERT_TRUE(plain && edited);
        Slide* slide = edited->FindSlideByIndex(0);
        ASSERT_TRUE(slide);
        for (uint32_t k = 0; k < lent; ++k)
            ASSERT_TRUE(cast<TessaryGraphicObjectBase>(slide->GetObjectAtIndex(k))->m_bBackground_);
        TessaryObjectBase* firstShape = slide->GetObjectAtIndex(lent);
        TessaryObjectBase* table = slide->GetObjectAtIndex(lent + 4);
        ASSERT_TRUE(cast<TessaryTable>(table));
        slide->SetObjectZOrder(firstShape, lent + 2);
        slide->SetObjectZOrder(table, lent);
        ASSERT_EQ(slide->GetObjectAtIndex(lent + 3), firstShape);

        tsr::testing::TemporaryFolder folder;
        for (auto [name, document] : {std::pair{"plain.pptx", plain.get()}, std::pair{"edited.pptx", edited.get()}}) {
            Ref<Data> data = PPTXReaderWriter::PresentationToPPTXData(document, error.get(), nullptr);
            ASSERT_TRUE(data);
            folder.write(name, Bytes(data->bytes(), data->bytes() + data->length()));
        }
        const auto run =
            tsr::testing::RunPythonChecker(tsr::testing::FixturePath("pptx/pptx_parts.py") + " '" +
                                           folder.native("plain.pptx") + "' '" + folder.native("edited.pptx") + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        std::string order;
        for (const std::string& line : splitLines(run.output))
            if (line.find(" id=") != std::string::npos) order += line.substr(0, line.find(" xfrm")) + "; ";
        EXPECT_EQ(order,
                  "graphicFrame id=40; pic id=37; sp id=38; sp id=36; sp id=39; cxnSp id=41; cxnSp id=42; sp id=43; ")
            << run.output;
    }
}

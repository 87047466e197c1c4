// Decks without a package of their own (read from a binary slide show, or new) saved as a slide-show
// package: their title, subtitle and body boxes are the slide's placeholders of their kind, their
// text looks as it did when they were saved as plain boxes, and a new deck opens on its title and
// subtitle. lxml, olefile and one LibreOffice start read the saved files
// (tests/fixtures/presentation/placeholders/NOTE); our reader reads the kinds back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/FileBrowser/RootViewController.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::TemporaryFolder;

const std::string kPlaceholderFixtures = std::string(TSR_FIXTURES_DIR) + "/presentation/placeholders/";

// The slide's own boxes in drawing order (the slide-show records' page keeps its shapes in a
// group of its own), background shapes left out.
void collectSavedPlaceholderBoxes(TessaryObjectGroup* group, std::vector<TessaryGraphicObjectBase*>& boxes, int depth) {
    if (!group || depth > 2) return;
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
        if (auto* inner = cast<TessaryObjectGroup>(member.get())) collectSavedPlaceholderBoxes(inner, boxes, depth + 1);
        else if (auto* shape = cast<TessaryGraphicObjectBase>(member.get()); shape && !shape->m_bBackground_)
            boxes.push_back(shape);
    }
}

std::vector<TessaryGraphicObjectBase*> savedPlaceholderBoxesOf(Slide* slide) {
    std::vector<TessaryGraphicObjectBase*> boxes;
    if (slide) collectSavedPlaceholderBoxes(slide->m_pTopLevelObjects.get(), boxes, 0);
    return boxes;
}

// Each slide's placeholder kinds, "1,18" for a title and a subtitle, "-" for a slide of none.
std::vector<std::string> savedPlaceholderKinds(PresentationDocument* deck) {
    std::vector<std::string> slides;
    for (uint32_t i = 0; deck && i < deck->GetSlideCount(); ++i) {
        std::string kinds;
        for (TessaryGraphicObjectBase* box : savedPlaceholderBoxesOf(deck->FindSlideByIndex(i)))
            if (box->GetShapeType() != 0) kinds += (kinds.empty() ? "" : ",") + std::to_string(box->GetShapeType());
        slides.push_back(kinds.empty() ? "-" : kinds);
    }
    return slides;
}

void typeIntoSavedPlaceholder(TessaryGraphicObjectBase* box, const char* text) {
    Ref<TessaryDocumentObject> holder = box->embeddedText(true);
    ASSERT_NE(holder, nullptr);
    Ref<Document1> document(holder->GetDocument());
    ASSERT_NE(document, nullptr);
    document->InsertText(document->newStartPosition().get(), String::fromUTF8(text).get());
    holder->SetDocument(document.get());
}

Ref<Data> savedAsPackage(PresentationDocument* deck) {
    auto error = make<ErrorOb>();
    return PPTXReaderWriter::PresentationToPPTXData(deck, error.get(), nullptr);
}

Ref<PresentationDocument> readSavedPackage(const Data* data) {
    auto error = make<ErrorOb>();
    return PPTXReaderWriter::PresentationFromPPTXData(data, error.get(), nullptr);
}

Ref<PresentationDocument> readBinaryDeck(const std::string& path) {
    Ref<Data> data = Data::createWithContentsOfFile(path.c_str());
    if (!data) return nullptr;
    auto error = make<ErrorOb>();
    return PPTReaderWriter::PresentationFromPPTData(data.get(), error.get(), nullptr);
}

void writeSavedDeck(const TemporaryFolder& folder, const std::string& name, const Data* data) {
    ASSERT_NE(data, nullptr) << name;
    folder.write(name, std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()));
}

std::string savedLinesStartingWith(const std::string& output, const std::string& prefix) {
    std::istringstream lines(output);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) kept += line.substr(prefix.size()) + "\n";
    return kept;
}

// Each line of a listing ("N CLASS shape|p|r ...") without its class and without the anchoring of
// its shape: what the plain boxes of the same deck showed, which lost their anchoring.
std::string withoutClassesAndAnchors(const std::string& listing) {
    std::istringstream lines(listing);
    std::string line, kept;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string slide, kind, word, rest;
        words >> slide >> kind;
        rest = slide;
        while (words >> word)
            if (word.rfind("anchor=", 0) != 0) rest += " " + word;
        kept += rest + "\n";
    }
    return kept;
}

// "N CLASS anchor=A" for each shape of the listing.
std::string placeholderShapesOf(const std::string& listing) {
    std::istringstream lines(listing);
    std::string line, kept;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string slide, kind, what, name, anchor;
        words >> slide >> kind >> what >> name >> anchor;
        if (what == "shape") kept += slide + " " + kind + " " + anchor + "\n";
    }
    return kept;
}

TEST(PlaceholderSave, DecksWithoutAPackageSaveTheirBoxesAsPlaceholdersThatKeepTheirLook) {
    TemporaryFolder folder;

    // A deck LibreOffice saved as a binary slide show: a title slide with its subtitle, a title
    // with a bulleted outline, a title with a plain box.
    Ref<PresentationDocument> converted = readBinaryDeck(kPlaceholderFixtures + "placeholders.ppt");
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(savedPlaceholderKinds(converted.get()), (std::vector<std::string>{"1,18", "1,2", "1"}));
    Ref<Data> convertedPackage = savedAsPackage(converted.get());
    writeSavedDeck(folder, "converted.pptx", convertedPackage.get());

    // New decks as the file browser makes them, their two boxes typed into.
    const struct {
        const char* file;
        const char* saved;
    } blanks[] = {{"new.ppt", "blank-ppt.pptx"}, {"new.pptx", "blank-pptx.pptx"}};
    for (const auto& blank : blanks) {
        SCOPED_TRACE(blank.file);
        ASSERT_TRUE(RootViewController::CreateBlankOfficeFile(folder.engine(blank.file).get()));
        Ref<Data> made = Data::createWithContentsOfFile(folder.native(blank.file).c_str());
        ASSERT_NE(made, nullptr);
        auto error = make<ErrorOb>();
        Ref<PresentationDocument> deck =
            std::string(blank.file).ends_with(".pptx")
                ? PPTXReaderWriter::PresentationFromPPTXData(made.get(), error.get(), nullptr)
                : PPTReaderWriter::PresentationFromPPTData(made.get(), error.get(), nullptr);
        ASSERT_NE(deck, nullptr);
        ASSERT_EQ(deck->GetSlideCount(), 1u);
        EXPECT_EQ(savedPlaceholderKinds(deck.get()), (std::vector<std::string>{"1,18"}));
        std::vector<TessaryGraphicObjectBase*> boxes = savedPlaceholderBoxesOf(deck->FindSlideByIndex(0));
        std::erase_if(boxes, [](TessaryGraphicObjectBase* box) { return box->GetShapeType() == 0; });
        ASSERT_EQ(boxes.size(), 2u);
        // The title between 30 % and 45 % of the slide's height, the subtitle between 48 % and 65 %.
        const double fractions[2][2] = {{0.3, 0.45}, {0.48, 0.65}};
        for (size_t b = 0; b < 2; ++b) {
            double l = 0, t = 0, r = 0, bottom = 0;
            boxes[b]->GetExtent(&l, &t, &r, &bottom);
            EXPECT_NEAR(t / deck->m_slideHeight, fractions[b][0], 0.01) << b;
            EXPECT_NEAR(bottom / deck->m_slideHeight, fractions[b][1], 0.01) << b;
        }
        typeIntoSavedPlaceholder(boxes[0], "Annual report");
        typeIntoSavedPlaceholder(boxes[1], "Draft for the board");
        if (std::string(blank.file).ends_with(".ppt")) {
            // The binary deck itself, saved again: its subtitle's text is centred body text.
            auto writeError = make<ErrorOb>();
            Ref<Data> binary = PPTReaderWriter::PresentationToPPTData(deck.get(), writeError.get(), nullptr);
            writeSavedDeck(folder, "blank.ppt", binary.get());
        }
        Ref<Data> package = savedAsPackage(deck.get());
        writeSavedDeck(folder, blank.saved, package.get());
        Ref<PresentationDocument> back = readSavedPackage(package.get());
        EXPECT_EQ(savedPlaceholderKinds(back.get()), (std::vector<std::string>{"1,18"}));
    }
    // Our reader reads the kinds back from the converted deck's package.
    EXPECT_EQ(savedPlaceholderKinds(readSavedPackage(convertedPackage.get()).get()),
              (std::vector<std::string>{"1,18", "1,2", "1"}));

    if (const char* keep = std::getenv("TSR_KEEP_PLACEHOLDER_DECKS"))
        for (const char* saved : {"converted.pptx", "blank-ppt.pptx", "blank-pptx.pptx", "blank.ppt"})
            std::filesystem::copy_file(folder.native(saved), std::filesystem::path(keep) / saved,
                                       std::filesystem::copy_options::overwrite_existing);

    const testing::ToolRun run = testing::RunPythonChecker(
        kPlaceholderFixtures + "check_placeholder_saves.py converted='" + folder.native("converted.pptx") +
        "' blank-ppt='" + folder.native("blank-ppt.pptx") + "' blank-pptx='" + folder.native("blank-pptx.pptx") +
        "' binary='" + folder.native("blank.ppt") + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    EXPECT_EQ(savedLinesStartingWith(run.output, "converted ph "), "1 title,subTitle\n2 title,body\n3 title,-\n")
        << run.output;
    const std::string listing = savedLinesStartingWith(run.output, "converted lo ");
    // Title and subtitle, title and outline, title and plain box, anchored as LibreOffice reads
    // them from the binary deck itself.
    EXPECT_EQ(placeholderShapesOf(listing),
              "1 title anchor=ctr\n1 subtitle anchor=ctr\n2 title anchor=ctr\n"
              "2 outline anchor=t\n3 title anchor=ctr\n3 - anchor=t\n")
        << run.output;
    // Otherwise the same text, insets, alignment, list kinds, spacing, sizes, colours and fonts as
    // the plain boxes had: no bullet on the title, subtitle, plain box or the outline's last
    // paragraph, the outline's other three kept.
    EXPECT_EQ(withoutClassesAndAnchors(listing),
              withoutClassesAndAnchors(savedLinesStartingWith(
                  testing::ReadFileText(kPlaceholderFixtures + "placeholders_before.txt"), "lo ")))
        << run.output;

    // The new decks' centred title and grey subtitle, neither bulleted, in the model's sizes,
    // colours and anchoring. The deck made with a package writes its subtitle into a placeholder
    // of its own package, whose master's body style gives the paragraph its space before.
    const struct {
        const char* name;
        const char* subtitleSpaceBefore;
    } blankDecks[] = {{"blank-ppt", "0"}, {"blank-pptx", "6"}};
    for (const auto& blank : blankDecks) {
        SCOPED_TRACE(blank.name);
        EXPECT_EQ(savedLinesStartingWith(run.output, std::string(blank.name) + " ph "), "1 title,subTitle\n")
            << run.output;
        EXPECT_EQ(savedLinesStartingWith(run.output, std::string(blank.name) + " lo "),
                  std::string("1 title shape Shape anchor=ctr wrap=1 insets=0.10,0.05,0.10,0.05\n"
                              "1 title p align=ctr level=0 list=none before=0 line=100\n"
                              "1 title r 'Annual report' b=0 i=0 u=0 size=44 color=000000 font=Arial\n"
                              "1 subtitle shape Shape anchor=t wrap=1 insets=0.10,0.05,0.10,0.05\n"
                              "1 subtitle p align=ctr level=0 list=none before=") +
                      blank.subtitleSpaceBefore +
                      " line=100\n"
                      "1 subtitle r 'Draft for the board' b=0 i=0 u=0 size=32 color=A0A0A0 font=Arial\n")
            << run.output;
    }
    // Title, then centred body: the subtitle's text type in the binary deck.
    EXPECT_EQ(savedLinesStartingWith(run.output, "binary text-types "), "1 0,5\n") << run.output;
}

}  // namespace
}  // namespace tsr

// The arrows, callouts and figures the shape chooser offers, placed on a slide of a deck
// LibreOffice made (tests/fixtures/frameviews/NOTE) as the slide editor places the chooser's
// model, keep their adjust values when the deck is saved: as the presets' own guides in a
// package (written into the package read, or into the new package of a binary slide show saved
// as one) and as adjust properties in a slide show. Our reader reads the values back as they
// were, and lxml or olefile (preset_guides.py) shows what the file holds.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The chooser's last page: its presets with the first adjust value it sets (none for the curved
// arrows and the last three), and what a package holds for each in the wide frame below (height
// half the width), as lxml lists it. A slide show holds the value itself in 1/21,600.
struct AdjustedPreset {
    const char* preset;
    double adjust;  // < 0: the preset's own defaults
    const char* guides;
    const char* slideShow;
};

const AdjustedPreset kAdjustedPresets[] = {
    {"rightArrow", 0.75, "rightArrow adj1=50000 adj2=50000", "13 0x147=16200"},
    {"upArrow", 0.25, "upArrow adj2=25000", "68 0x147=5400"},
    {"leftRightArrow", 0.25, "leftRightArrow adj2=50000", "69 0x147=5400"},
    {"curvedLeftArrow", -1, "curvedLeftArrow", "103"},
    {"curvedRightArrow", -1, "curvedRightArrow", "102"},
    {"chevron", 0.75, "chevron adj=50000", "55 0x147=16200"},
    {"leftArrowCallout", 0.25, "leftArrowCallout adj1=40000 adj2=25000 adj3=40000 adj4=50000", "77 0x147=5400"},
    {"notchedRightArrow", 0.75, "notchedRightArrow adj2=50000", "94 0x147=16200"},
    {"upArrowCallout", 0.25, "upArrowCallout adj1=40000 adj2=50000 adj3=20000 adj4=50000", "79 0x147=5400"},
    {"wedgeEllipseCallout", -1, "wedgeEllipseCallout", "63"},
    {"lightningBolt", -1, "lightningBolt", "73"},
    {"sun", -1, "sun", "183"},
};

// Where the slide editor puts a chosen shape: a new shape of the preset on the slide, the model's
// frame and content copied into it.
void placeAsTheEditorDoes(SlideBase* slide, uint32_t index) {
    const AdjustedPreset& entry = kAdjustedPresets[index];
    Ref<TessaryComplexShape> model = make<TessaryComplexShape>(nullptr, String::fromUTF8(entry.preset).get());
    model->SetPosition(10, 10);
    model->SetEnd(78, 78);
    if (entry.adjust >= 0) model->SetAdjustValue_(0, entry.adjust);
    TessaryObjectBase* made = slide->NewComplexShape_(0, 0, 0, 0, model->GetPresetShapeType());
    ASSERT_NE(made, nullptr);
    const double left = 0.5 + (index % 4) * 2.5, top = 4 + (index / 4) * 1.5;
    model->SetExtent(left, top, left + 2, top + 1);
    model->setContent(made);
}

// The preset shapes of the chooser's names among the objects, at any depth of their groups (a
// slide show read keeps its slide's objects in the drawing's group), in drawing order.
void collectPlacedPresets(const std::vector<Ref<TessaryObjectBase>>& objects, uint32_t depth,
                          std::vector<TessaryComplexShape*>* found) {
    for (const Ref<TessaryObjectBase>& object : objects) {
        if (auto* group = dynamic_cast<TessaryObjectGroup*>(object.get())) {
            if (depth < 4) collectPlacedPresets(group->GetSubObjects(), depth + 1, found);
            continue;
        }
        auto* shape = dynamic_cast<TessaryComplexShape*>(object.get());
        const String* preset = shape ? shape->GetPresetShapeType() : nullptr;
        for (const AdjustedPreset& entry : kAdjustedPresets)
            if (preset && preset->toUTF8() == entry.preset) found->push_back(shape);
    }
}

std::vector<TessaryComplexShape*> placedPresets(SlideBase* slide) {
    std::vector<TessaryComplexShape*> found;
    if (slide && slide->m_pTopLevelObjects) collectPlacedPresets(slide->m_pTopLevelObjects->GetSubObjects(), 0, &found);
    return found;
}

// The adjust values the outline is drawn with (the shape's own, else the outline's defaults).
std::vector<double> outlinePoints(const TessaryComplexShape* shape) {
    std::vector<double> values;
    for (const Ref<TessaryAdjusmentPoint>& point : shape->GetAdjustmentPoints(nullptr)) {
        values.push_back(point->m_dX);
        values.push_back(point->m_dY);
    }
    return values;
}

struct SaveRoad {
    const char* name;
    const char* source;
    bool savedAsPackage;
};

void PrintTo(const SaveRoad& road, std::ostream* out) { *out << road.name; }

Ref<PresentationDocument> readDeck(const std::string& path, bool package) {
    const Ref<String> file = String::fromUTF8(path);
    auto error = make<ErrorOb>();
    return package ? PPTXReaderWriter::PresentationFromPPTXFile(file.get(), error.get(), nullptr)
                   : PPTReaderWriter::PresentationFromPPTFile(file.get(), error.get(), nullptr);
}

// The road's fixture read, with the first slide to place shapes on.
Ref<PresentationDocument> readSourceDeck(const SaveRoad& road) {
    const std::string source = road.source;
    return readDeck(std::string(TSR_FIXTURES_DIR) + "/frameviews/" + source, source.ends_with(".pptx"));
}

// The deck saved by the road's writer into the folder and read again (null when either fails).
Ref<PresentationDocument> savedAndReadAgain(PresentationDocument* deck, const SaveRoad& road,
                                            testing::TemporaryFolder& folder, std::string* path) {
    *path = folder.native(road.savedAsPackage ? "saved.pptx" : "saved.ppt");
    const Ref<String> target = String::fromUTF8(*path);
    auto error = make<ErrorOb>();
    const bool saved = road.savedAsPackage
                           ? PPTXReaderWriter::PresentationToPPTXFile(deck, target.get(), error.get(), nullptr)
                           : PPTReaderWriter::PresentationToPPTFile(deck, target.get(), error.get(), nullptr);
    return saved ? readDeck(*path, road.savedAsPackage) : nullptr;
}

// preset_guides.py's lines for the saved file; exit 77 when its readers are missing.
testing::ToolRun presetGuidesListing(const std::string& path, std::vector<std::string>* lines) {
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/pptx/preset_guides.py '" + path + "'");
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines->push_back(line);
    return run;
}

class PresetAdjustmentsSave : public ::testing::TestWithParam<SaveRoad> {};

TEST_P(PresetAdjustmentsSave, TheChoosersPresetsKeepTheirAdjustValues) {
    const SaveRoad road = GetParam();
    Ref<PresentationDocument> deck = readSourceDeck(road);
    ASSERT_NE(deck, nullptr);
    SlideBase* slide = deck->FindSlideByIndex(0);
    ASSERT_NE(slide, nullptr);
    constexpr uint32_t kCount = std::size(kAdjustedPresets);
    for (uint32_t i = 0; i < kCount; ++i) placeAsTheEditorDoes(slide, i);
    const std::vector<TessaryComplexShape*> placed = placedPresets(slide);
    ASSERT_EQ(placed.size(), kCount);

    testing::TemporaryFolder folder;
    std::string path;
    Ref<PresentationDocument> saved = savedAndReadAgain(deck.get(), road, folder, &path);
    ASSERT_NE(saved, nullptr);
    const std::vector<TessaryComplexShape*> read = placedPresets(saved->FindSlideByIndex(0));
    ASSERT_EQ(read.size(), kCount);
    for (uint32_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kAdjustedPresets[i].preset);
        // Every value the placed shape holds, and the outline drawn from them.
        ASSERT_GE(read[i]->GetAdjustorCount(), placed[i]->GetAdjustorCount());
        for (uint32_t k = 0; k < placed[i]->GetAdjustorCount(); ++k)
            EXPECT_NEAR(read[i]->GetAdjustValue(k), placed[i]->GetAdjustValue(k), 1e-4) << "value " << k;
        const std::vector<double> before = outlinePoints(placed[i]), after = outlinePoints(read[i]);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-4) << "point value " << k;
    }

    std::vector<std::string> lines;
    const testing::ToolRun run = presetGuidesListing(path, &lines);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "lxml or olefile is missing";
    ASSERT_EQ(run.status, 0) << run.output;
    // The deck's own shapes come first.
    ASSERT_GE(lines.size(), size_t(kCount)) << run.output;
    const size_t first = lines.size() - kCount;
    for (uint32_t i = 0; i < kCount; ++i)
        EXPECT_EQ(lines[first + i], road.savedAsPackage ? kAdjustedPresets[i].guides : kAdjustedPresets[i].slideShow);
}

// An adjust value set after the shape is placed (as a handle drag sets one) is written in its own
// place: a slide show's second adjust property, a package's guide of that value's name, and the
// first value stays.
class PresetAdjustmentsEdit : public ::testing::TestWithParam<SaveRoad> {};

TEST_P(PresetAdjustmentsEdit, AValueChangedLaterGoesInItsOwnPlace) {
    const SaveRoad road = GetParam();
    Ref<PresentationDocument> deck = readSourceDeck(road);
    ASSERT_NE(deck, nullptr);
    placeAsTheEditorDoes(deck->FindSlideByIndex(0), 0);
    std::vector<TessaryComplexShape*> placed = placedPresets(deck->FindSlideByIndex(0));
    ASSERT_EQ(placed.size(), 1u);
    // The shaft's top edge a fifth of the height lower.
    placed[0]->SetAdjustValue(1, 0.3);

    testing::TemporaryFolder folder;
    std::string path;
    Ref<PresentationDocument> saved = savedAndReadAgain(deck.get(), road, folder, &path);
    ASSERT_NE(saved, nullptr);
    const std::vector<TessaryComplexShape*> read = placedPresets(saved->FindSlideByIndex(0));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NEAR(read[0]->GetAdjustValue(0), 0.75, 1e-4);
    EXPECT_NEAR(read[0]->GetAdjustValue(1), 0.3, 1e-4);

    std::vector<std::string> lines;
    const testing::ToolRun run = presetGuidesListing(path, &lines);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "lxml or olefile is missing";
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), road.savedAsPackage ? "rightArrow adj1=40000 adj2=50000" : "13 0x147=16200 0x148=6480");
}

INSTANTIATE_TEST_SUITE_P(Roads, PresetAdjustmentsSave,
                         ::testing::Values(SaveRoad{"IntoThePackageRead", "frames.pptx", true},
                                           SaveRoad{"IntoTheSlideShowRead", "frames.ppt", false},
                                           SaveRoad{"SlideShowIntoANewPackage", "frames.ppt", true}),
                         [](const ::testing::TestParamInfo<SaveRoad>& info) { return std::string(info.param.name); });

// A new package is written from the model once: edits reach the file a deck was read from.
INSTANTIATE_TEST_SUITE_P(Roads, PresetAdjustmentsEdit,
                         ::testing::Values(SaveRoad{"IntoThePackageRead", "frames.pptx", true},
                                           SaveRoad{"IntoTheSlideShowRead", "frames.ppt", false}),
                         [](const ::testing::TestParamInfo<SaveRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsr

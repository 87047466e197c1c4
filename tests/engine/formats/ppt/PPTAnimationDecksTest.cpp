// Transitions and animations of decks LibreOffice wrote, against what LibreOffice itself reads back
// from the same .ppt (its flat export, listed by make_transition_fixtures.py into NAME.expect),
// mapped onto the model's codes through the tables below, each animation's target among the shapes
// the reading made of the slide's drawing. Where LibreOffice reads a record otherwise than the
// reader does, the table says which reading the reader keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/Transition.h"
#include "tests/support/Files.h"

using namespace tsr;
using tsr::testing::FixturePath;

namespace {

// "key=value" fields of one line of an .expect file.
std::map<std::string, std::string> expectFields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    words >> word >> fields["slide"];
    while (words >> word) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

std::vector<std::map<std::string, std::string>> readExpect(const std::string& name) {
    std::ifstream in(FixturePath("ppt/" + name + ".expect"));
    std::vector<std::map<std::string, std::string>> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(expectFields(line));
    return lines;
}

Ref<PresentationDocument> readDeck(const std::string& name) {
    ErrorOb error;
    Ref<PresentationDocument> document = PPTHelper::ReadPresentationFromPPTFile(
        String::createFromUTF8(FixturePath("ppt/" + name + ".ppt")).get(), &error, nullptr);
    EXPECT_NE(document, nullptr) << name;
    EXPECT_EQ(error.GetErrorCode(), 0) << name;
    return document;
}

struct TransitionMapping {
    const char* type;
    const char* subtype;
    int32_t effect, options;
    bool horizontal;
    uint32_t spokes;
};

TEST(PPTAnimationDecks, TransitionsAsLibreOfficeReadsThem) {
    // LibreOffice's transition names onto the model. The cut through black it wrote (effect type 0)
    // LibreOffice reads back as no transition; the reader makes it the cut it is, and the through-
    // black flag comes from direction 1 alone, which LibreOffice did not write (it wrote 2).
    // clang-format off
    const TransitionMapping mappings[] = {
        {"fade", "crossfade", Transition::kTransitionFade, 0, false, 0},
        {"pushWipe", "fromRight", Transition::kTransitionPush, Transition::kTransitionLeft, false, 0},
        {"pushWipe", "fromLeft", Transition::kTransitionPush, Transition::kTransitionRight, false, 0},
        {"pushWipe", "fromBottom", Transition::kTransitionPush, Transition::kTransitionUp, false, 0},
        {"pushWipe", "fromTop", Transition::kTransitionPush, Transition::kTransitionDown, false, 0},
        {"barWipe", "leftToRight", Transition::kTransitionWipe, Transition::kTransitionRight, false, 0},
        {"barnDoorWipe", "vertical", Transition::kTransitionSplit, Transition::kTransitionOut, false, 0},
        {"pinWheelWipe", "eightBlade", Transition::kTransitionWheel, 0, false, 8},
        {"-", "-", Transition::kTransitionCut, 0, false, 0},
    };
    // clang-format on
    Ref<PresentationDocument> document = readDeck("transitions");
    ASSERT_NE(document, nullptr);
    const auto expected = readExpect("transitions");
    ASSERT_EQ(expected.size(), 10u);
    ASSERT_EQ(document->GetSlideCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        const auto& fields = expected[i];
        SCOPED_TRACE("slide " + fields.at("slide") + " " + fields.at("type") + " " + fields.at("subtype"));
        Transition* transition = document->FindSlideByIndex(i)->GetTransition();
        ASSERT_NE(transition, nullptr);
        const TransitionMapping* mapping = nullptr;
        for (const TransitionMapping& candidate : mappings)
            if (fields.at("type") == candidate.type && fields.at("subtype") == candidate.subtype) mapping = &candidate;
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(transition->GetEffect(), mapping->effect);
        EXPECT_EQ(transition->GetOptions(), mapping->options);
        EXPECT_EQ(transition->GetHorizontal(), mapping->horizontal);
        EXPECT_EQ(transition->GetSpokes(), mapping->spokes);
        EXPECT_FALSE(transition->GetThruBlack());
        // LibreOffice reads the speed value 0 it wrote as fast; the reader takes 0 as slow.
        EXPECT_EQ(fields.at("speed"), "fast");
        EXPECT_EQ(transition->GetSpeed(), Transition::kTransitionSlow);
        // The delay is the slide's time whatever the flags: LibreOffice writes 1024 ms where it
        // does not advance by itself, and reads the time only where it does.
        if (fields.at("advance") == "automatic") {
            EXPECT_EQ(fields.at("duration"), "PT3.072000000S");
            EXPECT_EQ(transition->GetDelay(), 3072u);
        } else {
            EXPECT_EQ(transition->GetDelay(), 1024u);
        }
        // LibreOffice keeps the manual-advance flag set beside the automatic one: on click stays.
        EXPECT_TRUE(transition->GetOnClick());
    }
}

// The slide's drawn objects in drawing order, the members of a group in place of the group and
// the drawing's background shape left out: the order of LibreOffice's page.
void collectDrawnObjects(TessaryObjectGroup* group, std::vector<const TessaryObjectBase*>& out) {
    for (uint32_t i = 0; group && i < group->GetSubObjectCount(); ++i) {
        TessaryObjectBase* object = group->GetObjectAtIndex(i);
        if (auto* inner = dynamic_cast<TessaryObjectGroup*>(object)) collectDrawnObjects(inner, out);
        else if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object);
                 shape && !IsDrawingBackgroundShape(shape))
            out.push_back(object);
    }
}

struct PresetMapping {
    const char* preset;
    int32_t presetClass, effect;
};

TEST(PPTAnimationDecks, AnimationsAsLibreOfficeReadsThem) {
    // LibreOffice's preset names onto the model's classes and effects (the record's preset ids
    // through the effect tables: fade 10, fly-in 2, spin 8, grow 6, fill colour 1, transparency
    // 9, appear 1, a drawn path 0).
    // clang-format off
    const PresetMapping presets[] = {
        {"ooo-entrance-fade-in", Animation::kAnimationEntrance, 49},
        {"ooo-entrance-fly-in", Animation::kAnimationEntrance, 14},
        {"ooo-exit-fade-out", Animation::kAnimationExit, 49},
        {"ooo-emphasis-spin", Animation::kAnimationEmphasis, 70},
        {"ooo-emphasis-grow-and-shrink", Animation::kAnimationEmphasis, 63},
        {"ooo-emphasis-fill-color", Animation::kAnimationEmphasis, 52},
        {"ooo-emphasis-transparency", Animation::kAnimationEmphasis, 72},
        {"ooo-entrance-appear", Animation::kAnimationEntrance, 0},
    };
    // clang-format on
    const std::map<std::string, int32_t> startTypes = {{"on-click", Animation::kAnimationStartOnClick},
                                                       {"with-previous", Animation::kAnimationStartWithPrevious},
                                                       {"after-previous", Animation::kAnimationStartAfterPrevious}};
    // The deck flies them in from the left, right, top and bottom, but LibreOffice writes no
    // subtype into the records (nor names one in its export): subtype 0, which the entrance map
    // does not list, gives direction 0 for each.
    const std::vector<int32_t> flyInDirections = {0, 0, 0, 0};

    Ref<PresentationDocument> document = readDeck("animations");
    ASSERT_NE(document, nullptr);
    // Of the fifteen effects LibreOffice reads back, two give no animation, as the effect tables have it:
    // the drawn motion path, whose node LibreOffice writes without a preset id (an effect type
    // without an id is no preset), and the effect a click on a shape starts, whose records hold
    // an empty interactive sequence (LibreOffice keeps the effect elsewhere).
    std::vector<std::map<std::string, std::string>> expected;
    for (const auto& fields : readExpect("animations"))
        if (fields.at("preset") != "None" && fields.at("sequence") != "interactive-sequence")
            expected.push_back(fields);
    ASSERT_EQ(expected.size(), 13u);
    size_t next = 0, flyIns = 0;
    for (uint32_t s = 0; s < document->GetSlideCount(); ++s) {
        // The animations the reading gave the slide, targeting the slide's own shapes.
        Slide* slide = document->FindSlideByIndex(s);
        std::vector<const TessaryObjectBase*> drawn;
        collectDrawnObjects(slide->m_pTopLevelObjects.get(), drawn);
        AnimationTimeline* timeline = slide->GetMainAnimationTimeline();
        const size_t count = timeline ? timeline->GetAnimations()->count() : 0;
        for (size_t a = 0; a < count; ++a, ++next) {
            ASSERT_LT(next, expected.size());
            const auto& fields = expected[next];
            SCOPED_TRACE("slide " + fields.at("slide") + " " + fields.at("preset"));
            EXPECT_EQ(fields.at("slide"), std::to_string(s + 1));
            auto* animation = dynamic_cast<Animation*>(timeline->GetAnimations()->objects()[a].get());
            ASSERT_NE(animation, nullptr);
            const PresetMapping* preset = nullptr;
            for (const PresetMapping& candidate : presets)
                if (fields.at("preset") == candidate.preset) preset = &candidate;
            ASSERT_NE(preset, nullptr);
            EXPECT_EQ(animation->GetEffectGroupType(), preset->presetClass);
            EXPECT_EQ(animation->GetEffectType(), preset->effect);
            EXPECT_EQ(animation->GetStartType(), startTypes.at(fields.at("node")));
            // An appearance lasts 1 ms in the records, which reads as 0; a node whose only
            // behaviour is a colour one has no duration that counts, so the fill colour reads as 0.
            const uint32_t duration = uint32_t(std::stoul(fields.at("duration")));
            const bool uncounted = duration == 1 || preset->effect == 52;
            EXPECT_EQ(animation->GetDuration(), uncounted ? 0u : duration);
            if (fields.at("preset") == "ooo-entrance-fly-in") {
                ASSERT_LT(flyIns, flyInDirections.size());
                EXPECT_EQ(animation->GetDirectionType(), flyInDirections[flyIns++]);
            }
            // The target: the shape's place in drawing order, and the first character of a
            // paragraph's range.
            const std::string& target = fields.at("target");
            const size_t colon = target.find(':');
            const auto found = std::find(drawn.begin(), drawn.end(), animation->GetAnimatedShape());
            ASSERT_NE(found, drawn.end());
            EXPECT_EQ(std::to_string(found - drawn.begin()), target.substr(0, colon));
            AnimatedPropertyBase* property = animation->GetAnimatedProperty();
            if (colon != std::string::npos) {
                ASSERT_FALSE(RirizoReruzu::IsNull(property));
                EXPECT_TRUE(property->GetIsTextAnimation());
                EXPECT_EQ("c" + std::to_string(property->GetTextAnimationRangeStart()), target.substr(colon + 1));
            }
            if (preset->effect == 70) {
                auto* rotation = dynamic_cast<AnimatedRotation*>(property);
                ASSERT_NE(rotation, nullptr);
                EXPECT_DOUBLE_EQ(rotation->GetBy(), 6.283185);
            }
        }
    }
    EXPECT_EQ(next, expected.size());
    EXPECT_EQ(flyIns, flyInDirections.size());
}

}  // namespace

// Transitions and preset animations read from slide-show records into the model: the transition
// table, the choice of reader from a node's property list, the preset tables, the properties each
// effect carries, durations, targets and text ranges. The records are built in memory as the
// record reader leaves them, and handed to the reader as the traverser would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/Transition.h"

using namespace tsr;

namespace {

// --- transitions -----------------------------------------------------------------------------------

struct TransitionCase {
    const char* name;
    // The first five values go into the record unchanged. The rest are what the model must hold
    // after the read, so a row is one worked example of the conversion.
    uint8_t effectType, effectDirection, speed;
    bool manual;
    int32_t slideTime;
    int32_t effect, options, expectedSpeed;
    bool horizontal, thruBlack;
    uint32_t spokes;
};

// Each row gets its own atom and slide, so no row can lean on what an earlier one left behind.
// Traced for "push down": type 20 with direction 3 gives effect 3 with options 8, and speed byte 1
// gives speed 2. Speed bytes 0, 1 and 2 come out one higher; an unknown one such as 5 comes out as
// 0. An unknown direction keeps the effect and leaves the options at 0.
TEST(PPTReadTransition, TableOfEffects) {
    // clang-format off
    const TransitionCase cases[] = {
        {"push down", 20, 3, 1, true, 0, 3, 8, 2, false, false, 0},
        {"push unknown direction", 20, 9, 1, true, 0, 3, 0, 2, false, false, 0},
        {"split in horizontal", 13, 1, 0, true, 0, 5, 32, 1, true, false, 0},
        {"split out vertical", 13, 2, 0, true, 0, 5, 64, 1, false, false, 0},
        {"wheel of 8 spokes", 26, 8, 0, true, 0, 18, 0, 1, false, false, 8},
        {"fast", 6, 0, 2, true, 0, 2, 0, 3, false, false, 0},
        {"unknown speed", 6, 0, 5, true, 0, 2, 0, 0, false, false, 0},
        {"automatic after 3 s", 6, 0, 0, false, 3000, 2, 0, 1, false, false, 0},
        {"unnamed type 12 keeps speed and delay", 12, 0, 1, false, 1500, 0, 0, 2, false, false, 0},
        {"cut through black", 0, 1, 0, true, 0, 1, 0, 1, false, true, 0},
        {"wipe up-left diagonal", 10, 4, 0, true, 0, 4, 3, 1, false, false, 0},
        {"checker across", 3, 0, 0, true, 0, 16, 4, 1, false, false, 0},
        {"blinds horizontal", 2, 1, 0, true, 0, 17, 0, 1, true, false, 0},
        {"box out", 11, 0, 0, true, 0, 32, 64, 1, false, false, 0},
        {"type 23 as fade", 23, 0, 0, true, 0, 2, 0, 1, false, false, 0},
    };
    // clang-format on
    for (const TransitionCase& c : cases) {
        // All rows share the expectations below, so the row's name is put into the failure message
        // to tell them apart.
        SCOPED_TRACE(c.name);
        auto atom = make<SlideShowSlideInfoAtom>();
        atom->effectType = c.effectType;
        atom->effectDirection = c.effectDirection;
        atom->speed = c.speed;
        atom->fManualAdvance = c.manual;
        atom->slideTime = c.slideTime;
        auto slide = make<Slide>(nullptr);
        // This form takes the slide directly, which is why the table needs no traverser.
        PPTReaderWriter::ReadTransition_(atom.get(), slide.get());
        Transition* transition = slide->GetTransition();
        // A transition must exist even for a type with no effect of its own: the row with type 12
        // expects effect 0 but still checks speed and delay. A null here ends the whole test, not
        // just the row.
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->GetEffect(), c.effect);
        EXPECT_EQ(transition->GetOptions(), c.options);
        EXPECT_EQ(transition->GetSpeed(), c.expectedSpeed);
        EXPECT_EQ(transition->GetOnClick(), c.manual);
        // The slide time passes through without scaling, 3000 in and 3000 out. The cast is there
        // because the record's field is signed and the model's is not.
        EXPECT_EQ(transition->GetDelay(), uint32_t(c.slideTime));
        EXPECT_EQ(transition->GetHorizontal(), c.horizontal);
        EXPECT_EQ(transition->GetThruBlack(), c.thruBlack);
        EXPECT_EQ(transition->GetSpokes(), c.spokes);
        EXPECT_FALSE(transition->GetBounced());
        // The record gives no duration, so the value must stay at the default. Comparing with a
        // fresh Transition keeps the test valid if that default changes.
        EXPECT_EQ(transition->GetDuration(), Transition().GetDuration());
    }
}

// One traverser serves both halves: the reader looks up the current slide at the time of the call,
// so changing the slide between two calls changes who receives the transition.
TEST(PPTReadTransition, TraverserFormGoesToItsSlideOnly) {
    auto atom = make<SlideShowSlideInfoAtom>();
    atom->effectType = 6;
    auto traverser = make<PPTTraverserImpl>(nullptr);
    auto master = make<MasterSlide>(nullptr);
    traverser->SetCurrentSlide_(master.get());
    PPTReaderWriter::ReadTransition(atom.get(), traverser.get());  // a master takes none, and nothing fails
    auto slide = make<Slide>(nullptr);
    traverser->SetCurrentSlide_(slide.get());
    PPTReaderWriter::ReadTransition(atom.get(), traverser.get());
    ASSERT_NE(slide->GetTransition(), nullptr);
    // Type 6 is the same byte the table above expects as effect 2.
    EXPECT_EQ(slide->GetTransition()->GetEffect(), Transition::kTransitionFade);
}

// --- animation nodes -------------------------------------------------------------------------------

constexpr uint32_t kShapeId = 0x402;

// Wraps a value record as one entry of a node's property list. Nothing but the contained record is
// set, so the entries differ by the class of that record and by their place in the list.
template <class Value>
Ref<TimeVariant4TimeNode> nodeProperty(Ref<Value> value) {
    auto entry = make<TimeVariant4TimeNode>();
    // The caller's reference is moved into the entry, which holds the value from here on.
    entry->m_pContainedItem_ = std::move(value);
    return entry;
}

Ref<TimeEffectType> effectTypeValue(int32_t type) {
    auto value = make<TimeEffectType>();
    value->effectType = type;
    return value;
}

Ref<TimeEffectID> effectIdValue(int32_t id) {
    auto value = make<TimeEffectID>();
    value->effectID = id;
    return value;
}

// The subtype has no record class of its own in these lists: it is a plain integer entry, unlike
// the effect type, effect id and node type. What it means depends on the preset, for example a
// direction for entrance 2 or a number of spokes for entrance 21.
Ref<TimeVariantInt> subtypeValue(int32_t subtype) {
    auto value = make<TimeVariantInt>();
    value->intValue = subtype;
    return value;
}

Ref<TimeEffectNodeType> nodeTypeValue(int32_t type) {
    auto value = make<TimeEffectNodeType>();
    value->effectNodeType = type;
    return value;
}

// An effect node of the given record effect type and preset id, started on click.
Ref<ExtTimeNodeContainer> effectNode(int32_t effectType, int32_t presetId, int32_t subtype = 0) {
    // The order of the four entries is a rule for this file: 0 is the node type, 1 the effect id,
    // 2 the effect type and 3 the subtype. Tests below replace or erase entries by these
    // positions, so a new entry belongs at the end.
    auto node = make<ExtTimeNodeContainer>();
    node->timePropertyList = make<TimePropertyList4TimeNodeContainer>();
    auto& entries = node->timePropertyList->rgTimeVariant;
    entries.push_back(nodeProperty(nodeTypeValue(1)));
    entries.push_back(nodeProperty(effectIdValue(presetId)));
    entries.push_back(nodeProperty(effectTypeValue(effectType)));
    entries.push_back(nodeProperty(subtypeValue(subtype)));
    return node;
}

// The target of a behaviour: a shape, or a text range of one.
void setShapeTarget(TimeBehaviorContainer* behavior, uint32_t shapeId, int32_t elementType = 0, int32_t first = 0,
                    int32_t last = 0) {
    // The target is built from the inside out: the general atom with the shape id goes into a
    // shape atom, that into the shape-or-sound atom, and that into the behaviour's client element.
    // The default element type 0 with a zero range stands for the whole shape; type 2 with first
    // and last makes a text range.
    auto general = make<VisualShapeGeneralAtom>();
    general->type = elementType;
    general->shapeIdRef = shapeId;
    general->data1 = first;
    general->data2 = last;
    auto shape = make<VisualShapeAtom>();
    shape->m_pContainedItem_ = general;
    auto shapeOrSound = make<VisualShapeOrSoundAtom>();
    shapeOrSound->m_pContainedItem_ = shape;
    // A fresh container replaces any earlier target. Tests rely on this when they call the
    // function again on a child that addBehavior has already aimed at the shape.
    behavior->clientVisualElement = make<ClientVisualElementContainer>();
    // visualElementAtom is used without being made here, because a new client element container
    // already comes with one.
    behavior->clientVisualElement->visualElementAtom->m_pContainedItem_ = shapeOrSound;
}

// Picks which behaviour record addBehavior hangs on the child; the duration rules and the kind of
// animated property depend on this choice.
enum class BehaviorKind { Animate, Color, Effect, Motion, Rotation, Scale, Set, Command };

// A behaviour child of the node (time node type 3) with a duration, targeting the shape.
ExtTimeNodeContainer* addBehavior(ExtTimeNodeContainer* node, BehaviorKind kind, int32_t duration = 500,
                                  bool durationUsed = true, uint32_t shapeId = kShapeId) {
    // The node atom comes with the new child, while the behaviour members stay empty until the
    // switch fills exactly one of them.
    auto child = make<ExtTimeNodeContainer>();
    child->timeNodeAtom->type = 3;
    child->timeNodeAtom->duration = duration;
    // The duration counts only with this flag set; a test below clears it and expects 0 from a
    // stored 700.
    child->timeNodeAtom->fDurationProperty = durationUsed;
    // The switch covers all enumerators, so the pointer is set before setShapeTarget uses it. A
    // new kind needs its own case, or the call below would get null.
    TimeBehaviorContainer* behavior = nullptr;
    switch (kind) {
        case BehaviorKind::Animate:
            child->timeAnimateBehavior = make<TimeAnimateBehaviorContainer>();
            // The animate, effect, set and command containers are given their inner behaviour
            // here. The colour, motion, rotation and scale containers are used with the one they
            // already hold when made.
            child->timeAnimateBehavior->behavior = make<TimeBehaviorContainer>();
            behavior = child->timeAnimateBehavior->behavior.get();
            break;
        case BehaviorKind::Color:
            child->timeColorBehavior = make<TimeColorBehaviorContainer>();
            behavior = child->timeColorBehavior->behavior.get();
            break;
        case BehaviorKind::Effect:
            child->timeEffectBehavior = make<TimeEffectBehaviorContainer>();
            child->timeEffectBehavior->behavior = make<TimeBehaviorContainer>();
            behavior = child->timeEffectBehavior->behavior.get();
            break;
        case BehaviorKind::Motion:
            child->timeMotionBehavior = make<TimeMotionBehaviorContainer>();
            // The inner behaviour goes by another member name in the motion container than in the
            // others.
            behavior = child->timeMotionBehavior->timeBehavior.get();
            break;
        case BehaviorKind::Rotation:
            child->timeRotationBehavior = make<TimeRotationBehaviorContainer>();
            behavior = child->timeRotationBehavior->behavior.get();
            break;
        case BehaviorKind::Scale:
            child->timeScaleBehavior = make<TimeScaleBehaviorContainer>();
            behavior = child->timeScaleBehavior->behavior.get();
            break;
        case BehaviorKind::Set:
            child->timeSetBehavior = make<TimeSetBehaviorContainer>();
            child->timeSetBehavior->behavior = make<TimeBehaviorContainer>();
            behavior = child->timeSetBehavior->behavior.get();
            break;
        case BehaviorKind::Command:
            child->timeCommandBehavior = make<TimeCommandBehaviorContainer>();
            child->timeCommandBehavior->behavior = make<TimeBehaviorContainer>();
            behavior = child->timeCommandBehavior->behavior.get();
            break;
    }
    setShapeTarget(behavior, shapeId);
    // Children keep the order of the calls, which matters to the tests on durations and on the
    // first behaviour.
    node->rgExtTimeNodeChildren.push_back(child);
    // The node's child list holds a reference, so this plain pointer is valid for as long as the
    // node keeps the child.
    return child.get();
}

// Builds a string record of the class asked for, from a UTF-16 text. The record keeps a raw
// character buffer and a separate length, so both have to be filled.
template <class StringRecord>
Ref<StringRecord> stringValue(const std::u16string& text) {
    auto string = make<StringRecord>();
    string->stringValue = static_cast<char16_t*>(std::malloc(text.size() * 2 + 2));
    // Sizes are in bytes here, two for each UTF-16 unit: "opacity:0.25" has 12 units, so 24 bytes
    // are copied.
    std::memcpy(string->stringValue, text.data(), text.size() * 2);
    // The length is counted in UTF-16 units, not in bytes.
    string->m_ulChars = uint32_t(text.size());
    return string;
}

// The child must have been added with BehaviorKind::Effect, since its effect behaviour is used
// without a check.
void addEffectProperty(ExtTimeNodeContainer* child, const std::u16string& text) {
    TimeBehaviorContainer* behavior = child->timeEffectBehavior->behavior.get();
    // The list is made with the first string, and later calls append to it. The strings therefore
    // stay in call order, on which the choice of the opacity string depends.
    if (!behavior->propertyList) behavior->propertyList = make<TimePropertyList4TimeBehavior>();
    auto entry = make<TimeVariant4Behavior>();
    entry->m_pContainedItem_ = stringValue<TimeVariantString>(text);
    behavior->propertyList->rgChildRec.push_back(entry);
}

// A slide being read, with one rectangle in its shape-id map.
struct AnimationReading {
    // The traverser is declared last and so destroyed first, before the slide it was pointed at.
    // The slide and its timeline live as long as this object, and so do the animations that Read
    // returns as plain pointers.
    Ref<Slide> slide = make<Slide>(nullptr);
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    Ref<PPTTraverserImpl> traverser = make<PPTTraverserImpl>(nullptr);
    AnimationReading() {
        traverser->SetCurrentSlide_(slide.get());
        traverser->m_pIdShapeMap = make<MapDoubleToObject>();
        // The map is keyed by double, hence the cast. A 32-bit id fits a double exactly: 0x402
        // becomes 1026.0, so the lookup cannot miss by rounding.
        traverser->m_pIdShapeMap->AddMapEntry(double(kShapeId), Ref<Object>(shape));
    }
    // Returns everything on the slide's main timeline after the read, not just what this node
    // added. A second call on the same object therefore also returns the animations of the first.
    std::vector<Animation*> Read(ExtTimeNodeContainer* node) {
        PPTReaderWriter::ReadAnimationIfNeeded(node, traverser.get());
        std::vector<Animation*> animations;
        AnimationTimeline* timeline = slide->GetMainAnimationTimeline();
        // A slide on which nothing was read may have no timeline at all; that counts as an empty
        // result.
        if (!timeline) return animations;
        for (const Ref<Object>& object : timeline->GetAnimations()->objects())
            animations.push_back(dynamic_cast<Animation*>(object.get()));
        return animations;
    }
    // Meant for the first read on a fresh object, because the count covers the whole timeline. The
    // check is an EXPECT since gtest's ASSERT macros need a function returning void; on a wrong
    // count the caller gets null and has to stop by itself.
    Animation* ReadOne(ExtTimeNodeContainer* node) {
        std::vector<Animation*> animations = Read(node);
        EXPECT_EQ(animations.size(), 1u);
        return animations.size() == 1 ? animations[0] : nullptr;
    }
};

struct PresetCase {
    const char* name;
    // These three go into the node's property list, the next three are the expected model values.
    // The two class numberings differ: record types 1, 2, 3, 4 and 6 become model classes 0, 2, 1,
    // 3 and 4.
    int32_t effectType, presetId, subtype;
    int32_t presetClass, effect, direction;
};

// The class selects the table, then the preset id the effect, then the subtype or the class the
// direction. Preset 2 is effect 14 as an entrance and 15 as an exit; preset 9 is effect 12 in
// both, with direction 16 or 32. An id outside its table, such as motion 65, still yields an
// animation with effect 0 and direction 0, and an unlisted subtype loses just the direction.
TEST(PPTReadAnimation, PresetTablesByClass) {
    // clang-format off
    const PresetCase cases[] = {
        {"entrance 2 subtype 8", 1, 2, 8, 0, 14, 8},
        {"exit 2 subtype 4", 2, 2, 4, 2, 15, 1},
        {"exit 44", 2, 44, 0, 2, 1, 0},
        {"entrance 44", 1, 44, 0, 0, 0, 0},
        {"entrance 9 by class", 1, 9, 0, 0, 12, 16},
        {"exit 9 by class", 2, 9, 0, 2, 12, 32},
        {"entrance 16 wheel subtype", 1, 16, 37, 0, 35, 160},
        {"entrance 21 spokes", 1, 21, 8, 0, 39, 1048576},
        {"entrance 23 stretch", 1, 23, 528, 0, 86, 1040},
        {"entrance 5 map E", 1, 5, 10, 0, 8, 512},
        {"entrance 3 unlisted subtype", 1, 3, 7, 0, 2, 0},
        {"entrance 52 fixed", 2, 52, 0, 2, 93, 2},
        {"entrance 59 and above", 1, 59, 0, 0, 0, 0},
        {"emphasis 33", 3, 33, 0, 1, 62, 128},
        {"emphasis 37", 3, 37, 0, 1, 0, 0},
        {"motion 2", 4, 2, 0, 3, 43, 8},
        {"motion 28", 4, 28, 0, 3, 124, 524288},
        {"motion 65", 4, 65, 0, 3, 0, 0},
        {"media 1", 6, 1, 0, 4, 132, 0},
        {"media 4", 6, 4, 0, 4, 0, 0},
    };
    // clang-format on
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(c.effectType, c.presetId, c.subtype);
        // A behaviour child is needed in every row, because the target shape and the duration are
        // taken from it and a node without one gives no animation.
        addBehavior(node.get(), BehaviorKind::Set, 500);
        Animation* animation = reading.ReadOne(node.get());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetEffectGroupType(), c.presetClass);
        EXPECT_EQ(animation->GetEffectType(), c.effect);
        EXPECT_EQ(animation->GetDirectionType(), c.direction);
        // The shape is reached through the id map, so the pointer must be the very object
        // registered there.
        EXPECT_EQ(animation->GetAnimatedShape(), reading.shape.get());
        EXPECT_EQ(animation->GetDuration(), 500u);
        const bool entranceExit = c.presetClass == 0 || c.presetClass == 2;
        // The object's class has to follow the preset class too: 0 and 2 need the entrance and
        // exit class, while the others must not be of it.
        EXPECT_EQ(dynamic_cast<EntranceExitAnimation*>(animation) != nullptr, entranceExit);
    }
}

// Node types 1, 2 and 3 give start types 0, 1 and 2, one lower each.
TEST(PPTReadAnimation, StartTypeFromNodeType) {
    const int32_t expected[] = {0, 0, 1, 2, 0};  // node types 0 to 4; 0 and 4 leave on click
    for (int32_t type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
        // Entry 0 is the node type that effectNode set to 1.
        node->timePropertyList->rgTimeVariant[0] = nodeProperty(nodeTypeValue(type));
        addBehavior(node.get(), BehaviorKind::Set);
        Animation* animation = reading.ReadOne(node.get());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetStartType(), expected[type]);
    }
}

// Every case starts from the same node, one that would give an animation if left alone, and the
// change breaks a single condition. A failure thus points at the condition named in the row.
TEST(PPTReadAnimation, NodesThatGiveNoAnimation) {
    struct Case {
        const char* name;
        // The reading is passed along with the node because one case changes the traverser's slide
        // instead of the records.
        std::function<void(ExtTimeNodeContainer*, AnimationReading&)> change;
    };
    const Case cases[] = {
        {"one property entry, the effect type",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             auto& entries = node->timePropertyList->rgTimeVariant;
             // The braces copy the entry before the vector is overwritten, so the list ends up
             // with the effect type as its one entry.
             entries = {entries[2]};
         }},
        {"no property list", [](ExtTimeNodeContainer* node, AnimationReading&) { node->timePropertyList = nullptr; }},
        {"no effect id",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             // Position 1 is the effect id. Three entries remain, so the result comes from the
             // missing id and not from a list that is too short.
             node->timePropertyList->rgTimeVariant.erase(node->timePropertyList->rgTimeVariant.begin() + 1);
         }},
        {"no effect type",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             node->timePropertyList->rgTimeVariant.erase(node->timePropertyList->rgTimeVariant.begin() + 2);
         }},
        {"verb class",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             // Type 5 is the one number between 1 and 6 missing from the preset table. Unlike an
             // unknown preset id, which still gives an animation with effect 0, an unhandled class
             // gives none.
             node->timePropertyList->rgTimeVariant[2] = nodeProperty(effectTypeValue(5));
         }},
        {"no behaviour child",
         [](ExtTimeNodeContainer* node, AnimationReading&) { node->rgExtTimeNodeChildren.clear(); }},
        {"first behaviour child holds no behaviour",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             auto empty = make<ExtTimeNodeContainer>();
             empty->timeNodeAtom->type = 3;
             // The empty child goes in front of the valid one. The first child of type 3 decides,
             // so the set behaviour behind it must not be used as a fallback.
             node->rgExtTimeNodeChildren.insert(node->rgExtTimeNodeChildren.begin(), empty);
         }},
        {"target not in the map",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             // The id becomes 0x403, for which the map has no entry.
             setShapeTarget(node->rgExtTimeNodeChildren[0]->timeSetBehavior->behavior.get(), kShapeId + 1);
         }},
        {"sound target",
         [](ExtTimeNodeContainer* node, AnimationReading&) {
             auto shapeOrSound = make<VisualShapeOrSoundAtom>();
             shapeOrSound->m_pContainedItem_ = make<VisualSoundAtom>();
             // Only the contents of the target atom are swapped; the behaviour itself stays in
             // place, but there is no shape id left to look up.
             node->rgExtTimeNodeChildren[0]
                 ->timeSetBehavior->behavior->clientVisualElement->visualElementAtom->m_pContainedItem_ = shapeOrSound;
         }},
        {"title master",
         [](ExtTimeNodeContainer*, AnimationReading& reading) {
             reading.traverser->SetCurrentSlide_(make<LayoutSlide>(nullptr).get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
        addBehavior(node.get(), BehaviorKind::Set);
        c.change(node.get(), reading);
        PPTReaderWriter::ReadAnimationIfNeeded(node.get(), reading.traverser.get());
        AnimationTimeline* timeline = reading.slide->GetMainAnimationTimeline();
        // Both a missing timeline and an empty one pass, because the rule is that no animation was
        // added, not whether a timeline was created on the way.
        EXPECT_TRUE(!timeline || timeline->GetAnimations()->count() == 0);
    }
}

TEST(PPTReadAnimation, OnlyTheTraversersOwnSlideTakesAnimations) {
    // A traverser below the one that holds the slide (the shape text reader) lends it, but a node
    // handed to that traverser adds nothing.
    AnimationReading reading;
    // Builds the chain main traverser, drawing traverser, text traverser; the slide is set on the
    // first alone.
    auto drawing = reading.traverser->CreateOfficeArtTraverser();
    auto below = make<PPTTraverserImpl>(nullptr);
    below->m_pParentTraverser = drawing.get();
    // The map is shared so that the target shape could be found. Otherwise a failed lookup would
    // explain the missing animation and the test would prove nothing.
    below->m_pIdShapeMap = reading.traverser->m_pIdShapeMap;
    // Makes sure the slide really is visible through the chain; without this the last expectation
    // could hold for the wrong reason.
    ASSERT_EQ(below->GetCurrentSlide(), reading.slide.get());
    Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
    addBehavior(node.get(), BehaviorKind::Set);
    PPTReaderWriter::ReadAnimationIfNeeded(node.get(), below.get());
    // Stricter than in the test before: here not even an empty timeline may appear.
    EXPECT_EQ(reading.slide->GetMainAnimationTimeline(), nullptr);
}

// The duration is the longest among the children that count, and an effect behaviour ends the
// walk. With 300 and 900 the result is 900; with an effect of 500 ahead of an animate of 800 it is
// 500, because the second child is not looked at. Colour and command children are skipped, so 200,
// 900, 900 gives 200.
TEST(PPTReadAnimation, Durations) {
    struct Child {
        BehaviorKind kind;
        int32_t duration;
        // Goes into fDurationProperty, which decides whether the stored duration counts.
        bool used;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        uint32_t expected;
    };
    const Case cases[] = {
        {"1 reads as 0", {{BehaviorKind::Set, 1, true}}, 0},
        {"effect first ends the walk", {{BehaviorKind::Effect, 500, true}, {BehaviorKind::Animate, 800, true}}, 500},
        {"animate then effect", {{BehaviorKind::Animate, 800, true}, {BehaviorKind::Effect, 500, true}}, 800},
        {"the longest counts", {{BehaviorKind::Scale, 300, true}, {BehaviorKind::Motion, 900, true}}, 900},
        {"colour and command do not count",
         {{BehaviorKind::Set, 200, true}, {BehaviorKind::Color, 900, true}, {BehaviorKind::Command, 900, true}},
         200},
        {"a duration not marked used", {{BehaviorKind::Rotation, 700, false}}, 0},
        {"an indefinite duration as unsigned", {{BehaviorKind::Set, -1, true}}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
        // The children are added in the order listed, which is part of what the effect rows check.
        for (const Child& child : c.children) addBehavior(node.get(), child.kind, child.duration, child.used);
        // The function works on the node alone, so neither a slide nor a shape map is set up.
        EXPECT_EQ(PPTReaderWriter::GetAnimationDuration(node.get()), c.expected);
    }
}

// Two choices are checked at once: which child is taken, and which behaviour within a child that
// holds more than one.
TEST(PPTReadAnimation, BehaviourContainerIsTheFirstChildsFirstBehaviour) {
    Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
    auto container = make<ExtTimeNodeContainer>();  // not a behaviour node: passed over
    node->rgExtTimeNodeChildren.push_back(container);
    ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Scale);
    // The scale behaviour was attached first, so the expected colour shows that a fixed order of
    // kinds decides, not the order of attachment.
    child->timeColorBehavior = make<TimeColorBehaviorContainer>();  // colour comes before scale
    // A second valid child that must not be reached.
    addBehavior(node.get(), BehaviorKind::Animate);
    // Compares pointers: the result is the container inside the record, not a copy with equal
    // contents.
    EXPECT_EQ(PPTReaderWriter::GetTimeBehaviorContainer(node.get()), child->timeColorBehavior->behavior.get());
}

TEST(PPTReadAnimation, TextRangeOnTheProperty) {
    AnimationReading reading;
    Ref<ExtTimeNodeContainer> node = effectNode(1, 10);
    ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Set);
    // Replaces the whole-shape target from addBehavior by element type 2 with the range 3 to 7,
    // which must arrive unchanged as start and end.
    setShapeTarget(child->timeSetBehavior->behavior.get(), kShapeId, 2, 3, 7);
    Animation* animation = reading.ReadOne(node.get());
    ASSERT_NE(animation, nullptr);
    // A set behaviour has no property on a whole shape, as the second half shows, so this one
    // exists for the sake of the text range.
    AnimatedPropertyBase* property = animation->GetAnimatedProperty();
    ASSERT_FALSE(RirizoReruzu::IsNull(property));
    EXPECT_TRUE(property->GetIsTextAnimation());
    EXPECT_FALSE(property->GetIsTextAnimationByParagraph());
    EXPECT_EQ(property->GetTextAnimationRangeStart(), 3u);
    EXPECT_EQ(property->GetTextAnimationRangeEnd(), 7u);

    // A whole shape carries no property.
    AnimationReading whole;
    // A reading of its own is needed, because ReadOne counts all animations on the slide.
    Ref<ExtTimeNodeContainer> plain = effectNode(1, 10);
    addBehavior(plain.get(), BehaviorKind::Set);
    Animation* shapeAnimation = whole.ReadOne(plain.get());
    ASSERT_NE(shapeAnimation, nullptr);
    EXPECT_TRUE(RirizoReruzu::IsNull(shapeAnimation->GetAnimatedProperty()));
}

// Angles are stored in degrees and come out in radians, with the sign kept.
TEST(PPTReadAnimation, RotationInRadians) {
    struct Case {
        const char* name;
        // The direction is used only if it is marked. Unmarked, even direction 1 leaves the
        // rotation clockwise; marked, 1 turns it counter-clockwise and 0 keeps it clockwise.
        bool directionUsed;
        uint32_t direction;
        bool clockwise;
    };
    const Case cases[] = {
        {"no direction", false, 1, true}, {"direction 1 used", true, 1, false}, {"direction 0 used", true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(3, 8);
        ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Rotation);
        TimeRotationBehaviorAtom* atom = child->timeRotationBehavior->rotationBehaviorAtom.get();
        atom->fByPropertyUsed = true;
        atom->fBy = -360;
        atom->fTo = 90;  // not marked used: 0
        atom->fDirectionPropertyUsed = c.directionUsed;
        atom->rotationDirection = c.direction;
        Animation* animation = reading.ReadOne(node.get());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetEffectType(), 70);
        auto* rotation = dynamic_cast<AnimatedRotation*>(animation->GetAnimatedProperty());
        ASSERT_NE(rotation, nullptr);
        // The expected number has six decimals, and EXPECT_DOUBLE_EQ allows just 4 units in the
        // last place. A conversion with a more precise pi would give -6.283185307 and fail here.
        EXPECT_DOUBLE_EQ(rotation->GetBy(), -6.283185);
        EXPECT_EQ(rotation->GetTo(), 0.0);
        EXPECT_EQ(rotation->GetClockwise(), c.clockwise);
    }
}

// The record holds percentages and the model fractions: 150 becomes 1.5. Values whose flag is not
// set are ignored, however they are filled.
TEST(PPTReadAnimation, ScaleAsFractions) {
    AnimationReading reading;
    Ref<ExtTimeNodeContainer> node = effectNode(3, 6);
    ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Scale);
    TimeScaleBehaviorAtom* atom = child->timeScaleBehavior->scaleBehaviorAtom.get();
    // One flag covers both the X and the Y step.
    atom->fByPropertyUsed = true;
    atom->fXBy = 150;
    atom->fYBy = 150;
    atom->fXTo = 40;  // not used
    atom->fZoomContents = 1;  // not used
    Animation* animation = reading.ReadOne(node.get());
    ASSERT_NE(animation, nullptr);
    auto* scale = dynamic_cast<AnimatedScale*>(animation->GetAnimatedProperty());
    ASSERT_NE(scale, nullptr);
    EXPECT_DOUBLE_EQ(scale->GetByXPercentage(), 1.5);
    EXPECT_DOUBLE_EQ(scale->GetByYPercentage(), 1.5);
    // The stored 40 would give 0.4 if the missing flag were overlooked.
    EXPECT_EQ(scale->GetToXPercentage(), 0.0);
    EXPECT_FALSE(scale->GetZoom());
}

// The first string with a colon decides, whatever name stands before the colon. "fade" is passed
// over and "opacity:0.25" gives 0.25, but "visibility:hidden" ends the search with 0, and the
// "opacity:0.5" after it is not read. Leading blanks and trailing text around the number are
// ignored.
TEST(PPTReadAnimation, OpacityFromTheFirstStringWithAColon) {
    struct Case {
        const char* name;
        std::vector<std::u16string> strings;
        // 0 stands both for no usable string and for text after the colon that is not a number.
        double expected;
    };
    const Case cases[] = {
        {"opacity", {u"fade", u"opacity:0.25"}, 0.25},
        {"another name first", {u"visibility:hidden", u"opacity:0.5"}, 0.0},
        {"no number", {u"opacity:half"}, 0.0},
        {"a space and a trailing unit", {u"opacity: 0.75x"}, 0.75},
        {"nothing after the colon", {u"opacity:"}, 0.0},
        {"no colon anywhere", {u"opacity"}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(3, 9);
        ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Effect);
        for (const std::u16string& text : c.strings) addEffectProperty(child, text);
        // The value is checked twice, here straight from the node and below on the property, so a
        // failure shows whether the parsing or the transfer went wrong.
        EXPECT_DOUBLE_EQ(PPTReaderWriter::GetOpacityValue(node.get()), c.expected);
        Animation* animation = reading.ReadOne(node.get());
        ASSERT_NE(animation, nullptr);
        auto* effect = dynamic_cast<AnimatedEffect*>(animation->GetAnimatedProperty());
        ASSERT_NE(effect, nullptr);
        EXPECT_DOUBLE_EQ(effect->GetOpacity(), c.expected);
    }
}

// A colour behaviour can carry a step, a start and an end. The class of the step record chooses
// the property class, RGB or HSL, while start and end are resolved to packed RGBA values.
TEST(PPTReadAnimation, ColoursByRGBAndHSLAndScheme) {
    AnimationReading reading;
    // The slide's own colour scheme: entry 3 is 0x102030.
    auto container = make<SlideContainer>();
    container->slideSchemeColorSchemeAtom = make<SlideSchemeColorSchemeAtom>();
    // All entries but number 3 are black, so a lookup with a wrong index gives 0x000000FF and
    // cannot pass for the right colour.
    for (int i = 0; i < 8; ++i) {
        auto color = make<ColorStruct>();
        color->red = uint8_t(i == 3 ? 0x10 : 0);
        color->green = uint8_t(i == 3 ? 0x20 : 0);
        color->blue = uint8_t(i == 3 ? 0x30 : 0);
        container->slideSchemeColorSchemeAtom->rgSchemeColor.push_back(color);
    }
    // Must be set before the read, because the end colour below is an index resolved through the
    // slide's container.
    reading.slide->m_pContainer = container.get();

    Ref<ExtTimeNodeContainer> node = effectNode(3, 1);
    ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Color);
    TimeColorBehaviorAtom* atom = child->timeColorBehavior->colorBehaviorAtom.get();
    // The step, the start and the end have a flag each; the HSL part further down sets the first
    // alone.
    atom->flag->fByPropertyUsed = true;
    atom->flag->fFromPropertyUsed = true;
    atom->flag->fToPropertyUsed = true;
    // The steps are differences, not colours, so -10 and 300 lie outside 0 to 255 on purpose and
    // must arrive unclamped.
    auto by = make<RGBColorBy>();
    by->red = -10;
    by->green = 20;
    by->blue = 300;
    atom->colorBy->m_pContainedColor = by;
    auto from = make<RGBColor>();
    from->red = 0x1AB;  // only the low byte
    from->green = 0xCD;
    from->blue = 0xEF;
    atom->colorFrom->m_pContainedColor = from;
    auto to = make<IndexSchemeColor>();
    to->index = 0x103;  // the low byte names entry 3
    atom->colorTo->m_pContainedColor = to;
    Animation* animation = reading.ReadOne(node.get());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetEffectType(), 52);
    auto* color = dynamic_cast<AnimatedRGBColorBy*>(animation->GetAnimatedProperty());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetByColorR(), -10);
    EXPECT_EQ(color->GetByColorG(), 20);
    EXPECT_EQ(color->GetByColorB(), 300);
    // Red is the highest byte and an opaque alpha of 0xFF the lowest. The low byte of 0x1AB is
    // 0xAB, which with 0xCD and 0xEF gives 0xABCDEFFF.
    EXPECT_EQ(color->GetFromColor_(), 0xABCDEFFFu);
    // The low byte of 0x103 is 3, and that scheme entry holds 0x10, 0x20, 0x30; the same packing
    // adds 0xFF.
    EXPECT_EQ(color->GetToColor_(), 0x102030FFu);

    // An HSL step with no absolute colours used.
    AnimationReading hslReading;
    Ref<ExtTimeNodeContainer> hslNode = effectNode(3, 27);
    TimeColorBehaviorAtom* hslAtom =
        addBehavior(hslNode.get(), BehaviorKind::Color)->timeColorBehavior->colorBehaviorAtom.get();
    hslAtom->flag->fByPropertyUsed = true;
    // Three different values, so that saturation and luminance cannot be swapped unnoticed. They
    // reach the model without scaling.
    auto hsl = make<HSLColorBy>();
    hsl->hue = 30;
    hsl->saturation = 40;
    hsl->luminance = -50;
    hslAtom->colorBy->m_pContainedColor = hsl;
    Animation* hslAnimation = hslReading.ReadOne(hslNode.get());
    ASSERT_NE(hslAnimation, nullptr);
    EXPECT_EQ(hslAnimation->GetEffectType(), 82);
    auto* hslColor = dynamic_cast<AnimatedHLSColorBy*>(hslAnimation->GetAnimatedProperty());
    ASSERT_NE(hslColor, nullptr);
    EXPECT_EQ(hslColor->GetByColorH(), 30);
    EXPECT_EQ(hslColor->GetByColorL(), -50);
    EXPECT_EQ(hslColor->GetByColorS(), 40);

    // A colour effect without a colour behaviour carries no property.
    AnimationReading bare;
    Ref<ExtTimeNodeContainer> bareNode = effectNode(3, 2);
    // A set behaviour gives the animation its target, so it is still created with the effect from
    // the preset table, 4 for emphasis 2.
    addBehavior(bareNode.get(), BehaviorKind::Set);
    Animation* bareAnimation = bare.ReadOne(bareNode.get());
    ASSERT_NE(bareAnimation, nullptr);
    EXPECT_EQ(bareAnimation->GetEffectType(), 4);
    EXPECT_TRUE(RirizoReruzu::IsNull(bareAnimation->GetAnimatedProperty()));
}

// Both presets get the same path text. Preset 0 is the drawn one and has to parse it; preset 1 is
// known by its table effect, 34, and its path stays null although the text is there.
TEST(PPTReadAnimation, MotionPathOfTheDrawnPresetOnly) {
    for (int32_t preset : {0, 1}) {
        SCOPED_TRACE(preset);
        AnimationReading reading;
        Ref<ExtTimeNodeContainer> node = effectNode(4, preset);
        ExtTimeNodeContainer* child = addBehavior(node.get(), BehaviorKind::Motion);
        child->timeMotionBehavior->varPath = stringValue<TimeVariantString>(u"M 0 0 L 0.25 0.5 E");
        Animation* animation = reading.ReadOne(node.get());
        ASSERT_NE(animation, nullptr);
        // The property exists for both presets, so a missing path must not be taken for a missing
        // motion.
        auto* motion = dynamic_cast<AnimatedMotion*>(animation->GetAnimatedProperty());
        ASSERT_NE(motion, nullptr);
        if (preset == 0) {
            ASSERT_NE(motion->GetPath(), nullptr);
            // The move and the line each give a point. A lower bound leaves open whether the
            // closing "E" counts as one too.
            EXPECT_GE(motion->GetPath()->GetPathPointCount(), 2u);
        } else {
            EXPECT_EQ(motion->GetPath(), nullptr);
            EXPECT_EQ(animation->GetEffectType(), 34);
        }
    }
}

// Both nodes are read into one slide, and the durations 100 and 200 serve as marks to tell the
// animations apart.
TEST(PPTReadAnimation, AnimationsInTheOrderMet) {
    AnimationReading reading;
    Ref<ExtTimeNodeContainer> first = effectNode(1, 10);
    addBehavior(first.get(), BehaviorKind::Set, 100);
    Ref<ExtTimeNodeContainer> second = effectNode(2, 10);
    addBehavior(second.get(), BehaviorKind::Set, 200);
    reading.Read(first.get());
    // The second result holds both animations because Read returns the whole timeline; the first
    // result is not needed.
    std::vector<Animation*> animations = reading.Read(second.get());
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0]->GetDuration(), 100u);
    EXPECT_EQ(animations[1]->GetDuration(), 200u);
}

}  // namespace

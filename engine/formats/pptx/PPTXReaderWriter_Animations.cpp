/*
 * Turns the "p:timing" tree of a slide part into Animation objects on the slide's main timeline.
 * The walk goes down through the "p:par" and "p:seq" nodes, and each node's "p:cTn" is first
 * offered to ReadAnimation: if that gives an animation, the descent ends there, otherwise the
 * node's child and sub lists are walked. ReadAnimation finds the target shape through the id map,
 * turns the preset class and id into an effect and direction with a table, and reads duration and
 * animated property from the one behaviour element that effect calls for. The id map has to hold
 * the shapes by their "spid" beforehand, since a node whose shape is not found gives no animation.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Dictionary.h"

namespace tsr::PPTXReaderWriter {

namespace {

// A null tag gives null, so lookups can be nested without a check between the steps: in
// timingChild(timingChild(tag, a), b) a missing a makes the whole chain null.
XMLTag* timingChild(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

// Null for a null tag as well. Callers that must tell a missing attribute from a value test this
// result before using its text.
Ref<String> timingAttribute(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
}

// A missing tag hands NumberFromString a null string, so what that function answers for null is
// the default of the attributes read this way.
int32_t timingInteger(const XMLTag* tag, const char16_t* name) {
    return OpenXMLHelper::NumberFromString(timingAttribute(tag, name).get());
}

// Ranges and durations are unsigned fields: a negative number counts as 0.
uint32_t timingUnsigned(const XMLTag* tag, const char16_t* name) {
    // The clamp has to come before the cast: -1 cast directly to uint32_t would become 4294967295.
    return uint32_t(std::max(0, timingInteger(tag, name)));
}

// Clamped before narrowing, so 300 becomes 255 and -5 becomes 0; a bare cast would wrap 300 round
// to 44.
uint8_t timingColorByte(const XMLTag* tag, const char16_t* name) {
    return uint8_t(std::clamp(timingInteger(tag, name), 0, 255));
}

double timingFraction(const XMLTag* tag, const char16_t* name) {
    return OpenXMLHelper::PercentageFromString(timingAttribute(tag, name).get());
}

// The sign is kept, since GetAnimatedRotationWithInfo takes the turning direction from it.
double timingRadians(const XMLTag* tag, const char16_t* name) {
    const double radians =
        AngleHelper::DegreesToRadians(OpenXMLHelper::AngleFromString(timingAttribute(tag, name).get()));
    // -0.0 == 0 holds, so a negative zero also leaves here as plain 0.0.
    return radians == 0 ? 0.0 : RirizoReruzu::Round(radians, 6);
}

// Calls f on every child of the element with that name, in document order.
template <typename F>
void forEachTimingChild(const XMLTag* tag, std::u16string_view name, F f) {
    // The test of the tag inside the loop condition makes a null element an empty list. The
    // callback cannot stop the loop, so a caller wanting the first match has to ignore the later
    // calls itself.
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child->MatchName(name)) f(child);
    }
}

// --- the effect table --------------------------------------------------------------------
struct PresetEffect {
    // The code that effectBuildOf switches on and the animation stores. Entrance preset 1 has code
    // 0, the same as the blank entries, so a blank entrance entry is built like preset 1.
    int16_t effect;
    // 0 means the table states no direction and the caller's value stays. It is wider than the
    // effect because entries such as 524288 do not fit 16 bits.
    int32_t direction;
};

// By "presetID" 0 to 64, for the classes entr, emph, exit, path and mediacall.
// clang-format off
constexpr PresetEffect kPresetEffects[65][5] = {
    /* 0 */ {{0, 0}, {135, 0}, {0, 0}, {135, 0}, {135, 0}},
    /* 1 */ {{0, 0}, {52, 0}, {1, 0}, {34, 0}, {0, 0}},
    /* 2 */ {{14, 1}, {4, 0}, {15, 2}, {43, 8}, {0, 0}},
    /* 3 */ {{2, 64}, {5, 0}, {2, 64}, {11, 0}, {134, 0}},
    /* 4 */ {{0, 0}, {6, 0}, {0, 0}, {22, 0}, {0, 0}},
    /* 5 */ {{8, 512}, {7, 0}, {8, 512}, {18, 0}, {0, 0}},
    /* 6 */ {{34, 16}, {63, 0}, {34, 32}, {10, 0}, {0, 0}},
    /* 7 */ {{0, 0}, {54, 0}, {0, 0}, {33, 0}, {0, 0}},
    /* 8 */ {{11, 16}, {70, 0}, {0, 0}, {37, 0}, {0, 0}},
    /* 9 */ {{12, 16}, {72, 0}, {12, 32}, {21, 0}, {0, 0}},
    /* 10 */ {{49, 0}, {46, 0}, {49, 0}, {24, 0}, {0, 0}},
    /* 11 */ {{0, 0}, {0, 0}, {0, 0}, {19, 0}, {0, 0}},
    /* 12 */ {{27, 1}, {0, 0}, {28, 2}, {16, 0}, {0, 0}},
    /* 13 */ {{0, 0}, {0, 0}, {0, 0}, {13, 0}, {0, 0}},
    /* 14 */ {{31, 64}, {90, 0}, {31, 64}, {25, 0}, {0, 0}},
    /* 15 */ {{99, 16}, {91, 0}, {99, 32}, {29, 0}, {0, 0}},
    /* 16 */ {{35, 144}, {47, 0}, {35, 144}, {17, 0}, {0, 0}},
    /* 17 */ {{0, 0}, {0, 0}, {0, 0}, {20, 0}, {0, 0}},
    /* 18 */ {{36, 6}, {48, 0}, {36, 6}, {41, 0}, {0, 0}},
    /* 19 */ {{102, 64}, {80, 0}, {102, 64}, {130, 0}, {0, 0}},
    /* 20 */ {{38, 0}, {56, 0}, {38, 0}, {121, 0}, {0, 0}},
    /* 21 */ {{39, 0}, {74, 0}, {39, 0}, {122, 0}, {0, 0}},
    /* 22 */ {{40, 1}, {75, 0}, {40, 1}, {124, 128}, {0, 0}},
    /* 23 */ {{86, 0}, {76, 0}, {86, 32}, {123, 0}, {0, 0}},
    /* 24 */ {{0, 0}, {77, 0}, {0, 0}, {127, 0}, {0, 0}},
    /* 25 */ {{88, 0}, {78, 0}, {88, 0}, {120, 0}, {0, 0}},
    /* 26 */ {{89, 0}, {53, 0}, {89, 0}, {124, 64}, {0, 0}},
    /* 27 */ {{27, 0}, {82, 0}, {0, 0}, {129, 0}, {0, 0}},
    /* 28 */ {{92, 0}, {65, 0}, {92, 0}, {124, 524288}, {0, 0}},
    /* 29 */ {{0, 0}, {0, 0}, {0, 0}, {128, 0}, {0, 0}},
    /* 30 */ {{61, 0}, {79, 0}, {61, 0}, {131, 0}, {0, 0}},
    /* 31 */ {{64, 0}, {100, 0}, {64, 0}, {119, 0}, {0, 0}},
    /* 32 */ {{0, 0}, {83, 0}, {0, 0}, {30, 0}, {0, 0}},
    /* 33 */ {{0, 0}, {62, 128}, {0, 0}, {126, 0}, {0, 0}},
    /* 34 */ {{0, 0}, {103, 0}, {0, 0}, {125, 0}, {0, 0}},
    /* 35 */ {{97, 0}, {84, 0}, {97, 0}, {112, 4}, {0, 0}},
    /* 36 */ {{0, 0}, {67, 0}, {0, 0}, {117, 8}, {0, 0}},
    /* 37 */ {{66, 0}, {0, 0}, {68, 0}, {87, 2}, {0, 0}},
    /* 38 */ {{0, 0}, {0, 0}, {0, 0}, {118, 0}, {0, 0}},
    /* 39 */ {{0, 0}, {0, 0}, {0, 0}, {116, 131072}, {0, 0}},
    /* 40 */ {{0, 0}, {0, 0}, {0, 0}, {113, 0}, {0, 0}},
    /* 41 */ {{0, 0}, {0, 0}, {64, 0}, {106, 4}, {0, 0}},
    /* 42 */ {{57, 0}, {0, 0}, {58, 0}, {112, 2}, {0, 0}},
    /* 43 */ {{59, 1024}, {0, 0}, {59, 1024}, {117, 1}, {0, 0}},
    /* 44 */ {{0, 0}, {0, 0}, {0, 0}, {87, 1}, {0, 0}},
    /* 45 */ {{50, 0}, {0, 0}, {50, 0}, {111, 0}, {0, 0}},
    /* 46 */ {{0, 0}, {0, 0}, {0, 0}, {99, 8}, {0, 0}},
    /* 47 */ {{0, 0}, {0, 0}, {58, 0}, {103, 0}, {0, 0}},
    /* 48 */ {{0, 0}, {0, 0}, {0, 0}, {107, 4}, {0, 0}},
    /* 49 */ {{69, 0}, {0, 0}, {69, 0}, {109, 9}, {0, 0}},
    /* 50 */ {{0, 0}, {0, 0}, {0, 0}, {117, 2}, {0, 0}},
    /* 51 */ {{0, 0}, {0, 0}, {0, 0}, {87, 4}, {0, 0}},
    /* 52 */ {{93, 1}, {0, 0}, {93, 2}, {110, 0}, {0, 0}},
    /* 53 */ {{51, 0}, {0, 0}, {51, 0}, {114, 0}, {0, 0}},
    /* 54 */ {{0, 0}, {0, 0}, {0, 0}, {89, 8}, {0, 0}},
    /* 55 */ {{44, 0}, {0, 0}, {45, 0}, {99, 4}, {0, 0}},
    /* 56 */ {{0, 0}, {0, 0}, {0, 0}, {109, 9}, {0, 0}},
    /* 57 */ {{0, 0}, {0, 0}, {0, 0}, {117, 9}, {0, 0}},
    /* 58 */ {{0, 0}, {0, 0}, {0, 0}, {87, 8}, {0, 0}},
    /* 59 */ {{0, 0}, {0, 0}, {0, 0}, {116, 65536}, {0, 0}},
    /* 60 */ {{0, 0}, {0, 0}, {0, 0}, {108, 0}, {0, 0}},
    /* 61 */ {{0, 0}, {0, 0}, {0, 0}, {107, 8}, {0, 0}},
    /* 62 */ {{0, 0}, {0, 0}, {0, 0}, {115, 2}, {0, 0}},
    /* 63 */ {{0, 0}, {0, 0}, {0, 0}, {112, 8}, {0, 0}},
    /* 64 */ {{0, 0}, {0, 0}, {0, 0}, {112, 1}, {0, 0}},
};
// clang-format on

// The behaviour an effect is built with, and the property it reads.
enum class EffectBehavior { None, Set, Anim, AnimEffect, AnimClr, AnimScale, AnimRot, AnimMotion };
// With None the behaviour element still supplies the duration, but no animated property is
// attached for it.
enum class EffectProperty { None, Opacity, Color, Scale, Rotation, Motion };

// The defaults carry meaning: an empty EffectBuild makes GetAnimationWithSettings look up no
// element, which leaves duration 0 and no property, while naming just the behaviour leaves the
// property at None.
struct EffectBuild {
    EffectBehavior behavior = EffectBehavior::None;
    EffectProperty property = EffectProperty::None;
};

bool effectIn(int32_t effect, std::initializer_list<int32_t> effects) {
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

// Takes the effect codes of the table, not preset ids, so a code changed there must be changed
// here too. Emphasis preset 8, for example, is effect 70 in the table and comes out here as
// AnimRot with Rotation. A code listed for one class may be missing or differently built in
// another, so the class is switched on first.
EffectBuild effectBuildOf(int32_t presetClass, int32_t effect) {
    switch (presetClass) {
        case Animation::kAnimationEntrance:
            // Covers entrance preset 1 and also the 0 the decoder returns for a preset id outside
            // the table.
            if (effect == 0) return {EffectBehavior::Set};
            if (effectIn(effect, {14, 27, 51, 86, 92, 99, 102})) return {EffectBehavior::Anim};
            if (effectIn(effect, {2,  8,  11, 12, 31, 34, 35, 36, 38, 39, 40, 44,
                                  49, 50, 57, 59, 61, 64, 66, 69, 88, 89, 93, 97}))
                return {EffectBehavior::AnimEffect};
            return {};
        case Animation::kAnimationEmphasis:
            if (effectIn(effect, {4, 7, 91, 100})) return {EffectBehavior::Set};
            if (effectIn(effect, {6, 84})) return {EffectBehavior::Anim};
            if (effect == 53) return {EffectBehavior::AnimEffect};
            if (effect == 72) return {EffectBehavior::AnimEffect, EffectProperty::Opacity};
            // These six colour effects take just their duration from "p:animClr"; the effects in
            // the next line have their colours read as well.
            if (effect >= 74 && effect <= 79) return {EffectBehavior::AnimClr};
            if (effectIn(effect, {5, 52, 54, 80, 82})) return {EffectBehavior::AnimClr, EffectProperty::Color};
            if (effect == 63) return {EffectBehavior::AnimScale, EffectProperty::Scale};
            if (effectIn(effect, {70, 83})) return {EffectBehavior::AnimRot, EffectProperty::Rotation};
            return {};
        case Animation::kAnimationExit:
            if (effect == 1) return {EffectBehavior::Set};
            if (effectIn(effect, {15, 86, 92, 99, 102})) return {EffectBehavior::Anim};
            if (effectIn(effect, {2,  8,  12, 28, 31, 34, 35, 36, 38, 39, 40, 45, 49,
                                  50, 51, 58, 59, 61, 64, 68, 69, 88, 89, 93, 97}))
                return {EffectBehavior::AnimEffect};
            return {};
        // The effect code does not matter for motion paths here; GetAnimationWithSettings looks at
        // it to decide whether the path text is read.
        case Animation::kAnimationMotionPath: return {EffectBehavior::AnimMotion, EffectProperty::Motion};
        default: return {};
    }
}

// Null for None, which the caller takes as no element to look for.
const char16_t* behaviorElementName(EffectBehavior behavior) {
    switch (behavior) {
        case EffectBehavior::Set: return u"p:set";
        case EffectBehavior::Anim: return u"p:anim";
        case EffectBehavior::AnimEffect: return u"p:animEffect";
        case EffectBehavior::AnimClr: return u"p:animClr";
        case EffectBehavior::AnimScale: return u"p:animScale";
        case EffectBehavior::AnimRot: return u"p:animRot";
        case EffectBehavior::AnimMotion: return u"p:animMotion";
        case EffectBehavior::None: break;
    }
    return nullptr;
}

// A number in the file's own notation, whatever the program's locale; 0 when there is none.
double timingDecimal(std::u16string_view text) {
    // std::from_chars works on char, so the text is narrowed first. Copying ends at the first
    // character outside ASCII, which keeps a number standing before it readable.
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) break;
        narrow.push_back(char(c));
    }
    // std::from_chars neither skips blanks nor accepts a leading plus sign, so both are stepped
    // over by hand; " +0.5" then parses as 0.5.
    const size_t start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos) return 0.0;
    const char* first = narrow.data() + start;
    if (*first == '+') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, narrow.data() + narrow.size(), value);
    (void)end;
    // Parsing stops at the first character that is not part of the number, so "0.5;" gives 0.5.
    // The finite test is needed because std::from_chars also accepts "inf" and "nan"; a number out
    // of range arrives as an error and gives 0.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

// The animated shape of a behaviour's target, recording a text range on the collector.
TessaryObjectBase* shapeOfTarget(AnimatedPropertyBase* collector, XMLTag* spTgtTag, MutableDictionary* idMap) {
    // Without an id map no target can be resolved, so the slide gets no animations at all rather
    // than ones without a shape.
    if (!spTgtTag || !idMap) return nullptr;
    Ref<String> spid = timingAttribute(spTgtTag, u"spid");
    if (!spid) return nullptr;
    // The cast gives null both for an id the map does not hold and for one that maps to an object
    // of another kind.
    auto* shape = dynamic_cast<TessaryObjectBase*>(idMap->objectForKey(spid.get()));
    if (!shape) return nullptr;
    // The collector is written after the shape is known. The search tries several behaviours in
    // turn with one collector, so a target that fails must leave no text range behind for the next
    // one.
    if (XMLTag* txEl = timingChild(spTgtTag, u"p:txEl")) {
        if (XMLTag* pRg = timingChild(txEl, u"p:pRg")) {
            collector->SetTextAnimationByParagraph_(timingUnsigned(pRg, u"st"), timingUnsigned(pRg, u"end"));
        } else {
            // Any "p:txEl" without "p:pRg" counts as a character range. If "p:charRg" is missing
            // as well, both ends are the clamped number of a null string.
            XMLTag* charRg = timingChild(txEl, u"p:charRg");
            collector->SetTextAnimationByCharacter_(timingUnsigned(charRg, u"st"), timingUnsigned(charRg, u"end"));
        }
    }
    return shape;
}

}  // namespace

// --- walking the tree -----------------------------------------------------------------------

void SetupPPTXSlideAnimations(PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap) {
    // The slide is checked once here because the steps below use it without a check of their own.
    // The id map may be null, in which case the walk adds nothing.
    if (!part || !slide) return;
    XMLTag* timing = timingChild(part->GetRootTag(), u"p:timing");
    // The depth counts nested time nodes from 0 at the outermost list and is raised by one for
    // each "p:par" or "p:seq" entered.
    if (timing) SetupPPTXTimeNodeList(timing, part, slide, idMap, 0);
}

void SetupPPTXTimeNodeList(XMLTag* holderTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                           uint32_t depth) {
    if (XMLTag* list = timingChild(holderTag, u"p:tnLst"))
        SetupPPTXCommonTimeNodesChildElements(list, part, slide, idMap, depth);
}

void SetupPPTXCommonTimeNodesChildElements(XMLTag* listTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                           uint32_t depth) {
    // The walk is recursive and its depth is set by the file, so the limit keeps deeply nested
    // input from exhausting the stack. Nodes below it are left out without an error.
    if (!listTag || depth >= kMaxTimeNodeDepth) return;
    // All "p:par" children are walked before any "p:seq" child, so the timeline follows document
    // order within one kind but not across the two: for a list holding a sequence and then a
    // parallel node, the animations of the parallel node are added first.
    forEachTimingChild(listTag, u"p:par",
                       [&](XMLTag* node) { SetupPPTXParallelTimeNode(node, part, slide, idMap, depth + 1); });
    forEachTimingChild(listTag, u"p:seq",
                       [&](XMLTag* node) { SetupPPTXSequenceTimeNode(node, part, slide, idMap, depth + 1); });
}

void SetupPPTXParallelTimeNode(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth) {
    SetupPPTXCommonTimeNodePropertiesList(nodeTag, part, slide, idMap, depth);
}

// A sequence is treated just like a parallel node: its "p:cTn" is what gets read, and its other
// children are passed over.
void SetupPPTXSequenceTimeNode(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth) {
    SetupPPTXCommonTimeNodePropertiesList(nodeTag, part, slide, idMap, depth);
}

void SetupPPTXCommonTimeNodePropertiesList(XMLTag* nodeTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                           uint32_t depth) {
    // A "p:cTn" is either one animation or a container. In a usual slide the root node, the main
    // sequence and the click groups carry no "presetClass" and are passed through as containers,
    // until a node that states one and has a known shape is reached.
    XMLTag* cTn = timingChild(nodeTag, u"p:cTn");
    if (!cTn) return;
    if (Ref<Animation> animation = ReadAnimation(cTn, part, idMap)) {
        // The timeline is created with the first animation found, so this walk does not make one
        // for a slide without animations. The order of these calls is the order of the animations
        // on the timeline.
        slide->GetOrCreateMainAnimationTimeline()->AddAnimation_(std::move(animation));
        // The descent ends here: the lists inside an animation's node hold its behaviours, which
        // ReadAnimation has already looked through, and are not walked for further animations.
        return;
    }
    // Children go before sub nodes, which puts their animations earlier on the timeline. The depth
    // is passed on unchanged because it was raised when the node was entered.
    SetupPPTXChildrenTimeNodeList(cTn, part, slide, idMap, depth);
    SetupPPTXSubTimeNodesList(cTn, part, slide, idMap, depth);
}

void SetupPPTXChildrenTimeNodeList(XMLTag* cTnTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                                   uint32_t depth) {
    SetupPPTXCommonTimeNodesChildElements(timingChild(cTnTag, u"p:childTnLst"), part, slide, idMap, depth);
}

void SetupPPTXSubTimeNodesList(XMLTag* cTnTag, PPTXSlideBase* part, Slide* slide, MutableDictionary* idMap,
                               uint32_t depth) {
    SetupPPTXCommonTimeNodesChildElements(timingChild(cTnTag, u"p:subTnLst"), part, slide, idMap, depth);
}

// --- one node -------------------------------------------------------------------------------

Ref<Animation> ReadAnimation(XMLTag* cTnTag, PPTXSlideBase* part, MutableDictionary* idMap) {
    // Null means that the node is not an animation and sends the walk on into its lists. It is
    // returned when no known shape is targeted or when "presetClass" is missing.
    if (!cTnTag) return nullptr;
    // The text range is met during the search for the shape, before the class and effect are known
    // and an Animation can be made. This property without an owner holds the range until it can be
    // copied further down.
    auto collector = make<AnimatedPropertyBase>(nullptr);
    TessaryObjectBase* shape = GetAnimatedShapeAndReadAnimatedTextInfo(collector.get(), cTnTag, idMap);
    if (!shape) return nullptr;
    Ref<String> presetClassText = timingAttribute(cTnTag, u"presetClass");
    // ReadPresetClassType would take a missing class for an entrance, so the test has to be made
    // before it is called; otherwise a container naming a shape would become an entrance.
    if (!presetClassText) return nullptr;
    const int32_t presetClass = ReadPresetClassType(presetClassText.get());
    int32_t direction = 0;
    const int32_t effect =
        DecodeAnimationEfectAndDirectionType(timingInteger(cTnTag, u"presetID"), presetClass, &direction);
    // Has to follow the table lookup: it needs the decoded effect, and it replaces the table's
    // direction when "presetSubtype" names a known one.
    DecodeDirectionType(cTnTag, effect, presetClass, &direction);
    Ref<Animation> animation =
        GetAnimationWithSettings(part, timingChild(cTnTag, u"p:childTnLst"), presetClass, effect);
    animation->SetEffectDirectionType_(direction);
    const int32_t startType = ReadStartTypeAnimation(timingAttribute(cTnTag, u"nodeType").get());
    if (collector->GetIsTextAnimation()) {
        // A colour, rotation, scale, opacity or motion property may already be attached, and the
        // text range then goes onto it. Otherwise a plain property is made just to carry the
        // range; replacing an existing one would lose the values read from the behaviour.
        AnimatedPropertyBase* property = animation->GetAnimatedProperty();
        if (!property) {
            animation->SetAnimatedProperty_(make<AnimatedPropertyBase>(animation.get()));
            property = animation->GetAnimatedProperty();
        }
        if (collector->GetIsTextAnimationByParagraph()) {
            property->SetTextAnimationByParagraph_(collector->GetTextAnimationRangeStart(),
                                                   collector->GetTextAnimationRangeEnd());
        } else {
            property->SetTextAnimationByCharacter_(collector->GetTextAnimationRangeStart(),
                                                   collector->GetTextAnimationRangeEnd());
        }
    }
    animation->SetEffectGroupType_(presetClass);
    animation->SetStartType_(startType);
    animation->SetEffectType_(effect);
    animation->SetAnimatedShape_(shape);
    return animation;
}

// Any other text, "entr" included, is an entrance.
int32_t ReadPresetClassType(const String* text) {
    if (!text) return Animation::kAnimationEntrance;
    const std::u16string_view value = text->view();
    if (value == u"emph") return Animation::kAnimationEmphasis;
    if (value == u"exit") return Animation::kAnimationExit;
    if (value == u"path") return Animation::kAnimationMotionPath;
    if (value == u"mediacall") return Animation::kAnimationMediaCall;
    if (value == u"verb") return Animation::kAnimationVerb;
    return Animation::kAnimationEntrance;
}

// The effect and group forms of a node type start the same way. Whatever is not listed, such as
// "clickEffect" or a missing attribute, starts on click.
int32_t ReadStartTypeAnimation(const String* text) {
    if (!text) return Animation::kAnimationStartOnClick;
    const std::u16string_view value = text->view();
    if (value == u"withEffect" || value == u"withGroup") return Animation::kAnimationStartWithPrevious;
    if (value == u"afterEffect" || value == u"afterGroup") return Animation::kAnimationStartAfterPrevious;
    return Animation::kAnimationStartOnClick;
}

// For entrance preset 2 the entry is {14, 1}: the result is effect 14 and the direction becomes 1.
// An id or class outside the table gives effect 0 and leaves the direction as it was.
int32_t DecodeAnimationEfectAndDirectionType(int32_t presetID, int32_t presetClass, int32_t* direction) {
    if (presetID < 0 || presetID > 64 || presetClass < Animation::kAnimationEntrance ||
        presetClass > Animation::kAnimationMediaCall)
        return 0;
    // The class value itself is the column index, so the Animation constants from entrance to
    // media call have to start at 0 and run in the table's column order.
    const PresetEffect& entry = kPresetEffects[presetID][presetClass];
    if (entry.direction != 0 && direction) *direction = entry.direction;
    return entry.effect;
}

// Applies to entrance effect 14 alone, which is entrance preset 2; other effects keep the table's
// direction. Subtype 2 gives direction 4 and subtype 12 gives 9, while an unlisted subtype keeps
// the 1 set by the table.
void DecodeDirectionType(XMLTag* cTnTag, int32_t effect, int32_t presetClass, int32_t* direction) {
    if (presetClass != Animation::kAnimationEntrance || effect != 14 || !direction) return;
    switch (timingInteger(cTnTag, u"presetSubtype")) {
        case 1: *direction = 2; break;
        case 2: *direction = 4; break;
        case 3: *direction = 6; break;
        case 4: *direction = 1; break;
        case 6: *direction = 5; break;
        case 8: *direction = 8; break;
        case 9: *direction = 10; break;
        case 12: *direction = 9; break;
        default: break;
    }
}

Ref<Animation> GetAnimationWithSettings(PPTXSlideBase* part, XMLTag* childTnLstTag, int32_t presetClass,
                                        int32_t effect) {
    // Answers an animation in every case, so ReadAnimation uses it without a check. Class, start
    // type, effect and shape are not set here; the caller adds them.
    Ref<Animation> animation;
    if (presetClass == Animation::kAnimationEntrance || presetClass == Animation::kAnimationExit)
        animation = make<EntranceExitAnimation>();
    else animation = make<Animation>();
    const EffectBuild build = effectBuildOf(presetClass, effect);
    const char16_t* elementName = behaviorElementName(build.behavior);
    // Just the one kind of element chosen for the effect is looked up. If the file has other
    // behaviours in its place, the animation is still made, with duration 0 and no property from
    // here.
    XMLTag* behavior = elementName ? timingChild(childTnLstTag, elementName) : nullptr;
    animation->SetDuration_(behavior ? ReadDurationFromCommonBehaviorAnimation(behavior) : 0);
    if (!behavior) return animation;
    switch (build.property) {
        case EffectProperty::Opacity:
            animation->SetAnimatedProperty_(GetAnimatedEffectWithInfo(behavior, animation.get()));
            break;
        case EffectProperty::Color:
            animation->SetAnimatedProperty_(GetAnimatedColor(part, behavior, animation.get()));
            break;
        case EffectProperty::Scale:
            animation->SetAnimatedProperty_(GetAnimatedScaleWithInfo(behavior, animation.get()));
            break;
        case EffectProperty::Rotation:
            animation->SetAnimatedProperty_(GetAnimatedRotationWithInfo(behavior, animation.get()));
            break;
        case EffectProperty::Motion: {
            // The motion is attached even when no path is read, so a motion path animation with a
            // "p:animMotion" element has an AnimatedMotion to ask.
            auto motion = make<AnimatedMotion>(animation.get());
            // Preset paths come from the model's own outlines; only a drawn path is read.
            if (effect == 135) {
                if (Ref<String> path = timingAttribute(behavior, u"path"))
                    motion->SetPath_(OfficeBinaryReaderWriter::ReadAndCreatePath(path.get()));
            }
            animation->SetAnimatedProperty_(std::move(motion));
            break;
        }
        case EffectProperty::None: break;
    }
    return animation;
}

// --- the animated shape ---------------------------------------------------------------------

TessaryObjectBase* GetAnimatedShapeAndReadAnimatedTextInfo(AnimatedPropertyBase* collector, XMLTag* cTnTag,
                                                           MutableDictionary* idMap) {
    // The depth starts again at 0, because this search counts its own nesting, apart from that of
    // the walk that led to the node.
    return ReadShapeAnimatedAndAnimatedTextFromChildrenTimeNodeList(collector, timingChild(cTnTag, u"p:childTnLst"),
                                                                    idMap, 0);
}

TessaryObjectBase* ReadShapeAnimatedAndAnimatedTextFromChildrenTimeNodeList(AnimatedPropertyBase* collector,
                                                                            XMLTag* listTag, MutableDictionary* idMap,
                                                                            uint32_t depth) {
    return ReadShapeAnimatedFromCommonTimeNodesChildElements(collector, listTag, idMap, depth);
}

TessaryObjectBase* ReadShapeAnimatedFromCommonTimeNodesChildElements(AnimatedPropertyBase* collector, XMLTag* listTag,
                                                                     MutableDictionary* idMap, uint32_t depth) {
    // The order of the tries is fixed and independent of the order in the file, and the first
    // behaviour whose target resolves decides the shape and the text range. One that is missing or
    // names an unknown shape gives null, and the next is tried.
    if (!listTag || depth >= kMaxTimeNodeDepth) return nullptr;
    if (TessaryObjectBase* shape = ReadShapeAnimatedFromAnim(collector, timingChild(listTag, u"p:anim"), idMap))
        return shape;
    if (TessaryObjectBase* shape = ReadShapeAnimatedFromAnimClr(collector, timingChild(listTag, u"p:animClr"), idMap))
        return shape;
    if (TessaryObjectBase* shape =
            ReadShapeAnimatedFromAnimMotion(collector, timingChild(listTag, u"p:animMotion"), idMap))
        return shape;
    if (TessaryObjectBase* shape =
            ReadShapeAnimatedFromAnimEffect(collector, timingChild(listTag, u"p:animEffect"), idMap))
        return shape;
    if (TessaryObjectBase* shape =
            ReadShapeAnimatedFromAnimRotation(collector, timingChild(listTag, u"p:animRot"), idMap))
        return shape;
    if (TessaryObjectBase* shape =
            ReadShapeAnimatedFromAnimScale(collector, timingChild(listTag, u"p:animScale"), idMap))
        return shape;
    // The loop cannot be left early, so once a shape is found the remaining nodes are skipped by
    // this test. Without it a later node could replace the shape and overwrite the collected text
    // range.
    TessaryObjectBase* found = nullptr;
    forEachTimingChild(listTag, u"p:par", [&](XMLTag* node) {
        if (!found) found = ReadShapeAnimatedFromParallelTimeNode(collector, node, idMap, depth + 1);
    });
    forEachTimingChild(listTag, u"p:seq", [&](XMLTag* node) {
        if (!found) found = ReadShapeAnimatedFromSequenceTimeNode(collector, node, idMap, depth + 1);
    });
    if (found) return found;
    // "p:set" comes last, so its target counts when none of the other behaviours gave a shape. An
    // effect made of a single "p:set", such as entrance preset 1, gets its shape here.
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(timingChild(listTag, u"p:set"), u"p:cBhvr"),
                                               idMap);
}

// A sub list directly under a parallel or sequence node, where the format does not put one: such
// nodes therefore name no shape, as the other readers of these files find.
TessaryObjectBase* ReadShapeAnimatedFromParallelTimeNode(AnimatedPropertyBase* collector, XMLTag* parTag,
                                                         MutableDictionary* idMap, uint32_t depth) {
    return ReadShapeAnimatedFromSubTimeNodesList(collector, parTag, idMap, depth);
}

TessaryObjectBase* ReadShapeAnimatedFromSequenceTimeNode(AnimatedPropertyBase* collector, XMLTag* seqTag,
                                                         MutableDictionary* idMap, uint32_t depth) {
    return ReadShapeAnimatedFromSubTimeNodesList(collector, seqTag, idMap, depth);
}

// An outer node thus does not take the shape of an effect nested in its "p:cTn"; the walk goes on
// down to the effect's own node. Searching through "p:cTn" here would let an outer node that
// states a "presetClass" claim the shape and end the descent too early.
TessaryObjectBase* ReadShapeAnimatedFromSubTimeNodesList(AnimatedPropertyBase* collector, XMLTag* nodeTag,
                                                         MutableDictionary* idMap, uint32_t depth) {
    return ReadShapeAnimatedFromCommonTimeNodesChildElements(collector, timingChild(nodeTag, u"p:subTnLst"), idMap,
                                                             depth);
}

// The tag may be null, as it is when the list has no such behaviour; the lookups then run through
// to a null shape. The five readers below work in the same way for their elements.
TessaryObjectBase* ReadShapeAnimatedFromAnim(AnimatedPropertyBase* collector, XMLTag* tag, MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromAnimClr(AnimatedPropertyBase* collector, XMLTag* tag,
                                                MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromAnimMotion(AnimatedPropertyBase* collector, XMLTag* tag,
                                                   MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromAnimEffect(AnimatedPropertyBase* collector, XMLTag* tag,
                                                   MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromAnimRotation(AnimatedPropertyBase* collector, XMLTag* tag,
                                                     MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromAnimScale(AnimatedPropertyBase* collector, XMLTag* tag,
                                                  MutableDictionary* idMap) {
    return ReadShapeAnimatedFromCommonBehavior(collector, timingChild(tag, u"p:cBhvr"), idMap);
}

TessaryObjectBase* ReadShapeAnimatedFromCommonBehavior(AnimatedPropertyBase* collector, XMLTag* behaviorTag,
                                                       MutableDictionary* idMap) {
    // A target of another kind, such as the slide itself, has no "p:spTgt" and so gives no shape.
    XMLTag* spTgt = timingChild(timingChild(behaviorTag, u"p:tgtEl"), u"p:spTgt");
    return shapeOfTarget(collector, spTgt, idMap);
}

// --- durations and properties ---------------------------------------------------------------

uint32_t ReadDurationFromCommonBehaviorAnimation(XMLTag* behaviorTag) {
    // The behaviour's own "p:cTn" is read, not the one of the effect's node.
    XMLTag* cTn = timingChild(timingChild(behaviorTag, u"p:cBhvr"), u"p:cTn");
    Ref<String> dur = timingAttribute(cTn, u"dur");
    if (!dur) return 0;
    // Must be tested before the text is read as a number, since the word is not one.
    if (dur->view() == u"indefinite") return Animation::kAnimationIndefinite;
    const uint32_t duration = uint32_t(std::max(0, OpenXMLHelper::NumberFromString(dur.get())));
    // A duration of 1 counts as no duration: "500" gives 500, while "1" and "-20" both give 0.
    return duration == 1 ? 0 : duration;
}

Ref<AnimatedColor> GetAnimatedColor(PPTXSlideBase* part, XMLTag* animClrTag, Animation* animation) {
    // The "p:by" element decides which class of colour is made, so the object has to come from
    // there first; the end colours are then set on it whatever its class.
    Ref<AnimatedColor> color = GetAnimatedColorBy(animClrTag, animation);
    color->SetFromColor_(GetAnimatedColorInfo(part, timingChild(animClrTag, u"p:from")));
    color->SetToColor_(GetAnimatedColorInfo(part, timingChild(animClrTag, u"p:to")));
    return color;
}

// The result is not null: without a usable "p:by" it is a plain AnimatedColor, and the caller
// relies on that.
Ref<AnimatedColor> GetAnimatedColorBy(XMLTag* animClrTag, Animation* animation) {
    XMLTag* by = timingChild(animClrTag, u"p:by");
    if (XMLTag* rgb = timingChild(by, u"p:rgb")) {
        auto color = make<AnimatedRGBColorBy>(animation);
        // These are changes to a colour, not colours, so they are read as signed integers without
        // a clamp; timingColorByte would turn a change of -50 into 0.
        color->SetByColorR_(timingInteger(rgb, u"r"));
        color->SetByColorG_(timingInteger(rgb, u"g"));
        color->SetByColorB_(timingInteger(rgb, u"b"));
        return color;
    }
    if (XMLTag* hsl = timingChild(by, u"p:hsl")) {
        auto color = make<AnimatedHLSColorBy>(animation);
        color->SetByColorH_(timingInteger(hsl, u"h"));
        color->SetByColorL_(timingInteger(hsl, u"l"));
        color->SetByColorS_(timingInteger(hsl, u"s"));
        return color;
    }
    return make<AnimatedColor>(animation);
}

uint32_t GetAnimatedColorInfo(PPTXSlideBase* part, XMLTag* colorTag) {
    // 0 stands for no colour. It differs from black, which the packing below gives as 0x000000FF
    // because the lowest byte is always full.
    if (!colorTag) return 0;
    if (XMLTag* scheme = timingChild(colorTag, u"a:schemeClr")) {
        // A scheme colour is a name that gets its value from the document's theme and the part's
        // colour map, so without the part it cannot be resolved.
        if (!part) return 0;
        auto hook = make<PPTXSetupShapeHelper>(part);
        Ref<String> name = timingAttribute(scheme, u"val");
        return OpenXMLReaderWriter::GetSchemeColor(part->GetPPTXDocument(), name.get(), nullptr,
                                                   part->FindXMLClrMapTag(), hook.get());
    }
    if (XMLTag* rgb = timingChild(colorTag, u"p:rgb")) {
        // Red is in the highest byte and the full 0xFF in the lowest: 255, 128, 0 gives
        // 0xFF8000FF. Each byte is widened to uint32_t first, because 255 << 24 does not fit a
        // signed int.
        return uint32_t(timingColorByte(rgb, u"r")) << 24 | uint32_t(timingColorByte(rgb, u"g")) << 16 |
               uint32_t(timingColorByte(rgb, u"b")) << 8 | 0xFF;
    }
    if (XMLTag* hsl = timingChild(colorTag, u"p:hsl")) {
        // HLS2RGB takes lightness before saturation, the reverse of the order in the element's
        // name.
        return ColorTransformHelper::HLS2RGB(timingFraction(hsl, u"h"), timingFraction(hsl, u"l"),
                                             timingFraction(hsl, u"s"));
    }
    return 0;
}

Ref<AnimatedRotation> GetAnimatedRotationWithInfo(XMLTag* animRotTag, Animation* animation) {
    auto rotation = make<AnimatedRotation>(animation);
    const double by = timingRadians(animRotTag, u"by");
    const double to = timingRadians(animRotTag, u"to");
    // The turn is stored as a magnitude with a separate direction flag: a "by" of -90 degrees is
    // kept as 90 degrees in radians with clockwise false. The start angle keeps its sign.
    rotation->SetBy_(std::fabs(by));
    rotation->SetFrom_(timingRadians(animRotTag, u"from"));
    rotation->SetTo_(std::fabs(to));
    // A negative "by" or "to" alone is enough for counter-clockwise. Zero counts as clockwise. The
    // test uses the signed locals, since the stored values have lost their sign.
    rotation->SetClockwise_(!(by < 0) && !(to < 0));
    return rotation;
}

Ref<AnimatedScale> GetAnimatedScaleWithInfo(XMLTag* animScaleTag, Animation* animation) {
    auto scale = make<AnimatedScale>(animation);
    XMLTag* by = timingChild(animScaleTag, u"p:by");
    XMLTag* from = timingChild(animScaleTag, u"p:from");
    XMLTag* to = timingChild(animScaleTag, u"p:to");
    // Each of the three elements may be missing; its x and y are then what PercentageFromString
    // gives for null, the same as for a missing attribute.
    scale->SetByXPercentage_(timingFraction(by, u"x"));
    scale->SetByYPercentage_(timingFraction(by, u"y"));
    scale->SetFromXPercentage_(timingFraction(from, u"x"));
    scale->SetFromYPercentage_(timingFraction(from, u"y"));
    scale->SetToXPercentage_(timingFraction(to, u"x"));
    scale->SetToYPercentage_(timingFraction(to, u"y"));
    Ref<String> zoom = timingAttribute(animScaleTag, u"zoomContents");
    // The attribute is tested first, so a missing "zoomContents" means false without asking
    // BoolFromString.
    scale->SetZoom_(zoom && OpenXMLHelper::BoolFromString(zoom.get()));
    return scale;
}

Ref<AnimatedEffect> GetAnimatedEffectWithInfo(XMLTag* animEffectTag, Animation* animation) {
    auto effect = make<AnimatedEffect>(animation);
    Ref<String> filter = timingAttribute(animEffectTag, u"filter");
    Ref<String> properties = timingAttribute(animEffectTag, u"prLst");
    // Any other filter or property list leaves the opacity as the AnimatedEffect was made with.
    if (filter && properties && filter->view() == u"image" && properties->view().starts_with(u"opacity:")) {
        // The writers put a blank after the colon: the number starts at the tenth character.
        const std::u16string_view text = properties->view();
        // The length test keeps substr from throwing: "opacity:" alone has 8 characters, and a
        // start of 9 would lie past its end. "opacity: 0.25" passes "0.25" on and gives 0.25.
        effect->SetOpacity_(text.size() > 9 ? timingDecimal(text.substr(9)) : 0.0);
    }
    return effect;
}

}  // namespace tsr::PPTXReaderWriter

// Transitions and preset animations of a slide show, read from the slide-show atom and the
// version-10 timing tree while the record traverser builds each slide. The tables map the
// records' values onto the model's codes, which the package reader produces too; nothing here
// changes a record.
#include <charconv>
#include <iterator>
#include <string>

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/Transition.h"
#include "platform/foundation/String.h"

namespace tsr::PPTReaderWriter {

namespace {

// A time node of this type holds a behaviour.
constexpr int32_t kPPTBehaviorTimeNode = 3;

// --- transitions --------------------------------------------------------------------------------

int32_t pptTransitionDirection(uint8_t effectDirection) {
    // clang-format off
    constexpr int32_t kOptions[8] = {Transition::kTransitionLeft, Transition::kTransitionUp,
                                     Transition::kTransitionRight, Transition::kTransitionDown,
                                     3, 6, 9, 12};
    // clang-format on
    return effectDirection < 8 ? kOptions[effectDirection] : 0;
}

// The defaults stand for whatever a transition type does not set, so a type the switch does not
// know comes out as effect 0 with no options, no axis and no spokes.
struct PPTTransitionFields {
    int32_t effect = 0;
    int32_t options = 0;
    bool horizontal = false;
    bool thruBlack = false;
    uint32_t spokes = 0;
};

// The meaning of the direction byte depends on the type: a side for cover, pull, strips, wipe and
// push, an axis for blinds, bars and comb, in or out for box, both of these for split, and a count
// for the wheel. Types that ignore it leave the options at 0.
PPTTransitionFields pptTransitionFields(uint8_t effectType, uint8_t direction) {
    PPTTransitionFields fields;
    switch (effectType) {
        case 0:
            fields.effect = Transition::kTransitionCut;
            fields.thruBlack = direction == 1;
            break;
        case 1: fields.effect = Transition::kTransitionRandom; break;
        case 2:
            fields.effect = Transition::kTransitionBlinds;
            // Blinds are horizontal at direction 1, whereas random bars and comb are horizontal at
            // 0; the tests are opposite on purpose of the values, so they cannot be merged into
            // one.
            fields.horizontal = direction == 1;
            break;
        case 3:
            fields.effect = Transition::kTransitionChecker;
            // Only direction 0 yields an option here; any other value leaves 0, and the horizontal
            // flag is not used for this effect.
            fields.options = direction == 0 ? Transition::kTransitionRight : 0;
            break;
        case 4:
            fields.effect = Transition::kTransitionCover;
            // Directions 0 to 3 give the four sides and 4 to 7 the codes 3, 6, 9 and 12: direction
            // 2 is right, 5 gives 6, and 8 or more gives 0.
            fields.options = pptTransitionDirection(direction);
            break;
        case 5: fields.effect = Transition::kTransitionDissolve; break;
        case 6: fields.effect = Transition::kTransitionFade; break;
        case 7:
            fields.effect = Transition::kTransitionPull;
            fields.options = pptTransitionDirection(direction);
            break;
        case 8:
            fields.effect = Transition::kTransitionRandomBars;
            fields.horizontal = direction == 0;
            break;
        case 9:
            fields.effect = Transition::kTransitionStrips;
            fields.options = pptTransitionDirection(direction);
            break;
        case 10:
            fields.effect = Transition::kTransitionWipe;
            fields.options = pptTransitionDirection(direction);
            break;
        case 11:
            fields.effect = Transition::kTransitionBox;
            fields.options = direction == 0   ? Transition::kTransitionOut
                             : direction == 1 ? Transition::kTransitionIn
                                              : 0;
            break;
        case 13:
            fields.effect = Transition::kTransitionSplit;
            // The byte carries two choices: even or odd decides out or in, and below 2 or not
            // decides the axis. Direction 2 is thus out and not horizontal, 1 is in and
            // horizontal; from 4 on the option is 0 and the axis not horizontal.
            fields.options = direction == 0 || direction == 2   ? Transition::kTransitionOut
                             : direction == 1 || direction == 3 ? Transition::kTransitionIn
                                                                : 0;
            fields.horizontal = direction == 0 || direction == 1;
            break;
        case 17: fields.effect = Transition::kTransitionDiamond; break;
        case 18: fields.effect = Transition::kTransitionPlus; break;
        case 19: fields.effect = Transition::kTransitionWedge; break;
        case 20:
            fields.effect = Transition::kTransitionPush;
            fields.options = pptTransitionDirection(direction);
            break;
        case 21:
            fields.effect = Transition::kTransitionComb;
            fields.horizontal = direction == 0;
            break;
        case 22: fields.effect = Transition::kTransitionNewsflash; break;
        case 23: fields.effect = Transition::kTransitionFade; break;
        // Types 6 and 23 both become a plain fade, so the model cannot tell afterwards which of
        // the two the record held.
        case 26:
            fields.effect = Transition::kTransitionWheel;
            // The direction byte is itself the number of spokes: 4 means four spokes. It is passed
            // on without a range check, so 0 stays 0.
            fields.spokes = direction;
            break;
        case 27: fields.effect = Transition::kTransitionCircle; break;
        default: break;
    }
    return fields;
}

// --- the behaviour children of a node ---------------------------------------------------------

bool isPPTBehaviorNode(const ExtTimeNodeContainer* child) {
    return child && child->timeNodeAtom && child->timeNodeAtom->type == kPPTBehaviorTimeNode;
}

// The behaviour container of a behaviour node's first behaviour, in the fixed order.
TimeBehaviorContainer* pptFirstBehavior(const ExtTimeNodeContainer* child) {
    // The order decides when a node holds several behaviours. The first kind present settles the
    // answer even if its own behaviour container is null; the later kinds are then not tried.
    if (child->timeAnimateBehavior) return child->timeAnimateBehavior->behavior.get();
    if (child->timeColorBehavior) return child->timeColorBehavior->behavior.get();
    if (child->timeEffectBehavior) return child->timeEffectBehavior->behavior.get();
    if (child->timeMotionBehavior) return child->timeMotionBehavior->timeBehavior.get();
    if (child->timeRotationBehavior) return child->timeRotationBehavior->behavior.get();
    if (child->timeScaleBehavior) return child->timeScaleBehavior->behavior.get();
    if (child->timeSetBehavior) return child->timeSetBehavior->behavior.get();
    if (child->timeCommandBehavior) return child->timeCommandBehavior->behavior.get();
    return nullptr;
}

// The first behaviour child for which has answers true, or none.
template <class Has>
ExtTimeNodeContainer* pptFirstBehaviorChild(ExtTimeNodeContainer* node, Has has) {
    // Only direct children are searched, in their stored order, not the levels below them. The
    // pointer returned is borrowed from the node and is valid only as long as the node keeps that
    // child.
    if (!node) return nullptr;
    for (const Ref<ExtTimeNodeContainer>& child : node->rgExtTimeNodeChildren)
        if (isPPTBehaviorNode(child.get()) && has(child.get())) return child.get();
    return nullptr;
}

// The shape target of a behaviour, or none.
VisualShapeGeneralAtom* pptShapeTarget(TimeBehaviorContainer* behavior) {
    // The target sits three containers deep: shape or sound, then shape, then the general atom.
    // Each step passes null on, and a dynamic_cast of null or of another kind gives null, so a
    // sound or a chart target simply ends as no target.
    ClientVisualElementContainer* element = behavior ? behavior->clientVisualElement.get() : nullptr;
    VisualElementAtom* atom = element ? element->visualElementAtom.get() : nullptr;
    auto* shapeOrSound = atom ? dynamic_cast<VisualShapeOrSoundAtom*>(atom->m_pContainedItem_.get()) : nullptr;
    auto* shape = shapeOrSound ? dynamic_cast<VisualShapeAtom*>(shapeOrSound->m_pContainedItem_.get()) : nullptr;
    return shape ? dynamic_cast<VisualShapeGeneralAtom*>(shape->m_pContainedItem_.get()) : nullptr;
}

std::u16string_view pptStringValue(const TimeStringBase* string) {
    if (!string || !string->stringValue) return {};
    // The view points into the record's own characters and must not outlive it. Its length comes
    // from the character count, so the text needs no terminator.
    return {string->stringValue, string->m_ulChars};
}

// A decimal number at the start of the text (after spaces), read in the C locale and never past
// the text's end; 0 when none is there.
double pptLeadingDecimal(std::u16string_view text) {
    size_t start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t')) ++start;
    // std::from_chars works on char, so the text is copied down to one byte a character. The copy
    // ends at the first character outside ASCII, which could not belong to a number anyway.
    std::string narrow;
    narrow.reserve(text.size() - start);
    for (size_t i = start; i < text.size() && text[i] < 0x80; ++i) narrow.push_back(char(text[i]));
    const char* first = narrow.data();
    // std::from_chars takes a minus sign but rejects a plus, so a leading plus is stepped over:
    // "+0.5" reads as 0.5.
    if (!narrow.empty() && narrow[0] == '+') ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, narrow.data() + narrow.size(), value);
    // Text after the number does no harm, since parsing stops there: "0.25x" gives 0.25. No
    // digits, or a value out of a double's range, sets the error and gives 0.
    return error == std::errc() && end != first ? value : 0.0;
}

// --- the preset tables --------------------------------------------------------------------------

// How an entrance or exit preset takes its direction from the subtype.
enum class PPTSubtypeMap : uint8_t {
    // The subtype is ignored and the direction is 0.
    None,
    // The five lettered maps look the subtype up in the table of the same letter; a subtype the
    // table lacks gives direction 0.
    A,
    B,
    C,
    D,
    E,
    EntranceExit,  // 16 for entrance, 32 for exit
    Wheel,  // preset 16
    Spokes,  // preset 21
    Stretch,  // preset 23
    Fixed16,
    Fixed1024,
    OneOrTwo,  // 1 for entrance, 2 for exit
};

// One row serves both classes. The two effect codes are equal in most rows, but not in all: id 2
// is 14 for entrance and 15 for exit, id 37 is 66 and 68. The map applies to both.
struct PPTEntranceExitPreset {
    int16_t entrance;
    int16_t exit;
    PPTSubtypeMap map;
};

// By preset id 0 to 58; other ids give entrance 0, exit 1.
// clang-format off
constexpr PPTEntranceExitPreset kPPTEntranceExitPresets[59] = {
    /* 0 */ {135, 135, PPTSubtypeMap::None}, /* 1 */ {0, 1, PPTSubtypeMap::None},
    /* 2 */ {14, 15, PPTSubtypeMap::A}, /* 3 */ {2, 2, PPTSubtypeMap::C},
    /* 4 */ {3, 3, PPTSubtypeMap::D}, /* 5 */ {8, 8, PPTSubtypeMap::E},
    /* 6 */ {34, 34, PPTSubtypeMap::D}, /* 7 */ {9, 9, PPTSubtypeMap::B},
    /* 8 */ {11, 11, PPTSubtypeMap::D}, /* 9 */ {12, 12, PPTSubtypeMap::EntranceExit},
    /* 10 */ {49, 49, PPTSubtypeMap::None}, /* 11 */ {81, 81, PPTSubtypeMap::None},
    /* 12 */ {27, 28, PPTSubtypeMap::None}, /* 13 */ {30, 30, PPTSubtypeMap::D},
    /* 14 */ {31, 31, PPTSubtypeMap::C}, /* 15 */ {99, 99, PPTSubtypeMap::EntranceExit},
    /* 16 */ {35, 35, PPTSubtypeMap::Wheel}, /* 17 */ {71, 71, PPTSubtypeMap::B},
    /* 18 */ {36, 36, PPTSubtypeMap::B}, /* 19 */ {102, 102, PPTSubtypeMap::C},
    /* 20 */ {38, 38, PPTSubtypeMap::None}, /* 21 */ {39, 39, PPTSubtypeMap::Spokes},
    /* 22 */ {40, 40, PPTSubtypeMap::A}, /* 23 */ {86, 86, PPTSubtypeMap::Stretch},
    /* 24 */ {32, 32, PPTSubtypeMap::None}, /* 25 */ {88, 88, PPTSubtypeMap::None},
    /* 26 */ {89, 89, PPTSubtypeMap::None}, /* 27 */ {55, 55, PPTSubtypeMap::None},
    /* 28 */ {92, 92, PPTSubtypeMap::None}, /* 29 */ {60, 60, PPTSubtypeMap::Fixed16},
    /* 30 */ {61, 61, PPTSubtypeMap::None}, /* 31 */ {64, 64, PPTSubtypeMap::None},
    /* 32 */ {0, 1, PPTSubtypeMap::None}, /* 33 */ {0, 1, PPTSubtypeMap::None},
    /* 34 */ {23, 23, PPTSubtypeMap::None}, /* 35 */ {97, 97, PPTSubtypeMap::None},
    /* 36 */ {0, 1, PPTSubtypeMap::None}, /* 37 */ {66, 68, PPTSubtypeMap::None},
    /* 38 */ {101, 101, PPTSubtypeMap::None}, /* 39 */ {42, 42, PPTSubtypeMap::None},
    /* 40 */ {85, 85, PPTSubtypeMap::None}, /* 41 */ {104, 104, PPTSubtypeMap::None},
    /* 42 */ {57, 58, PPTSubtypeMap::None}, /* 43 */ {59, 59, PPTSubtypeMap::Fixed1024},
    /* 44 */ {0, 1, PPTSubtypeMap::None}, /* 45 */ {50, 50, PPTSubtypeMap::None},
    /* 46 */ {0, 1, PPTSubtypeMap::None}, /* 47 */ {58, 58, PPTSubtypeMap::None},
    /* 48 */ {98, 98, PPTSubtypeMap::None}, /* 49 */ {69, 69, PPTSubtypeMap::None},
    /* 50 */ {73, 73, PPTSubtypeMap::None}, /* 51 */ {105, 105, PPTSubtypeMap::None},
    /* 52 */ {93, 93, PPTSubtypeMap::OneOrTwo}, /* 53 */ {51, 51, PPTSubtypeMap::None},
    /* 54 */ {96, 96, PPTSubtypeMap::None}, /* 55 */ {44, 45, PPTSubtypeMap::None},
    /* 56 */ {94, 94, PPTSubtypeMap::None}, /* 57 */ {0, 1, PPTSubtypeMap::None},
    /* 58 */ {95, 95, PPTSubtypeMap::None},
};

struct PPTSubtypePair {
    int32_t subtype;
    int32_t direction;
};
// Maps A and B have the same subtypes but different codes, so a preset must name the right one:
// subtype 3 gives 6 through A and 9 through B.
constexpr PPTSubtypePair kPPTSubtypeMapA[] = {{1, 2}, {2, 4}, {3, 6}, {4, 1}, {6, 5}, {8, 8}, {9, 10}, {12, 9}};
constexpr PPTSubtypePair kPPTSubtypeMapB[] = {{1, 1}, {2, 8}, {3, 9}, {4, 2}, {6, 10}, {8, 4}, {9, 5}, {12, 6}};
// C and E agree on subtype 5 and differ on 10, which gives 64 here and 512 in E.
constexpr PPTSubtypePair kPPTSubtypeMapC[] = {{5, 128}, {10, 64}};
// The codes equal the subtypes, yet the table still filters: 16 and 32 pass, and any other subtype
// becomes 0.
constexpr PPTSubtypePair kPPTSubtypeMapD[] = {{16, 16}, {32, 32}};
constexpr PPTSubtypePair kPPTSubtypeMapE[] = {{5, 128}, {10, 512}};
constexpr PPTSubtypePair kPPTSubtypeMapWheel[] = {{21, 144}, {26, 80}, {37, 160}, {42, 96}};
// Each listed subtype has a single bit of its own, from 1 << 16 for 1 to 1 << 20 for 8. The bits
// follow the row, not the number: 4 gives 1 << 19, and 5, which has no row, gives 0.
constexpr PPTSubtypePair kPPTSubtypeMapSpokes[] = {{1, 65536}, {2, 131072}, {3, 262144}, {4, 524288},
                                                   {8, 1048576}};
// The last four codes are sums of two bits: 1056 is 1024 + 32, 32784 is 32768 + 16, 32800 is 32768
// + 32 and 1040 is 1024 + 16.
constexpr PPTSubtypePair kPPTSubtypeMapStretch[] = {{16, 16}, {32, 32}, {36, 1056}, {272, 32784}, {288, 32800},
                                                    {528, 1040}};

// By preset id 0 to 36; higher ids give 0.
constexpr int16_t kPPTEmphasisEffects[37] = {
    135, 52, 4, 5, 6, 7, 63, 54, 70, 72,   // 0-9
    46, 0, 0, 0, 90, 91, 47, 0, 48, 80,    // 10-19
    56, 74, 75, 76, 77, 78, 53, 82, 65, 0, // 20-29
    79, 100, 83, 62, 103, 84, 67,          // 30-36
};

// A motion preset fixes its direction by its id alone, so several ids may share one effect and
// differ only here: ids 22, 26 and 28 are all effect 124, with directions 128, 64 and 524288.
struct PPTMotionPreset {
    int16_t effect;
    int32_t direction;
};

// By preset id 0 to 64; higher ids give 0.
constexpr PPTMotionPreset kPPTMotionPresets[65] = {
    {135, 0}, {34, 0}, {43, 8}, {11, 0}, {22, 0}, {18, 0}, {10, 0}, {33, 0}, {37, 0}, {21, 0},      // 0-9
    {24, 0}, {19, 0}, {16, 0}, {13, 0}, {25, 0}, {29, 0}, {17, 0}, {20, 0}, {41, 0}, {130, 0},      // 10-19
    {121, 0}, {122, 0}, {124, 128}, {123, 0}, {127, 0}, {120, 0}, {124, 64}, {129, 0},              // 20-27
    {124, 524288}, {128, 0}, {131, 0}, {119, 0}, {30, 0}, {126, 0}, {125, 0}, {112, 4},             // 28-35
    {117, 8}, {87, 2}, {118, 0}, {116, 131072}, {113, 0}, {106, 4}, {112, 2}, {117, 1}, {87, 1},    // 36-44
    {111, 0}, {99, 8}, {103, 0}, {107, 4}, {109, 9}, {117, 2}, {87, 4}, {110, 0}, {114, 0},         // 45-53
    {89, 8}, {99, 4}, {109, 9}, {117, 9}, {87, 8}, {116, 65536}, {108, 0}, {107, 8}, {115, 2},      // 54-62
    {112, 8}, {112, 1},                                                                             // 63-64
};
// clang-format on

template <size_t N>
int32_t pptLookUpSubtype(const PPTSubtypePair (&map)[N], int32_t subtype) {
    // The tables hold at most eight pairs, so a plain scan is enough. The 0 for an unlisted
    // subtype is the same value a preset without a direction gets.
    for (const PPTSubtypePair& pair : map)
        if (pair.subtype == subtype) return pair.direction;
    return 0;
}

// The class matters for two maps only: EntranceExit and OneOrTwo ignore the subtype and answer by
// entrance or exit. An exit with preset 9 gets 32 and one with preset 52 gets 2, whatever the
// subtype says.
int32_t pptEntranceExitDirection(PPTSubtypeMap map, int32_t subtype, bool entrance) {
    switch (map) {
        case PPTSubtypeMap::None: return 0;
        case PPTSubtypeMap::A: return pptLookUpSubtype(kPPTSubtypeMapA, subtype);
        case PPTSubtypeMap::B: return pptLookUpSubtype(kPPTSubtypeMapB, subtype);
        case PPTSubtypeMap::C: return pptLookUpSubtype(kPPTSubtypeMapC, subtype);
        case PPTSubtypeMap::D: return pptLookUpSubtype(kPPTSubtypeMapD, subtype);
        case PPTSubtypeMap::E: return pptLookUpSubtype(kPPTSubtypeMapE, subtype);
        case PPTSubtypeMap::EntranceExit: return entrance ? 16 : 32;
        case PPTSubtypeMap::Wheel: return pptLookUpSubtype(kPPTSubtypeMapWheel, subtype);
        case PPTSubtypeMap::Spokes: return pptLookUpSubtype(kPPTSubtypeMapSpokes, subtype);
        case PPTSubtypeMap::Stretch: return pptLookUpSubtype(kPPTSubtypeMapStretch, subtype);
        case PPTSubtypeMap::Fixed16: return 16;
        case PPTSubtypeMap::Fixed1024: return 1024;
        case PPTSubtypeMap::OneOrTwo: return entrance ? 1 : 2;
    }
    return 0;
}

// The behaviour, target shape and duration every reader starts from; false when the node has no
// behaviour or targets no shape of the slide.
struct PPTAnimationStart {
    // Both pointers are borrowed, the behaviour from the node's records and the shape from the
    // traverser's map, so this is meant to live only for the length of one reader call.
    TimeBehaviorContainer* behavior = nullptr;
    TessaryObjectBase* shape = nullptr;
    uint32_t duration = 0;
};

// The order is needed because the shape is found through the behaviour. On false the struct may be
// half filled, with a behaviour but no shape, so a reader must return at once; no animation is
// then made for the node.
bool pptStartAnimation(ExtTimeNodeContainer* node, PPTTraverser* traverser, PPTAnimationStart* start) {
    start->behavior = GetTimeBehaviorContainer(node);
    if (!start->behavior) return false;
    start->shape = GetAnimatedShape(node, start->behavior, traverser);
    if (!start->shape) return false;
    start->duration = GetAnimationDuration(node);
    return true;
}

void pptFinishAnimation(Ref<Animation> animation, Ref<AnimatedPropertyBase> property, const PPTAnimationStart& start,
                        int32_t startType, int32_t presetClass, int32_t effect, int32_t direction,
                        PPTTraverser* traverser) {
    // The property goes in before the animation is added to the timeline, so the timeline receives
    // it complete. A null property is allowed: the call makes one if the behaviour targets a text
    // range.
    ReadAnimatedTextInfoAndSetAnimatedProperty(std::move(property), start.behavior, animation.get());
    SetAnimiation(animation.get(), start.shape, startType, presetClass, effect, direction, start.duration, traverser);
}

// Degrees to radians, rounded to six places (half away from zero) unless 0.
double pptRadians(float degrees) {
    // 90 degrees becomes 1.570796 and 360 becomes 6.283185; a full turn is not reduced to 0.
    const double radians = AngleHelper::DegreesToRadians(double(degrees));
    return radians == 0 ? 0.0 : RirizoReruzu::Round(radians, 6);
}

// The kind of change picks the class of the property: a relative change in RGB or HSL gets its own
// class, anything else a plain colour. The from and to colours are then set on whichever was made.
// Without an atom or its flags the result is null, not an empty property.
Ref<AnimatedPropertyBase> pptColorProperty(ExtTimeNodeContainer* node, Animation* animation, PPTTraverser* traverser) {
    TimeColorBehaviorAtom* atom = GetTimeColorBehaviorAtom(node);
    if (!atom || !atom->flag) return nullptr;
    Ref<AnimatedColor> color;
    // Both the flag and the operand are needed. An operand of some other class leaves the colour
    // null, and the plain AnimatedColor further down takes over.
    if (atom->flag->fByPropertyUsed && atom->colorBy) {
        ColorBase* by = atom->colorBy->m_pContainedColor.get();
        if (auto* rgb = dynamic_cast<RGBColorBy*>(by)) {
            Ref<AnimatedRGBColorBy> made = make<AnimatedRGBColorBy>(animation);
            made->SetByColorR_(rgb->red);
            made->SetByColorG_(rgb->green);
            made->SetByColorB_(rgb->blue);
            color = made;
        } else if (auto* hsl = dynamic_cast<HSLColorBy*>(by)) {
            Ref<AnimatedHLSColorBy> made = make<AnimatedHLSColorBy>(animation);
            made->SetByColorH_(hsl->hue);
            // The setters run hue, luminance, saturation, whereas the record's name runs hue,
            // saturation, luminance; the pairs go by meaning and must not be matched by position.
            made->SetByColorL_(hsl->luminance);
            made->SetByColorS_(hsl->saturation);
            color = made;
        }
    }
    // An unused end of the colour change is stored as 0. An RGB operand cannot be confused with
    // that, because GetColor gives it an alpha byte of 0xFF, so even black is 0x000000FF.
    const uint32_t from = atom->flag->fFromPropertyUsed && atom->colorFrom
                              ? GetColor(traverser, atom->colorFrom->m_pContainedColor.get())
                              : 0;
    const uint32_t to =
        atom->flag->fToPropertyUsed && atom->colorTo ? GetColor(traverser, atom->colorTo->m_pContainedColor.get()) : 0;
    if (!color) color = make<AnimatedColor>(animation);
    color->SetFromColor_(from);
    color->SetToColor_(to);
    return color;
}

// The property is returned even when no scale atom is found. Only the parts whose used flag is set
// are written; the others keep the values a new AnimatedScale starts with.
Ref<AnimatedPropertyBase> pptScaleProperty(ExtTimeNodeContainer* node, Animation* animation) {
    Ref<AnimatedScale> scale = make<AnimatedScale>(animation);
    if (TimeScaleBehaviorAtom* atom = GetTimeScaleBehaviorAtom(node)) {
        if (atom->fByPropertyUsed) {
            // The record counts in percent and the model in fractions, so 150 becomes 1.5. The
            // divisor is a double, which keeps the fraction whatever the field's type.
            scale->SetByXPercentage_(atom->fXBy / 100.0);
            scale->SetByYPercentage_(atom->fYBy / 100.0);
        }
        if (atom->fFromPropertyUsed) {
            scale->SetFromXPercentage_(atom->fXFrom / 100.0);
            scale->SetFromYPercentage_(atom->fYFrom / 100.0);
        }
        if (atom->fToPropertyUsed) {
            scale->SetToXPercentage_(atom->fXTo / 100.0);
            scale->SetToYPercentage_(atom->fYTo / 100.0);
        }
        // The zoom value has a used flag of its own; without it the value in the atom is not
        // looked at.
        if (atom->fZoomContentsUsed) scale->SetZoom_(atom->fZoomContents != 0);
    }
    return scale;
}

// Unlike the scale, all four values are set in every case: an angle whose flag is off, or a node
// without the atom, gives 0, and the direction falls back to clockwise.
Ref<AnimatedPropertyBase> pptRotationProperty(ExtTimeNodeContainer* node, Animation* animation) {
    Ref<AnimatedRotation> rotation = make<AnimatedRotation>(animation);
    double by = 0, from = 0, to = 0;
    bool clockwise = true;
    if (TimeRotationBehaviorAtom* atom = GetTimeRotationBehaviorAtom(node)) {
        if (atom->fByPropertyUsed) by = pptRadians(atom->fBy);
        if (atom->fFromPropertyUsed) from = pptRadians(atom->fFrom);
        if (atom->fToPropertyUsed) to = pptRadians(atom->fTo);
        // Anticlockwise needs both the flag and the value 1; a direction of 1 with the flag off is
        // ignored.
        clockwise = !(atom->fDirectionPropertyUsed && atom->rotationDirection == 1);
    }
    rotation->SetBy_(by);
    rotation->SetFrom_(from);
    rotation->SetTo_(to);
    rotation->SetClockwise_(clockwise);
    return rotation;
}

}  // namespace

// --- transitions ----------------------------------------------------------------------------------

void ReadTransition_(SlideShowSlideInfoAtom* atom, Slide* slide) {
    // Without an atom the slide is left as it is, so a transition it already holds stays.
    if (!atom || !slide) return;
    // The record counts from slow to fast, 0 to 2; any other value is kept as unknown and not
    // rounded to a neighbour.
    const int32_t speed = atom->speed == 0   ? Transition::kTransitionSlow
                          : atom->speed == 1 ? Transition::kTransitionMedium
                          : atom->speed == 2 ? Transition::kTransitionFast
                                             : Transition::kTransitionSpeedUnknown;
    const PPTTransitionFields fields = pptTransitionFields(atom->effectType, atom->effectDirection);
    // A transition is made even for an effect type the table does not know. Its effect is then 0,
    // but the speed, the click setting and the delay still reach the slide.
    Ref<Transition> transition = make<Transition>();
    transition->SetEffect_(fields.effect);
    transition->SetOptions_(fields.options);
    transition->SetSpeed_(speed);
    transition->SetOnClick_(atom->fManualAdvance);
    // The delay is the slide's time whatever the flags say of advancing by it.
    transition->SetDelay_(static_cast<uint32_t>(atom->slideTime));
    transition->SetThruBlack_(fields.thruBlack);
    transition->SetBounced_(false);
    transition->SetSpokes_(fields.spokes);
    transition->SetHorizontal_(fields.horizontal);
    slide->SetTransition_(std::move(transition));
}

void ReadTransition(SlideShowSlideInfoAtom* atom, PPTTraverser* traverser) {
    // Here the page comes from GetCurrentSlide, whereas the animations use the traverser's own
    // m_pCurrentSlide_. A page that is not a Slide, or a null traverser, leaves everything
    // unchanged.
    if (auto* slide = traverser ? dynamic_cast<Slide*>(traverser->GetCurrentSlide()) : nullptr)
        ReadTransition_(atom, slide);
}

// --- choosing the reader --------------------------------------------------------------------------

void ReadAnimationIfNeeded(ExtTimeNodeContainer* node, OfficeBinaryTraverserBase* base) {
    // Gathers four values from the node's property list, start type, class, preset id and subtype,
    // then hands them to the reader for the class. The list only describes the preset; the readers
    // take the target, duration and change from the node's behaviour children.
    auto* traverser = dynamic_cast<PPTTraverser*>(base);
    // Only the traverser's own slide takes animations: none from one a parent lends.
    SlideBase* slide = traverser ? traverser->m_pCurrentSlide_.get() : nullptr;
    if (!node || !slide || dynamic_cast<LayoutSlide*>(slide)) return;
    TimePropertyList4TimeNodeContainer* properties = node->timePropertyList.get();
    // A preset needs an id entry and a type entry, which are separate entries, so a list of fewer
    // than two cannot describe one.
    if (!properties || properties->rgTimeVariant.size() < 2) return;
    int32_t startType = 0, presetClass = 0, presetId = 0, subtype = 0;
    bool foundId = false, foundType = false;
    // Entries are told apart by the class of the record they hold, so their order in the list does
    // not matter. If a kind occurs twice, the later entry wins; null entries and other kinds are
    // passed over.
    for (const Ref<TimeVariant4TimeNode>& entry : properties->rgTimeVariant) {
        MSOfficeRecordBase* value = entry ? entry->m_pContainedItem_.get() : nullptr;
        if (auto* nodeType = dynamic_cast<TimeEffectNodeType*>(value)) {
            // An unknown start value changes nothing: the start type stays 0 or what an earlier
            // entry set, and the node is still read.
            switch (nodeType->effectNodeType) {
                case 1: startType = Animation::kAnimationStartOnClick; break;
                case 2: startType = Animation::kAnimationStartWithPrevious; break;
                case 3: startType = Animation::kAnimationStartAfterPrevious; break;
                default: break;
            }
        } else if (auto* id = dynamic_cast<TimeEffectID*>(value)) {
            presetId = id->effectID;
            foundId = true;
        } else if (auto* integer = dynamic_cast<TimeVariantInt*>(value)) {
            // The subtype has no found flag because it may be absent: it then stays 0, which no
            // subtype table lists, so a preset that looks its direction up gets 0.
            subtype = integer->intValue;
        } else if (auto* type = dynamic_cast<TimeEffectType*>(value)) {
            foundType = true;
            switch (type->effectType) {
                case 1: presetClass = Animation::kAnimationEntrance; break;
                case 2: presetClass = Animation::kAnimationExit; break;
                case 3: presetClass = Animation::kAnimationEmphasis; break;
                case 4: presetClass = Animation::kAnimationMotionPath; break;
                case 5: presetClass = Animation::kAnimationVerb; break;
                case 6: presetClass = Animation::kAnimationMediaCall; break;
                default: break;
            }
        }
    }
    // Both flags are needed because 0 is a usable preset id and could not be told from an id that
    // was not given.
    if (!foundType || !foundId) return;
    // Entrance and exit share a reader, which tells them apart by the class passed along. The verb
    // class is recognised above but has no case here, so such a node adds no animation.
    switch (presetClass) {
        case Animation::kAnimationEntrance:
        case Animation::kAnimationExit:
            ReadEntanceExitAnimation(node, startType, presetClass, presetId, subtype, traverser);
            break;
        case Animation::kAnimationEmphasis:
            ReadEmphasisAnimation(node, startType, presetClass, presetId, subtype, traverser);
            break;
        case Animation::kAnimationMotionPath:
            ReadMotionPathAnimation(node, startType, presetClass, presetId, subtype, traverser);
            break;
        case Animation::kAnimationMediaCall:
            ReadMediaCallPathAnimation(node, startType, presetClass, presetId, subtype, traverser);
            break;
        default: break;
    }
}

// --- the four readers -------------------------------------------------------------------------------

void ReadEntanceExitAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                              int32_t subtype, PPTTraverser* traverser) {
    // An entrance with preset 2 and subtype 4 takes row 2, effect 14 with map A, where 4 gives
    // direction 1. The same preset as an exit has effect 15 and the same direction.
    PPTAnimationStart start;
    if (!pptStartAnimation(node, traverser, &start)) return;
    const bool entrance = presetClass == Animation::kAnimationEntrance;
    // An id beyond the table ends like the rows that hold 0 and 1: a bare entrance or exit without
    // a direction, so the shape still gets an animation.
    int32_t effect = entrance ? 0 : 1;
    int32_t direction = 0;
    // The id is a signed number from the file, so both bounds are tested before it is used as an
    // index.
    if (presetId >= 0 && presetId < int32_t(std::size(kPPTEntranceExitPresets))) {
        const PPTEntranceExitPreset& preset = kPPTEntranceExitPresets[presetId];
        effect = entrance ? preset.entrance : preset.exit;
        direction = pptEntranceExitDirection(preset.map, subtype, entrance);
    }
    // No property is passed, since these presets are fully told by effect and direction; one is
    // added only when the target is a range of text.
    pptFinishAnimation(make<EntranceExitAnimation>(), nullptr, start, startType, presetClass, effect, direction,
                       traverser);
}

void ReadEmphasisAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                           int32_t, PPTTraverser* traverser) {
    // The subtype is left unnamed because emphasis presets take nothing from it. What varies
    // between two uses of one preset, such as a colour, a size or an angle, goes into the property
    // instead.
    PPTAnimationStart start;
    if (!pptStartAnimation(node, traverser, &start)) return;
    const int32_t effect =
        presetId >= 0 && presetId < int32_t(std::size(kPPTEmphasisEffects)) ? kPPTEmphasisEffects[presetId] : 0;
    // Preset 33, whose effect is 62, is the only emphasis with a direction.
    const int32_t direction = presetId == 33 ? 128 : 0;
    Ref<Animation> animation = make<Animation>();
    // Stays null for effects with nothing to adjust; a text range target may still add a bare
    // property at the end.
    Ref<AnimatedPropertyBase> property;
    // The choice goes by the model's effect code, not the preset id. Presets 1, 3, 7, 19 and 27
    // lead to a colour, 6 to a scale, 8 and 32 to a rotation and 9 to an opacity.
    switch (effect) {
        case 5:
        case 52:
        case 54:
        case 80:
        case 82: property = pptColorProperty(node, animation.get(), traverser); break;
        case 63: property = pptScaleProperty(node, animation.get()); break;
        case 70:
        case 83: property = pptRotationProperty(node, animation.get()); break;
        case 72: {
            // The property is made even if the node gives no opacity, and the value is then 0, the
            // same as an opacity written as 0.
            Ref<AnimatedEffect> opacity = make<AnimatedEffect>(animation.get());
            opacity->SetOpacity_(GetOpacityValue(node));
            property = opacity;
            break;
        }
        default: break;
    }
    pptFinishAnimation(animation, std::move(property), start, startType, presetClass, effect, direction, traverser);
}

void ReadMotionPathAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                             int32_t, PPTTraverser* traverser) {
    PPTAnimationStart start;
    if (!pptStartAnimation(node, traverser, &start)) return;
    // An id outside the table keeps effect 0 and direction 0 but still becomes an animation.
    // Within it both come from the row: preset 35 gives effect 112 with direction 4, and the
    // subtype is not asked.
    PPTMotionPreset preset{0, 0};
    if (presetId >= 0 && presetId < int32_t(std::size(kPPTMotionPresets))) preset = kPPTMotionPresets[presetId];
    Ref<Animation> animation = make<Animation>();
    // Every motion animation gets this property, presets included; only its path depends on the
    // preset id.
    Ref<AnimatedMotion> motion = make<AnimatedMotion>(animation.get());
    // Only the drawn path carries its own outline; a preset's comes from the model's table.
    if (presetId == 0) motion->SetPath_(GetAnimationPath(node));
    pptFinishAnimation(animation, motion, start, startType, presetClass, preset.effect, preset.direction, traverser);
}

void ReadMediaCallPathAnimation(ExtTimeNodeContainer* node, int32_t startType, int32_t presetClass, int32_t presetId,
                                int32_t, PPTTraverser* traverser) {
    PPTAnimationStart start;
    if (!pptStartAnimation(node, traverser, &start)) return;
    // Preset ids 0 to 3 index this list, so id 1 gives 132; any other id gives effect 0. There is
    // no direction, and no property unless the target is a range of text.
    constexpr int32_t kMediaEffects[4] = {135, 132, 133, 134};
    const int32_t effect = presetId >= 0 && presetId < 4 ? kMediaEffects[presetId] : 0;
    pptFinishAnimation(make<Animation>(), nullptr, start, startType, presetClass, effect, 0, traverser);
}

// --- the look-ups ---------------------------------------------------------------------------------------

TimeBehaviorContainer* GetTimeBehaviorContainer(ExtTimeNodeContainer* node) {
    // The test that accepts everything picks the first behaviour node, whatever it holds. If that
    // child has none of the eight behaviours the answer is null, and its later siblings are not
    // tried.
    ExtTimeNodeContainer* child = pptFirstBehaviorChild(node, [](ExtTimeNodeContainer*) { return true; });
    return child ? pptFirstBehavior(child) : nullptr;
}

TessaryObjectBase* GetAnimatedShape(ExtTimeNodeContainer*, TimeBehaviorContainer* behavior, PPTTraverser* traverser) {
    VisualShapeGeneralAtom* target = pptShapeTarget(behavior);
    // The map belongs to the page being read and is filled as its shapes are walked, so a shape
    // must have been registered before the timing tree is reached. Without a map nothing can be
    // found and the node gives no animation.
    if (!target || !traverser || !traverser->m_pIdShapeMap) return nullptr;
    ObjectRef found;
    // The key must be the shape id as a double, the form in which this map is searched.
    if (!traverser->m_pIdShapeMap->FindObjectForKey(double(target->shapeIdRef), &found)) return nullptr;
    return dynamic_cast<TessaryObjectBase*>(found.Object());
}

// Takes the longest duration among the direct behaviour children, not their sum. A null node, or
// one where no child counts, gives 0.
uint32_t GetAnimationDuration(ExtTimeNodeContainer* node) {
    uint32_t duration = 0;
    if (!node) return 0;
    for (const Ref<ExtTimeNodeContainer>& child : node->rgExtTimeNodeChildren) {
        if (!isPPTBehaviorNode(child.get())) continue;
        const TimeNodeAtom* atom = child->timeNodeAtom.get();
        const uint32_t own = static_cast<uint32_t>(atom->duration);
        // A duration counts only if the atom marks it as set; otherwise the number stored there is
        // ignored.
        const bool longer = atom->fDurationProperty && own > duration;
        // An effect behaviour may still raise the result, but nothing after it is looked at.
        // Children of 500 (animate), 2000 (effect) and 3000 (set) give 2000; with the set child
        // before the effect the result is 3000.
        if (child->timeEffectBehavior) {
            if (longer) duration = own;
            break;
        }
        // Colour and command behaviours are left out, so a node whose only child changes a colour
        // reports 0 however long that child runs.
        const bool counts = child->timeAnimateBehavior || child->timeSetBehavior || child->timeScaleBehavior ||
                            child->timeRotationBehavior || child->timeMotionBehavior;
        if (counts && longer) duration = own;
    }
    return duration == 1 ? 0 : duration;
}

// This and the three look-ups after it search for their own kind of behaviour, so they may land on
// a later child than the one GetTimeBehaviorContainer chose. The first child with the kind settles
// it: if its atom is null, the result is null. The atom remains the record's.
TimeColorBehaviorAtom* GetTimeColorBehaviorAtom(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeColorBehavior != nullptr; });
    return child ? child->timeColorBehavior->colorBehaviorAtom.get() : nullptr;
}

TimeScaleBehaviorAtom* GetTimeScaleBehaviorAtom(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeScaleBehavior != nullptr; });
    return child ? child->timeScaleBehavior->scaleBehaviorAtom.get() : nullptr;
}

TimeRotationBehaviorAtom* GetTimeRotationBehaviorAtom(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeRotationBehavior != nullptr; });
    return child ? child->timeRotationBehavior->rotationBehaviorAtom.get() : nullptr;
}

TimeEffectBehaviorAtom* GetTimeEffectBehaviorAtom(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeEffectBehavior != nullptr; });
    return child ? child->timeEffectBehavior->effectBehaviorAtom.get() : nullptr;
}

// The opacity is not a field of the effect atom but text in the behaviour's property list, so it
// has to be found there and parsed: "opacity: 0.5" gives 0.5.
double GetOpacityValue(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeEffectBehavior != nullptr; });
    TimeBehaviorContainer* behavior = child ? child->timeEffectBehavior->behavior.get() : nullptr;
    if (!behavior || !behavior->propertyList) return 0;
    for (const Ref<TimeVariant4Behavior>& entry : behavior->propertyList->rgChildRec) {
        auto* string = entry ? dynamic_cast<TimeStringBase*>(entry->m_pContainedItem_.get()) : nullptr;
        const std::u16string_view text = pptStringValue(string);
        const size_t colon = text.find(u':');
        // Entries that are not strings give an empty text, so they are skipped here together with
        // strings that have no colon.
        if (colon == std::u16string_view::npos) continue;
        // The first string with a colon decides. The name must match exactly, in small letters and
        // without spaces before the colon; otherwise the search ends with 0, even if an opacity
        // entry follows.
        if (text.substr(0, colon) != u"opacity") return 0;
        return pptLeadingDecimal(text.substr(colon + 1));
    }
    return 0;
}

Ref<TessaryPath> GetAnimationPath(ExtTimeNodeContainer* node) {
    ExtTimeNodeContainer* child =
        pptFirstBehaviorChild(node, [](ExtTimeNodeContainer* c) { return c->timeMotionBehavior != nullptr; });
    // The path is the text held by the motion behaviour. Only a null string record ends here; an
    // empty one goes on to the path reader as empty text.
    TimeVariantString* path = child ? child->timeMotionBehavior->varPath.get() : nullptr;
    if (!path) return nullptr;
    const std::u16string_view text = pptStringValue(path);
    // The temporary String lives until the call returns, which is long enough for the reader to
    // parse it.
    return OfficeBinaryReaderWriter::ReadAndCreatePath(String::create(text).get());
}

uint32_t GetColor(PPTTraverser* traverser, ColorBase* color) {
    // Each part is cut to its low byte before it is shifted, so a larger value cannot spill into
    // its neighbour. Red 0x12, green 0x34 and blue 0x56 give 0x123456FF, opaque.
    if (auto* rgb = dynamic_cast<RGBColor*>(color))
        return (rgb->red & 0xFF) << 24 | (rgb->green & 0xFF) << 16 | (rgb->blue & 0xFF) << 8 | 0xFF;
    if (auto* scheme = dynamic_cast<IndexSchemeColor*>(color)) {
        // The helper takes its index in this record form, so a temporary one is filled with the
        // low byte of the scheme index. The colours come from the scheme of the traverser's slide;
        // a null traverser passes a null scheme.
        Ref<ColorIndexStruct> index = make<ColorIndexStruct>();
        index->index = uint8_t(scheme->index & 0xFF);
        return PPTHelper::ColorFromColorIndexStruct(index.get(),
                                                    traverser ? traverser->GetSlideSchemeColorSchemeAtom() : nullptr);
    }
    return 0;
}

// Runs for every animation, whatever its class, and is the one place where a property is attached,
// so text ranges work the same for all of them.
void ReadAnimatedTextInfoAndSetAnimatedProperty(Ref<AnimatedPropertyBase> property, TimeBehaviorContainer* behavior,
                                                Animation* animation) {
    if (!animation) return;
    constexpr int32_t kTextRangeElement = 2;
    VisualShapeGeneralAtom* target = pptShapeTarget(behavior);
    if (target && target->type == kTextRangeElement) {
        // Entrance, exit and media animations arrive without a property, and the range needs one
        // to carry it. A colour, scale or motion property that is already there is kept and gains
        // the range.
        if (!property) property = make<AnimatedPropertyBase>(animation);
        property->SetTextAnimationByCharacter_(static_cast<uint32_t>(target->data1),
                                               static_cast<uint32_t>(target->data2));
    }
    // This also runs with a null property, when there was none and the target is the whole shape.
    animation->SetAnimatedProperty_(std::move(property));
}

void SetAnimiation(Animation* animation, TessaryObjectBase* shape, int32_t startType, int32_t presetClass,
                   int32_t effect, int32_t direction, uint32_t duration, PPTTraverser* traverser) {
    if (!animation) return;
    // All fields are filled before the animation joins the timeline, so whatever reads the
    // timeline finds it complete.
    animation->SetAnimatedShape_(shape);
    animation->SetStartType_(startType);
    animation->SetEffectGroupType_(presetClass);
    animation->SetEffectType_(effect);
    animation->SetEffectDirectionType_(direction);
    animation->SetDuration_(duration);
    // The same slide that ReadAnimationIfNeeded tested, not one lent by a parent. Without it the
    // animation is still filled in but joins no timeline, and it lives only as long as the caller
    // holds it.
    SlideBase* slide = traverser ? traverser->m_pCurrentSlide_.get() : nullptr;
    if (slide) slide->GetOrCreateMainAnimationTimeline()->AddAnimation_(animation);
}

}  // namespace tsr::PPTReaderWriter

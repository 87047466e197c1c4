/*
 * Turns the transition element of a slide's XML into a Transition object. AddPPTXTransitionToSlide
 * finds the element, either directly under the root or inside an alternate-content block, and
 * hands it to ReadTransition with the namespace prefix that the chosen branch requires.
 * ReadTransition reads speed and timing from the element itself, then looks up its first child in
 * a table that gives the effect and its default direction. Attributes of that child refine those
 * defaults afterwards, so the table lookup has to come first.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/Transition.h"

namespace tsr::PPTXReaderWriter {

namespace {

// One row per effect element. The options and horizontal values are the defaults for an element
// that says nothing about direction: a plain wipe gets 1, the same value that dir="l" gives.
struct TransitionEffectEntry {
    std::u16string_view name;
    int32_t effect;
    int32_t options;
    bool horizontal;
};

// clang-format off
constexpr TransitionEffectEntry kTransitionEffects[] = {
    {u"blinds", Transition::kTransitionBlinds, 0, true},
    {u"checker", Transition::kTransitionChecker, 4, false},
    {u"circle", Transition::kTransitionCircle, 0, false},
    {u"comb", Transition::kTransitionComb, 0, false},
    {u"conveyor", Transition::kTransitionConveyor, 0, false},
    {u"cover", Transition::kTransitionCover, 1, false},
    {u"cut", Transition::kTransitionCut, 0, false},
    {u"doors", Transition::kTransitionDoors, 0, true},
    {u"diamond", Transition::kTransitionDiamond, 0, false},
    {u"dissolve", Transition::kTransitionDissolve, 0, false},
    {u"fade", Transition::kTransitionFade, 0, false},
    {u"ferris", Transition::kTransitionFerris, 0, false},
    {u"flash", Transition::kTransitionFlash, 0, false},
    {u"flip", Transition::kTransitionFlip, 0, false},
    {u"flythrough", Transition::kTransitionFlythrough, 32, false},
    {u"gallery", Transition::kTransitionGallery, 0, false},
    {u"glitter", Transition::kTransitionGlitterDiamonds, 1, false},
    {u"honeycomb", Transition::kTransitionHoneycomb, 12, false},
    {u"newsflash", Transition::kTransitionNewsflash, 0, false},
    {u"pan", Transition::kTransitionPan, 1, false},
    {u"plus", Transition::kTransitionPlus, 0, false},
    {u"prism", Transition::kTransitionPrism, 1, false},
    {u"pull", Transition::kTransitionPull, 1, false},
    {u"push", Transition::kTransitionPush, 1, false},
    {u"random", Transition::kTransitionRandom, 0, false},
    {u"randomBar", Transition::kTransitionRandomBars, 0, true},
    {u"reveal", Transition::kTransitionReveal, 1, false},
    {u"ripple", Transition::kTransitionRipple, 16, false},
    {u"split", Transition::kTransitionSplit, 64, true},
    {u"strips", Transition::kTransitionStrips, 3, false},
    {u"warp", Transition::kTransitionZoom, 64, false},
    {u"wedge", Transition::kTransitionWedge, 0, false},
    {u"wheel", Transition::kTransitionWheel, 0, false},
    {u"wheelReverse", Transition::kTransitionWheelReverse, 0, false},
    {u"window", Transition::kTransitionWindow, 0, true},
    {u"wipe", Transition::kTransitionWipe, 1, false},
    {u"vortex", Transition::kTransitionVortex, 1, false},
    {u"shred", Transition::kTransitionShredStrips, 32, false},
    {u"switch", Transition::kTransitionSwitch, 0, false},
    {u"zoom", Transition::kTransitionZoom, 64, false},
};
// clang-format on

Ref<String> transitionAttribute(const XMLTag* tag, const char16_t* name) {
    return tag->GetUnquotedAttributeValue(String::literal(name).get());
}

// A missing attribute answers false, the same as a different value. The comparison is exact and
// case-sensitive.
bool transitionAttributeIs(const XMLTag* tag, const char16_t* name, std::u16string_view value) {
    Ref<String> text = transitionAttribute(tag, name);
    return text && text->view() == value;
}

// Milliseconds and counts are unsigned: a negative number in the file counts as none.
uint32_t transitionUnsigned(const String* text) { return uint32_t(std::max(0, OpenXMLHelper::NumberFromString(text))); }

// The p: form is accepted whatever the prefix is, because an extension block can still hold a
// standard effect. Otherwise the name must be prefix, colon and name: with prefix p14,
// "p14:vortex" has 3 + 1 + 6 = 10 characters and matches vortex. The size tests come first, so the
// index and substr calls that follow stay within the name.
bool transitionNameMatches(std::u16string_view elementName, std::u16string_view prefix, std::u16string_view name) {
    if (elementName.size() == name.size() + 2 && elementName.substr(0, 2) == u"p:" && elementName.substr(2) == name)
        return true;
    if (prefix.empty()) return elementName == name;
    return elementName.size() == prefix.size() + 1 + name.size() && elementName.substr(0, prefix.size()) == prefix &&
           elementName[prefix.size()] == u':' && elementName.substr(prefix.size() + 1) == name;
}

}  // namespace

void AddPPTXTransitionToSlide(XMLTag* rootTag, Slide* slide) {
    if (!rootTag || !slide) return;
    const Ref<String> transitionName = String::literal(u"p:transition");
    XMLTag* transitionTag = rootTag->FindSubTag(transitionName.get(), 0);
    Ref<String> prefix;
    // A transition directly under the root wins, and the alternate content is then not looked at.
    // Otherwise the first mc:Choice is tried, and mc:Fallback when that choice holds no
    // transition.
    if (!transitionTag) {
        XMLTag* alternate = rootTag->FindSubTag(String::literal(u"mc:AlternateContent").get(), 0);
        XMLTag* choice = alternate ? alternate->FindSubTag(String::literal(u"mc:Choice").get(), 0) : nullptr;
        if (choice) transitionTag = choice->FindSubTag(transitionName.get(), 0);
        if (transitionTag) {
            // Requires names the prefix that the extended names in this branch use. A transition
            // from the root or from the fallback leaves it null, so its effect must be a p:
            // element or have no prefix at all.
            prefix = transitionAttribute(choice, u"Requires");
        } else if (alternate) {
            XMLTag* fallback = alternate->FindSubTag(String::literal(u"mc:Fallback").get(), 0);
            if (fallback) transitionTag = fallback->FindSubTag(transitionName.get(), 0);
        }
    }
    // A transition that only says when the slide advances is no transition.
    if (!transitionTag || transitionTag->GetSubTagCount() == 0) return;
    slide->SetTransition_(ReadTransition(transitionTag, prefix.get()));
}

// Gives null for a null tag. With a tag it gives an object even when the effect is unknown, so the
// speed and advance settings are kept.
Ref<Transition> ReadTransition(XMLTag* transitionTag, const String* prefix) {
    if (!transitionTag) return nullptr;
    // Fast stands for a missing spd and for any value other than slow or med.
    int32_t speed = Transition::kTransitionFast;
    if (Ref<String> spd = transitionAttribute(transitionTag, u"spd")) {
        if (spd->view() == u"slow") speed = Transition::kTransitionSlow;
        else if (spd->view() == u"med") speed = Transition::kTransitionMedium;
    }
    // The exact duration is an extension attribute, so its name is built from the prefix: p14
    // gives "p14:dur". Without a prefix it stays 0 and speed alone tells the pace.
    uint32_t duration = 0;
    const std::u16string_view prefixText = prefix ? prefix->view() : std::u16string_view();
    if (!prefixText.empty()) {
        std::u16string durationName(prefixText);
        durationName += u":dur";
        duration = transitionUnsigned(transitionAttribute(transitionTag, durationName.c_str()).get());
    }
    const uint32_t delay = transitionUnsigned(transitionAttribute(transitionTag, u"advTm").get());
    Ref<String> advClick = transitionAttribute(transitionTag, u"advClick");
    // A missing advClick means that a click advances the slide.
    const bool onClick = advClick ? OpenXMLHelper::BoolFromString(advClick.get()) : true;

    int32_t effect = Transition::kTransitionNone;
    int32_t options = 0;
    bool horizontal = false;
    bool thruBlack = false;
    bool bounced = false;
    uint32_t spokes = 0;
    // The first child alone decides the effect; later children are not read.
    if (XMLTag* effectTag = transitionTag->GetSubTag(0)) {
        const std::u16string_view elementName = effectTag->NameView();
        const TransitionEffectEntry* found = nullptr;
        for (const TransitionEffectEntry& entry : kTransitionEffects) {
            if (transitionNameMatches(elementName, prefixText, entry.name)) {
                found = &entry;
                break;
            }
        }
        // An element that matches no row leaves the effect at none, and its attributes are not
        // read.
        if (found) {
            effect = found->effect;
            options = found->options;
            horizontal = found->horizontal;
            const std::u16string_view name = found->name;
            if (name == u"cut" || name == u"fade" || name == u"reveal") {
                thruBlack = transitionAttributeIs(effectTag, u"thruBlk", u"1");
            } else if (name == u"flythrough") {
                // This effect also passes through the dir chain below, and a value recognised
                // there is the one that stays.
                if (transitionAttributeIs(effectTag, u"dir", u"out")) options = Transition::kTransitionOut;
                bounced = transitionAttributeIs(effectTag, u"hasBounce", u"1");
            } else if (name == u"glitter") {
                // The table row holds the diamond form; the hexagon pattern swaps the effect and
                // keeps the row's options.
                if (transitionAttributeIs(effectTag, u"pattern", u"hexagon"))
                    effect = Transition::kTransitionGlitterHexagons;
            } else if (name == u"shred") {
                if (transitionAttributeIs(effectTag, u"pattern", u"rectangle"))
                    effect = Transition::kTransitionShredRectangles;
            } else if (name == u"split") {
                // For split the axis comes from orient, and a missing orient counts as horizontal.
                // Its dir says in or out and changes options: dir="in" replaces the default 64
                // with 32.
                horizontal = !transitionAttributeIs(effectTag, u"orient", u"vert");
            } else if (name == u"prism") {
                const bool inverted = transitionAttributeIs(effectTag, u"isInverted", u"1");
                const bool content = transitionAttributeIs(effectTag, u"isContent", u"1");
                // Two flags choose among four effects. Both set gives the content box, isContent
                // alone the content prism, isInverted alone the box, and neither the plain prism.
                effect = inverted && content ? Transition::kTransitionContentBox
                         : content           ? Transition::kTransitionContentPrism
                         : inverted          ? Transition::kTransitionBox
                                             : Transition::kTransitionPrism;
            }
            spokes = transitionUnsigned(transitionAttribute(effectTag, u"spokes").get());
            if (Ref<String> dir = transitionAttribute(effectTag, u"dir")) {
                const std::u16string_view d = dir->view();
                // The sides are bits: left 1, up 2, right 4, down 8. A diagonal is the sum of its
                // two sides, so "lu" is 1 + 2 = 3 and "rd" is 4 + 8 = 12. The values horz and vert
                // change the axis flag and leave options at the table's default, so blinds with
                // dir="vert" end with options 0 and horizontal false. An unknown value changes
                // nothing.
                if (d == u"l") options = 1;
                else if (d == u"u" || d == u"t") options = 2;
                else if (d == u"r") options = 4;
                else if (d == u"d" || d == u"b") options = 8;
                else if (d == u"lu") options = 3;
                else if (d == u"ld") options = 9;
                else if (d == u"ru") options = 6;
                else if (d == u"rd") options = 12;
                else if (d == u"center") options = 16;
                else if (d == u"in") options = 32;
                else if (d == u"out") options = 64;
                else if (d == u"horz") horizontal = true;
                else if (d == u"vert") horizontal = false;
            }
        }
    }
    auto transition = make<Transition>();
    transition->SetEffect_(effect);
    transition->SetOptions_(options);
    transition->SetSpeed_(speed);
    transition->SetOnClick_(onClick);
    transition->SetDelay_(delay);
    transition->SetDuration_(duration);
    transition->SetThruBlack_(thruBlack);
    transition->SetBounced_(bounced);
    transition->SetSpokes_(spokes);
    transition->SetHorizontal_(horizontal);
    return transition;
}

}  // namespace tsr::PPTXReaderWriter

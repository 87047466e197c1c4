/*
 * Works out the formatting a word-processing style gives paragraphs and runs, and reads the
 * document defaults that stand behind the styles. A getter asks the style itself, then follows its
 * based-on links until a style supplies the value, with StyleChainWalk stopping at a loop. Three
 * private templates hold that walk, and the getters pass lambdas that read one property from one
 * style. Run getters also consult the conditional table blocks when the mask is not zero. A
 * style's children and property objects are set up lazily on first use, and they point into the
 * XML tree rather than copying it.
 */
#include "engine/formats/docx/DOCXStyles.h"

#include <algorithm>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// A missing element and a missing attribute both come back as null, so callers can pass a tag they
// have not checked.
Ref<String> styleValueOf(const XMLTag* tag) {
    return tag ? tag->GetUnquotedAttributeValue(String::literal(u"w:val").get()) : nullptr;
}

// Saturates instead of wrapping: "40000" becomes 32767, where a plain cast to 16 bits would turn a
// large indent into a negative one.
int16_t styleTwipsOf(const String* text) { return SaturatingCast<int16_t>(OpenXMLHelper::NumberFromString(text)); }

// Null is not "auto": an absent colour and an automatic one are told apart here, and the caller
// decides whether they mean the same.
bool isAutoColor(const String* color) { return color && color->view() == u"auto"; }

}  // namespace

DOCXStyle::DOCXStyle(DOCXStyles* styles) : OXMLStyle_(styles) {}

// The header only forward declares DOCXRunProperties, so the destructor, which releases
// m_pRunProperties, is defined here, where the full type is included.
DOCXStyle::~DOCXStyle() = default;

// The lazy getters go through this before they touch members such as m_psBasedOn or the property
// tags, which are null until the children have been read.
void DOCXStyle::SetupStyleProperties() { Setup(); }

// Records the children the getters need as borrowed pointers into the styles part's tree, together
// with their "w:val" texts. If an element occurs twice, the later one replaces the earlier.
// Without a style element everything stays null and the style answers as one that sets nothing.
void DOCXStyle::DoSetup() {
    if (!m_pXMLStyleTag) return;
    // Pairs each simple child with the two members it fills, so supporting another "w:val" child
    // takes one more row and no new branch.
    struct Named {
        const char16_t* name;
        XMLTag** tag;
        Ref<String>* value;
    } named[] = {
        {u"w:name", &m_pNameTag, &m_psName},
        {u"w:basedOn", &m_pBasedOnTag, &m_psBasedOn},
        {u"w:next", &m_pNextTag, &m_psNext},
        {u"w:link", &m_pLinkTag, &m_psLink},
        {u"w:uiPriority", &m_pPriorityTag, &m_psPriority},
    };
    for (uint32_t i = 0; i < m_pXMLStyleTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLStyleTag->GetSubTag(i);
        const std::u16string_view name = child->NameView();
        // The two property elements keep only their tag here. Their property objects are built
        // when a getter first asks for them.
        if (name == u"w:pPr") {
            m_pXMLParagraphPropertiesTag = child;
            continue;
        }
        if (name == u"w:rPr") {
            m_pXMLRunPropertiesTag = child;
            continue;
        }
        for (const Named& entry : named) {
            if (name != entry.name) continue;
            *entry.tag = child;
            *entry.value = styleValueOf(child);
        }
    }
}

DOCXParagraphProperties* DOCXStyle::GetParagraphProperties() {
    SetupParagraphProperties();
    return m_pParagraphProperties.get();
}

DOCXRunProperties* DOCXStyle::GetRunProperties() {
    SetupRunProperties();
    return m_pRunProperties.get();
}

// Builds the property object at most once. A style without the element keeps a null pointer and
// gets null from the getter each time, which the callers treat as "sets nothing".
void DOCXStyle::SetupParagraphProperties() {
    SetupStyleProperties();
    if (m_pParagraphProperties || !m_pXMLParagraphPropertiesTag) return;
    m_pParagraphProperties = make<DOCXParagraphProperties>();
    // The tag has to be in place before Setup_, because it is the only source the new object is
    // given.
    m_pParagraphProperties->m_pXMLPropertiesTag = m_pXMLParagraphPropertiesTag;
    m_pParagraphProperties->Setup_(false);
}

void DOCXStyle::SetupRunProperties() {
    SetupStyleProperties();
    if (m_pRunProperties || !m_pXMLRunPropertiesTag) return;
    m_pRunProperties = make<DOCXRunProperties>();
    m_pRunProperties->m_pXMLPropertiesTag = m_pXMLRunPropertiesTag;
    m_pRunProperties->Setup_(false);
}

// Returns null for a style without "basedOn", a style outside a styles part and a name that
// matches no style of this kind. The walks take null as the end of the chain. A loop is not
// detected here, so a caller that follows the links repeatedly needs a StyleChainWalk.
DOCXStyle* DOCXStyle::basedOnStyle() {
    SetupStyleProperties();
    if (!m_psBasedOn || !m_pStyles) return nullptr;
    return dynamic_cast<DOCXStyle*>(m_pStyles->FindStyle(m_psBasedOn.get()));
}

// --- run formatting ------------------------------------------------------------------------------

template <typename T, typename Own, typename Table>
T DOCXStyle::chainedFlaggedRunValue(bool* isSet, uint32_t mask, Own own, Table table) {
    // Callers may pass no flag, but the walk needs one to know when to stop, so a local one stands
    // in. The flag is never reset here: one that comes in true makes the first style's answer
    // count as set.
    bool localFlag = false;
    bool* flag = isSet ? isSet : &localFlag;
    StyleChainWalk walk;
    // With A based on B and B based on A, the walk enters A and B, is refused at A the second time
    // and falls through to the default value.
    for (DOCXStyle* style = this; walk.Enter(style);) {
        T value = own(style, flag);
        // The style's own run properties come before its table blocks, and both come before the
        // base style. A value of false or 0 with the flag set still ends the walk, which is how a
        // style turns off bold that its base turns on.
        if (*flag) return value;
        if (mask != 0) {
            value = table(style, flag, mask);
            if (*flag) return value;
        }
        style->SetupStyleProperties();
        // At the end of the chain the last style's unflagged value is returned as it is. When the
        // link names a missing style or loops, the result is T{} instead. The flag stays false in
        // both cases, so callers should rely on it and not on the value.
        if (!style->m_psBasedOn) return value;
        style = style->basedOnStyle();
    }
    return T{};
}

// The text counterpart of the flagged walk: null itself means "not set", so no flag is needed. The
// order is the same, with table blocks asked only when the style's own value is null and the mask
// is not zero.
template <typename Own, typename Table>
Ref<String> DOCXStyle::chainedTextRunValue(uint32_t mask, Own own, Table table) {
    StyleChainWalk walk;
    for (DOCXStyle* style = this; walk.Enter(style);) {
        Ref<String> value = own(style);
        if (!value && mask != 0) value = table(style, mask);
        if (value) return value;
        style = style->basedOnStyle();
    }
    return nullptr;
}

// Calls visit in document order for each "w:tblStylePr" whose type the mask covers and whose
// "w:rPr" holds the element. Visitors that simply overwrite their result therefore let the last
// matching block win. It reads the style element directly and needs no earlier setup.
template <typename Visit>
void DOCXStyle::visitMatchingBlockRunProperty(uint32_t mask, const char16_t* elementName, Visit visit) {
    if (!m_pXMLStyleTag) return;
    const Ref<String> typeName = String::literal(u"w:type");
    for (uint32_t i = 0; i < m_pXMLStyleTag->GetSubTagCount(); ++i) {
        XMLTag* block = m_pXMLStyleTag->GetSubTag(i);
        if (block->NameView() != u"w:tblStylePr") continue;
        const Ref<String> type = block->GetUnquotedAttributeValue(typeName.get());
        if (!DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(type.get(), mask)) continue;
        XMLTag* runProperties = OpenXMLHelper::findDrawingChildNamed(block, u"w:rPr");
        if (XMLTag* element = OpenXMLHelper::findDrawingChildNamed(runProperties, elementName)) visit(element);
    }
}

Ref<String> DOCXStyle::GetFont_(uint32_t mask) {
    return chainedTextRunValue(
        mask,
        [](DOCXStyle* style) {
            // The styles part is needed to turn a theme font name into a face. A style without one
            // falls back to the plain face of its run properties.
            auto* styles = dynamic_cast<DOCXStyles*>(style->m_pStyles);
            DOCXRunProperties* properties = style->GetRunProperties();
            return styles ? styles->RunPropertiesFace(properties) : properties ? properties->GetFont_() : nullptr;
        },
        [](DOCXStyle* style, uint32_t m) { return style->GetTableStyleFont(m); });
}

double DOCXStyle::GetFontSize(bool* isSet, uint32_t mask) {
    return chainedFlaggedRunValue<double>(
        isSet, mask,
        [](DOCXStyle* style, bool* flag) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetFontSize(flag) : 0.0;
        },
        [](DOCXStyle* style, bool* flag, uint32_t m) { return style->GetTableStyleFontSize(flag, m); });
}

bool DOCXStyle::GetBold(bool* isSet, uint32_t mask) {
    return chainedFlaggedRunValue<bool>(
        isSet, mask,
        [](DOCXStyle* style, bool* flag) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetBold(flag) : false;
        },
        [](DOCXStyle* style, bool* flag, uint32_t m) { return style->GetTableStyleBold(flag, m); });
}

bool DOCXStyle::GetItalic(bool* isSet, uint32_t mask) {
    return chainedFlaggedRunValue<bool>(
        isSet, mask,
        [](DOCXStyle* style, bool* flag) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetItalic(flag) : false;
        },
        [](DOCXStyle* style, bool* flag, uint32_t m) { return style->GetTableStyleItalic(flag, m); });
}

int32_t DOCXStyle::GetUnderlineStyle(bool* isSet, uint32_t mask) {
    return chainedFlaggedRunValue<int32_t>(
        isSet, mask,
        [](DOCXStyle* style, bool* flag) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetUnderlineStyle(flag) : 0;
        },
        [](DOCXStyle* style, bool* flag, uint32_t m) { return style->GetTableStyleUnderlineStyle(flag, m); });
}

Ref<String> DOCXStyle::GetColor_(uint32_t mask) {
    return chainedTextRunValue(
        mask,
        [](DOCXStyle* style) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetColor_() : nullptr;
        },
        [](DOCXStyle* style, uint32_t m) { return style->GetTableStyleTextColor(m); });
}

Ref<String> DOCXStyle::GetHighlight_(uint32_t mask) {
    return chainedTextRunValue(
        mask,
        [](DOCXStyle* style) {
            DOCXRunProperties* properties = style->GetRunProperties();
            return properties ? properties->GetHighlight_() : nullptr;
        },
        [](DOCXStyle* style, uint32_t m) { return style->GetTableStyleHighlight(m); });
}

// --- table blocks --------------------------------------------------------------------------------

Ref<String> DOCXStyle::GetTableStyleFont(uint32_t /*mask*/) {
    DOCXRunProperties* properties = GetRunProperties();
    return properties ? properties->GetFont_() : nullptr;
}

// Starts from the style's own size and lets matching blocks override it. Called through
// GetFontSize, it is reached only when the own size is unset, so there the blocks alone decide;
// called directly, a block beats the style's own size.
double DOCXStyle::GetTableStyleFontSize(bool* isSet, uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    double size = properties ? properties->GetFontSize(isSet) : 0.0;
    visitMatchingBlockRunProperty(mask, u"w:sz", [&](const XMLTag* element) {
        // The stored number counts half-points, so "w:sz" of 24 gives 12.0 and 21 gives 10.5.
        size = OpenXMLHelper::NumberFromString(styleValueOf(element).get()) * 0.5;
        if (isSet) *isSet = true;
    });
    return size;
}

bool DOCXStyle::GetTableStyleBold(bool* isSet, uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    bool bold = properties ? properties->GetBold(isSet) : false;
    // The visitor can only switch bold on, and a style without a matching block keeps its own
    // value and flag.
    visitMatchingBlockRunProperty(mask, u"w:b", [&](const XMLTag*) {
        bold = true;
        if (isSet) *isSet = true;
    });
    return bold;
}

bool DOCXStyle::GetTableStyleItalic(bool* isSet, uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    bool italic = properties ? properties->GetItalic(isSet) : false;
    visitMatchingBlockRunProperty(mask, u"w:i", [&](const XMLTag*) {
        italic = true;
        if (isSet) *isSet = true;
    });
    return italic;
}

int32_t DOCXStyle::GetTableStyleUnderlineStyle(bool* isSet, uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    int32_t style = properties ? properties->GetUnderlineStyle(isSet) : 0;
    visitMatchingBlockRunProperty(mask, u"w:u", [&](const XMLTag* element) {
        const Ref<String> value = styleValueOf(element);
        // An underline element without a "w:val" counts as underlined. "none" gives 0 but still
        // sets the flag, so it stops the walk and hides an underline of the base style.
        style = value && value->view() == u"none" ? 0 : 1;
        if (isSet) *isSet = true;
    });
    return style;
}

Ref<String> DOCXStyle::GetTableStyleTextColor(uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    Ref<String> color = properties ? properties->GetColor_() : nullptr;
    // Dropping "auto" here lets the result come back null when no block names a colour, so the
    // chain walk goes on to the base style.
    if (isAutoColor(color.get())) color = nullptr;
    visitMatchingBlockRunProperty(mask, u"w:color", [&](const XMLTag* element) {
        Ref<String> value = styleValueOf(element);
        // A block that says "auto" leaves the colour found so far: with blocks "FF0000" and then
        // "auto", the result is "FF0000".
        if (!isAutoColor(value.get())) color = std::move(value);
    });
    return color;
}

Ref<String> DOCXStyle::GetTableStyleHighlight(uint32_t mask) {
    DOCXRunProperties* properties = GetRunProperties();
    Ref<String> highlight = properties ? properties->GetHighlight_() : nullptr;
    visitMatchingBlockRunProperty(mask, u"w:highlight",
                                  [&](const XMLTag* element) { highlight = styleValueOf(element); });
    return highlight;
}

// --- paragraph formatting ------------------------------------------------------------------------

template <typename T, typename Own>
T DOCXStyle::chainedParagraphValue(bool* isSet, bool goOnWhenSet, Own own) {
    bool localFlag = false;
    bool* flag = isSet ? isSet : &localFlag;
    StyleChainWalk walk;
    for (DOCXStyle* style = this; walk.Enter(style);) {
        if (DOCXParagraphProperties* properties = style->GetParagraphProperties()) {
            // A fresh variable for each style keeps a flag the caller passed in as true from being
            // mistaken for this style's answer.
            bool present = false;
            T value = own(properties, &present);
            if (present) {
                *flag = true;
                return value;
            }
        }
        // A flag that came in true means the caller already has a value. The first style may still
        // replace it, but its base styles are not asked unless goOnWhenSet is true. With no flag
        // passed, or one passed as false, this line never ends the walk.
        if (*flag && !goOnWhenSet) return T{};
        style = style->basedOnStyle();
    }
    return T{};
}

Ref<String> DOCXStyle::GetAlign(bool* isSet) {
    // Alignment is the one getter that passes true, so its walk continues to the base styles even
    // when the caller's flag is already set.
    return chainedParagraphValue<Ref<String>>(isSet, true, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetAlign() != nullptr;
        return Ref<String>(properties->GetAlign());
    });
}

int16_t DOCXStyle::GetFirstLeftMargin(bool* isSet) {
    return chainedParagraphValue<int16_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        // A hanging indent takes precedence over a first-line indent in the same style: hanging
        // "360" with first line "200" gives -360. The choice is made per style, so a first-line
        // indent in this style also hides a hanging indent of its base.
        if (String* hanging = properties->GetIndentHang()) {
            *present = true;
            // Negated in 32 bits: the most negative short has no positive counterpart.
            return SaturatingCast<int16_t>(-int32_t(styleTwipsOf(hanging)));
        }
        *present = properties->GetIndentFirstLine() != nullptr;
        return styleTwipsOf(properties->GetIndentFirstLine());
    });
}

int16_t DOCXStyle::GetLeftMargin(bool* isSet) {
    return chainedParagraphValue<int16_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetLeftIndent() != nullptr;
        return styleTwipsOf(properties->GetLeftIndent());
    });
}

int16_t DOCXStyle::GetRightMargin(bool* isSet) {
    return chainedParagraphValue<int16_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetRightIndent() != nullptr;
        return styleTwipsOf(properties->GetRightIndent());
    });
}

int16_t DOCXStyle::GetTopMargin(bool* isSet) {
    return chainedParagraphValue<int16_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetSpacingBefore() != nullptr;
        return styleTwipsOf(properties->GetSpacingBefore());
    });
}

int16_t DOCXStyle::GetBottomMargin(bool* isSet) {
    return chainedParagraphValue<int16_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetSpacingAfter() != nullptr;
        return styleTwipsOf(properties->GetSpacingAfter());
    });
}

uint32_t DOCXStyle::GetSpacingLine(bool* isSet) {
    return chainedParagraphValue<uint32_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->GetSpacingLine() != nullptr;
        // A negative line would read as a huge unsigned spacing.
        return SaturatingCast<uint32_t>(OpenXMLHelper::NumberFromString(properties->GetSpacingLine()));
    });
}

int32_t DOCXStyle::GetSpacingLineRule(bool* isSet) {
    return chainedParagraphValue<int32_t>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        const String* rule = properties->GetSpacingLineRule();
        *present = rule != nullptr;
        // An unknown rule maps to 0 but counts as present, so it hides the base style's rule.
        return DOCXHelper::SpacingLineRuleOf(rule);
    });
}

bool DOCXStyle::GetNoSpaceWhenAdjacentSameStyle(bool* isSet) {
    return chainedParagraphValue<bool>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        *present = properties->HasContextualSpacing();
        return properties->GetContextualSpacing();
    });
}

bool DOCXStyle::GetParagraphShadingColor(uint32_t* color) {
    // Uses a flag of its own because the colour cannot show absence: 0 is also what an unset chain
    // returns. The caller's colour is written only on success and keeps its old value otherwise.
    bool isSet = false;
    const uint32_t found =
        chainedParagraphValue<uint32_t>(&isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
            uint32_t shading = 0;
            *present = properties->GetShadingColor(&shading);
            return shading;
        });
    if (isSet && color) *color = found;
    return isSet;
}

bool DOCXStyle::GetPageBreakBefore(bool* isSet) {
    return chainedParagraphValue<bool>(isSet, false, [](DOCXParagraphProperties* properties, bool* present) {
        return properties->GetPageBreakBefore(present);
    });
}

// localName is given without the "w:" prefix, as in "keepNext". The lambda holds only the pointer,
// which is enough because it is used before this call returns.
bool DOCXStyle::GetToggle(const char16_t* localName, bool* isSet) {
    return chainedParagraphValue<bool>(isSet, false, [localName](DOCXParagraphProperties* properties, bool* present) {
        return properties->GetToggle(localName, present);
    });
}

// Borders come as a set from one style and are not merged side by side: if a style has only a top
// border, the left border of its base is not added.
bool DOCXStyle::GetBorders(bool* left, bool* right, bool* top, bool* bottom, uint32_t* color,
                           DOCXBorderRoom* room) {
    StyleChainWalk walk;
    for (DOCXStyle* style = this; walk.Enter(style); style = style->basedOnStyle()) {
        DOCXParagraphProperties* properties = style->GetParagraphProperties();
        if (properties && properties->GetBorders(left, right, top, bottom, color, room)) return true;
    }
    return false;
}

// Gathers the whole answer in one object by running each getter over the chain. Nothing is cached,
// so each call repeats the walks; a caller that needs several values from one style should keep
// the result.
DOCXStyleParagraphFormatting DOCXStyle::GetParagraphFormatting() {
    DOCXStyleParagraphFormatting made;
    made.align = GetAlign(nullptr);
    made.firstLeftMargin = GetFirstLeftMargin(nullptr);
    made.leftMargin = GetLeftMargin(nullptr);
    made.rightMargin = GetRightMargin(nullptr);
    // Only the four spacing values record whether they were found, because TakeUnsetSpacingFrom
    // has to tell a stated 0 from an unset one. The flags start false in the new object, as the
    // walk needs.
    made.topMargin = GetTopMargin(&made.topFound);
    made.bottomMargin = GetBottomMargin(&made.bottomFound);
    made.spacingLine = GetSpacingLine(&made.lineFound);
    made.spacingLineRule = GetSpacingLineRule(&made.lineRuleFound);
    made.noSpaceWhenAdjacentSameStyle = GetNoSpaceWhenAdjacentSameStyle(nullptr);
    // Only a true answer counts as present, so a style where this is off does not end the walk,
    // and a base style that has it on still decides.
    made.beforeAutospacing = chainedParagraphValue<bool>(nullptr, false, [](DOCXParagraphProperties* properties,
                                                                            bool* present) {
        *present = properties->GetBeforeAutospacing();
        return *present;
    });
    made.afterAutospacing = chainedParagraphValue<bool>(nullptr, false, [](DOCXParagraphProperties* properties,
                                                                           bool* present) {
        *present = properties->GetAfterAutospacing();
        return *present;
    });
    made.pageBreakBefore = GetPageBreakBefore(nullptr);
    made.keepNext = GetToggle(u"keepNext", nullptr);
    made.keepLines = GetToggle(u"keepLines", nullptr);
    bool widowControlSet = false;
    // The call must stay on the left of &&, since it fills the flag that the right side reads. A
    // plain false from GetToggle could also mean that no style mentions the setting; only false
    // with the flag set means it was turned off.
    made.widowControlOff = !GetToggle(u"widowControl", &widowControlSet) && widowControlSet;
    bool snapToGridSet = false;
    made.snapToGridOff = !GetToggle(u"snapToGrid", &snapToGridSet) && snapToGridSet;
    bool directionSet = false;
    const int32_t direction =
        chainedParagraphValue<int32_t>(&directionSet, false, [](DOCXParagraphProperties* properties, bool* present) {
            const int32_t rightToLeft = properties->GetRTL();
            *present = rightToLeft != -1;
            return rightToLeft;
        });
    // An unset chain returns 0, which would read as left to right stated by a style, so the flag
    // is used to restore -1 for "not said".
    made.rightToLeft = directionSet ? direction : -1;
    made.bordersFound =
        GetBorders(&made.borderLeft, &made.borderRight, &made.borderTop, &made.borderBottom, &made.borderColor,
                   &made.borderRoom);
    // Lists need an entry from each style that has one, so this walk does not stop at the first
    // hit.
    StyleChainWalk walk;
    for (DOCXStyle* style = this; walk.Enter(style); style = style->basedOnStyle()) {
        DOCXParagraphProperties* properties = style->GetParagraphProperties();
        if (properties && properties->m_pXMLTabs) made.tabLists.push_back(properties->m_pXMLTabs);
        if (XMLTag* frame = properties ? properties->GetFrameProperties() : nullptr) made.frames.push_back(frame);
    }
    // The walk meets the nearest style first. For A based on B based on C, the tab lists end as C,
    // B, A, so that nearer styles can add or clear stops after their bases. The frames stay A, B,
    // C, because there the nearer style's attributes come first.
    std::reverse(made.tabLists.begin(), made.tabLists.end());
    return made;
}

void DOCXStyleParagraphFormatting::TakeUnsetSpacingFrom(const DOCXStyleParagraphFormatting& outer) {
    // A taken value is marked found, so calls can be stacked from the nearest source outwards:
    // after a table style supplies the top margin, a later call with the document defaults cannot
    // replace it.
    auto take = [](auto& value, bool& found, const auto& outerValue, bool outerFound) {
        if (found || !outerFound) return;
        value = outerValue;
        found = true;
    };
    take(topMargin, topFound, outer.topMargin, outer.topFound);
    take(bottomMargin, bottomFound, outer.bottomMargin, outer.bottomFound);
    // The line and its rule are taken separately. A chain that sets only the line, say 360, keeps
    // it and can still receive an "exact" rule from the outer formatting.
    take(spacingLine, lineFound, outer.spacingLine, outer.lineFound);
    take(spacingLineRule, lineRuleFound, outer.spacingLineRule, outer.lineRuleFound);
}

// --- the document's defaults ---------------------------------------------------------------------

namespace {

// Returns the first child with that full, prefixed name. A null tag has no children and gives
// null, which lets calls be nested without checking the steps between.
XMLTag* styleChildNamed(const XMLTag* tag, std::u16string_view name) {
    for (uint32_t i = 0, n = tag ? tag->GetSubTagCount() : 0; i < n; ++i)
        if (XMLTag* child = tag->GetSubTag(i); child->NameView() == name) return child;
    return nullptr;
}

// Whether a theme font name is one of the Latin text's ("minorHAnsi", "majorAscii", ...).
bool isLatinThemeName(std::u16string_view name) {
    return name == u"minorHAnsi" || name == u"minorAscii" || name == u"majorHAnsi" || name == u"majorAscii";
}

// The face of a theme font name ("minorHAnsi", "majorAscii", ...): the Latin typeface of the
// theme's minor or major font; none for the other scripts' names or a theme without one.
Ref<String> themeLatinFace(XMLDocument* theme, const String* themeName) {
    XMLTag* root = theme ? theme->GetRootTag() : nullptr;
    if (!root || !themeName) return nullptr;
    const std::u16string_view name = themeName->view();
    const bool minor = name == u"minorHAnsi" || name == u"minorAscii";
    if (!isLatinThemeName(name)) return nullptr;
    // The elements are looked up under the prefix the theme's own root carries, so the lookup does
    // not depend on one fixed prefix.
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(root);
    XMLTag* scheme = OpenXMLHelper::findDrawingChild(OpenXMLHelper::findDrawingChild(root, prefix, u"themeElements"),
                                                     prefix, u"fontScheme");
    XMLTag* font = OpenXMLHelper::findDrawingChild(scheme, prefix, minor ? u"minorFont" : u"majorFont");
    XMLTag* latin = OpenXMLHelper::findDrawingChild(font, prefix, u"latin");
    Ref<String> face = latin ? latin->GetUnquotedAttributeValue(String::literal(u"typeface").get()) : nullptr;
    // An empty typeface counts as none, which lets RunPropertiesFace go on to the run's own face.
    return face && face->length() > 0 ? face : nullptr;
}

}  // namespace

void DOCXStyles::readDocumentDefaults() {
    if (m_bDefaultsRead) return;
    // Set before anything is read, so a document without defaults is not searched again.
    // m_pDocDefaults must therefore be in place before the first call, as one assigned later is
    // ignored.
    m_bDefaultsRead = true;
    XMLTag* defaults = m_pDocDefaults ? m_pDocDefaults->m_pXMLTag : nullptr;
    // Only the four spacing values are taken from the paragraph defaults; the other members keep
    // their initial values. Each flag is set only where the attribute exists, so a stated 0 stays
    // distinct from no statement.
    if (XMLTag* pPr = styleChildNamed(styleChildNamed(defaults, u"w:pPrDefault"), u"w:pPr")) {
        auto properties = make<DOCXParagraphProperties>();
        properties->m_pXMLPropertiesTag = pPr;
        properties->Setup_(false);
        DOCXStyleParagraphFormatting& made = m_defaultParagraphFormatting;
        if (const String* before = properties->GetSpacingBefore()) {
            made.topMargin = styleTwipsOf(before);
            made.topFound = true;
        }
        if (const String* after = properties->GetSpacingAfter()) {
            made.bottomMargin = styleTwipsOf(after);
            made.bottomFound = true;
        }
        if (const String* line = properties->GetSpacingLine()) {
            // A negative line would read as a huge unsigned spacing.
            made.spacingLine = SaturatingCast<uint32_t>(OpenXMLHelper::NumberFromString(line));
            made.lineFound = true;
        }
        if (const String* rule = properties->GetSpacingLineRule()) {
            made.spacingLineRule = DOCXHelper::SpacingLineRuleOf(rule);
            made.lineRuleFound = true;
        }
    }
    if (XMLTag* rPr = styleChildNamed(styleChildNamed(defaults, u"w:rPrDefault"), u"w:rPr")) {
        auto properties = make<DOCXRunProperties>();
        properties->m_pXMLPropertiesTag = rPr;
        properties->Setup_(false);
        DOCXDefaultRunFormatting& made = m_defaultRunFormatting;
        made.size = properties->GetFontSize(&made.sizeFound);
        // The size can also come from the complex-script element alone, so the presence of the
        // "w:sz" tag is checked as well.
        made.latinSizeFound = made.sizeFound && properties->m_pXMLSzTag;
        made.font = RunPropertiesFace(properties.get());
        made.properties = rPr;
        if (XMLTag* language = styleChildNamed(rPr, u"w:lang"))
            made.language = language->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    }
}

// Tries the theme's face first, then the run's own face, then the theme name itself. With
// "minorHAnsi", no theme part and an own face, the own face is used. A theme name for another
// script without an own face gives null, since only the Latin names may stand in for a face.
Ref<String> DOCXStyles::RunPropertiesFace(const DOCXRunProperties* properties) {
    if (!properties) return nullptr;
    if (Ref<String> themeName = properties->GetThemeFont_()) {
        Ref<String> face =
            themeLatinFace(m_pOpenXMLDocument ? m_pOpenXMLDocument->GetThemesXMLDocument() : nullptr, themeName.get());
        if (face) return face;
        // A Latin theme face the package does not give (no theme part, or a theme naming none)
        // and no face of the run's own: the face is named by its theme name, which no face of
        // the machine answers to, so the page draws it in the face an unknown name takes, as
        // LibreOffice draws it, not as text that names no face at all.
        Ref<String> own = properties->GetFont_();
        if (!own && isLatinThemeName(themeName->view())) return themeName;
        return own;
    }
    return properties->GetFont_();
}

const DOCXStyleParagraphFormatting& DOCXStyles::GetDefaultParagraphFormatting() {
    readDocumentDefaults();
    return m_defaultParagraphFormatting;
}

const DOCXDefaultRunFormatting& DOCXStyles::GetDefaultRunFormatting() {
    readDocumentDefaults();
    return m_defaultRunFormatting;
}

// --- the part ------------------------------------------------------------------------------------

DOCXStyles::DOCXStyles(OpenXMLDocument* document) : Styles_(document) {}

// Only creates the style. It joins the list, and can become a default, when AddStyle is called.
Ref<OXMLStyle_> DOCXStyles::CreateStyle() { return make<DOCXStyle>(this); }

// The default mark and type are read at this moment, so m_psDefault and m_psType must be filled
// before the style is added.
void DOCXStyles::AddStyle(Ref<OXMLStyle_> style) {
    if (!style) return;
    // The cast has to come before the move, which empties the reference. The raw pointer stays
    // usable afterwards because the list now holds the style.
    auto* docxStyle = dynamic_cast<DOCXStyle*>(style.get());
    m_pStyles_->addObject(std::move(style));
    // A style that is not a DOCXStyle, is not marked default or has no type is still in the list
    // by now; it only skips the choice of defaults.
    if (!docxStyle || !docxStyle->m_psDefault || !OpenXMLHelper::BoolFromString(docxStyle->m_psDefault.get()) ||
        !docxStyle->m_psType)
        return;
    const std::u16string_view type = docxStyle->m_psType->view();
    if (type == u"paragraph") m_pDefaultParagraphStyle = docxStyle;
    else if (type == u"character") m_pDefaultCharacterStyle = docxStyle;
    else if (type == u"table") m_pDefaultTableStyle = docxStyle;
    else if (type == u"numbering") m_pDefaultNumberingStyle = docxStyle;
}

}  // namespace tsr

#pragma once
// The styles part of a word-processing package: its document defaults and one style object per
// style element, in part order, with the default style of each type.
//
// A style answers the formatting questions of the paragraphs and runs that use it from its own
// paragraph and run properties, for runs in tables from the conditional blocks of a table style
// ("w:tblStylePr") whose region is in the run's mask, and then from the style it is based on.
// Answers are worked out at every call; only each style's own children are read once. A based-on
// chain that comes back to a style already asked ends as a chain whose based-on style is missing.
#include <cstdint>
#include <vector>

#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/ooxml/Styles_.h"

namespace tsr {

class DOCXParagraphProperties;
class DOCXStyle;
class DOCXRunProperties;
class DOCXStyles;

// The "docDefaults" element, kept for the package.
// Walks a based-on chain: each style at most once, so a chain that loops ends where it would
// come back.
class StyleChainWalk {
public:
    bool Enter(const DOCXStyle* style) {
        if (!style) return false;
        for (const DOCXStyle* seen : m_visited)
            if (seen == style) return false;
        m_visited.push_back(style);
        return true;
    }

private:
    std::vector<const DOCXStyle*> m_visited;
};

class DOCXDocumentDefaults : public Object {
public:
    DOCXDocumentDefaults() = default;

    // The element in the styles part's tree, which owns it.
    XMLTag* m_pXMLTag = nullptr;
};

// What a style's chain gives a paragraph: each value from the first style of the chain that sets
// it, else nothing, 0 or false; the border sides from the first style holding "pBdr".
struct DOCXStyleParagraphFormatting {
    Ref<String> align;
    int16_t firstLeftMargin = 0, leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    uint32_t spacingLine = 0;
    int32_t spacingLineRule = 0;
    bool noSpaceWhenAdjacentSameStyle = false, pageBreakBefore = false, keepNext = false, keepLines = false;
    // "w:widowControl" stated off by a style of the chain.
    bool widowControlOff = false;
    // "w:snapToGrid" stated off by a style of the chain.
    bool snapToGridOff = false;
    // "w:beforeAutospacing" and "w:afterAutospacing" turned on by a style of the chain.
    bool beforeAutospacing = false, afterAutospacing = false;
    // Right to left ("w:bidi"): 1, stated off 0, -1 where no style of the chain says.
    int32_t rightToLeft = -1;
    bool bordersFound = false, borderLeft = false, borderRight = false, borderTop = false, borderBottom = false;
    uint32_t borderColor = 0x000000FFu;
    DOCXBorderRoom borderRoom;
    // Whether the chain sets each spacing value: what stands further out (a table style, the
    // document's defaults) gives only the ones it leaves unset.
    bool topFound = false, bottomFound = false, lineFound = false, lineRuleFound = false;
    // The chain's "w:tabs" elements, the base style's first: each adds its stops to, or clears
    // them from, what the styles it is based on set.
    std::vector<XMLTag*> tabLists;
    // The chain's "w:framePr" elements, the paragraph's own style's first: each gives the
    // attributes the ones before it leave out.
    std::vector<XMLTag*> frames;

    // The spacing values this chain leaves unset, taken from the outer one, with its flags.
    void TakeUnsetSpacingFrom(const DOCXStyleParagraphFormatting& outer);
};

// The run formatting of the document's defaults ("w:rPrDefault"): the face, a theme's face
// resolved through the package's theme part, and the size when the defaults name one.
struct DOCXDefaultRunFormatting {
    Ref<String> font;
    double size = 0.0;
    bool sizeFound = false;
    // Whether the size is "w:sz"'s, not only the complex scripts' "w:szCs".
    bool latinSizeFound = false;
    // The defaults' "w:rPr" element (in the styles part's tree, which owns it), none without one.
    const XMLTag* properties = nullptr;
    // The language of Latin text ("w:lang"'s "w:val", as "en-AU"), none where the defaults name none.
    Ref<String> language;
};

class DOCXStyle : public OXMLStyle_ {
public:
    explicit DOCXStyle(DOCXStyles* styles);
    ~DOCXStyle() override;

    // Reads the style's children once.
    void SetupStyleProperties();
    void DoSetup() override;

    // --- run formatting: own properties, then the table blocks of the mask, then based-on ---------
    // Each flag ends true exactly when some style of the chain sets the value; callers pass it false.
    Ref<String> GetFont_(uint32_t mask);
    double GetFontSize(bool* isSet, uint32_t mask);
    bool GetBold(bool* isSet, uint32_t mask);
    bool GetItalic(bool* isSet, uint32_t mask);
    int32_t GetUnderlineStyle(bool* isSet, uint32_t mask);
    Ref<String> GetColor_(uint32_t mask);
    Ref<String> GetHighlight_(uint32_t mask);

    // --- this style's own run value overridden by its matching table blocks, the last one winning
    Ref<String> GetTableStyleFont(uint32_t mask);
    // Half-points of the block's "w:sz" as points.
    double GetTableStyleFontSize(bool* isSet, uint32_t mask);
    // A block's "w:b" or "w:i" means on whatever its value says.
    bool GetTableStyleBold(bool* isSet, uint32_t mask);
    bool GetTableStyleItalic(bool* isSet, uint32_t mask);
    // 0 for a block's "none", else 1.
    int32_t GetTableStyleUnderlineStyle(bool* isSet, uint32_t mask);
    // "auto" counts as no colour, in the style and in the blocks.
    Ref<String> GetTableStyleTextColor(uint32_t mask);
    Ref<String> GetTableStyleHighlight(uint32_t mask);

    // --- paragraph formatting: own properties, then based-on ------------------------------------
    Ref<String> GetAlign(bool* isSet);
    // Minus the hanging indent when there is one, else the first-line indent.
    int16_t GetFirstLeftMargin(bool* isSet);
    int16_t GetLeftMargin(bool* isSet);
    int16_t GetRightMargin(bool* isSet);
    // Space before and after.
    int16_t GetTopMargin(bool* isSet);
    int16_t GetBottomMargin(bool* isSet);
    uint32_t GetSpacingLine(bool* isSet);
    // 1 "auto", 2 "exact", 3 "atLeast" (case ignored), 0 for another rule, which still counts as set.
    int32_t GetSpacingLineRule(bool* isSet);
    // From the first style of the chain that names contextual spacing, on or off.
    bool GetNoSpaceWhenAdjacentSameStyle(bool* isSet);
    // From the first style of the chain that says either way.
    bool GetPageBreakBefore(bool* isSet);
    // The paragraph shading ("w:shd") of the nearest style of the chain that names one: its colour
    // in `color`; false where none does.
    bool GetParagraphShadingColor(uint32_t* color);
    bool GetToggle(const char16_t* localName, bool* isSet);
    // True, with the sides filled, from the first style of the chain whose properties hold "pBdr".
    bool GetBorders(bool* left, bool* right, bool* top, bool* bottom, uint32_t* color = nullptr,
                    DOCXBorderRoom* room = nullptr);
    // All of the above at once.
    DOCXStyleParagraphFormatting GetParagraphFormatting();

    // None when the style has no "pPr" or "rPr".
    DOCXParagraphProperties* GetParagraphProperties();
    DOCXRunProperties* GetRunProperties();
    void SetupParagraphProperties();
    void SetupRunProperties();

    XMLTag* m_pNameTag = nullptr;
    Ref<String> m_psName;
    XMLTag* m_pBasedOnTag = nullptr;
    Ref<String> m_psBasedOn;
    XMLTag* m_pNextTag = nullptr;
    Ref<String> m_psNext;
    XMLTag* m_pLinkTag = nullptr;
    Ref<String> m_psLink;
    XMLTag* m_pPriorityTag = nullptr;
    Ref<String> m_psPriority;
    // The style the "basedOn" names, or none.
    DOCXStyle* basedOnStyle();

    Ref<DOCXParagraphProperties> m_pParagraphProperties;
    Ref<DOCXRunProperties> m_pRunProperties;

private:
    // The "w:rPr" child holding the element of each block of the mask, in order.
    template <typename Visit>
    void visitMatchingBlockRunProperty(uint32_t mask, const char16_t* elementName, Visit visit);
    template <typename T, typename Own, typename Table>
    T chainedFlaggedRunValue(bool* isSet, uint32_t mask, Own own, Table table);
    template <typename Own, typename Table>
    Ref<String> chainedTextRunValue(uint32_t mask, Own own, Table table);
    template <typename T, typename Own>
    T chainedParagraphValue(bool* isSet, bool goOnWhenSet, Own own);

    XMLTag* m_pXMLParagraphPropertiesTag = nullptr;
    XMLTag* m_pXMLRunPropertiesTag = nullptr;
};

class DOCXStyles : public Styles_ {
public:
    explicit DOCXStyles(OpenXMLDocument* document);

    Ref<OXMLStyle_> CreateStyle() override;
    // Appends the style to the list; a style marked default becomes its type's default, a later
    // one replacing an earlier one.
    void AddStyle(Ref<OXMLStyle_> style);

    // The spacing of the document's defaults ("w:pPrDefault"), flagged as a style's chain is;
    // read once.
    const DOCXStyleParagraphFormatting& GetDefaultParagraphFormatting();
    // The run formatting of the document's defaults; read once.
    const DOCXDefaultRunFormatting& GetDefaultRunFormatting();
    // The face of run properties: their theme font's face through the package's theme part
    // where they name one and the theme gives it, else their "w:ascii".
    Ref<String> RunPropertiesFace(const DOCXRunProperties* properties);

    Ref<DOCXDocumentDefaults> m_pDocDefaults;
    // Held by the list.
    DOCXStyle* m_pDefaultParagraphStyle = nullptr;
    DOCXStyle* m_pDefaultCharacterStyle = nullptr;
    DOCXStyle* m_pDefaultTableStyle = nullptr;
    DOCXStyle* m_pDefaultNumberingStyle = nullptr;

private:
    bool m_bDefaultsRead = false;
    DOCXStyleParagraphFormatting m_defaultParagraphFormatting;
    DOCXDefaultRunFormatting m_defaultRunFormatting;
    void readDocumentDefaults();
};

}  // namespace tsr

#pragma once
// The property wrappers of paragraphs and tables: the indentation and style reference that
// "w:pPr" and "w:tblPr" share, the rest of "w:pPr" (alignment, spacing, contextual spacing, the
// mark's hidden flag, borders, shading, tab stops, table-style bits, list membership and the
// section break it may carry), and the list membership "w:numPr".
//
// Values are kept as the file's attribute texts (twips; "line" in 240ths of a line under "auto"),
// read once and written straight into the element, which setters create on the way. A wrapper
// without an owner (a style's) has nowhere to create "w:pPr".
#include <array>
#include <cstdint>

#include "engine/formats/docx/DOCXPropertiesBase.h"
#include "platform/foundation/Object.h"

namespace tsr {

// The room a paragraph's border lines take, in points: the width of a line ("w:sz" eighths, three
// widths for a double line) and each side's distance from the text ("w:space"), top, left,
// bottom and right.
struct DOCXBorderRoom {
    float lineWidth = 0;
    std::array<float, 4> spaces{0, 0, 0, 0};
};

class DOCXDocumentObject;
class DOCXNumberProperties;
class DOCXParagraph;
class DOCXSectionProperties;

class DOCXDocumentObjectProperties : public DOCXPropertiesBase {
public:
    explicit DOCXDocumentObjectProperties(DOCXDocumentObject* owner = nullptr);
    ~DOCXDocumentObjectProperties() override;

    // The owner's prefix, "w" without one.
    Ref<String> GetNamespace() const override;

    String* GetIndentHang() const { return m_psIndentHang_.get(); }
    String* GetIndentFirstLine() const { return m_psIndentFirstLine_.get(); }
    String* GetLeftIndent() const { return m_psLeftIndent_.get(); }
    String* GetRightIndent() const { return m_psRightIndent_.get(); }
    // The style id.
    String* GetStyle() const { return m_psStyle_.get(); }

    // A text sets the attribute, making "ind" the first child of the properties element when it
    // has none; nil removes the attribute and then an "ind" left without attributes.
    void SetIndentHang(const String* value);
    void SetIndentFirstLine(const String* value);
    void SetLeftIndent(const String* value);
    void SetRightIndent(const String* value);
    // Nil removes the style reference whole: an element without its value is not allowed.
    void SetStyle(const String* styleId);

    // The paragraph or table whose element holds the properties element; none for a style's.
    WeakRef<DOCXDocumentObject> m_pDOCXDocumentObject_;
    XMLTag* m_pXMLIndentTag_ = nullptr;
    Ref<String> m_psIndentHang_;
    Ref<String> m_psIndentFirstLine_;
    Ref<String> m_psLeftIndent_;
    Ref<String> m_psRightIndent_;
    XMLTag* m_pXMLStyleTag_ = nullptr;
    Ref<String> m_psStyle_;

protected:
    // The shared rule of the one-attribute setters: the cached text replaced, then the attribute
    // set (the element made first in the properties element when missing) or removed, an element
    // left without attributes going with it.
    void setElementAttribute(XMLTag*& element, const String* elementName, const String* attributeName,
                             Ref<String>& cached, const String* value);
    Ref<String> prefixedName(const char16_t* localName) const;
};

class DOCXParagraphProperties : public DOCXDocumentObjectProperties {
public:
    explicit DOCXParagraphProperties(DOCXParagraph* owner = nullptr);
    ~DOCXParagraphProperties() override;

    // Reads the children of "w:pPr", a later child of a name replacing an earlier one.
    void DoSetup() override;
    // Makes "pPr" the first child of the owner's "w:p" when there is none.
    void SetupXMLPropertiesTag() override;

    String* GetAlign() const { return m_psAlign.get(); }
    // Nil removes "jc" whole.
    void SetAlign(const String* align);
    String* GetSpacingBefore() const { return m_psSpacingBefore.get(); }
    void SetSpacingBefore(const String* value);
    String* GetSpacingAfter() const { return m_psSpacingAfter.get(); }
    void SetSpacingAfter(const String* value);
    String* GetSpacingLine() const { return m_psSpacingLine.get(); }
    String* GetSpacingLineRule() const { return m_psSpacingLineRule.get(); }
    // "spacing"'s "beforeAutospacing" and "afterAutospacing" turned on; read, never written.
    bool GetBeforeAutospacing() const { return m_bBeforeAutospacing; }
    bool GetAfterAutospacing() const { return m_bAfterAutospacing; }
    // Both attributes of "spacing"; with no line and a rule, a "spacing" whose only attribute was
    // the line goes and no rule is written.
    void SetSpacingLine(const String* line, const String* rule);
    // "contextualSpacing": on where it stands without a value or with an on value, off where its
    // "w:val" says so (or where it is absent).
    bool GetContextualSpacing() const { return m_bContextualSpacing; }
    // Whether the properties name the flag at all, on or off (a style's may then be overridden).
    bool HasContextualSpacing() const { return m_bContextualSpacingPresent; }
    void SetContextualSpacing(bool contextualSpacing);
    // "pageBreakBefore": its value (on unless "w:val" turns it off), and whether it is there.
    bool GetPageBreakBefore(bool* present) const;
    // A toggle of the properties ("keepNext", "keepLines"): on unless its w:val says off; present
    // tells whether the element is there.
    bool GetToggle(const char16_t* localName, bool* present) const;
    // Puts the toggle ("keepNext", "keepLines", "pageBreakBefore") in place of the paragraph's own,
    // off by its w:val where on is false, in the schema's place after the style.
    void SetToggle(const char16_t* localName, bool on);
    // Whether the paragraph mark's run properties hide it.
    bool GetVanish() const;
    // The table-style bits of "cnfStyle" as written; the caller gets its own reference.
    Ref<String> GetCnfStyle_() const { return m_psCnfStyle; }

    // Never nil: made empty (over the "numPr" when there is one) on first request.
    DOCXNumberProperties* GetNumberProperties();
    // The number properties when the paragraph has them (made from its numPr on first asking),
    // else none: a reading asks every paragraph, and an object for each would cost more than
    // the paragraph.
    DOCXNumberProperties* FindNumberProperties();
    void SetupNumberProperties();
    void SetupNumberPropertiesFromXMLTag(XMLTag* numPr);
    // Never nil: made over the "sectPr" when there is one on first request.
    DOCXSectionProperties* GetSectionProperties();
    // As FindNumberProperties, for a sectPr.
    DOCXSectionProperties* FindSectionProperties();
    void SetupSectionProperties();

    // False, the flags untouched, without "w:pPr" or "pBdr"; otherwise each flag given says
    // whether that side has a border, the colour given (RGBA) is the first bordered side's
    // "w:color" of top, left, bottom and right (black for "auto" or none), and true.
    bool GetBorders(bool* left, bool* right, bool* top, bool* bottom, uint32_t* color = nullptr,
                    DOCXBorderRoom* room = nullptr);
    // Clears the flag, then sets it when the side exists and its "w:val" is neither empty nor
    // "nil" nor "none".
    void GetBorder(const XMLTag* border, bool* present) const;
    // The fill of "shd" into the colour (RGBA), on every call while "shd" exists; false without.
    bool GetShadingColor(uint32_t* color);
    // Replaces the own "tabs" by a copy of the other's (or by none); the caller ensures "w:pPr".
    void CopyTabStops(const DOCXParagraphProperties* other);

    Ref<DOCXNumberProperties> m_pNumberProperties;
    XMLTag* m_pXMLRunPropsTag = nullptr;
    XMLTag* m_pXMLVanishTag = nullptr;
    XMLTag* m_pXMLAlignTag = nullptr;
    Ref<String> m_psAlign;
    XMLTag* m_pXMLSpacingTag = nullptr;
    Ref<String> m_psSpacingBefore;
    Ref<String> m_psSpacingAfter;
    Ref<String> m_psSpacingLine;
    Ref<String> m_psSpacingLineRule;
    bool m_bBeforeAutospacing = false, m_bAfterAutospacing = false;
    bool m_bContextualSpacing = false;
    bool m_bContextualSpacingPresent = false;
    XMLTag* m_pXMLPageBreakBeforeTag = nullptr;
    XMLTag* m_pXMLTabs = nullptr;
    Ref<DOCXSectionProperties> m_pSectionProperties;
    XMLTag* m_pXMLBordersTag = nullptr;
    XMLTag* m_pXMLShadingTag = nullptr;
    Ref<String> m_psCnfStyle;

    // The paragraph's own frame ("w:framePr"), none where it names none.
    XMLTag* GetFrameProperties() const { return findPropertyChild(u"framePr"); }

private:
    // The first child of the properties element of that local name in the prefix.
    XMLTag* findPropertyChild(const char16_t* localName) const;
};

class DOCXNumberProperties : public DOCXPropertiesBase {
public:
    explicit DOCXNumberProperties(DOCXParagraphProperties* owner);
    ~DOCXNumberProperties() override;

    Ref<String> GetNamespace() const override;
    // The level's integer value within 0 to 8: 0 without one and for a negative one, 8 above.
    uint32_t GetListLevel() const;
    String* GetLevel() const { return m_psLevel.get(); }
    String* GetNumId() const { return m_psNumId.get(); }
    // Each makes "w:numPr" and its "ilvl" or "numId" child when missing, then sets "w:val".
    void SetLevel(const String* level);
    void SetNumId(const String* numId);
    // The level in decimal first, so a new "w:numPr" holds "w:ilvl" before "w:numId".
    void SetValues(uint32_t level, const String* numId);
    // Appends "w:numPr" to the owner's "w:pPr" (made first) when there is none.
    void SetupXMLPropertiesTag() override;
    // Removes "w:numPr" and forgets what was read; the object stays and can be filled again.
    void RemoveXMLPropertiesTag();

    WeakRef<DOCXParagraphProperties> m_pDOCXParagraphProperties;
    XMLTag* m_pXMLLevelTag = nullptr;
    XMLTag* m_pXMLNumIdTag = nullptr;
    Ref<String> m_psLevel;
    Ref<String> m_psNumId;

private:
    void setValueChild(XMLTag*& element, const char16_t* name, Ref<String>& cached, const String* value);
};

}  // namespace tsr

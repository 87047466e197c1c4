#pragma once
// The properties of a run ("w:rPr") or of a style's runs: font, size, bold, italic, underline,
// colour, highlight, shading and proofing. The children are read once into cached values;
// setters update the cache and then the element, creating "w:rPr" as the run's first child when
// a setter first needs it. A style's wrapper has no run and never creates an element.
//
// Sizes are points here and half-points in "sz" and "szCs"; colours are the file's texts.
#include <cstdint>

#include "engine/formats/docx/DOCXPropertiesBase.h"

namespace tsr {

class DOCXRun;

class DOCXRunProperties : public DOCXPropertiesBase {
public:
    // The run's properties, or a style's without a run.
    explicit DOCXRunProperties(DOCXRun* run = nullptr);

    // The run's prefix, "w" without a run.
    Ref<String> GetNamespace() const override;
    void DoSetup() override;
    // Whether any of the children it knows exists.
    bool HasProperties() const override;

    Ref<String> GetFont_() const { return m_psFont; }
    // The theme font "rFonts" names for Latin text ("w:asciiTheme": "minorHAnsi", ...), which
    // names the face in place of "w:ascii" where the theme gives one; null where it names none.
    Ref<String> GetThemeFont_() const { return m_psThemeFont; }
    // Points; 0.0 when neither "sz" nor "szCs" gives a value. The flag is set to true when a
    // size is set and left alone otherwise.
    double GetFontSize(bool* isSet);
    // Each flag is set to whether the element is present.
    bool GetBold(bool* isSet) const;
    bool GetItalic(bool* isSet) const;
    bool GetNoProof(bool* isSet) const;
    bool GetStrike(bool* isSet) const;
    // 0 none, 1 single, 2 dash, 3 dashDotDotHeavy, 4 dashDotHeavy, 5 dashedHeavy, 6 dashLong,
    // 7 dashLongHeavy, 8 dotDash, 9 dotDotDash, 10 dotted, 11 dottedHeavy, 12 double, 13 thick,
    // 14 wave, 15 wavyDouble, 16 wavyHeavy, 17 words; values are compared exactly.
    int32_t GetUnderlineStyle(bool* isSet) const;
    Ref<String> GetColor_() const { return m_psColor; }
    Ref<String> GetHighlight_() const { return m_psHighlight; }
    // The fill of "shd" into the out colour (RGBA); false, leaving it alone, without "shd".
    bool GetShadingColor_(uint32_t* color) const;

    // Nil, false or 0 removes the element; anything else makes it (see each).
    void SetFont(const String* name);
    // Writes the size times two, truncated, to "sz" and "szCs".
    void SetFontSize(double points);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    // On writes a bare "strike"; off keeps the element with "w:val" "0", so that a strike the
    // run's style sets is switched off rather than inherited.
    void SetStrike(bool strike);
    // Hidden text, written as "strike" is.
    void SetVanish(bool vanish);
    // A double line through the text, written as "strike" is, to "dstrike".
    void SetDoubleStrike(bool strike);
    // "vertAlign": 1 "superscript", 2 "subscript"; 0 removes it.
    void SetVerticalAlign(int32_t script);
    // Any non-zero style writes "single": the style number itself is not kept.
    void SetUnderlineStyle(int32_t style);
    void SetColor(const String* color);
    void SetHighlight(const String* highlight);
    void SetNoProof(bool noProof);
    // Makes "w:rPr" the run's first child when there is none.
    void SetupXMLPropertiesTag() override;
    // Adds or removes a bare "w:rtl".
    void SetRunRTL(bool rtl);
    // The character style the run names ("w:rStyle", the first child, as the schema orders it);
    // none removes it.
    void SetStyleId(const String* styleId);

    // The run owns the wrapper; a caller may keep the wrapper longer.
    WeakRef<DOCXRun> m_pDOCXRun;
    XMLTag* m_pXMLFontsTag = nullptr;
    XMLTag* m_pXMLSzTag = nullptr;
    XMLTag* m_pXMLSzCsTag = nullptr;
    XMLTag* m_pXMLBoldTag = nullptr;
    XMLTag* m_pXMLItalicTag = nullptr;
    XMLTag* m_pXMLUnderlineTag = nullptr;
    XMLTag* m_pXMLColorTag = nullptr;
    XMLTag* m_pXMLHighlightTag = nullptr;
    XMLTag* m_pXMLShadingTag = nullptr;
    XMLTag* m_pXMLNoProofTag = nullptr;
    XMLTag* m_pXMLStrikeTag = nullptr;
    XMLTag* m_pXMLVanishTag = nullptr;
    XMLTag* m_pXMLDoubleStrikeTag = nullptr;
    XMLTag* m_pXMLVerticalAlignTag = nullptr;
    Ref<String> m_psFont;
    Ref<String> m_psThemeFont;
    bool m_bFontSizeSetup = false;
    double m_fontSize_ = 0.0;
    bool m_bFontSizeSet = false;
    bool m_bBold = false;
    bool m_bItalic = false;
    Ref<String> m_psUnderline;
    Ref<String> m_psColor;
    Ref<String> m_psHighlight;
    bool m_bNoProof = false;
    bool m_bStrike = false;

private:
    // The child of that local name in this wrapper's prefix, made at the end of the properties
    // element when missing and there is one to put it in.
    XMLTag* makeRunPropertyChild(XMLTag*& field, const char16_t* localName);
    void removeRunPropertyChild(XMLTag*& field);
    void setToggleChild(XMLTag*& field, const char16_t* localName, bool on);
    Ref<String> prefixedName(const char16_t* localName) const;
};

}  // namespace tsr

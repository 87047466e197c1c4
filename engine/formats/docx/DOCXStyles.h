#pragma once
// The styles part of a word-processing package: its document defaults and one style object per
// style element, in part order, each knowing its type, default flag, id and element.
//
// So far the styles answer no formatting questions: they keep what the package reads for them.
#include <cstdint>

#include "engine/ooxml/Styles_.h"

namespace tsr {

class DOCXStyles;

// The "docDefaults" element, kept for the package.
class DOCXDocumentDefaults : public Object {
public:
    DOCXDocumentDefaults() = default;

    // The element in the styles part's tree, which owns it.
    XMLTag* m_pXMLTag = nullptr;
};

class DOCXStyle : public OXMLStyle_ {
public:
    explicit DOCXStyle(DOCXStyles* styles);
};

class DOCXStyles : public Styles_ {
public:
    explicit DOCXStyles(OpenXMLDocument* document);

    Ref<OXMLStyle_> CreateStyle() override;
    // Appends the style to the list.
    void AddStyle(Ref<OXMLStyle_> style);

    Ref<DOCXDocumentDefaults> m_pDocDefaults;
};

}  // namespace tsr

#pragma once
// The base of the styles-part objects of the XML formats and of one style entry: a list of
// entries looked up by style id, set up from their elements when first asked, and the making of
// a new word-processing style element.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class OpenXMLDocument;
class Styles_;

class OXMLStyle_ : public Object {
public:
    explicit OXMLStyle_(Styles_* styles) : m_pStyles(styles) {}

    // Runs DoSetup the first time only.
    void Setup();
    // Reads the entry's values from its element; the base reads nothing.
    virtual void DoSetup() {}

    Styles_* m_pStyles = nullptr;
    Ref<String> m_psType;
    Ref<String> m_psDefault;
    Ref<String> m_psStyleId;
    // The style's element in the part's tree, which owns it.
    XMLTag* m_pXMLStyleTag = nullptr;
    bool m_bSetup = false;
};

class Styles_ : public Object {
public:
    explicit Styles_(OpenXMLDocument* document);

    virtual Ref<OXMLStyle_> CreateStyle();
    // The first entry whose style id is the argument exactly (case counts), or null.
    OXMLStyle_* FindStyle(const String* styleId) const;
    Ref<OXMLStyle_> CreateParagraphStyle(const String* styleId, const String* name, const String* basedOn,
                                         const String* linkedStyleId, bool unhideWhenUsed);
    Ref<OXMLStyle_> CreateCharacterStyle(const String* styleId, const String* name, const String* basedOn,
                                         const String* linkedStyleId, bool unhideWhenUsed);
    // A new entry with a w:style element appended to the tree's root; adding the entry to
    // m_pStyles_ is the caller's business. Null when the part has no tree.
    Ref<OXMLStyle_> DoCreateStyle(const String* type, const String* styleId, const String* name, const String* basedOn,
                                  const String* linkedStyleId, bool unhideWhenUsed);

    OpenXMLDocument* m_pOpenXMLDocument = nullptr;
    Ref<MutableArray> m_pStyles_;
    Ref<XMLDocument> m_pXMLDocument;
};

}  // namespace tsr

#pragma once
// The base of every XML element class of the office formats. An element object stands over one
// element of a parsed tree: Parse hands each attribute and child element to an overridable hook,
// and what the class does not take into a field of its own the base keeps, so that writing the
// element back reproduces it. Writing makes a new element under a parent and fills it through
// two hooks, the base appending the kept attributes and children after the class's own.
//
// An element class derives from one of the section bases below, overrides ParseAttribute and
// ParseSubTag with a chain of exact name comparisons (handing anything else to the base), and,
// when it writes itself, AddAttributes and AddSubTags (calling the base last). Each class adds
// a class-level factory "Parse<Element>" (tag, context) that constructs the object over the tag
// and calls Parse.
//
// The element objects are a read model over the tree: the tree (owned by the part's document)
// must outlive them, as m_pXMLTag is held without a reference. The kept attributes and children
// are held with a reference each, so writing them into a new tree shares the same objects.
#include <cstdint>

#include "engine/containers/XMLTag.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class OpenXMLBase : public Object {
public:
    // A part's element tree is many small objects made and freed together: the pool's free lists
    // cost far less than the C allocator's coalescing when a whole tree goes at once.
    TSR_SMALL_OBJECT_POOLED
    // init: an element object over the element (null before a write).
    explicit OpenXMLBase(XMLTag* tag) : m_pXMLTag(tag) {}
    ~OpenXMLBase() override;
    OpenXMLBase(const OpenXMLBase&) = delete;
    OpenXMLBase& operator=(const OpenXMLBase&) = delete;

    // --- parsing ---------------------------------------------------------------------------
    // Every attribute, then every child element, in document order, to the hooks; the hooks'
    // results are not used. The context is passed through untouched. The items are not held
    // while their hooks run: a hook may keep an item, never remove it from the tree.
    virtual void Parse(Object* context);
    // m_psCText_ = the element's character text, decoded.
    virtual void ParseCText(Object* context);
    // The base takes `val` (exactly that name, no prefix; a later one replaces an earlier one)
    // and keeps any other attribute. True.
    virtual bool ParseAttribute(XMLAttribute* attribute, Object* context);
    // The base keeps the child element. True.
    virtual bool ParseSubTag(XMLTag* tag, Object* context);
    // The character text as an integer; 0 when there is none.
    virtual int32_t GetCTextAsNumber();

    // --- writing ---------------------------------------------------------------------------
    // m_pXMLTag = a new last child of the parent named m_psTagName, then AddAttributes and
    // AddSubTags. Nothing is made under a null parent (m_pXMLTag is then null).
    virtual void CreateXMLTag(XMLTag* parent);
    // `val` when there is a value, then each kept attribute object itself, in the order read.
    virtual void AddAttributes();
    // Each kept child element object itself (not a copy), in the order read.
    virtual void AddSubTags();
    // A new last child of the parent whose only attribute is `val` = value; m_psVal_ becomes
    // the value (null allowed).
    virtual void CreateValXMLTag(const String* name, const String* value, XMLTag* parent);
    // `val` = "1" or "0".
    virtual void CreateBooleanValXMLTag(const String* name, bool value, XMLTag* parent);
    // `val` = the decimal text of the integer.
    virtual void CreateNumberValXMLTag(const String* name, int32_t value, XMLTag* parent);
    // A new last child of the parent holding only the text (none for a null text).
    virtual void CreateCTextXMLTag(const String* name, const String* text, XMLTag* parent);

    // The kept lists, borrowed; null until something was kept.
    XMLAttributeList* GetUnrecognisedAttributes() const {
        return m_pUnrecognisedAttributes.Exists() ? const_cast<XMLAttributeList*>(&m_pUnrecognisedAttributes) : nullptr;
    }
    XMLTagList* GetUnrecognisedSubTags() const {
        return m_pUnrecognisedSubTags.Exists() ? const_cast<XMLTagList*>(&m_pUnrecognisedSubTags) : nullptr;
    }

    // Set by the constructor of a class that writes itself through the base: a name that
    // lives as long as the program (a class-level constant), never released here.
    const String* m_psTagName = nullptr;
    Ref<String> m_psVal_;
    Ref<String> m_psCText_;
    // The element parsed, or the one made by the last write; the tree owns it.
    XMLTag* m_pXMLTag = nullptr;
    // One pointer each until the first item is kept: most elements keep nothing.
    XMLAttributeList m_pUnrecognisedAttributes;
    XMLTagList m_pUnrecognisedSubTags;
};

// The section bases the element classes derive from; they add nothing of their own.
class DrawingMLBase : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class DiagramMLBase : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class PML_19_2_Base : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class PML_19_3_Base : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};

// The body of every class-level "Parse<Element>" factory: a new element object over the tag,
// parsed with the context.
template <class Element>
Ref<Element> ParseOpenXMLElement(XMLTag* tag, Object* context) {
    Ref<Element> element = make<Element>(tag);
    element->Parse(context);
    return element;
}

}  // namespace tsr

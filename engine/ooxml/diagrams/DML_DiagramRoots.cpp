/*
 * Turns the XML of a diagram's parts into trees of elements that stand over the tags they were
 * read from. A static Parse function takes the root tag, moves the document into a new root object
 * and walks the tag, and known children go by name to the Parse function of their own type. The
 * three definitions are walked through their ParseAttribute and ParseSubTag overrides, which fall
 * back to the base; the data model and the extension list take their children in ReadOwnSubTag.
 * The document has to outlive the elements and the kept items, which decides the member order and
 * what the destructors do.
 */
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"

#include <utility>

#include "engine/ooxml/ElementParse.h"
#include "engine/ooxml/diagrams/DML_DiagramColors.h"
#include "engine/ooxml/diagrams/DML_DiagramData.h"
#include "engine/ooxml/diagrams/DML_DiagramLayout.h"
#include "engine/ooxml/diagrams/DML_DiagramStyles.h"

namespace tsr {

namespace {

// A definition's root over the document's root element, walked through its hooks; nothing for a
// document with no root element.
template <class Root>
Ref<Root> parseDiagramDefinitionDocument(Ref<XMLDocument> document, Object* context) {
    if (!document || !document->GetRootTag()) return nullptr;
    // Fetched before the move below, because the local reference is given up there and can no
    // longer be asked for its root.
    XMLTag* root = document->GetRootTag();
    Ref<Root> definition = make<Root>(std::move(document), root);
    // Parse runs on the finished object, so the virtual calls reach the overrides of Root; called
    // from a base constructor they would not.
    definition->Parse(context);
    return definition;
}

// The fields, declared after the document, go before it by themselves; the items the base keeps
// must go too before the document that holds them is released.
void releaseKeptBeforeDocument(OpenXMLBase& root) {
    // Both lists belong to the base class, and C++ destroys a base after the members of the
    // derived class. Left alone, they would still hold items over tags of a document that
    // m_pXMLDocument had already let go.
    root.m_pUnrecognisedAttributes.removeAllObjects();
    root.m_pUnrecognisedSubTags.removeAllObjects();
}

// The attributes the three definitions share: their own namespace declarations are claimed and
// dropped, "minVer" and "uniqueId" read. False for any other name.
bool claimDiagramDefinitionAttribute(XMLAttribute* attribute, Ref<String>& minVer, Ref<String>& uniqueId) {
    // Returning true without storing anything is what drops the declaration: the caller stops
    // there, and the base never gets the attribute to keep.
    if (ElementParse::NameIs(attribute, u"xmlns:dgm") || ElementParse::NameIs(attribute, u"xmlns:a")) return true;
    if (ElementParse::NameIs(attribute, u"minVer")) {
        minVer = ElementParse::StringValue(attribute);
    } else if (ElementParse::NameIs(attribute, u"uniqueId")) {
        uniqueId = ElementParse::StringValue(attribute);
    } else {
        // Neither output is touched on this path, so the caller can pass the attribute on to the
        // base.
        return false;
    }
    return true;
}

}  // namespace

// --- extension list ---------------------------------------------------------------------------

DML_21_4_extLst::DML_21_4_extLst(XMLTag* tag) : DiagramMLBase(tag) {}
DML_21_4_extLst::~DML_21_4_extLst() = default;

Ref<DML_21_4_extLst> DML_21_4_extLst::ParseExtLst(XMLTag* tag, Object* context) {
    Ref<DML_21_4_extLst> element = make<DML_21_4_extLst>(tag);
    ElementParse::WalkOwn(*element, tag, context);
    return element;
}

void DML_21_4_extLst::ReadOwnSubTag(XMLTag* tag, Object*) {
    // Each match gets a bare element over its tag, and its content is not parsed here. The list
    // follows the order of the walk, which matters because the first entry is the one whose tag is
    // consulted later.
    if (ElementParse::NameIs(tag, u"a:ext")) m_pExts.push_back(make<OpenXMLBase>(tag));
}

// --- data model -------------------------------------------------------------------------------

DML_21_4_dataModel::DML_21_4_dataModel(Ref<XMLDocument> document, XMLTag* tag)
    : DiagramMLBase(tag), m_pXMLDocument(std::move(document)) {}
// The fields, declared after the document, go before it.
DML_21_4_dataModel::~DML_21_4_dataModel() = default;

// Entry for a model that is a part of its own. Unlike ParseDataModel, it needs a document, since
// the tag to walk comes from it.
Ref<DML_21_4_dataModel> DML_21_4_dataModel::ParseDataModelDocument(Ref<XMLDocument> document, Object* context) {
    if (!document || !document->GetRootTag()) return nullptr;
    // ParseDataModel takes its document by value, so the move may empty this reference before
    // other arguments are evaluated. Asking for the root inside that call could therefore work on
    // a null reference.
    XMLTag* root = document->GetRootTag();
    return ParseDataModel(std::move(document), root, context);
}

// The document is only stored here and not looked into, so null is accepted; the tag alone drives
// the walk.
Ref<DML_21_4_dataModel> DML_21_4_dataModel::ParseDataModel(Ref<XMLDocument> document, XMLTag* tag, Object* context) {
    Ref<DML_21_4_dataModel> model = make<DML_21_4_dataModel>(std::move(document), tag);
    ElementParse::WalkOwn(*model, tag, context);
    return model;
}

Ref<DML_21_4_dataModel> DML_21_4_dataModel::ParseDataModel(XMLTag* tag, Object* context) {
    // With no document held, the tags stay valid only as long as whoever owns the enclosing
    // document keeps it, so an embedded model must not outlive that owner.
    return ParseDataModel(nullptr, tag, context);
}

// Each child has a single field, so a repeated element replaces the one read before it. A name
// outside the list matches no branch and leaves the model unchanged.
void DML_21_4_dataModel::ReadOwnSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"dgm:bg")) {
        m_bg = DML_21_4_bg::ParseBg(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:cxnLst")) {
        m_cxnLst = DML_21_4_cxnLst::ParseCxnLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:extLst")) {
        m_extLst = DML_21_4_extLst::ParseExtLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:ptLst")) {
        m_ptLst = DML_21_4_ptLst::ParsePtLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:whole")) {
        m_whole = DML_21_4_whole::ParseWhole(tag, context);
    }
}

// --- layout definition ------------------------------------------------------------------------

DML_21_4_layoutDef::DML_21_4_layoutDef(Ref<XMLDocument> document, XMLTag* tag)
    : DiagramMLBase(tag), m_pXMLDocument(std::move(document)) {}
// A destructor's body runs before the members are destroyed, so m_pXMLDocument still holds the
// document while the base's items go.
DML_21_4_layoutDef::~DML_21_4_layoutDef() { releaseKeptBeforeDocument(*this); }

Ref<DML_21_4_layoutDef> DML_21_4_layoutDef::ParseLayoutDef(Ref<XMLDocument> document, Object* context) {
    return parseDiagramDefinitionDocument<DML_21_4_layoutDef>(std::move(document), context);
}

bool DML_21_4_layoutDef::ParseAttribute(XMLAttribute* attribute, Object* context) {
    // Only the layout definition reads this name; the colours and style definitions pass it to the
    // base.
    if (ElementParse::NameIs(attribute, u"defStyle")) {
        m_psDefStyle = ElementParse::StringValue(attribute);
        return true;
    }
    // True means the attribute is dealt with. For example, "uniqueId" fills m_psUniqueId and ends
    // here, while a name that the helper does not know reaches the base in the next line.
    if (claimDiagramDefinitionAttribute(attribute, m_psMinVer, m_psUniqueId)) return true;
    return DiagramMLBase::ParseAttribute(attribute, context);
}

// Title and description are single fields here, so the last one read stays. The colours and style
// definitions collect theirs in lists instead.
bool DML_21_4_layoutDef::ParseSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"dgm:catLst")) {
        m_catLst = DML_21_4_catLst::ParseCatLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:clrData")) {
        m_clrData = DML_21_4_clrData::ParseClrData(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:desc")) {
        m_desc = DML_21_4_desc::ParseDesc(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:extLst")) {
        m_extLst = DML_21_4_extLst::ParseExtLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:layoutNode")) {
        m_layoutNode = DML_21_4_layoutNode::ParseLayoutNode(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:sampData")) {
        m_sampData = DML_21_4_sampData::ParseSampData(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:styleData")) {
        m_styleData = DML_21_4_styleData::ParseStyleData(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:title")) {
        m_title = DML_21_4_title::ParseTitle(tag, context);
    } else {
        // The base's answer is returned as it is. Sending unknown children there is what keeps
        // them; a branch that returned true without storing the tag would lose it.
        return DiagramMLBase::ParseSubTag(tag, context);
    }
    return true;
}

// --- colours definition -----------------------------------------------------------------------

DML_21_4_colorsDef::DML_21_4_colorsDef(Ref<XMLDocument> document, XMLTag* tag)
    : DiagramMLBase(tag), m_pXMLDocument(std::move(document)) {}
DML_21_4_colorsDef::~DML_21_4_colorsDef() { releaseKeptBeforeDocument(*this); }

Ref<DML_21_4_colorsDef> DML_21_4_colorsDef::ParseColorsDef(Ref<XMLDocument> document, Object* context) {
    return parseDiagramDefinitionDocument<DML_21_4_colorsDef>(std::move(document), context);
}

bool DML_21_4_colorsDef::ParseAttribute(XMLAttribute* attribute, Object* context) {
    if (claimDiagramDefinitionAttribute(attribute, m_psMinVer, m_psUniqueId)) return true;
    return DiagramMLBase::ParseAttribute(attribute, context);
}

bool DML_21_4_colorsDef::ParseSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"dgm:catLst")) {
        // The colours definition has a category list type of its own, although the element name is
        // the same as in the layout and style definitions.
        m_catLst = DML_21_4_4_2_catLst::Parse4_2_catLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:desc")) {
        // Appended, not assigned, so two "dgm:desc" children give two entries in the order they
        // are met. Style labels and titles work the same way.
        m_pDescs.push_back(DML_21_4_desc::ParseDesc(tag, context));
    } else if (ElementParse::NameIs(tag, u"dgm:extLst")) {
        m_extLst = DML_21_4_extLst::ParseExtLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:styleLbl")) {
        m_pStyleLbls.push_back(DML_21_4_styleLbl::ParseStyleLbl(tag, context));
    } else if (ElementParse::NameIs(tag, u"dgm:title")) {
        m_pTitles.push_back(DML_21_4_title::ParseTitle(tag, context));
    } else {
        return DiagramMLBase::ParseSubTag(tag, context);
    }
    return true;
}

// --- style definition -------------------------------------------------------------------------

DML_21_4_styleDef::DML_21_4_styleDef(Ref<XMLDocument> document, XMLTag* tag)
    : DiagramMLBase(tag), m_pXMLDocument(std::move(document)) {}
// The kept items have to go here, as in the other two definitions, because the base would release
// them only after the document.
DML_21_4_styleDef::~DML_21_4_styleDef() { releaseKeptBeforeDocument(*this); }

Ref<DML_21_4_styleDef> DML_21_4_styleDef::ParseStyleDef(Ref<XMLDocument> document, Object* context) {
    return parseDiagramDefinitionDocument<DML_21_4_styleDef>(std::move(document), context);
}

bool DML_21_4_styleDef::ParseAttribute(XMLAttribute* attribute, Object* context) {
    if (claimDiagramDefinitionAttribute(attribute, m_psMinVer, m_psUniqueId)) return true;
    return DiagramMLBase::ParseAttribute(attribute, context);
}

bool DML_21_4_styleDef::ParseSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"dgm:catLst")) {
        m_catLst = DML_21_4_catLst::ParseCatLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:desc")) {
        m_pDescs.push_back(DML_21_4_desc::ParseDesc(tag, context));
    } else if (ElementParse::NameIs(tag, u"dgm:extLst")) {
        m_extLst = DML_21_4_extLst::ParseExtLst(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:scene3d")) {
        m_scene3d = DML_21_4_scene3d::ParseScene3d(tag, context);
    } else if (ElementParse::NameIs(tag, u"dgm:styleLbl")) {
        // The same element name as in the colours definition, but another type: the tag name alone
        // does not tell which class parses it, the enclosing definition does.
        m_pStyleLbls.push_back(DML_21_4_5_10_styleLbl::Parse5_10_styleLbl(tag, context));
    } else if (ElementParse::NameIs(tag, u"dgm:title")) {
        m_pTitles.push_back(DML_21_4_title::ParseTitle(tag, context));
    } else {
        return DiagramMLBase::ParseSubTag(tag, context);
    }
    return true;
}

}  // namespace tsr

#pragma once
// The roots of a diagram's four parts (data, layout definition, colours definition, style
// definition) and the diagram extension list. A root parsed from a part takes over the caller's
// reference to the part's document: every element of the tree stands over a tag of that document
// without owning it, so the document lives exactly as long as the tree. A null document, or one
// with no root element, gives no root at all.
//
// The data model and the extension list read only the names they know and drop everything else;
// the three definitions keep what they do not read, like the rest of their trees. No diagram
// element writes XML.
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/OpenXMLBase.h"

namespace tsr {

class DML_21_4_4_2_catLst;
class DML_21_4_5_10_styleLbl;
class DML_21_4_bg;
class DML_21_4_catLst;
class DML_21_4_clrData;
class DML_21_4_cxnLst;
class DML_21_4_desc;
class DML_21_4_layoutNode;
class DML_21_4_ptLst;
class DML_21_4_sampData;
class DML_21_4_scene3d;
class DML_21_4_styleData;
class DML_21_4_styleLbl;
class DML_21_4_title;
class DML_21_4_whole;

// Each "a:ext" is held tag-only: the drawing part's relationship is read from the first one's tag.
class DML_21_4_extLst : public DiagramMLBase {
public:
    explicit DML_21_4_extLst(XMLTag* tag);
    ~DML_21_4_extLst() override;
    static Ref<DML_21_4_extLst> ParseExtLst(XMLTag* tag, Object* context);
    void ReadOwnSubTag(XMLTag* tag, Object* context);
    void CreateXMLTag(XMLTag*) override {}

    std::vector<Ref<OpenXMLBase>> m_pExts;
};

class DML_21_4_dataModel : public DiagramMLBase {
public:
    // The document is held as given (no further reference taken); null for a model embedded in
    // another part.
    DML_21_4_dataModel(Ref<XMLDocument> document, XMLTag* tag);
    explicit DML_21_4_dataModel(XMLTag* tag) : DML_21_4_dataModel(nullptr, tag) {}
    ~DML_21_4_dataModel() override;
    static Ref<DML_21_4_dataModel> ParseDataModelDocument(Ref<XMLDocument> document, Object* context);
    static Ref<DML_21_4_dataModel> ParseDataModel(Ref<XMLDocument> document, XMLTag* tag, Object* context);
    // A model embedded in a layout definition: over the tag, holding no document.
    static Ref<DML_21_4_dataModel> ParseDataModel(XMLTag* tag, Object* context);
    void ReadOwnSubTag(XMLTag* tag, Object* context);
    void CreateXMLTag(XMLTag*) override {}

    Ref<XMLDocument> m_pXMLDocument;
    Ref<DML_21_4_bg> m_bg;
    Ref<DML_21_4_cxnLst> m_cxnLst;
    Ref<DML_21_4_extLst> m_extLst;
    Ref<DML_21_4_ptLst> m_ptLst;
    Ref<DML_21_4_whole> m_whole;
};

class DML_21_4_layoutDef : public DiagramMLBase {
public:
    DML_21_4_layoutDef(Ref<XMLDocument> document, XMLTag* tag);
    ~DML_21_4_layoutDef() override;
    static Ref<DML_21_4_layoutDef> ParseLayoutDef(Ref<XMLDocument> document, Object* context);
    bool ParseAttribute(XMLAttribute* attribute, Object* context) override;
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    void CreateXMLTag(XMLTag*) override {}

    Ref<XMLDocument> m_pXMLDocument;
    Ref<String> m_psDefStyle;
    Ref<String> m_psMinVer;
    Ref<String> m_psUniqueId;
    Ref<DML_21_4_catLst> m_catLst;
    Ref<DML_21_4_clrData> m_clrData;
    Ref<DML_21_4_desc> m_desc;
    Ref<DML_21_4_extLst> m_extLst;
    Ref<DML_21_4_layoutNode> m_layoutNode;
    Ref<DML_21_4_sampData> m_sampData;
    Ref<DML_21_4_styleData> m_styleData;
    Ref<DML_21_4_title> m_title;
};

class DML_21_4_colorsDef : public DiagramMLBase {
public:
    DML_21_4_colorsDef(Ref<XMLDocument> document, XMLTag* tag);
    ~DML_21_4_colorsDef() override;
    static Ref<DML_21_4_colorsDef> ParseColorsDef(Ref<XMLDocument> document, Object* context);
    bool ParseAttribute(XMLAttribute* attribute, Object* context) override;
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    void CreateXMLTag(XMLTag*) override {}

    Ref<XMLDocument> m_pXMLDocument;
    Ref<String> m_psMinVer;
    Ref<String> m_psUniqueId;
    Ref<DML_21_4_4_2_catLst> m_catLst;
    std::vector<Ref<DML_21_4_desc>> m_pDescs;
    Ref<DML_21_4_extLst> m_extLst;
    std::vector<Ref<DML_21_4_styleLbl>> m_pStyleLbls;
    std::vector<Ref<DML_21_4_title>> m_pTitles;
};

class DML_21_4_styleDef : public DiagramMLBase {
public:
    DML_21_4_styleDef(Ref<XMLDocument> document, XMLTag* tag);
    ~DML_21_4_styleDef() override;
    static Ref<DML_21_4_styleDef> ParseStyleDef(Ref<XMLDocument> document, Object* context);
    bool ParseAttribute(XMLAttribute* attribute, Object* context) override;
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    void CreateXMLTag(XMLTag*) override {}

    Ref<XMLDocument> m_pXMLDocument;
    Ref<String> m_psMinVer;
    Ref<String> m_psUniqueId;
    Ref<DML_21_4_catLst> m_catLst;
    std::vector<Ref<DML_21_4_desc>> m_pDescs;
    Ref<DML_21_4_extLst> m_extLst;
    Ref<DML_21_4_scene3d> m_scene3d;
    std::vector<Ref<DML_21_4_5_10_styleLbl>> m_pStyleLbls;
    std::vector<Ref<DML_21_4_title>> m_pTitles;
};

}  // namespace tsr

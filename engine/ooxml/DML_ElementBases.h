#pragma once
// The section bases of the DrawingML element classes and the extension list that every section
// shares. Each element class descends from the base of the section that defines its element.
// Element objects of the DrawingML family are a read model: documents are saved from their XML
// trees, so the section bases write nothing, and a class that must write says so itself.
#include "engine/ooxml/OpenXMLBase.h"

namespace tsr {

class DML_20_1_2_2_extLst;

// DrawingML main: shapes, colours, media, styles and themes, 3-D, theme parts, transforms, fills
// and effects, geometry.
class DML_20_1_Base : public DrawingMLBase {
public:
    using DrawingMLBase::DrawingMLBase;
    void CreateXMLTag(XMLTag* parent) override;
};

// Picture.
class DML_20_2_Base : public DrawingMLBase {
public:
    using DrawingMLBase::DrawingMLBase;
    void CreateXMLTag(XMLTag* parent) override;
};

// Locked canvas.
class DML_20_3_Base : public DrawingMLBase {
public:
    using DrawingMLBase::DrawingMLBase;
    void CreateXMLTag(XMLTag* parent) override;
};

// Word-processing drawing.
class WML_20_4_Base : public DrawingMLBase {
public:
    using DrawingMLBase::DrawingMLBase;
    void CreateXMLTag(XMLTag* parent) override;
};

// Spreadsheet drawing.
class SML_20_5_Base : public DrawingMLBase {
public:
    using DrawingMLBase::DrawingMLBase;
    void CreateXMLTag(XMLTag* parent) override;
};

// DrawingML text: every element of the text section may carry an extension list, read here
// unless the element's own class reads "a:extLst" first.
class DML_21_1_Base : public DrawingMLBase {
public:
    explicit DML_21_1_Base(XMLTag* tag);
    ~DML_21_1_Base() override;
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    void CreateXMLTag(XMLTag* parent) override;

    Ref<DML_20_1_2_2_extLst> m_extLst_;
};

// "a:extLst": its "a:ext" children stay kept child tags in document order, so no extension object
// is ever made from a list; readers search the kept tags.
class DML_20_1_2_2_extLst : public DML_20_1_Base {
public:
    using DML_20_1_Base::DML_20_1_Base;
    static Ref<DML_20_1_2_2_extLst> ParseExtLst(XMLTag* tag, Object* context);
};

// "a:ext": its URI and content are kept as unrecognised.
class DML_20_1_2_2_ext : public DML_20_1_Base {
public:
    using DML_20_1_Base::DML_20_1_Base;
    static Ref<DML_20_1_2_2_ext> ParseExt(XMLTag* tag, Object* context);
};

}  // namespace tsr

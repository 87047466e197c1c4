#pragma once
// The two effect classes that write a tag of their own, where every other DrawingML element class
// writes nothing. Nothing in the system calls either writer; they are kept so that an effect graph
// or an effect reference can be added to a tree being written.
#include "engine/ooxml/DML_ChoiceBases.h"

namespace tsr {

// "a:effectDag": its "type", "name" and effects stay kept, as in every effect container. Writing
// adds an empty "a:effectDag" under the parent and makes it the object's tag: neither the kept
// attributes nor the kept effects are written.
class DML_20_1_8_effectDag : public DML_20_1_EffectContainerBase {
public:
    using DML_20_1_EffectContainerBase::DML_20_1_EffectContainerBase;
    static Ref<DML_20_1_8_effectDag> ParseEffectDag(XMLTag* tag, Object* context);
    void CreateXMLTag(XMLTag* parent) override;
};

// "a:effect", a reference to an effect of the style matrix. It names its tag "a:effect" whatever
// tag it was made over, and writes through the base writer: that tag with the value and the kept
// attributes and children, but not "ref", which only the field holds.
class DML_20_1_8_effect : public DML_20_1_Base {
public:
    explicit DML_20_1_8_effect(XMLTag* tag);
    ~DML_20_1_8_effect() override;
    static Ref<DML_20_1_8_effect> ParseEffect(XMLTag* tag, Object* context);
    bool ParseAttribute(XMLAttribute* attribute, Object* context) override;
    void CreateXMLTag(XMLTag* parent) override;

    Ref<String> m_psRef;
};

}  // namespace tsr

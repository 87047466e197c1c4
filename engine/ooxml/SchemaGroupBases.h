#pragma once
// The roots of the schema's element groups, attribute groups and complex types. They stand outside
// the element classes: a group object is made over no tag and keeps nothing, so it holds no name,
// value or kept lists. The group classes themselves are generated (SchemaGroups.h); the one
// complex type in use is the chart text body (A4_1_CT_TextBody.h).
#include "engine/containers/XMLTag.h"
#include "platform/foundation/Object.h"

namespace tsr {

// Element groups: a child offered to a group is answered false and neither stored nor kept.
class EG_Base : public Object {
public:
    virtual bool ParseSubTag(XMLTag* tag, Object* context);
    virtual void AddSubTags(XMLTag* tag);
};

// Attribute groups: an attribute offered to a group is answered false and neither stored nor kept.
class AG_Base : public Object {
public:
    virtual bool ParseAttribute(XMLAttribute* attribute, Object* context);
    virtual void AddAttributes(XMLTag* tag);
};

// Complex types: the root answers false to every child, so a derived type that takes a child
// says so itself.
class CT_Base : public Object {
public:
    virtual bool ParseSubTag(XMLTag* tag, Object* context);
    virtual void AddSubTags(XMLTag* tag);
};

}  // namespace tsr

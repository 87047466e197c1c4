#pragma once
// The base of the wrappers over a property element ("w:rPr", "w:pPr", "w:sectPr", the table
// property elements): it holds the element, reads its children once into cached values, and
// writes every change straight into the element, creating it when a setter first needs it.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class XMLTag;

class DOCXPropertiesBase : public Object {
public:
    // Made for every run and paragraph read, as the part objects are.
    TSR_SMALL_OBJECT_POOLED
    DOCXPropertiesBase() = default;
    ~DOCXPropertiesBase() override;

    // The prefix of the children; none for the base.
    virtual Ref<String> GetNamespace() const;
    // Whether the properties element exists.
    virtual bool HasProperties() const;
    // Reads the children unless they were read already and force is false.
    void Setup_(bool force);
    virtual void DoSetup();
    // Creates the properties element when it is missing; the base has nowhere to put one.
    virtual void SetupXMLPropertiesTag();
    // -1 without a right-to-left element; else 0 when its "w:val" is exactly "0", 1 otherwise.
    int32_t GetRTL() const;
    // -1 removes the right-to-left element; 1 makes it a bare element (on), any other value
    // writes "w:val" "0". A missing element is made as "w:bidi" at the end of the properties.
    void SetRTL(int32_t value);

    // The properties element in the part's tree; none while the owner has none.
    XMLTag* m_pXMLPropertiesTag = nullptr;
    bool m_bSetup = false;
    XMLTag* m_pXMLRTLTag = nullptr;
};

}  // namespace tsr

#pragma once
// The entries of the function picker: a group of functions, and one function with its
// description. Lists of them are built afresh for every picker request and belong to the caller.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class FunctionGroup : public Object {
public:
    // The name is copied.
    FunctionGroup(int32_t group, const String* name);

    int32_t GetFunctionGroup() const { return m_eFunctionGroup; }
    String* GetName() const { return m_psName.get(); }

    int32_t m_eFunctionGroup;
    Ref<String> m_psName;
};

class FunctionDetails : public Object {
public:
    // Takes over the name; the description (may be null) is copied.
    FunctionDetails(int32_t function, Ref<String> name, const String* description);

    int32_t GetFunction() const { return m_eFunction; }
    String* GetName() const { return m_psName.get(); }
    String* GetDescription() const { return m_psDescription.get(); }

    int32_t m_eFunction;
    Ref<String> m_psName;
    Ref<String> m_psDescription;
};

}  // namespace tsr

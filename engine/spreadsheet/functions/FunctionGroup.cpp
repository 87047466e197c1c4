/*
 * Builds the picker's entries: a missing group name or description stays null, while a function's
 * name is moved in unchanged.
 */
#include "engine/spreadsheet/functions/FunctionGroup.h"

namespace tsr {

FunctionGroup::FunctionGroup(int32_t group, const String* name)
    : m_eFunctionGroup(group), m_psName(name ? name->copy() : nullptr) {}

FunctionDetails::FunctionDetails(int32_t function, Ref<String> name, const String* description)
    : m_eFunction(function), m_psName(std::move(name)), m_psDescription(description ? description->copy() : nullptr) {}

}  // namespace tsr

#pragma once
// What an element object keeps unrecognised, by name, for tests that state it in one line: the
// names in order, separated by spaces, or "(null)" while the list was never made.
#include <string>

#include "engine/ooxml/OpenXMLBase.h"

namespace tsr::testing {

inline std::string KeptAttributeNames(const OpenXMLBase* element) {
    const OpenXMLKeptAttributes* kept = element->GetUnrecognisedAttributes();
    if (!kept) return "(null)";
    std::string names;
    for (XMLAttribute* attribute : *kept) names += (names.empty() ? "" : " ") + attribute->GetName_()->toUTF8();
    return names;
}

inline std::string KeptChildNames(const OpenXMLBase* element) {
    const OpenXMLKeptSubTags* kept = element->GetUnrecognisedSubTags();
    if (!kept) return "(null)";
    std::string names;
    for (XMLTag* tag : *kept) names += (names.empty() ? "" : " ") + tag->GetName_()->toUTF8();
    return names;
}

}  // namespace tsr::testing

#pragma once
// The switches a parse reads. Only the default for keeping white space changes what the
// parser does; the other two are kept for callers that set them.
#include "platform/foundation/Object.h"

namespace tsr {

class XMLParserOptions : public Object {
public:
    XMLParserOptions() = default;  // init

    bool m_bAllowAttributesWithoutValues = false;
    bool m_bForceQuotedAttributeValues = true;
    bool m_bDefaultPreserveSpaces = false;
};

}  // namespace tsr

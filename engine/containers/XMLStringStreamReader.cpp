#include "engine/containers/XMLStringStreamReader.h"

namespace tsr {

XMLStringStreamReader::XMLStringStreamReader(const String* xml) {
    if (!xml) return;
    m_psXML = const_cast<String*>(xml);
    m_iLength = static_cast<int32_t>(xml->length());
}

bool XMLStringStreamReader::ReadChar(char16_t* out) {
    if (m_iPosition >= m_iLength) return false;
    if (out) *out = m_psXML->data()[m_iPosition++];
    return true;
}

}  // namespace tsr

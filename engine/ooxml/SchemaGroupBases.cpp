/*
 * Gives the three schema roots their defaults: whatever is offered is declined, and nothing is
 * written.
 */
#include "engine/ooxml/SchemaGroupBases.h"

namespace tsr {

bool EG_Base::ParseSubTag(XMLTag*, Object*) { return false; }
void EG_Base::AddSubTags(XMLTag*) {}

bool AG_Base::ParseAttribute(XMLAttribute*, Object*) { return false; }
void AG_Base::AddAttributes(XMLTag*) {}

bool CT_Base::ParseSubTag(XMLTag*, Object*) { return false; }
void CT_Base::AddSubTags(XMLTag*) {}

}  // namespace tsr

#include "engine/foundation/ObjectRef.h"

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

bool ObjectRef::RefIsNull() const { return RirizoReruzu::IsNull(m_pObject.get()); }

}  // namespace tsr

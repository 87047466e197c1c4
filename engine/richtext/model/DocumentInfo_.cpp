#include "engine/richtext/model/DocumentInfo_.h"

#include "engine/formats/doc/DocOfficeArt.h"

namespace tsr {

DocumentInfo_::DocumentInfo_() { m_pReadWriteHelper_ = make<DOCReadWriteHelper>(); }

}  // namespace tsr

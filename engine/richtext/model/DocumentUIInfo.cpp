#include "engine/richtext/model/DocumentUIInfo.h"

namespace tsr {

DocumentUIInfo::DocumentUIInfo() = default;

DocumentUIInfo::~DocumentUIInfo() = default;

void DocumentUIInfo::Progress(int32_t progress) { m_iProgress = progress; }

// Through Progress, so that a subclass sees every step; the count wraps rather than overflowing.
void DocumentUIInfo::StepProgress() { Progress(static_cast<int32_t>(static_cast<uint32_t>(m_iProgress) + 1u)); }

}  // namespace tsr

#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr {

WorkbookUIInfo::WorkbookUIInfo() = default;

WorkbookUIInfo::~WorkbookUIInfo() = default;

void WorkbookUIInfo::Progress(int32_t progress) { m_iProgress = progress; }

// Stepping goes through Progress so that a subclass sees every step; the count wraps rather than
// overflowing on a pathological number of steps.
void WorkbookUIInfo::StepProgress() { Progress(static_cast<int32_t>(static_cast<uint32_t>(m_iProgress) + 1u)); }

}  // namespace tsr

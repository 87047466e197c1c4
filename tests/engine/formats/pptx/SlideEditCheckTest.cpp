// The slide show's edit check (fuzz/FuzzSlideEdit.h) over seeded random scripts in both file
// forms: after every edit the model holds the script's record of the slides, every save reads
// back holding it, and every tenth save holds it for lxml (.pptx) and LibreOffice (.ppt).
#include "fuzz/FuzzSlideEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(SlideEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".pptx", ".ppt", 300, 10, fuzzing::RunSlideEditScript);
}

}  // namespace
}  // namespace tsr

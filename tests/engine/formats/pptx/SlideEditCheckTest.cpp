// The slide show's edit check (fuzz/FuzzSlideEdit.h) over seeded random scripts in both file
// forms: after every edit the model holds the script's record of the slides, and every save reads
// back holding it.
#include "fuzz/FuzzSlideEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(SlideEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".pptx", ".ppt", 300, fuzzing::RunSlideEditScript);
}

}  // namespace
}  // namespace tsr

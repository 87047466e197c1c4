// The word processor's edit check (fuzz/FuzzWordEdit.h) over seeded random scripts in both file
// forms: after every edit the model shows the script's record of the text, and every save reads
// back showing it.
#include "fuzz/FuzzWordEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(WordEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".docx", ".doc", 300, fuzzing::RunWordEditScript);
}

}  // namespace
}  // namespace tsr

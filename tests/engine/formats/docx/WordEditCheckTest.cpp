// The word processor's edit check (fuzz/FuzzWordEdit.h) over seeded random scripts in both file
// forms: after every edit the model shows the script's record of the text, every save reads back
// showing it, and every tenth save shows it to python-docx and to olefile's reading of a .doc.
#include "fuzz/FuzzWordEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(WordEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".docx", ".doc", 300, 10, fuzzing::RunWordEditScript);
}

}  // namespace
}  // namespace tsr

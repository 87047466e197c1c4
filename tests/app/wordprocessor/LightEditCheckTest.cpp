// The light word processor's edit check (fuzz/FuzzLightEdit.h) over seeded random scripts in both
// file forms: after every edit the light document shows the script's record, every save reads back
// showing it (through the engine's .docx reader, or the text import in the file's own form), and
// every tenth save shows it to python-docx or to Python's own decoding of the text file.
#include "fuzz/FuzzLightEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(LightEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".docx", ".txt", 300, 10, fuzzing::RunLightEditScript);
}

}  // namespace
}  // namespace tsr

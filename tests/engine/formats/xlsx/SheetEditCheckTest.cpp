// The spreadsheet's edit check (fuzz/FuzzSheetEdit.h) over seeded random scripts in both file
// forms: after every edit the model holds the script's record of the sheets and cells, every save
// reads back holding it, and every tenth save holds it for openpyxl and xlrd.
#include "fuzz/FuzzSheetEdit.h"
#include "tests/support/EditCheckRuns.h"

namespace tsr {
namespace {

TEST(SheetEditCheck, SeededScriptsReadBackAsTheirRecordInBothForms) {
    testing::RunSeededEditChecks(".xlsx", ".xls", 400, 10, fuzzing::RunSheetEditScript);
}

}  // namespace
}  // namespace tsr

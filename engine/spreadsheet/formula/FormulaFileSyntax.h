#pragma once
// Formula text as files hold it. The editor shows formulas with the separators the engine was
// given (a list separator of ";" and a decimal comma in many places: ROUND(F2/3;2), 0,5), but a
// file's formulas always use "," between arguments and "." in numbers. While a Scope lives, the
// edit texts built on this thread are the file's; everywhere else they stay the editor's.
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {
class CalculatedCell;
}

namespace tsr::FormulaFileSyntax {

class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_bOuter;
};

bool IsActive();
// "," inside a Scope, the engine's list separator outside.
char16_t ListSeparator();
// The node's formula in file syntax, without "=".
Ref<String> GetFileFormulaString(CalculatedCell* node);

}  // namespace tsr::FormulaFileSyntax

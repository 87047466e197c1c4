#pragma once
// The platform log: sparse diagnostics to standard error. Never given secrets.
#include <string_view>

namespace tsr {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogText(std::string_view text);
// Whether the log writes at all; a program that reports each failure in its own words switches
// it off, so its standard error holds only those reports.
void SetLogEnabled(bool enabled);

}  // namespace tsr

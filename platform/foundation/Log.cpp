#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tsr {
namespace {
std::mutex logMutex;
std::atomic<bool> logEnabled{true};
}  // namespace

void SetLogEnabled(bool enabled) { logEnabled = enabled; }

void Log(const char* format, ...) {
    if (!logEnabled) return;
    std::lock_guard<std::mutex> lock(logMutex);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void LogText(std::string_view text) {
    if (!logEnabled) return;
    std::lock_guard<std::mutex> lock(logMutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace tsr

/*
 * Keeps one status line on standard error: Stage sets its text and restarts the count, Progress
 * hands the step to the base class and redraws, and Finish erases it.
 */
#include "cli/ConsoleProgress.h"

#include <unistd.h>

#include <cstdio>

namespace tsr {

ConsoleProgress::ConsoleProgress(bool enabled) : m_enabled(enabled) {}

ConsoleProgress::~ConsoleProgress() { Finish(); }

bool ConsoleProgress::StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ConsoleProgress::Stage(const std::string& text) {
    m_stage = text;
    m_iProgress = 0;
    m_iProgressExtent = 0;
    m_lastPercent = -1;
    // Forced, so a new stage shows even within 100 ms of the last drawing.
    Draw(true);
}

void ConsoleProgress::Progress(int32_t progress) {
    WorkbookUIInfo::Progress(progress);
    Draw(false);
}

void ConsoleProgress::Draw(bool force) {
    if (!m_enabled) return;
    int percent = -1;
    if (m_iProgressExtent > 0 && m_iProgress >= 0) {
        // Widened first: 30,000,000 steps times 100 overflows 32 bits. A count past the extent
        // shows as 100.
        const int64_t scaled = int64_t(m_iProgress) * 100 / m_iProgressExtent;
        percent = int(scaled > 100 ? 100 : scaled);
    }
    // Redrawing a terminal line for every record would cost more than the reading itself.
    const auto now = std::chrono::steady_clock::now();
    if (!force && (percent == m_lastPercent || now - m_lastDraw < std::chrono::milliseconds(100))) return;
    m_lastPercent = percent;
    m_lastDraw = now;
    if (percent >= 0) {
        std::fprintf(stderr, "\r\033[K%s… %d%%", m_stage.c_str(), percent);
    } else {
        std::fprintf(stderr, "\r\033[K%s…", m_stage.c_str());
    }
    std::fflush(stderr);
    m_drawn = true;
}

void ConsoleProgress::Finish() {
    // Makes a second call harmless, as when the destructor follows an explicit Finish.
    if (!m_drawn) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
}

}  // namespace tsr

#pragma once
// Progress of long work on standard error, shown only when it is a terminal: a stage name and,
// where the reader or writer reports steps, a percentage, redrawn in place on one line.
#include <chrono>
#include <string>

#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr {

class ConsoleProgress : public WorkbookUIInfo {
public:
    explicit ConsoleProgress(bool enabled);
    ~ConsoleProgress() override;

    // Starts a stage ("reading big.xls"); the step count starts again from zero.
    void Stage(const std::string& text);
    // Clears the line so later output starts clean.
    void Finish();
    void Progress(int32_t progress) override;

    static bool StandardErrorIsTerminal();

private:
    void Draw(bool force);

    bool m_enabled;
    bool m_drawn = false;
    std::string m_stage;
    int m_lastPercent = -1;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace tsr

#pragma once
// Runs the built tessary program as a child process, the way a shell would, and collects what it
// printed and its exit status.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct TessaryRun {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
    bool echoAfterExit = false;  // on a terminal: whether it echoes typing once the program ended
    long peakKilobytes = 0;  // the program's peak resident memory (RunTessary only)
};

using Environment = std::vector<std::pair<std::string, std::string>>;

std::string TessaryPath();
// Standard input is /dev/null, so the program never finds a terminal to prompt on;
// TESSARY_PASSWORD is set only when environment names it; a variable it names replaces the
// inherited one.
// program: another copy of the program to run in place of the built one.
TessaryRun RunTessary(const std::vector<std::string>& arguments, const Environment& environment = {},
                      const std::string& program = {});
// Runs the program on a pseudo-terminal, answering the first prompt that contains promptText
// with answer (or, with interrupt, sending the program SIGTERM instead); everything the terminal
// showed ends up in out.
TessaryRun RunTessaryOnTerminal(const std::vector<std::string>& arguments, const std::string& promptText,
                                const std::string& answer, bool interrupt = false);

// A file of tests/fixtures/cli.
std::string Fixture(const std::string& name);

// What a command printed, line by line, without the line ends; text after the last one is left out.
inline std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Text as a text export's reader compares it: lines with white space runs made one space and
// trimmed, blank lines and a byte-order mark left out.
std::vector<std::string> NormalisedTextLines(const std::string& text);
// The lines joined by single spaces, for a failure message.
std::string JoinedTextLines(const std::vector<std::string>& lines);

}  // namespace tsr::testing

// The formats table of `tessary --help` and the one in README.md say the same, and both say what the
// program does: every "yes" is a command that succeeds on a file of that kind, every dash one that
// fails with a message.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"

namespace tsr::testing {
namespace {

// A table as the commands of its header (cat, info, then each extension convert writes) and, for
// each kind of file, whether each of them works.
struct FormatsTable {
    std::vector<std::string> commands;
    std::map<std::string, std::vector<bool>> rows;
};

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    return result;
}

// The help's block: a header line "  file  cat  info  convert to .xlsx …", then one line per kind
// of file, "yes" or "-" under each command, up to a blank line.
FormatsTable HelpTable(const std::string& help) {
    FormatsTable table;
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line) && line.rfind("  file ", 0) != 0) {
    }
    for (const std::string& word : SplitWords(line)) {
        if (word != "file" && word != "convert" && word != "to") table.commands.push_back(word);
    }
    while (std::getline(lines, line) && !line.empty()) {
        std::vector<std::string> words = SplitWords(line);
        if (words.empty()) break;
        std::vector<bool>& row = table.rows[words.front()];
        for (size_t i = 1; i < words.size(); ++i) {
            EXPECT_TRUE(words[i] == "yes" || words[i] == "-") << line;
            row.push_back(words[i] == "yes");
        }
    }
    return table;
}

std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '|') {
            cell += line[i];
            continue;
        }
        const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        cell.clear();
    }
    return cells;
}

// The first (or last) word in backquotes of a cell: "`.xlsx`: plain, …" gives ".xlsx", and the
// last of "`convert` to `.xls`" is ".xls".
std::string QuotedWord(const std::string& cell, bool last = false) {
    const size_t close = last ? cell.rfind('`') : cell.find('`', cell.find('`') + 1);
    if (close == std::string::npos || close == 0) return std::string();
    const size_t open = last ? cell.rfind('`', close - 1) : cell.find('`');
    return open == std::string::npos ? std::string() : cell.substr(open + 1, close - open - 1);
}

// README's table: the Markdown table whose header names `cat` and `info`; each cell after the
// first is "yes" or a dash.
FormatsTable ReadmeTable(const std::string& readme) {
    FormatsTable table;
    std::istringstream lines(readme);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("|", 0) == 0 && line.find("`cat`") != std::string::npos &&
            line.find("`info`") != std::string::npos)
            break;
    }
    const std::vector<std::string> header = SplitCells(line);
    for (size_t i = 1; i < header.size(); ++i) table.commands.push_back(QuotedWord(header[i], true));
    std::getline(lines, line);  // |---|---|…
    while (std::getline(lines, line) && line.rfind("|", 0) == 0) {
        const std::vector<std::string> cells = SplitCells(line);
        if (cells.empty()) break;
        std::vector<bool>& row = table.rows[QuotedWord(cells.front())];
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_TRUE(cells[i] == "yes" || cells[i] == "—") << line;
            row.push_back(cells[i] == "yes");
        }
    }
    return table;
}

TEST(TessaryFormatsTable, ReadmeSaysWhatHelpSays) {
    const TessaryRun help = RunTessary({"--help"});
    ASSERT_EQ(help.status, 0);
    const FormatsTable fromHelp = HelpTable(help.out);
    const FormatsTable fromReadme = ReadmeTable(ReadFileText(std::string(TSR_SOURCE_DIR) + "/README.md"));
    EXPECT_EQ(fromHelp.commands, (std::vector<std::string>{"cat", "info", ".xlsx", ".xls", ".csv", ".doc", ".docx",
                                                           ".txt", ".png", ".svg", ".pdf", ".pptx", ".ppt"}));
    EXPECT_EQ(fromReadme.commands, fromHelp.commands);
    ASSERT_FALSE(fromHelp.rows.empty());
    EXPECT_EQ(fromReadme.rows, fromHelp.rows);
    for (const auto& [kind, row] : fromHelp.rows) EXPECT_EQ(row.size(), fromHelp.commands.size()) << kind;
}

// Each kind of file of the table, run through every command: a "yes" succeeds, a dash fails with
// status 1 and one line on standard error.
TEST(TessaryFormatsTable, EachEntryIsWhatTheProgramDoes) {
    const TessaryRun help = RunTessary({"--help"});
    const FormatsTable table = HelpTable(help.out);
    TemporaryFolder folder;
    const std::string csv = folder.native("in.csv");
    WriteFileText(csv, "a,1\nb,=B1*2\n");
    const std::string txt = folder.native("in.txt");
    WriteFileText(txt, "Caf\xC3\xA9\r\nnotes\n");
    const std::map<std::string, std::string> samples = {
        {".xlsx", FixturePath("xlsx/lo.xlsx")},
        {".xls", Fixture("values.xls")},
        {".csv", csv},
        {".txt", txt},
        {".doc", FixturePath("doc/lo_conversion.doc")},
        {".docx", FixturePath("docx/lo_package.docx")},
        {".pptx", FixturePath("pptx/lo_deck.pptx")},
        {".ppt", FixturePath("ppt/features.ppt")},
        {".wmf", FixturePath("drawing/wmf/shapes.wmf")},
        {".emf", FixturePath("drawing/emf/shapes.emf")},
    };
    for (const auto& [kind, works] : table.rows) {
        const auto sample = samples.find(kind);
        ASSERT_NE(sample, samples.end()) << "no sample file for " << kind;
        for (size_t i = 0; i < table.commands.size() && i < works.size(); ++i) {
            const std::string& command = table.commands[i];
            std::vector<std::string> arguments = {command, sample->second};
            if (command.front() == '.') arguments = {"convert", sample->second, folder.native("out" + command)};
            SCOPED_TRACE(kind + ": " + arguments.front() + " " + command);
            const TessaryRun run = RunTessary(arguments);
            EXPECT_EQ(run.status, works[i] ? 0 : 1) << run.err;
            if (!works[i]) {
                EXPECT_EQ(run.err.rfind("tessary: ", 0), 0u) << run.err;
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            }
        }
    }
}

}  // namespace
}  // namespace tsr::testing

// The program on binary workbooks: conversion against LibreOffice's own export, round trips,
// recalculation and every way of giving the password of a protected file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "TessaryRunner.h"

namespace tsr::test {
namespace {

using Grid = std::vector<std::vector<std::string>>;

// The common comma-separated dialect: quoted fields with doubled quotes, CR LF or LF rows.
Grid ParseCSV(const std::string& text) {
    Grid grid;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(field);
            field.clear();
            grid.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(field);
        grid.push_back(row);
    }
    // Trailing empty fields and rows carry no value.
    for (auto& r : grid) {
        while (!r.empty() && r.back().empty()) r.pop_back();
    }
    while (!grid.empty() && grid.back().empty()) grid.pop_back();
    return grid;
}

bool AsNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Numbers compare by value (the two programs may print them differently), everything else as text.
void ExpectSameValues(const Grid& ours, const Grid& theirs) {
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t r = 0; r < ours.size(); ++r) {
        ASSERT_EQ(ours[r].size(), theirs[r].size()) << "row " << r + 1;
        for (size_t c = 0; c < ours[r].size(); ++c) {
            double a = 0, b = 0;
            if (AsNumber(ours[r][c], a) && AsNumber(theirs[r][c], b)) {
                EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << "row " << r + 1 << " column " << c + 1;
            } else {
                EXPECT_EQ(ours[r][c], theirs[r][c]) << "row " << r + 1 << " column " << c + 1;
            }
        }
    }
}

const char* const kPassword = "p\xC3\xA4ssword 1";

TEST(TessaryXLS, ConvertEqualsLibreOfficeExportByValue) {
    ScratchFolder folder;
    const std::string out = folder.Path("values.csv");
    const TessaryRun run = RunTessary({"convert", Fixture("values.xls"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectSameValues(ParseCSV(ReadFileText(out)), ParseCSV(ReadFileText(Fixture("values-sheet1.lo.csv"))));

    const TessaryRun second = RunTessary({"cat", Fixture("values.xls"), "--sheet", "Second sheet"});
    ASSERT_EQ(second.status, 0) << second.err;
    ExpectSameValues(ParseCSV(second.out), ParseCSV(ReadFileText(Fixture("values-sheet2.lo.csv"))));
    EXPECT_EQ(RunTessary({"cat", Fixture("values.xls"), "--sheet", "2"}).out, second.out);
}

TEST(TessaryXLS, InfoListsSheetsWithUsedRanges) {
    const TessaryRun run = RunTessary({"info", Fixture("values.xls")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "file: " + Fixture("values.xls") +
                           "\nformat: binary workbook (XLS, BIFF8)\npassword protection: none\nsheets: 2\n"
                           "  1. Values: A1:D6\n  2. Second sheet: B1:B2\n");
}

// The file holds no results for its formulas: only recalculation gives the values.
TEST(TessaryXLS, MissingCachedResultsAreRecalculated) {
    const TessaryRun run = RunTessary({"cat", Fixture("stale-cache.xls")});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSameValues(ParseCSV(run.out), Grid{{"2", "3", "6"}, {"text", "", "11"}});
}

class TessaryProtected : public ::testing::Test {
protected:
    void SetUp() override {
        const TessaryRun plain = RunTessary({"cat", Fixture("values.xls")});
        ASSERT_EQ(plain.status, 0) << plain.err;
        m_plain = plain.out;
        m_passwordFile = m_folder.Path("password");
        WriteFileText(m_passwordFile, std::string(kPassword) + "\n");
    }

    ScratchFolder m_folder;
    std::string m_plain;
    std::string m_passwordFile;
};

TEST_F(TessaryProtected, EachWayOfGivingThePasswordOpensTheFile) {
    const std::string file = Fixture("values-protected.xls");
    struct Case {
        const char* way;
        std::vector<std::string> arguments;
        Environment environment;
    };
    const Case cases[] = {
        {"password file", {"cat", file, "--password-file", m_passwordFile}, {}},
        {"environment", {"cat", file}, {{"TESSARY_PASSWORD", kPassword}}},
        {"option", {"cat", file, "--password", kPassword}, {}},
        // The file wins over the environment.
        {"file over environment", {"cat", file, "--password-file", m_passwordFile}, {{"TESSARY_PASSWORD", "nope"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const TessaryRun run = RunTessary(c.arguments, c.environment);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, m_plain);
    }
}

TEST_F(TessaryProtected, ThePromptReadsThePasswordWithoutEcho) {
    const TessaryRun run =
        RunTessaryOnTerminal({"cat", Fixture("values-protected.xls")}, "Password for ", kPassword);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find(kPassword), std::string::npos) << "the password was echoed";
    // The terminal turns line ends into CR LF; the sheet's text is there all the same.
    EXPECT_NE(run.out.find("\"Apples, red\""), std::string::npos) << run.out;
}

TEST_F(TessaryProtected, WrongAndMissingPasswordsHaveTheirOwnMessages) {
    const std::string file = Fixture("values-protected.xls");
    const std::string wrongFile = m_folder.Path("wrong");
    WriteFileText(wrongFile, "not it\n");
    const std::string missingFile = m_folder.Path("no-such-file");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        Environment environment;
        std::string message;
    };
    const Case cases[] = {
        {"none", {"convert", file, m_folder.Path("o.csv")}, {},
         "tessary: " + file + ": password needed (give it with --password-file F, TESSARY_PASSWORD or at the "
                              "prompt on a terminal)\n"},
        {"wrong in file", {"cat", file, "--password-file", wrongFile}, {}, "tessary: " + file + ": wrong password\n"},
        {"wrong in environment", {"cat", file}, {{"TESSARY_PASSWORD", "x"}}, "tessary: " + file + ": wrong password\n"},
        {"empty option", {"cat", file, "--password="}, {}, "tessary: " + file + ": wrong password\n"},
        {"unreadable file", {"cat", file, "--password-file", missingFile}, {},
         "tessary: " + missingFile + ": the password file cannot be read (No such file or directory)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TessaryRun run = RunTessary(c.arguments, c.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("o.csv")));
}

TEST_F(TessaryProtected, InfoNamesTheSchemeAndNeedsThePasswordForTheSheets) {
    const std::string file = Fixture("values-protected.xls");
    const std::string head = "file: " + file + "\nformat: binary workbook (XLS, BIFF8)\npassword protection: RC4\n";
    const TessaryRun locked = RunTessary({"info", file});
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.out, head);
    EXPECT_EQ(locked.err.rfind("tessary: " + file + ": password needed", 0), 0u) << locked.err;
    const TessaryRun open = RunTessary({"info", file}, {{"TESSARY_PASSWORD", kPassword}});
    EXPECT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(open.out, head + "sheets: 2\n  1. Values: A1:D6\n  2. Second sheet: B1:B2\n");
}

}  // namespace
}  // namespace tsr::test

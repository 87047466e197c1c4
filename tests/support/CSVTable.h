#pragma once
// Comma-separated text read back into a table, for tests that compare our output with another
// program's: fields split by commas, quoted fields with doubled quotes, rows ended by LF, CR LF or
// CR. Empty trailing fields and rows are dropped, so that a table written to the used range and
// one written to the last cell compare alike; CSVBlanks::Kept keeps them, for output that must
// cover exactly the range another program's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tsr::testing {

using CSVTable = std::vector<std::vector<std::string>>;

enum class CSVBlanks { Dropped, Kept };

inline CSVTable ParseCSVTable(const std::string& text, CSVBlanks blanks = CSVBlanks::Dropped) {
    CSVTable table;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    auto endRow = [&] {
        row.push_back(field);
        field.clear();
        if (blanks == CSVBlanks::Dropped)
            while (!row.empty() && row.back().empty()) row.pop_back();
        table.push_back(row);
        row.clear();
    };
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
            endRow();
        } else {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) endRow();
    if (blanks == CSVBlanks::Dropped)
        while (!table.empty() && table.back().empty()) table.pop_back();
    return table;
}

// A field that is a number as a whole, as strtod reads it.
inline bool CSVFieldAsNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Numbers compare by value within the relative tolerance (two programs may print them
// differently), everything else as text.
inline void ExpectSameCSVValues(const CSVTable& ours, const CSVTable& theirs, double tolerance = 1e-9) {
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t r = 0; r < ours.size(); ++r) {
        ASSERT_EQ(ours[r].size(), theirs[r].size()) << "row " << r + 1;
        for (size_t c = 0; c < ours[r].size(); ++c) {
            double a = 0, b = 0;
            if (CSVFieldAsNumber(ours[r][c], a) && CSVFieldAsNumber(theirs[r][c], b)) {
                EXPECT_NEAR(a, b, tolerance * std::max(1.0, std::fabs(b))) << "row " << r + 1 << " column " << c + 1;
            } else {
                EXPECT_EQ(ours[r][c], theirs[r][c]) << "row " << r + 1 << " column " << c + 1;
            }
        }
    }
}

}  // namespace tsr::testing

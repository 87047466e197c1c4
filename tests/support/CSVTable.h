#pragma once
// Comma-separated text read back into a table, for tests that compare our output with another
// program's: fields split by commas, quoted fields with doubled quotes, rows ended by LF, CR LF or
// CR. Empty trailing fields and rows are dropped, so that a table written to the used range and
// one written to the last cell compare alike.
#include <string>
#include <vector>

namespace tsr::testing {

using CSVTable = std::vector<std::vector<std::string>>;

inline CSVTable ParseCSVTable(const std::string& text) {
    CSVTable table;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    auto endRow = [&] {
        row.push_back(field);
        field.clear();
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
    while (!table.empty() && table.back().empty()) table.pop_back();
    return table;
}

}  // namespace tsr::testing

/*
 * Lets a test set the state that a formatting panel will read, drive the panel, and then compare
 * one ordered list of strings with the calls it expects. Queries read public fields. Most changes
 * are only recorded and leave those fields alone, but bold and the three header and footer counts
 * are also written back, so a panel that reads them after a tap sees the new state. Table
 * selections go to a list of their own, as pointers. The text of an entry follows default stream
 * formatting, which the expected strings in the tests must match.
 */
#pragma once
// A text view stand-in for the formatting panels' tests: it answers the formatting at the
// insertion point from its fields and records every change it is sent, as "name" or "name value".
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ParagraphListView.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"

namespace tsr::testing {

// One object serves both delegate interfaces, so calls from different pages land in the same list
// in the order they were made.
struct RecordingTextView : TableStyleViewControllerDelegate, ParagraphLayoutViewDelegate {
    std::vector<std::string> calls;
    int32_t fontIndex = 0, fontSize = 12, alignment = 0, vertical = 0;
    bool bold = false, italic = false, underline = false;
    // Colours are packed as red, green, blue, alpha from the high byte down: the text starts
    // opaque black, the background white with zero alpha.
    uint32_t textColor = 0x000000FF, backColor = 0xFFFFFF00;
    float lineSpacing = 1, above = 0, below = 0;
    uint32_t columns = 1;
    // Empty means the insertion point is in no list, which is different from any list code.
    std::optional<int32_t> listType;
    uint32_t headerRows = 0, headerColumns = 0, footerRows = 0;
    uint32_t tableRows = UINT32_MAX, tableColumns = UINT32_MAX;
    // Borrowed pointers: the caller keeps the properties alive for as long as a test reads them.
    std::vector<TableProperties*> tables;

    // Works for any streamable type. A whole float prints without a point (13.0f gives "13"),
    // 1.05f gives "1.05", and a bool gives 0 or 1.
    template <class T>
    void record(const char* name, T value) {
        std::ostringstream out;
        out << name << ' ' << value;
        calls.push_back(out.str());
    }
    void setFontIndex(int32_t index) override { record("setFontIndex", index); }
    void setFontSize(float size) override { record("setFontSize", size); }
    // Colours skip record, which would print them in decimal.
    void setTextColor(uint32_t color) override { calls.push_back("setTextColor " + hexOf(color)); }
    void setTextBackgroundColor(uint32_t color) override { calls.push_back("setTextBackgroundColor " + hexOf(color)); }
    // Flips the field after recording, so a button that shows its state can be tested through an
    // on and off cycle. Italic and underline below do not flip.
    void performBold() override {
        calls.push_back("performBold");
        bold = !bold;
    }
    void performItalic() override { calls.push_back("performItalic"); }
    void performUnderline() override { calls.push_back("performUnderline"); }
    uint32_t textColorFromInsertionPoint() override { return textColor; }
    uint32_t backgroundColorFromInsertionPoint() override { return backColor; }
    int32_t fontIndexFromInsertionPoint() override { return fontIndex; }
    int32_t boldFromInsertionPoint() override { return bold; }
    int32_t italicFromInsertionPoint() override { return italic; }
    int32_t underlineFromInsertionPoint() override { return underline; }
    int32_t fontSizeFromInsertionPoint() override { return fontSize; }
    void leftAlign() override { calls.push_back("leftAlign"); }
    void centerAlign() override { calls.push_back("centerAlign"); }
    void rightAlign() override { calls.push_back("rightAlign"); }
    void justifyAlign() override { calls.push_back("justifyAlign"); }
    void topAlign() override { calls.push_back("topAlign"); }
    void middleAlign() override { calls.push_back("middleAlign"); }
    void bottomAlign() override { calls.push_back("bottomAlign"); }
    int32_t verticalAlignment() override { return vertical; }
    int32_t textAlignmentFromInsertionPoint() override { return alignment; }
    void setLineSpacingMultiplier(float multiplier) override { record("setLineSpacingMultiplier", multiplier); }
    void setParagraphTopMargin(float margin) override { record("setParagraphTopMargin", margin); }
    void setParagraphBottomMargin(float margin) override { record("setParagraphBottomMargin", margin); }
    void indentLeft() override { calls.push_back("indentLeft"); }
    void indentRight() override { calls.push_back("indentRight"); }
    void bulletWithToggle(bool toggle) override { record("bulletWithToggle", toggle); }
    void numberingWithToggle(bool toggle) override { record("numberingWithToggle", toggle); }
    void clearBulleting() override { calls.push_back("clearBulleting"); }
    std::optional<int32_t> GetListType() override { return listType; }

    float lineSpacingMultiplierFromInsertionPoint() override { return lineSpacing; }
    uint32_t columnCountAtInsertionPoint() override { return columns; }
    // Leaves the columns field as it was, so a later query still answers the count the test set.
    void setColumnCountAtInsertionPoint(uint32_t count) override { record("setColumnCountAtInsertionPoint", count); }
    float paragraphTopMarginFromInsertionPoint() override { return above; }
    float paragraphBottomMarginFromInsertionPoint() override { return below; }

    uint32_t GetHeaderRowCount() override { return headerRows; }
    uint32_t GetHeaderColumnCount() override { return headerColumns; }
    uint32_t GetFooterRowCount() override { return footerRows; }
    // Stores the count as well, so the next GetHeaderRowCount answers what the panel just sent.
    void SetHeaderRowCount(uint32_t count) override {
        record("SetHeaderRowCount", count);
        headerRows = count;
    }
    void SetHeaderColumnCount(uint32_t count) override {
        record("SetHeaderColumnCount", count);
        headerColumns = count;
    }
    void SetFooterRowCount(uint32_t count) override {
        record("SetFooterRowCount", count);
        footerRows = count;
    }
    uint32_t GetTableRowCount() override { return tableRows; }
    uint32_t GetTableColumnCount() override { return tableColumns; }
    void tableWasSelected(TableProperties* properties) override { tables.push_back(properties); }

    // Lower case, without prefix or leading zeros: 0xFF0000FF becomes "ff0000ff", but 0x000000FF
    // becomes just "ff".
    static std::string hexOf(uint32_t value) {
        std::ostringstream out;
        out << std::hex << value;
        return out.str();
    }
};

}  // namespace tsr::testing

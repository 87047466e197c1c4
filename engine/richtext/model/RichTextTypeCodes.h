#pragma once
// The type codes of the engine's byte format: the byte before each child record that tells the
// reader which class to create. 0, 10 and the codes above 21 have no class.
#include <cstdint>

namespace tsr {

class BaseChildObject1;

struct DocTypeCode {
    static constexpr uint8_t kNone = 0;
    static constexpr uint8_t kSection = 1;
    static constexpr uint8_t kParagraph = 2;
    static constexpr uint8_t kTable = 3;
    static constexpr uint8_t kTableRow = 4;
    static constexpr uint8_t kTableCell = 5;
    static constexpr uint8_t kTextRun = 6;
    static constexpr uint8_t kInlineItem = 7;
    static constexpr uint8_t kField = 8;
    static constexpr uint8_t kFootEndNote = 9;
    static constexpr uint8_t kCommentReference = 11;
    static constexpr uint8_t kPageBreak = 12;
    static constexpr uint8_t kColumnBreak = 13;
    static constexpr uint8_t kLine = 14;
    static constexpr uint8_t kObjectAnchor = 15;
    static constexpr uint8_t kHeaderFooter = 16;
    static constexpr uint8_t kFieldContent = 17;
    static constexpr uint8_t kHiddenTextRun = 18;
    static constexpr uint8_t kDeletedContent = 19;
    static constexpr uint8_t kDocumentContent = 20;
    static constexpr uint8_t kDataAnchor = 21;

    // The code a child is written with; kNone for a class outside the table.
    static uint8_t Of(BaseChildObject1* node);
};

}  // namespace tsr

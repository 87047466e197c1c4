/*
 * Stands in for the binary file during model edits: each overridden call first writes its
 * arguments to a log, then, if it changes main-text characters, applies the same change to a plain
 * UTF-16 string. No override calls the base class, so the string and a small list of body tables
 * are all the state these calls edit. Plain text changes go through shadowInsert and shadowDelete,
 * which also move the recorded table starts; row and cell calls first look up their table and then
 * count U+0007 marks from its start. Formatting calls stop at the log. Two counters, one for calls
 * not followed and one for CPs out of range, tell a test whether the string can still be compared.
 */
#pragma once
// A kept binary word-processing file for tests: it logs every call the model's low-level edits
// make (CP, length, values, in the order of the operation's arguments) and keeps a shadow of
// the main text, edited by the calls that insert or delete main-text characters, so that a test
// can compare the model's DOC projection with what the edits wrote.
//
// The rows and cells of body tables are followed too: the double keeps each body table's cell
// count per row, from its InsertTable on. Calls whose effect on the main text needs more of the
// file's structure (nested tables, a comment without its mark in the text, a table the double did not see made) are
// logged but not followed: unprojectedCalls() counts them, and a comparison with the shadow text means nothing once it
// is not 0.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/Spa.h"
#include "engine/richtext/model/CommentX.h"
#include "tests/support/richtext/RecordingLog.h"

namespace tsr::testing {

// A CP here is an index into m_shadowMainText, one UTF-16 unit per CP. An override that adds or
// removes main-text characters has to change the string by exactly as many units as the file
// would, or every later CP the model sends lands in the wrong place.
class RecordingDOCDocument : public DOCDocument {
public:
    // Starts with an empty main text, where CP 0 is the only insertion point that is not counted
    // as out of range.
    RecordingDOCDocument() = default;
    // Tables already present in the given text are not recorded, as the table list is filled by
    // InsertTable alone. Row and cell calls on such a table are logged and counted as unprojected.
    explicit RecordingDOCDocument(std::u16string mainText) : m_shadowMainText(std::move(mainText)) {}

    // Returned by mutable reference, so a test can work on the log itself between edits, while the
    // shadow text is handed out read-only.
    RecordingLog& log() { return m_log; }
    const std::u16string& shadowMainText() const { return m_shadowMainText; }
    // Calls the shadow could not follow, and edits that reached past the end of the shadow text
    // (the model handed the file a CP it does not have).
    uint32_t unprojectedCalls() const { return m_unprojectedCalls; }
    // Counted are an insertion past the end (then appended), a deletion reaching past the end
    // (then cut short or dropped) and a move with its range or target outside (then ignored).
    // InsertTable past the end is placed at the end without being counted.
    uint32_t outOfRangeCalls() const { return m_outOfRangeCalls; }

    // A null text is logged and then treated as an empty string. The CP is still checked, so a
    // null text at a bad CP raises outOfRangeCalls.
    void InsertText(const String* text, uint32_t cp) override {
        m_log.add("InsertText", {RecordingLog::text(text), RecordingLog::text(cp)});
        shadowInsert(cp, text ? text->u16() : std::u16string());
    }
    // splitParagraphProperties reaches the log only: it concerns properties, and the shadow holds
    // characters without any.
    void InsertMainDocumentText(const String* text, uint32_t cp, bool splitParagraphProperties) override {
        m_log.add("InsertMainDocumentText",
                  {RecordingLog::text(text), RecordingLog::text(cp), RecordingLog::text(splitParagraphProperties)});
        shadowInsert(cp, text ? text->u16() : std::u16string());
    }
    // Adds one CR at any table level. Inside a body-table cell this keeps paragraph ends apart
    // from the U+0007 cell and row ends, which shadowAfterMarks depends on.
    void InsertParagraphBreak(uint32_t cp, int32_t tableLevel) override {
        m_log.add("InsertParagraphBreak", {RecordingLog::text(cp), RecordingLog::text(tableLevel)});
        shadowInsert(cp, u"\r");
    }
    // The row and cell counts of recorded tables are not touched here; they change only in the row
    // and cell calls. A range that held a cell's or row's U+0007 would therefore leave those
    // counts larger than the marks in the text.
    void DeleteContent(uint32_t cp, uint32_t count) override {
        m_log.add("DeleteContent", {RecordingLog::text(cp), RecordingLog::text(count)});
        shadowDelete(cp, count);
    }
    void MoveContent(uint32_t sourceCp, uint32_t targetCp, uint32_t length) override {
        m_log.add("MoveContent",
                  {RecordingLog::text(sourceCp), RecordingLog::text(targetCp), RecordingLog::text(length)});
        shadowMove(sourceCp, targetCp, length);
    }
    // The header stream follows the main text and the stories between (footnotes): edits of the
    // main text move it, as they move it in the file.
    uint32_t GetHeaderDocumentOffset() override {
        // The query is logged too, so a test that compares the whole log must expect an entry for
        // it among the edits.
        m_log.add("GetHeaderDocumentOffset", {});
        return static_cast<uint32_t>(m_shadowMainText.size()) + m_cpStoriesBeforeHeaders;
    }
    // The header stream starts at cp with the main text as it is now.
    void setHeaderStreamStart(uint32_t cp) {
        // Keeps only the distance past the main text, so later edits move the answer by
        // themselves. With 100 characters and cp 130 the distance is 30, and after inserting 5
        // characters the offset reads 135. The min keeps the unsigned subtraction from wrapping:
        // cp 80 with 100 characters gives 0, and the offset then reads 100.
        m_cpStoriesBeforeHeaders = cp - static_cast<uint32_t>(std::min<size_t>(cp, m_shadowMainText.size()));
    }
    // The break takes one character, a form feed, whatever sbkc says; the kind of break can be
    // seen only in the log. DeleteSectionBreak takes one character away again, without looking at
    // which one it is.
    void AddSectionBreak(uint32_t cp, uint8_t sbkc) override {
        m_log.add("AddSectionBreak", {RecordingLog::text(cp), RecordingLog::text(sbkc)});
        shadowInsert(cp, u"\f");
    }
    void DeleteSectionBreak(uint32_t cp) override {
        m_log.add("DeleteSectionBreak", {RecordingLog::text(cp)});
        shadowDelete(cp, 1);
    }
    // Takes its range as two CPs, unlike SetSectionRTL and the paragraph and text setters below,
    // which take a start and a length. Logged values have to be read accordingly.
    void SetSectionColumns(uint32_t startCp, uint32_t endCp, int32_t count) override {
        m_log.add("SetSectionColumns",
                  {RecordingLog::text(startCp), RecordingLog::text(endCp), RecordingLog::text(count)});
    }
    void SetSectionRTL(uint32_t cp, uint32_t length, bool rtl) override {
        m_log.add("SetSectionRTL", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(rtl)});
    }
    // The note's text goes to the log alone, since it belongs to another story; the main text
    // gains just the one-character reference mark. AddEndnote inserts the same U+0002, so only the
    // log tells the two kinds apart.
    void AddFootnote(uint32_t cp, const String* text) override {
        m_log.add("AddFootnote", {RecordingLog::text(cp), RecordingLog::text(text)});
        shadowInsert(cp, u"\x02");
    }
    void AddEndnote(uint32_t cp, const String* text) override {
        m_log.add("AddEndnote", {RecordingLog::text(cp), RecordingLog::text(text)});
        shadowInsert(cp, u"\x02");
    }
    // The annotation reference character goes where the model put the comment's mark; deleting
    // a comment and changing its text touch only the annotation story, not the main text (the
    // mark itself goes as a content deletion).
    void AddComment(CommentX* comment) override {
        // Both the comment and its reference may be null: the call is still logged, with offset 0
        // in place of the missing CP. An entry with offset 0 can thus mean either a mark at the
        // very start or no mark at all, and unprojectedCalls separates the two.
        CommentReference* reference = comment ? comment->GetCommentReference() : nullptr;
        m_log.add("AddComment", {m_log.name(comment), RecordingLog::text(reference ? reference->GetDOCOffset() : 0u),
                                 RecordingLog::text(comment ? comment->GetDescription(0xFFFFFFFFu).get() : nullptr)});
        // The CP comes from the reference object in the model, not from an argument, so the mark
        // must already have its place in the model when this is called.
        if (reference) shadowInsert(reference->GetDOCOffset(), u"\x05");
        else ++m_unprojectedCalls;
    }
    void DeleteComment(CommentX* comment, bool /*withMark*/) override {
        m_log.add("DeleteComment", {m_log.name(comment)});
    }
    void SetCommentText(CommentX* comment, const String* text) override {
        m_log.add("SetCommentText", {m_log.name(comment), RecordingLog::text(text)});
    }
    // Records the table when it is a body table, which is what lets later row and cell calls at
    // the same CP be followed.
    void InsertTable(uint32_t cp, uint32_t level, uint32_t cellCount, uint32_t rowCount) override {
        m_log.add("InsertTable", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(cellCount),
                                  RecordingLog::text(rowCount)});
        shadowInsertTable(cp, level, cellCount, rowCount);
    }
    // cp is the start of the table and not of the row. A rowIndex equal to the current row count
    // is accepted and appends a row.
    void InsertTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellCount) override {
        m_log.add("InsertTableRow", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                                     RecordingLog::text(cellCount)});
        ShadowTable* table = shadowTableAt(cp, level);
        if (!table || rowIndex > table->cells.size()) {
            ++m_unprojectedCalls;
            return;
        }
        // Taken before the new count goes into cells, because the position is computed from the
        // rows as they still stand in the text.
        const uint32_t at = shadowRowStart(*table, rowIndex);
        // An empty row is one mark per cell and one for the row end: 2 cells give 3 marks.
        shadowTableInsert(*table, at, std::u16string(size_t(cellCount) + 1, u'\x07'));
        // Text and counts must change together. If the count were missing, the next lookup in a
        // later row would stop cellCount + 1 marks too early.
        table->cells.insert(table->cells.begin() + rowIndex, cellCount);
    }
    // A cellIndex equal to the row's cell count is allowed: the new cell's mark then goes just
    // before the row-end mark, making it the last cell.
    void InsertTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex) override {
        m_log.add("InsertTableCell", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                                      RecordingLog::text(cellIndex)});
        ShadowTable* table = shadowTableAt(cp, level);
        if (!table || rowIndex >= table->cells.size() || cellIndex > table->cells[rowIndex]) {
            ++m_unprojectedCalls;
            return;
        }
        // The new cell is empty, so its end mark is all that is inserted, at the start of the cell
        // that held this index before.
        shadowTableInsert(*table, shadowCellStart(*table, rowIndex, cellIndex), u"\x07");
        ++table->cells[rowIndex];
    }
    void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount) override {
        m_log.add("DeleteTable", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowCount)});
        // The model empties the cells first, so a body table is then one run of U+0007 marks. A
        // nested table's marks are paragraph marks like the cell text around it: not followed.
        if (level != 1 || cp >= m_shadowMainText.size() || m_shadowMainText[cp] != u'\x07') {
            ++m_unprojectedCalls;
            return;
        }
        // The length is found by walking the marks; rowCount is only logged. An emptied table of 2
        // rows with 3 cells is a run of 8.
        size_t end = cp;
        while (end < m_shadowMainText.size() && m_shadowMainText[end] == u'\x07') ++end;
        // Has to happen before shadowDelete, which pulls the tables behind it back. With 8 marks
        // at 10 and another table at 18, the deletion moves that one to 10, and an erase by CP
        // afterwards would drop its record too.
        std::erase_if(m_shadowTables, [&](const ShadowTable& table) { return table.cp == cp; });
        shadowDelete(cp, static_cast<uint32_t>(end - cp));
    }
    void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex) override {
        m_log.add("DeleteTableRow", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex)});
        ShadowTable* table = shadowTableAt(cp, level);
        if (!table || rowIndex >= table->cells.size()) {
            ++m_unprojectedCalls;
            return;
        }
        // Both ends are read while the row's count is still in the list. With rows of 2 and 2
        // cells, row 1 runs from after the 3rd mark to after the 6th, so its cell text goes along
        // with its marks.
        const uint32_t start = shadowRowStart(*table, rowIndex);
        const uint32_t end = shadowRowStart(*table, rowIndex + 1);
        // Removing the last remaining row leaves the record in place with no rows; InsertTableRow
        // at index 0 can still find it by its CP.
        table->cells.erase(table->cells.begin() + rowIndex);
        shadowTableErase(*table, start, end - start);
    }
    void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex) override {
        m_log.add("DeleteTableCell", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                                      RecordingLog::text(cellIndex)});
        // Unlike insertion, the index must name an existing cell, so cellIndex equal to the count
        // is refused: that position is the row-end mark, which must stay.
        ShadowTable* table = shadowTableAt(cp, level);
        if (!table || rowIndex >= table->cells.size() || cellIndex >= table->cells[rowIndex]) {
            ++m_unprojectedCalls;
            return;
        }
        const uint32_t start = shadowCellStart(*table, rowIndex, cellIndex);
        // The start of the next cell is the end of this one, so the range covers the cell's text
        // and its own mark. For the last cell it stops right before the row-end mark.
        const uint32_t end = shadowCellStart(*table, rowIndex, cellIndex + 1);
        --table->cells[rowIndex];
        shadowTableErase(*table, start, end - start);
    }
    // Widths, colours, heights and direction of tables change no characters, so these calls are
    // logged without looking the table up. They work at any nesting level and never raise
    // unprojectedCalls.
    void SetCellWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex, uint8_t widthType,
                      int16_t width) override {
        m_log.add("SetCellWidth",
                  {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                   RecordingLog::text(cellIndex), RecordingLog::text(widthType), RecordingLog::text(width)});
    }
    void SetCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                               int16_t twips) override {
        m_log.add("SetCellDisplayedWidth",
                  {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                   RecordingLog::text(cellIndex), RecordingLog::text(twips)});
    }
    void SetCellBackgroundColor(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                uint32_t rgba) override {
        m_log.add("SetCellBackgroundColor",
                  {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                   RecordingLog::text(cellIndex), RecordingLog::text(rgba)});
    }
    void SetRowHeight(uint32_t cp, uint32_t level, uint32_t rowIndex, int16_t twips) override {
        m_log.add("SetRowHeight", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowIndex),
                                   RecordingLog::text(twips)});
    }
    void SetTableRTL(uint32_t cp, uint32_t level, uint32_t rowCount, bool rtl) override {
        m_log.add("SetTableRTL", {RecordingLog::text(cp), RecordingLog::text(level), RecordingLog::text(rowCount),
                                  RecordingLog::text(rtl)});
    }
    // The paragraph setters from here on only log: paragraph properties take up no CPs in the main
    // text. A test checks them through the log's values, not through shadowMainText.
    void SetParagraphAlignment(uint32_t cp, uint32_t length, int32_t alignment) override {
        m_log.add("SetParagraphAlignment",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(alignment)});
    }
    void SetParagraphLeftMargin(uint32_t cp, uint32_t length, uint16_t twips) override {
        m_log.add("SetParagraphLeftMargin",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(twips)});
    }
    void SetParagraphRightMargin(uint32_t cp, uint32_t length, uint16_t twips) override {
        m_log.add("SetParagraphRightMargin",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(twips)});
    }
    void SetParagraphSpaceAbove(uint32_t cp, uint32_t length, uint16_t twips) override {
        m_log.add("SetParagraphSpaceAbove",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(twips)});
    }
    void SetParagraphSpaceBelow(uint32_t cp, uint32_t length, uint16_t twips) override {
        m_log.add("SetParagraphSpaceBelow",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(twips)});
    }
    void SetParagraphFirstLeftIndent(uint32_t cp, uint32_t length, uint16_t twips) override {
        m_log.add("SetParagraphFirstLeftIndent",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(twips)});
    }
    void SetParagraphNoSpaceWhenAdjacentSameStyle(uint32_t cp, uint32_t length, bool noSpace) override {
        m_log.add("SetParagraphNoSpaceWhenAdjacentSameStyle",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(noSpace)});
    }
    void SetParagraphLineSpacing(uint32_t cp, uint32_t length, double value, bool multiple) override {
        m_log.add("SetParagraphLineSpacing", {RecordingLog::text(cp), RecordingLog::text(length),
                                              RecordingLog::text(value), RecordingLog::text(multiple)});
    }
    void SetParagraphNoList(uint32_t cp, uint32_t length) override {
        m_log.add("SetParagraphNoList", {RecordingLog::text(cp), RecordingLog::text(length)});
    }
    void SetParagraphNumbered(uint32_t cp, uint32_t length, uint32_t level) override {
        m_log.add("SetParagraphNumbered",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(level)});
    }
    void SetParagraphBulleted(uint32_t cp, uint32_t length, uint32_t level) override {
        m_log.add("SetParagraphBulleted",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(level)});
    }
    void SetParagraphRTL(uint32_t cp, uint32_t length, bool rtl) override {
        m_log.add("SetParagraphRTL", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(rtl)});
    }
    void SetParagraphSTI(uint32_t cp, uint32_t length, uint16_t sti) override {
        m_log.add("SetParagraphSTI", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(sti)});
    }
    // The operand is an object pointer, so it goes through m_log.name like the comments, stamps
    // and shapes do, and not through RecordingLog::text.
    void SetParagraphTabStops(uint32_t cp, const Data* operand) override {
        m_log.add("SetParagraphTabStops", {RecordingLog::text(cp), m_log.name(operand)});
    }
    // The character setters only log as well. Overlapping or repeated calls are kept as separate
    // entries, since nothing here merges ranges or remembers what formatting a CP has.
    void SetTextBold(uint32_t cp, uint32_t length, bool bold) override {
        m_log.add("SetTextBold", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(bold)});
    }
    void SetTextItalic(uint32_t cp, uint32_t length, bool italic) override {
        m_log.add("SetTextItalic", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(italic)});
    }
    void SetTextUnderline(uint32_t cp, uint32_t length, bool underline) override {
        m_log.add("SetTextUnderline",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(underline)});
    }
    void SetTextStrikethrough(uint32_t cp, uint32_t length, bool strikethrough) override {
        m_log.add("SetTextStrikethrough",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(strikethrough)});
    }
    void SetTextColor(uint32_t cp, uint32_t length, uint32_t rgba) override {
        m_log.add("SetTextColor", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(rgba)});
    }
    void SetTextHighlightColor(uint32_t cp, uint32_t length, uint32_t rgba) override {
        m_log.add("SetTextHighlightColor",
                  {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(rgba)});
    }
    void SetTextFontSize(uint32_t cp, uint32_t length, double points) override {
        m_log.add("SetTextFontSize", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(points)});
    }
    void SetTextFontName(uint32_t cp, uint32_t length, const String* name) override {
        m_log.add("SetTextFontName", {RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(name)});
    }
    // The double keeps no tracking state: insertions and deletions change the shadow in the same
    // way whether tracking is on or off.
    void EnableTrackChanges(bool track) override { m_log.add("EnableTrackChanges", {RecordingLog::text(track)}); }
    // Marking a range as inserted or deleted changes no characters. Text marked as deleted
    // therefore stays in the shadow, and keeps its CPs, until the deletion is accepted.
    void TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                               const String* author) override {
        m_log.add("TrackInsertTextChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(author)});
    }
    void TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                  const String* author) override {
        m_log.add("TrackDeleteContentChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length), RecordingLog::text(author)});
    }
    void AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) override {
        m_log.add("AcceptTrackInsertTextChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length)});
    }
    // Two of the four outcomes remove text: rejecting an insertion and accepting a deletion. The
    // other two leave the characters where they are and are only logged.
    void RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) override {
        m_log.add("RejectTrackInsertTextChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length)});
        shadowDelete(cp, length);
    }
    void AcceptTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) override {
        m_log.add("AcceptTrackDeleteContentChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length)});
        shadowDelete(cp, length);
    }
    void RejectTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length) override {
        m_log.add("RejectTrackDeleteContentChange",
                  {m_log.name(stamp), RecordingLog::text(cp), RecordingLog::text(length)});
    }
    void InsertImage(uint32_t cp, uint32_t pictureFormat, int16_t width, int16_t height, uint16_t xRatio,
                     uint16_t yRatio, const uint8_t* /*bytes*/, uint32_t byteCount) override {
        // The image data is not logged; the word "bytes" stands in its place so that the entry
        // keeps the order of the arguments, and byteCount follows it.
        m_log.add("InsertImage", {RecordingLog::text(cp), RecordingLog::text(pictureFormat), RecordingLog::text(width),
                                  RecordingLog::text(height), RecordingLog::text(xRatio), RecordingLog::text(yRatio),
                                  RecordingLog::text("bytes"), RecordingLog::text(byteCount)});
        // An inline picture takes one U+0001 character in the main text, whatever its size or
        // format; an inline shape does the same.
        shadowInsert(cp, u"\x01");
    }
    void SetImageWidth(uint32_t cp, int16_t twips) override {
        m_log.add("SetImageWidth", {RecordingLog::text(cp), RecordingLog::text(twips)});
    }
    void SetImageHeight(uint32_t cp, int16_t twips) override {
        m_log.add("SetImageHeight", {RecordingLog::text(cp), RecordingLog::text(twips)});
    }
    OfficeArtSpContainer* InsertInlineShape(uint32_t cp, uint32_t shapeType, int16_t width, int16_t height) override {
        m_log.add("InsertInlineShape", {RecordingLog::text(cp), RecordingLog::text(shapeType),
                                        RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x01");
        // No drawing container is built, so the model gets null from this and from every floating
        // insertion below. Code under test has to cope with that before it passes the shape on,
        // for example to SetShapeText.
        return nullptr;
    }
    // The wrap distances are the one argument besides the image data that is left out of the log,
    // so a test cannot check them here.
    OfficeArtSpContainer* InsertFloatingImage(uint32_t cp, int16_t left, int16_t top, int16_t width, int16_t height,
                                              uint32_t pictureFormat, const uint8_t* /*bytes*/, uint32_t byteCount,
                                              const String* description, ObjectRef* blipHolder,
                                              const WrapDistances& /*distances*/) override {
        m_log.add("InsertFloatingImage",
                  {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top), RecordingLog::text(width),
                   RecordingLog::text(height), RecordingLog::text(pictureFormat), RecordingLog::text("bytes"),
                   RecordingLog::text(byteCount), RecordingLog::text(description), m_log.name(blipHolder)});
        // A floating object is anchored by a single U+0008, in contrast to the U+0001 of inline
        // ones. All floating insertions below add the same character, so only the logged name
        // tells the shapes apart.
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingComplexShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                     int16_t width, int16_t height) override {
        m_log.add("InsertFloatingComplexShape",
                  {RecordingLog::text(cp), RecordingLog::text(shapeType), RecordingLog::text(left),
                   RecordingLog::text(top), RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingLine(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                             int16_t height) override {
        m_log.add("InsertFloatingLine", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                         RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingElbowConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                       int16_t height) override {
        m_log.add("InsertFloatingElbowConnector",
                  {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top), RecordingLog::text(width),
                   RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingCurvedConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height) override {
        m_log.add("InsertFloatingCurvedConnector",
                  {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top), RecordingLog::text(width),
                   RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingEllipse(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                int16_t height) override {
        m_log.add("InsertFloatingEllipse", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                            RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingTriangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                 int16_t height) override {
        m_log.add("InsertFloatingTriangle", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                             RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingRectangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                  int16_t height) override {
        m_log.add("InsertFloatingRectangle", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                              RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingDiamond(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                int16_t height) override {
        m_log.add("InsertFloatingDiamond", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                            RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingPentagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                 int16_t height) override {
        m_log.add("InsertFloatingPentagon", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                             RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingHexagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                int16_t height) override {
        m_log.add("InsertFloatingHexagon", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                            RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    OfficeArtSpContainer* InsertFloatingOctagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                int16_t height) override {
        m_log.add("InsertFloatingOctagon", {RecordingLog::text(cp), RecordingLog::text(left), RecordingLog::text(top),
                                            RecordingLog::text(width), RecordingLog::text(height)});
        shadowInsert(cp, u"\x08");
        return nullptr;
    }
    // Answers the shape anchor a test gave (answerSpa), else none as a file without one at the CP.
    Spa* FindMainDocumentSpa(uint32_t cp) override {
        m_log.add("FindMainDocumentSpa", {RecordingLog::text(cp)});
        // The answer does not depend on cp: once a test has set an anchor, every query returns it
        // until answerSpa is called again. The raw pointer is backed by the reference held in
        // m_pAnsweredSpa.
        return m_pAnsweredSpa.get();
    }
    void answerSpa(Ref<Spa> spa) { m_pAnsweredSpa = std::move(spa); }
    void DeleteFloatingItem(uint32_t cp, uint32_t shapeId, Object* blipStoreEntry) override {
        m_log.add("DeleteFloatingItem",
                  {RecordingLog::text(cp), RecordingLog::text(shapeId), m_log.name(blipStoreEntry)});
        // Removes the one anchor character. Which shape it was, and its image store entry, matter
        // only to the log; the character at cp is not checked to be U+0008.
        shadowDelete(cp, 1);
    }
    void SetShapeText(OfficeArtSpContainer* shape, Document1* text) override {
        m_log.add("SetShapeText", {m_log.name(shape), m_log.name(text)});
    }
    void SetZOrder(OfficeArtSpContainer* shape, uint32_t index) override {
        m_log.add("SetZOrder", {m_log.name(shape), RecordingLog::text(index)});
    }

private:
    void shadowInsert(uint32_t cp, const std::u16string& text) {
        // cp equal to the size is a normal append. Past it, std::u16string::insert would throw, so
        // the call is counted and the text goes to the end: cp 12 in 10 characters inserts at 10.
        if (cp > m_shadowMainText.size()) {
            ++m_outOfRangeCalls;
            cp = static_cast<uint32_t>(m_shadowMainText.size());
        }
        m_shadowMainText.insert(cp, text);
        // Uses the cp after clamping, where the text really went. Inserting 4 characters at 10
        // leaves a table at 10 where it is and moves one at 11 to 15.
        shiftShadowTables(cp, static_cast<int64_t>(text.size()), nullptr);
    }
    void shadowDelete(uint32_t cp, uint32_t count) {
        // The order of the two tests matters: size - cp is unsigned and would wrap for a cp past
        // the end.
        if (cp > m_shadowMainText.size() || count > m_shadowMainText.size() - cp) {
            ++m_outOfRangeCalls;
            if (cp > m_shadowMainText.size()) return;
        }
        // What does exist is still deleted: with 10 characters, cp 8 and count 5 count as one
        // out-of-range call and erase 2.
        const size_t erased = std::min<size_t>(count, m_shadowMainText.size() - cp);
        m_shadowMainText.erase(cp, erased);
        // Tables move by what was really erased, not by the count asked for.
        shiftShadowTables(cp, -static_cast<int64_t>(erased), nullptr);
    }

    // A body table as the double follows it: where it starts and each row's cell count. Text put
    // at a table's own start goes into its first cell, so only tables after the edit move.
    struct ShadowTable {
        // Serves as the table's identity: the table calls name a table by its start CP, so this
        // must be kept equal to the CP the model would send.
        uint32_t cp = 0;
        // One entry per row, holding its cells without the row-end mark. A row therefore owns its
        // entry plus one U+0007 marks in the text, and rows may differ in length.
        std::vector<uint32_t> cells;
    };
    // Finds only an exact match of the start CP; a CP inside the table gives null. Callers answer
    // null by counting the call as unprojected. The pointer refers into m_shadowTables, so it must
    // not be kept across adding or removing a table.
    ShadowTable* shadowTableAt(uint32_t cp, uint32_t level) {
        if (level != 1) return nullptr;
        for (ShadowTable& table : m_shadowTables)
            if (table.cp == cp) return &table;
        return nullptr;
    }
    // change is signed and 64 bits wide so that a deletion can be passed as a negative number.
    // except names the table whose own row or cell is being edited, since its start stays put.
    void shiftShadowTables(uint32_t cp, int64_t change, const ShadowTable* except) {
        for (ShadowTable& table : m_shadowTables) {
            if (&table == except || table.cp <= cp) continue;
            // The lower bound catches a table whose start lies inside a deleted range: deleting 5
            // characters at 10 takes a table at 12 to 10, not to 7.
            table.cp = static_cast<uint32_t>(std::max<int64_t>(int64_t(cp), int64_t(table.cp) + change));
        }
    }
    // The CP after the count-th U+0007 from the table's start: marks in cells of a body table
    // are cell and row ends only, paragraph ends inside cells being CRs.
    uint32_t shadowAfterMarks(const ShadowTable& table, uint64_t count) const {
        size_t at = table.cp;
        // The step past a mark happens before the count is tested again, so the result lies just
        // behind it. In a table at 0 with the text A, mark, B, mark, mark, a count of 1 gives 2
        // and a count of 3 gives 5. A count of 0 gives the table's start, and too few marks give
        // the end of the text.
        for (uint64_t seen = 0; seen < count && at < m_shadowMainText.size(); ++at)
            if (m_shadowMainText[at] == u'\x07') ++seen;
        return static_cast<uint32_t>(at);
    }
    uint32_t shadowRowStart(const ShadowTable& table, uint32_t rowIndex) const {
        uint64_t marks = 0;
        // The bound on cells.size() makes an index equal to the row count valid: it gives the CP
        // behind the last row, needed to append a row and to find where the last one ends.
        for (uint32_t r = 0; r < rowIndex && r < table.cells.size(); ++r) marks += table.cells[r] + 1;
        return shadowAfterMarks(table, marks);
    }
    uint32_t shadowCellStart(const ShadowTable& table, uint32_t rowIndex, uint32_t cellIndex) const {
        uint64_t marks = cellIndex;
        // Reads cells without a bound, so callers check rowIndex first. For row 1, cell 1 after a
        // row of 2 cells it skips 1 + 3 = 4 marks. The row's own count is not used, so changing it
        // does not affect the result.
        for (uint32_t r = 0; r < rowIndex; ++r) marks += table.cells[r] + 1;
        return shadowAfterMarks(table, marks);
    }
    // Goes straight to the string without the range check of shadowInsert, because at comes from
    // shadowAfterMarks, which does not run past the end of the text.
    void shadowTableInsert(const ShadowTable& table, uint32_t at, const std::u16string& marks) {
        m_shadowMainText.insert(at, marks);
        shiftShadowTables(at, static_cast<int64_t>(marks.size()), &table);
    }
    void shadowTableErase(const ShadowTable& table, uint32_t at, uint32_t count) {
        m_shadowMainText.erase(at, count);
        shiftShadowTables(at, -static_cast<int64_t>(count), &table);
    }
    void shadowMove(uint32_t sourceCp, uint32_t targetCp, uint32_t length) {
        const size_t size = m_shadowMainText.size();
        // The file moves nothing unless both the range and the target lie in the main text.
        if (sourceCp > size || length > size - sourceCp || targetCp > size) {
            ++m_outOfRangeCalls;
            return;
        }
        // The target is measured before the move.
        std::u16string moved = m_shadowMainText.substr(sourceCp, length);
        // A target within the range or at either of its ends changes nothing and is not counted as
        // out of range. Moving 3 characters from 2 to 5 is such a case.
        if (targetCp >= sourceCp && targetCp <= sourceCp + length) return;
        m_shadowMainText.erase(sourceCp, length);
        // Once the range is gone, everything behind it lies length lower. Moving 3 characters from
        // 2 to 8 in abcdefghij leaves abfghij, and inserting at 5 gives abfghcdeij, still right
        // before the i that was at 8.
        m_shadowMainText.insert(targetCp > sourceCp ? targetCp - length : targetCp, moved);
    }
    // Per row one mark per cell and a row-end mark: U+0007 in a body table, paragraph marks in a
    // nested one. The file puts the table at most at the end of the main text.
    void shadowInsertTable(uint32_t cp, uint32_t level, uint32_t cellCount, uint32_t rowCount) {
        const char16_t mark = level <= 1 ? u'\x07' : u'\r';
        const auto at = static_cast<uint32_t>(std::min<size_t>(cp, m_shadowMainText.size()));
        // 2 rows of 3 cells give 2 * (3 + 1) = 8 marks. The product is computed as size_t so that
        // it is not limited to 32 bits where size_t is wider.
        const std::u16string marks(size_t(rowCount) * (size_t(cellCount) + 1), mark);
        m_shadowMainText.insert(at, marks);
        // A table made at another's start goes before it.
        for (ShadowTable& table : m_shadowTables)
            if (table.cp >= at) table.cp += static_cast<uint32_t>(marks.size());
        // Added after the loop above, which would otherwise move the new table by its own length.
        // Nested tables are not recorded, so their later row and cell calls count as unprojected.
        if (level <= 1) m_shadowTables.push_back({at, std::vector<uint32_t>(rowCount, cellCount)});
    }

    RecordingLog m_log;
    Ref<Spa> m_pAnsweredSpa;
    std::u16string m_shadowMainText;
    // Kept in order of creation, not of CP, so lookups and shifts go through the whole list.
    std::vector<ShadowTable> m_shadowTables;
    uint32_t m_unprojectedCalls = 0;
    uint32_t m_outOfRangeCalls = 0;
    // Characters between the end of the main text and the header stream. Stays 0 until
    // setHeaderStreamStart is called, and the header stream then follows the main text directly.
    uint32_t m_cpStoriesBeforeHeaders = 0;
};

}  // namespace tsr::testing

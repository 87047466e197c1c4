#pragma once
// The body of a document read from a word-processing package as plain text, and the counts of
// what it holds, in one walk of the model: paragraphs (each cell's too) one line each, fields as
// their results, notes, comments and deleted text left out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tsr {

class Document1;

namespace DOCXPlainText {

struct BodyCounts {
    uint32_t sections = 0, paragraphs = 0, tables = 0, inlinePictures = 0, floatingDrawings = 0;
    uint32_t footnotes = 0, endnotes = 0, trackedChanges = 0;
    // What the inline and floating items hold; text boxes are the shapes among them with text.
    uint32_t drawingPictures = 0, drawingCharts = 0, drawingDiagrams = 0, drawingShapes = 0, drawingTextBoxes = 0;
    // The text boxes of floating items outside any field's result.
    uint32_t floatingTextBoxes = 0;
    // Fields, those inside another's result included.
    uint32_t fields = 0;
};

struct BodyText {
    std::u16string text;
    BodyCounts counts;
};

// Reading: a line per paragraph, each cell's too, ended by LF, and a line break inside a
// paragraph an LF; as a reader sees the document, a list paragraph begins with its label (indented
// four spaces a level, a space after it) and a note reference shows its number. Printing: the same, but a table row on
// one line, its cells ended by tabs. Counting: as a binary document's text has them, paragraphs end in CR and the
// fields' instructions are kept.
enum class BodyTextPurpose { Reading, Printing, Counting };
BodyText GetBodyText(Document1* document, BodyTextPurpose purpose);
std::string BodyTextUTF8(Document1* document, BodyTextPurpose purpose);
// The same text handed to `write` in pieces as the walk makes it, so that a large body is never
// held whole; false when `write` failed (nothing more is handed to it then).
bool WriteBodyTextUTF8(Document1* document, BodyTextPurpose purpose,
                       const std::function<bool(std::string_view)>& write);

}  // namespace DOCXPlainText
}  // namespace tsr

#pragma once
// The sheetData element of a worksheet part found in, and walked through, the part's UTF-8 text
// without building elements. A sheet of many cells is almost all sheetData: as elements it is
// most of a read's time and memory, so a reader keeps that element as text, parses a run of rows
// at a time, and leaves the element tree to whoever asks for it.
//
// The walk is strict: it accepts only markup it reads exactly as the XML parser does (plain
// names, quoted attribute values, comments, CDATA, processing instructions, no document type),
// and anything else makes it decline, so that the caller parses the part whole as before. A part
// whose rows it accepts parses to the same rows, whole or a run at a time.
#include <cstddef>
#include <functional>
#include <string_view>

namespace tsr::XLSXSheetDataText {

// Byte offsets into a part: the sheetData start tag begins at startTag, its rows run from
// contentBegin to contentEnd, and its end tag finishes at endTagEnd.
struct XLSXSheetDataSpan {
    size_t startTag = 0;
    size_t contentBegin = 0;
    size_t contentEnd = 0;
    size_t endTagEnd = 0;
};

using RowRunVisitor = std::function<bool(std::string_view startTag, std::string_view rows, std::string_view endTag)>;

// The root's first sheetData child when the part can be read apart from it: the root binds no
// prefix to the main namespace (the reader then looks for the unprefixed name), the element is
// no empty tag, its content is valid UTF-8, holds no text of its own between rows, nests at most
// kMaxRowDepth deep and leaves no xml:space setting open past its end. False otherwise. With a
// visitor, the rows are cut into runs on the way, as ForEachRowRun cuts them (a false answer
// is then the visitor's, or a part found wanting after some runs were visited).
bool FindSheetData(std::string_view part, XLSXSheetDataSpan* span, size_t batchBytes = 0,
                   const RowRunVisitor* visit = nullptr);

inline constexpr size_t kMaxRowDepth = 64;
// About this many bytes of rows make one run (see ForEachRowRun): small enough that a run's
// elements are a small part of a read's memory, large enough that parsing a run costs nothing
// of note beyond its rows.
inline constexpr size_t kRowRunBytes = 64 * 1024;

// The sheetData element's text (start tag, rows, end tag, as FindSheetData found it) cut into
// runs of whole rows of at least batchBytes each (the last may be shorter), never where an
// xml:space setting is still open. visit gets the start tag, each run in turn and the end tag
// that closes the start tag's name, and returns false to stop. False when the text does not
// walk, or visit stopped.
bool ForEachRowRun(std::string_view element, size_t batchBytes, const RowRunVisitor& visit);

}  // namespace tsr::XLSXSheetDataText

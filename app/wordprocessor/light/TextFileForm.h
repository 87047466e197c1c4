#pragma once
// How a text file was written: its encoding, the line end between its lines and whether its last
// line ends with one. A document read from a text file keeps it, so that a save writes the file
// back the way it came rather than in the export's form for new text.
#include <cstdint>
#include <string>

namespace tsr {

struct TextFileForm {
    enum class Encoding : uint8_t {
        ASCII,  // UTF-8 that needed no byte past 0x7F: written as UTF-8 once it does
        Latin1,  // one byte a character, ISO 8859-1: UTF-8 once a character does not fit
        UTF8,
        UTF8WithMark,
        UTF16LEWithMark,
        UTF16BEWithMark,
        UTF16LE,  // without a mark
    };
    Encoding encoding = Encoding::ASCII;
    // CR LF, LF, CR or LF CR: the first break of the file, CR LF for a file without one.
    std::u16string lineEnd = u"\r\n";
    // A break after the last line that made no paragraph of its own, and the one unit it was (a
    // lone LF or CR at the very end: a pair there makes a paragraph). Written back as it was, not
    // as the line end: "a\r\nb\n" saved with CR LF at its end would read back with an empty
    // last paragraph.
    bool finalBreak = false;
    char16_t finalBreakUnit = u'\n';
};

}  // namespace tsr

#pragma once
// The main story of a read DOC file as plain UTF-8, for the command line until the conversion
// into the rich-text model lands: paragraph marks, section marks and line breaks become newlines,
// the cells of a table row are separated by tabs, field instructions are left out (their results
// stay), and the other control characters are dropped. For a text file of one line per paragraph,
// each cell ends its line instead and the references of automatically numbered notes show their
// numbers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tsr {

class DOCDocument;

namespace DocPlainText {

std::string MainStoryUTF8(DOCDocument* document);
// The same text handed to sink a few kilobytes at a time as it is made, so that a caller writing
// it out never holds the whole of it beside the document; stops and answers false as soon as the
// sink answers false.
bool WriteMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink,
                        bool textFile = false);

// What the main story holds, counted from its text and runs: paragraphs (paragraph marks and the
// ends of cells and sections, not of rows), tables (outermost ones: a run of rows that a paragraph
// outside any table ends), and pictures: the special characters of inline pictures (and embedded
// objects, which show as one) and of floating drawings (pictures and drawn shapes).
struct MainStoryCounts {
    uint32_t paragraphs = 0;
    uint32_t tables = 0;
    uint32_t inlinePictures = 0;
    uint32_t floatingDrawings = 0;
};
MainStoryCounts CountMainStory(DOCDocument* document);

}  // namespace DocPlainText
}  // namespace tsr

#pragma once
// The main story of a read DOC file as plain UTF-8, for the command line until the conversion
// into the rich-text model lands: paragraph marks, section marks and line breaks become newlines,
// the cells of a table row are separated by tabs, field instructions are left out (their results
// stay), and the other control characters are dropped.
#include <cstddef>
#include <functional>
#include <string>

namespace tsr {

class DOCDocument;

namespace DocPlainText {

std::string MainStoryUTF8(DOCDocument* document);
// The same text handed to sink a few kilobytes at a time as it is made, so that a caller writing
// it out never holds the whole of it beside the document; stops and answers false as soon as the
// sink answers false.
bool WriteMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink);

}  // namespace DocPlainText
}  // namespace tsr

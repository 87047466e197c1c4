#pragma once
// The main story of a read DOC file as plain UTF-8, for the command line until the conversion
// into the rich-text model lands: paragraph marks, section marks and line breaks become newlines,
// the cells of a table row are separated by tabs, field instructions are left out (their results
// stay), and the other control characters are dropped.
#include <string>

namespace tsr {

class DOCDocument;

namespace DocPlainText {

std::string MainStoryUTF8(DOCDocument* document);

}  // namespace DocPlainText
}  // namespace tsr

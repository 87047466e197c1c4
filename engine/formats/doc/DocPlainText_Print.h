#pragma once
// The main story printed as plain UTF-8 by the command line's cat: the same bytes as
// DocPlainText::WriteMainStoryUTF8 without the text-file form, made in one pass over the text
// buffer, or over the text where it lies in the file for a document read for printing
// (DocHelper::ReadDOCDocumentForPrintFromCompoundFile).
#include <cstddef>
#include <functional>

namespace tsr {

class DOCDocument;

namespace DocPlainText {

// Hands the text to sink in blocks of tens of kilobytes; stops and answers false as soon as the
// sink answers false.
bool PrintMainStoryUTF8(DOCDocument* document, const std::function<bool(const char*, size_t)>& sink);

}  // namespace DocPlainText
}  // namespace tsr

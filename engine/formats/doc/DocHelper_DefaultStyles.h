#pragma once
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

// DocHelper's default styles of a DOC file built from scratch. Each routine appends one slot to
// m_pSTDs, so the call order decides each style's index; the routines name the indexes of the
// styles they refer to (the base, the paragraph exception's style), and rely on this order:
// Normal (0), 9 empty slots, Default Paragraph Font (10), Table Normal (11), No List (12), 2 empty
// slots, Table Grid (15), Hyperlink (16), 13 empty slots, the bulleted-list style "Li" (30). The
// font table is expected to hold "Helvetica" already: Normal takes its index.
namespace tsr {

class DOCDocument;
class String;

namespace DocHelper {

// In place of a style sheet that could not be read: a plain Normal (no properties of its own, so
// the format's defaults), the empty slots and Default Paragraph Font, as a header that counts them.
void SetupPlainStyleSheet(DOCDocument* document);
// The null marker of an unused style index.
void AddEmptyStyleSheetEntry(DOCDocument* document);
void AddNormalStyleSheetEntry(DOCDocument* document);
void AddDefaultParagraphFontStyleSheetEntry(DOCDocument* document);
void AddTableNormalStyleSheetEntry(DOCDocument* document);
void AddNoListStyleSheetEntry(DOCDocument* document);
void AddTableGridStyleSheetEntry(DOCDocument* document);
void AddHyperlinkStyleSheetEntry(DOCDocument* document);
void AddBulletListStyleSheetEntry(DOCDocument* document);
// A style of the document's own after those: a user style (no built-in identifier) of the kind
// (1 paragraph, 2 character) at the next index, based on and followed by the styles at those
// indexes (kNoStyleIstd for none), its exceptions holding the modifiers given (a paragraph
// style's both, a character style's the character one alone).
void AddOwnStyleSheetEntry(DOCDocument* document, const String* name, uint16_t kind, uint16_t istdBase,
                           uint16_t istdNext, const Array* paragraphSPRMs, const Array* characterSPRMs);

}  // namespace DocHelper
}  // namespace tsr

#pragma once
// DocHelper's default styles of a DOC file built from scratch. Each routine appends one slot to
// m_pSTDs, so the call order decides each style's index; the routines name the indexes of the
// styles they refer to (the base, the paragraph exception's style), and rely on this order:
// Normal (0), 9 empty slots, Default Paragraph Font (10), Table Normal (11), No List (12), 2 empty
// slots, Table Grid (15), Hyperlink (16), 13 empty slots, the bulleted-list style "Li" (30). The
// font table is expected to hold "Helvetica" already: Normal takes its index.
namespace tsr {

class DOCDocument;

namespace DocHelper {

// The null marker of an unused style index.
void AddEmptyStyleSheetEntry(DOCDocument* document);
void AddNormalStyleSheetEntry(DOCDocument* document);
void AddDefaultParagraphFontStyleSheetEntry(DOCDocument* document);
void AddTableNormalStyleSheetEntry(DOCDocument* document);
void AddNoListStyleSheetEntry(DOCDocument* document);
void AddTableGridStyleSheetEntry(DOCDocument* document);
void AddHyperlinkStyleSheetEntry(DOCDocument* document);
void AddBulletListStyleSheetEntry(DOCDocument* document);

}  // namespace DocHelper
}  // namespace tsr

#pragma once
// The steps that build a new in-memory DOC file from a rich-text document that has none behind
// it: fixed tables (fonts, styles, associated strings, revision tables, file header) and tables
// filled from the document's main text (text, sections, runs, pieces). DOCReaderWriter's
// DOCDocumentFromDocument runs them in order; the writer passes over the model's tree fill in the
// text and the runs.
//
// The main text is converted, and the footnotes and endnotes with their shown text: headers and
// footers, comments and text-box texts of the model stay out of the new file (but for the floating
// text boxes of the main text, which the writer passes and the file's own text-box insertion add),
// as do a section's orientation, columns and break type.
#include <cstdint>

namespace tsr {
class BaseBinaryOutputStream;
class DOCDocument;
class Document1;
class MutableArray;
}  // namespace tsr

namespace tsr::DocHelper1 {

// The FC of the first character of a converted document's text, in the WordDocument stream.
constexpr uint32_t kConvertedTextStart = 2048;

// The main text, 16-bit when any character would not read back from 8-bit text, followed by one
// zero character; sets the text length and width. Every section but the last ends in a section
// mark (0x0C) where the walk writes a paragraph mark.
void SetupDocumentText(DOCDocument* document, Document1* model);
// The fourteen fixed fonts, in the order the converted runs and list levels name them by index.
void SetupFontTable(DOCDocument* document, Document1* model);
// The style sheet header and the 31 style slots of a new file (Normal 0, list paragraph 30).
void SetupStyleSheet(DOCDocument* document, Document1* model);
// One section descriptor and one page-setup exception per model section. Lengths are held to the
// signed 16-bit range of their operands rather than wrapping.
void SetupSectionTable(DOCDocument* document, Document1* model);
// Character runs into chpxs, then paragraph runs into papxs, in text order from FC 2048.
void SetupFormatting(DOCDocument* document, Document1* model, MutableArray* chpxs, MutableArray* papxs);
void SetupCHPXs(Document1* model, MutableArray* chpxs, DOCDocument* document);
void SetupPAPXs(Document1* model, MutableArray* papxs, DOCDocument* document);
// One piece over the whole text at the text start.
void SetupClx(DOCDocument* document, Document1* model);
void SetupAssociatedStrings(DOCDocument* document, Document1* model);
void SetupRevisionMarks(DOCDocument* document, Document1* model);
void SetupRmdThreading(DOCDocument* document, Document1* model);
// The runs packed into 512-byte pages; paragraph runs too large for a page go to dataStream.
void SetupFormattingFKPs(DOCDocument* document, MutableArray* chpxs, MutableArray* papxs,
                         BaseBinaryOutputStream* dataStream);
void SetupFIB(DOCDocument* document, Document1* model);
// Each note of the main text, its reference in place of the stand-in character the text has for
// it, through the file's own note insertion (note story, both plexes); run on the finished file.
void SetupNotes(DOCDocument* document, Document1* model);
// Each section's headers and footers of its own as the header document's stories, a slot that
// inherits left empty so that the section before's shows; the document's odd and even switch
// with them. Run on the finished file, after the notes, whose story comes before.
void SetupHeaderStories(DOCDocument* document, Document1* model);

// Counts over the text a DOC save would write (marks and special characters included): words,
// characters other than white space, white-space characters, paragraphs holding a character
// other than white space, and a fifth counter set to 0. Any counter may be null. Always true.
bool GetDocumentStats(Document1* model, uint32_t* words, uint32_t* characters, uint32_t* spaces, uint32_t* paragraphs,
                      uint32_t* lines);

}  // namespace tsr::DocHelper1

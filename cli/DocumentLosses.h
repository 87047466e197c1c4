#pragma once
// What a conversion between the two word-processing formats leaves behind: the writers that build
// a file from the rich-text model carry the body (text, paragraphs, tables, pictures, field
// results), the notes, and the headers and footers (a binary document's as plain paragraphs);
// what they drop the program names rather than lose in silence.
#include <cstdint>
#include <span>
#include <string>

namespace tsr {

class Document1;

namespace DocumentLosses {

enum class Target { DOC, DOCX };

// One kind of thing a conversion leaves out: how many, and its name for one and for more.
struct LossItem {
    uint32_t count;
    const char* one;
    const char* many;
};
// "2 headers, 5 footnotes": the items that have a count, in their order; empty when none has.
std::string JoinLosses(std::span<const LossItem> items);

// Headers and footers of the model's sections, each counted once (one a section inherits is the
// earlier section's).
struct HeaderFooterCounts {
    uint32_t headers = 0, footers = 0;
};
HeaderFooterCounts CountHeadersFooters(Document1* model);
// What those headers and footers hold: pictures inline or floating, fields (a field inside
// another's result too) and tables.
struct HeaderFooterContentCounts {
    // Pictures and drawn objects, and of them those that float; tables, and of them those nested
    // in another table.
    uint32_t pictures = 0, floating = 0, fields = 0, tables = 0, nestedTables = 0;
};
HeaderFooterContentCounts CountHeaderFooterContent(Document1* model);
// The comments of the model's review objects.
uint32_t CountComments(Document1* model);

// "2 headers, 5 footnotes, 1 comment": what the model holds that a file built from it for target
// does not; empty when nothing is left out.
std::string NotCarriedOver(Document1* model, Target target);

// "2 OLE object previews, 1 diagram": what the model holds that its drawn pages do not show
// (embedded objects read without a preview, items whose drawing was not read, diagrams without
// their drawn shapes, pictures without bytes, the members of a group that have no box, and what
// floats in a text box or is no picture in one), in the body, the headers and footers and the
// text boxes; empty when the pages show everything.
std::string LeftOffPages(Document1* model);

}  // namespace DocumentLosses
}  // namespace tsr

#pragma once
// The writer of a new package from a rich-text document: a walk of the document's content that
// makes each paragraph, table, row, cell and run through the package's own part objects and links
// every paragraph and table made to its model node, so that later edits of the model reach this
// package as they reach one that was read.
//
// It writes sections, paragraphs with their list membership, alignment, indents and spacing,
// tables, text runs with their character formatting, the visible result of fields, pictures, each
// section's own headers and footers (their pictures left out), and footnotes and endnotes with
// their shown text. Comments, field codes, page and column breaks, deleted text, shapes, charts
// and cell widths and spans are left out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/richtext/model/DocumentIterator1.h"
#include "platform/foundation/Array.h"

namespace tsr {

class Document1;
class CharacterStyle;
class DOCXBaseChildObject;
class DOCXRun;
class DOCXDocument;
class DOCXParagraph;
class DOCXSectionProperties;
class FootEndNote;
class Paragraph1;
class Section1;
class TextRun;
class ListGrouping;
class NamedStyle;
class XMLTag;

class DOCXCreatorDocumentIterator1 : public DocumentIterator1 {
public:
    DOCXCreatorDocumentIterator1() = default;
    ~DOCXCreatorDocumentIterator1() override;

    // The package is the caller's and must outlive the walk.
    void init(DOCXDocument* document);
    // The model's list definitions, whose levels' number formats the lists written take.
    void SetLists(const Array* lists);
    // For a package built for one save and then dropped: the body's blocks are written out as
    // markup once the block after them is done (the last one may still take a section's
    // properties) and leave the tree, and no model node is linked to what is made, so that the
    // package never holds the whole body at once.
    void WriteBodyBlocksOut() { m_bWriteBodyBlocksOut = true; }

    void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;
    void HandleObjectEnd(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override;
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;

    // Break type, columns (keeping the target's spacing), page size and margins of the section.
    static void SetupDOCXSectionPropertiesFromSection(DOCXSectionProperties* properties, Section1* section);
    // The text a package written from the document shows, as the round trips compare it: a line
    // per paragraph (cells' too), line breaks as LF, fields as their results, hidden and deleted
    // text and the controls a run cannot hold left out. Empty lines are left out too, as the
    // writer adds empty paragraphs of its own (cells a row did not fill, a paragraph after a
    // section's last table). With noteNumbers, each note's reference shows its number as a reader
    // numbers a package's notes by default: footnotes 1, 2, 3, endnotes i, ii, iii.
    static std::u16string GetWrittenText(Document1* model, bool noteNumbers = false);

    DOCXDocument* m_pDOCXDocument = nullptr;
    // The open containers: the main document at the bottom, then paragraphs, or tables, rows and
    // cells.
    Ref<MutableArray> m_pDOCXObjectStack;
    uint32_t m_uiCellIndex = 0;

private:
    DOCXBaseChildObject* topObject() const;
    DOCXParagraph* topParagraph() const;
    void pushObject(DOCXBaseChildObject* object);
    void popObject();
    // The body's finished blocks before its last one, written out and taken from the tree.
    void writeOutFinishedBodyBlocks();
    // The model node linked to the package object made for it, unless blocks are written out.
    template <class Node, class PackageObject>
    void linkToModel(Node* node, PackageObject* object);
    void startParagraph(Paragraph1* paragraph);
    void writeTextRun(TextRun* run);
    // Text in runs formatted as the style source (none: unformatted), its tabs, breaks and hyphens
    // in elements of their own.
    void writeTextPieces(std::u16string_view text, TextRun* styleSource);
    // A run of one element ("br", "tab") in the paragraph on top, formatted as the text run.
    void writeSpecialRun(const char16_t* localName, TextRun* styleSource);
    // The character style's formatting on the run, less what the paragraph's style gives it.
    void applyCharacterStyle(DOCXRun* docxRun, CharacterStyle* style);
    // The named style's run formatting as the style element's run properties, and what it sets.
    struct RunBaseline;
    RunBaseline writeStyleRunFormatting(XMLTag* element, NamedStyle* named);
    void writeInlinePicture(BaseChildObject1* item);
    // The note's reference at the offset and its paragraphs in the notes part.
    void writeNote(DOCXParagraph* paragraph, uint32_t offset, FootEndNote* note);
    // The section's headers and footers of its own, each a part of the package named by the
    // section's properties; those it takes from the section before are not named again.
    void writeSectionHeadersFooters(DOCXSectionProperties* properties, Section1* section);
    // The list the paragraph was given takes the levels of the model's list the paragraph is in.
    void applyListLevels(const Paragraph1* paragraph, DOCXParagraph* docxParagraph);
    // The id of the styles part's style for the named style (a paragraph style, or a character
    // style for one of that kind): the part's own of that name, else one written now with its
    // base, next style, formatting and name; none without a name.
    Ref<String> styleIdOf(NamedStyle* named, uint32_t depth);

    // The outer rows' cell positions while a nested table is walked.
    std::vector<uint32_t> m_outerCellIndexes;
    // The paragraphs met so far in each field result being walked, innermost last: a result's
    // text joins the paragraph on top.
    std::vector<uint32_t> m_fieldResultParagraphs;
    // Each list paragraph's list definition in the model, and the definitions written that took
    // one's levels already.
    std::unordered_map<const Paragraph1*, const ListGrouping*> m_listOfParagraph;
    std::unordered_set<const XMLTag*> m_leveledLists;
    // The first paragraph written of each model list, whose package list its later paragraphs join.
    std::unordered_map<const ListGrouping*, Ref<DOCXParagraph>> m_listParagraphs;
    // The named styles' ids in the styles part, the ids taken and the part's styles by name
    // (lower case), read from the part at the first style asked for.
    std::unordered_map<const NamedStyle*, Ref<String>> m_styleIds;
    std::unordered_set<std::u16string> m_takenStyleIds;
    struct PartStyle {
        Ref<String> id;
        XMLTag* element;
    };
    std::unordered_map<std::u16string, PartStyle> m_partStylesByName;
    // What each paragraph style written gives its runs (what it sets), and the one of the
    // paragraph being written; none where the paragraph has no style written here.
    struct RunBaseline {
        std::optional<std::u16string> font;
        std::optional<bool> bold, italic;
        std::optional<uint32_t> color;
        std::optional<int64_t> halfPoints;
    };
    std::unordered_map<const NamedStyle*, RunBaseline> m_styleBaselines;
    const RunBaseline* m_pParagraphBaseline = nullptr;
    bool m_partStylesRead = false;
    // Set while a header or footer is walked: its part has no relationships of its own for
    // pictures, and it holds no notes.
    bool m_inHeaderFooter = false;
    bool m_evenHeadersWritten = false;
    bool m_bWriteBodyBlocksOut = false;
};

}  // namespace tsr

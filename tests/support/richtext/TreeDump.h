#pragma once
// The end-to-end check of the rich-text model: a dump of a tree (structure, text, lengths,
// offsets, flags), the invariants every edit must keep, checked after each step, and a runner of
// scenario tables (step, expected dump, optionally the DOC projection); every dumped tree also
// goes through the byte format and back, as document data and as the content's own record.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentText.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Null.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr::testing::richtext {

// The class of a node as the dump names it, most derived first.
inline std::string nodeKindName(BaseChildObject1* node) {
    if (cast<DocumentContent>(node)) return "DocumentContent";
    if (cast<Section1>(node)) return "Section1";
    if (cast<HeaderFooter1>(node)) return "HeaderFooter1";
    if (cast<CommentText>(node)) return "CommentText";
    if (cast<TableCell1>(node)) return "TableCell1";
    if (cast<FieldContent>(node)) return "FieldContent";
    if (cast<Paragraph1>(node)) return "Paragraph1";
    if (cast<Table1>(node)) return "Table1";
    if (cast<TableRow1>(node)) return "TableRow1";
    if (cast<TextRun>(node)) return "TextRun";
    if (cast<HiddenTextRun>(node)) return "HiddenTextRun";
    if (cast<DeletedContent>(node)) return "DeletedContent";
    if (cast<Tsr_Field>(node)) return "Tsr_Field";
    if (cast<FootEndNote>(node)) return "FootEndNote";
    if (cast<CommentReference>(node)) return "CommentReference";
    if (cast<PageBreak>(node)) return "PageBreak";
    if (cast<ColumnBreak>(node)) return "ColumnBreak";
    if (cast<Line1>(node)) return "Line1";
    if (cast<InlineItem>(node)) return "InlineItem";
    if (cast<ObjectAnchor>(node)) return "ObjectAnchor";
    if (cast<ParagraphObject>(node)) return "ParagraphObject";
    return "BaseChildObject1";
}

// Printable ASCII as it is, everything else escaped (\r, \n, \t, \uXXXX).
inline std::string escapeForDump(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c == u'\r') out += "\\r";
        else if (c == u'\n') out += "\\n";
        else if (c == u'\t') out += "\\t";
        else if (c == u'"' || c == u'\\') (out += '\\') += static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
        else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// The nodes below node as the tree holds them: the stored children (none for a null marker),
// and for a field its instruction, result and original result contents. Reading the stored
// list does not make the paragraph a container makes when asked for its children.
inline std::vector<std::pair<std::string, BaseChildObject1*>> storedChildren(BaseChildObject1* node) {
    std::vector<std::pair<std::string, BaseChildObject1*>> out;
    if (auto* field = cast<Tsr_Field>(node)) {
        if (field->m_pFieldInstructions) out.emplace_back("instruction ", field->m_pFieldInstructions.get());
        if (field->m_pFieldContent) out.emplace_back("result ", field->m_pFieldContent.get());
        if (field->m_pOriginalFieldContent) out.emplace_back("original ", field->m_pOriginalFieldContent.get());
        return out;
    }
    if (!node->objects) return out;
    for (const Ref<Object>& child : node->objects->objects()) {
        out.emplace_back("", child.get() == Null::null() ? nullptr : static_cast<BaseChildObject1*>(child.get()));
    }
    return out;
}

inline std::string formatNumberForDump(const char* format, double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The character formatting a style resolves to, as the words for what differs from the engine
// defaults: "bold italic underline strike color=RRGGBBAA highlight=RRGGBBAA 14pt font=Name".
inline std::string resolvedCharacterFormatForDump(const CharacterStyle* style) {
    const CharacterFormatValues plain;
    const CharacterFormatValues values = CharacterFormatValues::resolve(style);
    std::vector<std::string> words;
    if (values.bold) words.push_back("bold");
    if (values.italic) words.push_back("italic");
    if (values.underline) words.push_back("underline");
    if (values.strikethrough) words.push_back("strike");
    char hex[24];
    if (values.textColor != plain.textColor) {
        std::snprintf(hex, sizeof hex, "color=%08X", static_cast<unsigned>(values.textColor));
        words.push_back(hex);
    }
    if (values.highlightColor != plain.highlightColor) {
        std::snprintf(hex, sizeof hex, "highlight=%08X", static_cast<unsigned>(values.highlightColor));
        words.push_back(hex);
    }
    if (values.fontSize != plain.fontSize) words.push_back(formatNumberForDump("%gpt", values.fontSize));
    if (values.fontName) words.push_back("font=" + values.fontName->toUTF8());
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The paragraph formatting a paragraph resolves to, as the words for what differs from the
// defaults: the alignment, "left=", "right=", "above=", "below=", "first=" in inches, the line
// spacing ("1.5lines" or "18pt"), "nospace", and the list place ("numbered:L0#2", "bulleted:L1").
inline std::string resolvedParagraphFormatForDump(Paragraph1* paragraph) {
    static const char* const kAlignments[] = {"left", "center", "right", "justified", "distributed"};
    const ParagraphFormatValues plain;
    const ParagraphFormatValues values = ParagraphFormatValues::resolve(paragraph->GetParagraphStyle());
    std::vector<std::string> words;
    if (values.alignment != plain.alignment) {
        words.push_back(values.alignment >= 0 && values.alignment <= 4 ? kAlignments[values.alignment]
                                                                       : "align=" + std::to_string(values.alignment));
    }
    auto inches = [&](const char* name, double value, double fallback) {
        if (value != fallback) words.push_back(name + formatNumberForDump("%g", value));
    };
    inches("left=", values.leftMargin, plain.leftMargin);
    inches("right=", values.rightMargin, plain.rightMargin);
    inches("above=", values.spaceAbove, plain.spaceAbove);
    inches("below=", values.spaceBelow, plain.spaceBelow);
    inches("first=", values.firstLineOffset, plain.firstLineOffset);
    if (values.lineSpacing != plain.lineSpacing || values.lineSpacingIsMultiple != plain.lineSpacingIsMultiple) {
        words.push_back(formatNumberForDump(values.lineSpacingIsMultiple ? "%glines" : "%gpt", values.lineSpacing));
    }
    if (values.noSpaceWhenAdjacentSameStyle) words.push_back("nospace");
    if (values.list == ParagraphFormatValues::ListKind::bulleted) {
        words.push_back("bulleted:L" + std::to_string(values.indentLevel));
    } else if (values.list == ParagraphFormatValues::ListKind::numbered) {
        uint32_t number = 0;
        paragraph->GetParagraphNumber(&number);
        words.push_back("numbered:L" + std::to_string(values.indentLevel) + "#" + std::to_string(number));
    }
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The drawing object of an inline or floating item: its kind and its size in inches.
inline std::string itemGraphicForDump(const TessaryObjectBase* graphic) {
    if (!graphic) return "(no object)";
    const char* kind = cast<const TessaryImage>(graphic)       ? "picture"
                       : cast<const QuilletRectangle>(graphic) ? "rect"
                       : cast<const QuilletEllipse>(graphic)   ? "ellipse"
                                                               : "object";
    char size[64];
    std::snprintf(size, sizeof size, " %gx%g", graphic->GetWidth(), graphic->GetHeight());
    return kind + std::string(size);
}

inline void dumpNodeInto(std::string& out, BaseChildObject1* node, int depth, const std::string& role) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += role;
    if (!node) {
        out += "(missing)\n";
        return;
    }
    out += nodeKindName(node);
    out += " g" + std::to_string(node->GetGlyphOffset()) + "+" + std::to_string(node->GetGlyphLength());
    out += " d" + std::to_string(node->GetDOCOffset()) + "+" + std::to_string(node->GetDOCLength());
    auto* paragraph = cast<Paragraph1>(node);
    if (paragraph && paragraph->m_bHasEndMarker) out += " mark";
    if (node->m_bDeleted) out += " deleted";
    if (node->m_b3RTL != -1) out += " rtl=" + std::to_string(node->m_b3RTL);
    if (auto* cell = cast<TableCell1>(node)) {
        // Only what differs from a new cell: the dumps of tables that no edit sized stay as they were.
        char text[48];
        if (cell->GetWidthSpecified() && cell->GetWidthIsPercentage()) {
            std::snprintf(text, sizeof text, " w%g%%", cell->GetWidthPercentage() * 100.0);
            out += text;
        } else if (cell->GetWidthSpecified()) {
            out += " w" + std::to_string(cell->GetWidthTWIPS());
        }
        if (cell->GetBackgroundColor_() != TableCell1::kNoBackground) {
            std::snprintf(text, sizeof text, " bg%08X", static_cast<unsigned>(cell->GetBackgroundColor_()));
            out += text;
        }
        if (cell->GetColSpan() != 1) out += " span" + std::to_string(cell->GetColSpan());
    }
    if (auto* run = cast<TextRunBase>(node)) {
        if (const MutableString* text = run->GetText()) out += " \"" + escapeForDump(text->view()) + "\"";
        if (const CharacterStyle* style = run->GetStyle()) {
            char mask[16];
            std::snprintf(mask, sizeof mask, " style=%04X", static_cast<unsigned>(style->GetMask_()));
            out += mask;
        }
        const std::string format =
            resolvedCharacterFormatForDump(run->GetStyle() ? run->GetStyle() : run->GetCharacterStyle());
        if (!format.empty()) out += " [" + format + "]";
    }
    if (paragraph) {
        if (paragraph->m_style) out += " own-style";
        const std::string format = resolvedParagraphFormatForDump(paragraph);
        if (!format.empty()) out += " [" + format + "]";
    }
    if (auto* line = cast<Line1>(node)) out += line->m_bLong ? " long" : " short";
    if (auto* item = cast<InlineItem>(node)) out += " " + itemGraphicForDump(item->GetGraphic());
    if (auto* anchor = cast<ObjectAnchor>(node); anchor && anchor->GetFloatingItem()) {
        const FloatingItem* floating = anchor->GetFloatingItem();
        out += " " + itemGraphicForDump(floating->GetGraphic());
        out += " box=" + std::to_string(floating->m_leftTwips) + "," + std::to_string(floating->m_topTwips) + "," +
               std::to_string(floating->m_rightTwips) + "," + std::to_string(floating->m_bottomTwips);
        out += " wrap=" + std::to_string(floating->m_eWrapType);
    }
    out += '\n';
    for (const auto& [childRole, child] : storedChildren(node)) dumpNodeInto(out, child, depth + 1, childRole);
}

// One line per node, two spaces of indent per level: its class, "g<glyph offset>+<glyph length>",
// "d<DOC offset>+<DOC length>", then the flags that are set (mark, deleted, rtl=0/1), a run's
// text in quotes and the set-mask of its character style in hex (style=0003), "own-style" for a
// paragraph with formatting of its own, and in brackets the formatting a run or paragraph resolves
// to where it differs from the defaults ([bold 14pt], [center left=0.5 numbered:L0#2]); an inline
// or floating item's drawing object (picture 1x0.5), and a floating item's box in twips and wrap.
inline std::string dumpTree(BaseChildObject1* root) {
    std::string out;
    dumpNodeInto(out, root, 0, "");
    return out;
}

struct CachedValues {
    bool glyphOffsetLoaded, glyphLengthLoaded, docOffsetLoaded, docLengthLoaded;
    uint32_t glyphOffset, glyphLength, docOffset, docLength;
};

// The caches as the node answers them, after catching up with the long lists above it.
inline CachedValues readCaches(BaseChildObject1* node) {
    node->CatchUpCachedOffsets();
    return {node->m_bGlyphOffsetLoaded, node->m_bGlyphLengthLoaded, node->m_bDOCOffsetLoaded, node->m_bDOCLengthLoaded,
            node->m_ulGlyphOffset,      node->m_ulGlyphLength,      node->m_cpDOCOffset,      node->m_cpDOCLength};
}

inline void writeCaches(BaseChildObject1* node, const CachedValues& values) {
    node->m_bGlyphOffsetLoaded = values.glyphOffsetLoaded;
    node->m_bGlyphLengthLoaded = values.glyphLengthLoaded;
    node->m_bDOCOffsetLoaded = values.docOffsetLoaded;
    node->m_bDOCLengthLoaded = values.docLengthLoaded;
    node->m_ulGlyphOffset = values.glyphOffset;
    node->m_ulGlyphLength = values.glyphLength;
    node->m_cpDOCOffset = values.docOffset;
    node->m_cpDOCLength = values.docLength;
    // The caches put back may differ from what the node's parent copied into its lookup index.
    node->DropChildGlyphSpans();
}

inline void collectNodes(BaseChildObject1* node, std::vector<BaseChildObject1*>& nodes) {
    nodes.push_back(node);
    for (const auto& [role, child] : storedChildren(node)) {
        if (child) collectNodes(child, nodes);
    }
}

// Every broken invariant of the tree under root, one message each; empty when the tree is sound.
// The caches the code left are compared with values recomputed from scratch and then put back,
// so the check leaves the tree's cache state as it found it.
inline std::vector<std::string> checkTreeInvariants(BaseChildObject1* root) {
    std::vector<std::string> problems;
    std::vector<BaseChildObject1*> nodes;
    collectNodes(root, nodes);
    auto where = [](BaseChildObject1* node) {
        return nodeKindName(node) + " #" + std::to_string(node->m_ulObjectNumber);
    };

    bool emptyContainer = false;
    for (BaseChildObject1* node : nodes) {
        for (const auto& [role, child] : storedChildren(node)) {
            if (!child) continue;
            if (child->GetParent() != node) problems.push_back(where(child) + ": parent link is not its holder");
            if (child->m_ulParentObjectNumber != node->m_ulObjectNumber) {
                problems.push_back(where(child) + ": m_ulParentObjectNumber " +
                                   std::to_string(child->m_ulParentObjectNumber) + " but the parent is #" +
                                   std::to_string(node->m_ulObjectNumber));
            }
        }
        auto* container = cast<DocumentObjectContainer1>(node);
        if (container && container->m_bRequiresParagraph && (!node->objects || node->objects->count() == 0)) {
            problems.push_back(where(node) + ": empty container that requires a paragraph");
            emptyContainer = true;
        }
    }
    // Recomputing would fill the empty container; its report is enough.
    if (emptyContainer) return problems;

    std::vector<CachedValues> left;
    for (BaseChildObject1* node : nodes) left.push_back(readCaches(node));
    root->DoClearCache();
    std::vector<CachedValues> fresh;
    for (BaseChildObject1* node : nodes) {
        node->GetGlyphOffset();
        node->GetGlyphLength();
        node->GetDOCOffset();
        node->GetDOCLength();
        fresh.push_back(readCaches(node));
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CachedValues& a = left[i];
        const CachedValues& b = fresh[i];
        const std::string name = where(nodes[i]);
        auto compare = [&](const char* what, bool loaded, uint32_t cached, uint32_t recomputed) {
            if (loaded && cached != recomputed)
                problems.push_back(name + ": cached " + what + " " + std::to_string(cached) + ", recomputed " +
                                   std::to_string(recomputed));
        };
        compare("glyph offset", a.glyphOffsetLoaded, a.glyphOffset, b.glyphOffset);
        compare("glyph length", a.glyphLengthLoaded, a.glyphLength, b.glyphLength);
        compare("DOC offset", a.docOffsetLoaded, a.docOffset, b.docOffset);
        compare("DOC length", a.docLengthLoaded, a.docLength, b.docLength);
    }

    // Contiguous offsets: each child starts where the one before it ended, the first where its
    // parent starts (a field's contents keep their own DOC places).
    for (BaseChildObject1* node : nodes) {
        const bool field = cast<Tsr_Field>(node) != nullptr;
        uint32_t glyph = node->GetGlyphOffset();
        uint32_t doc = node->GetDOCOffset();
        for (const auto& [role, child] : storedChildren(node)) {
            if (field) {
                if (child->GetGlyphOffset() != glyph)
                    problems.push_back(where(child) + ": a field content does not start at its field");
                continue;
            }
            if (!child) {
                glyph += 1;
                doc += 1;
                continue;
            }
            if (child->GetGlyphOffset() != glyph)
                problems.push_back(where(child) + ": glyph offset " + std::to_string(child->GetGlyphOffset()) +
                                   ", expected " + std::to_string(glyph));
            if (child->GetDOCOffset() != doc)
                problems.push_back(where(child) + ": DOC offset " + std::to_string(child->GetDOCOffset()) +
                                   ", expected " + std::to_string(doc));
            glyph = child->GetGlyphAfterOffset();
            doc = child->GetDOCAfter();
        }
    }

    for (size_t i = 0; i < nodes.size(); ++i) writeCaches(nodes[i], left[i]);
    return problems;
}

// The DOC text as the writers' walk sees it: the runs' text, hidden text included, and a mark
// at the end of every node where EmitEndParagraph answers true. The marks are those of the file:
// U+0007 for the cells and rows of a body table, U+000C for a section, CR otherwise; a page break
// is U+000C, a column break U+000E, a note's reference mark U+0002, an inline picture or shape
// U+0001 and a floating item's anchor U+0008.
class DocProjectionIterator : public DocumentIterator1 {
public:
    void HandleObjectEnd(BaseChildObject1* node, int32_t, int32_t index, int32_t count) override {
        if (!EmitEndParagraph(node, index, count)) return;
        const bool bodyTableMark = (cast<TableCell1>(node) || cast<TableRow1>(node)) && node->GetTableLevel() == 1;
        text += bodyTableMark ? u'\x07' : cast<Section1>(node) ? u'\f' : u'\r';
    }
    void HandleLeaf(BaseChildObject1* node, int32_t) override {
        if (auto* run = dynamic_cast<TextRunBase*>(node); run && run->GetText()) text += run->GetText()->view();
        else if (cast<PageBreak>(node)) text += u'\f';
        else if (cast<ColumnBreak>(node)) text += u'\x0E';
        else if (cast<FootEndNote>(node)) text += u'\x02';
        else if (cast<CommentReference>(node)) text += u'\x05';
        else if (cast<InlineItem>(node)) text += u'\x01';
        else if (cast<ObjectAnchor>(node)) text += u'\x08';
    }
    std::u16string text;
};

inline std::string docProjection(DocumentContent* content) {
    DocProjectionIterator projection;
    if (!content->Iterate(&projection)) return "<walk raised>";
    return escapeForDump(projection.text);
}

// The edits of a document with a recording DOC document attached wrote into it what the model
// shows: its shadow text is the model's DOC projection, and no edit left the shadow's reach.
inline void checkRecordedDOCText(DocumentContent* content, RecordingDOCDocument* doc) {
    EXPECT_EQ(escapeForDump(doc->shadowMainText()), docProjection(content)) << "the recording DOC document's text";
    EXPECT_EQ(doc->unprojectedCalls(), 0u);
    EXPECT_EQ(doc->outOfRangeCalls(), 0u);
}

// The whole content as its own record (sections with their page setup, headers and footers,
// styles and defaults), read into a new content and written again: the two writings must agree.
inline std::vector<std::string> checkContentRecordRoundTrip(DocumentContent* content) {
    try {
        DocSerializeHelper sizing(false, 0);
        std::vector<uint8_t> written(content->GetLength(&sizing));
        DocSerializeHelper writing(false, uint32_t(written.size()));
        uint32_t offset = 0;
        content->Write(written.data(), offset, &writing);
        if (offset != written.size()) return {"the content record is not as long as its GetLength says"};
        auto back = make<DocumentContent>(nullptr);
        DocSerializeHelper reading(true, uint32_t(written.size()));
        offset = 0;
        back->Read(written.data(), offset, &reading);
        if (offset != written.size()) return {"the content record read back leaves bytes over"};
        std::vector<uint8_t> again(back->GetLength(&sizing));
        DocSerializeHelper rewriting(false, uint32_t(again.size()));
        offset = 0;
        back->Write(again.data(), offset, &rewriting);
        if (again != written) return {"the content record read back writes other bytes"};
    } catch (const Exception& e) {
        return {"the content record does not go through the byte format: " + e.reason()};
    }
    return {};
}

// Every paragraph-level object of the main text written as document data, read back and written
// again: the read must succeed and the two writings must agree; then the whole content's record
// the same way. Answers what went wrong.
inline std::vector<std::string> checkBytesRoundTrip(DocumentContent* content) {
    auto data = make<DocData>(nullptr, DocData::kRangeType);
    for (const auto& [sectionRole, section] : storedChildren(content)) {
        if (!section) continue;
        for (const auto& [role, object] : storedChildren(section))
            if (object) data->AddDataObject(object);
    }
    Ref<Data> written = data->ConvertToDocumentNSData();
    if (!written) return {"the tree cannot be written as document data"};
    // Read for the content's document, whose styles the records name.
    Ref<DocData> back = DocData::ConvertFromDocumentNSData(content->GetDocument(), written.get());
    if (!back) return {"the document data written cannot be read back"};
    if (back->GetData()->count() != data->GetData()->count()) return {"the document data read back lost objects"};
    Ref<Data> again = back->ConvertToDocumentNSData();
    if (!again || again->vector() != written->vector()) return {"the document data read back writes other bytes"};
    return checkContentRecordRoundTrip(content);
}

// From now on the document keeps a recording DOC document holding the text the model shows (the
// DOC projection: right for documents without fields, whose marks and instructions it leaves out).
inline Ref<RecordingDOCDocument> attachRecordingDOCDocument(Document1* document) {
    document->GetDocumentContent()->ClearCache();
    DocProjectionIterator projection;
    document->GetDocumentContent()->Iterate(&projection);
    auto recording = make<RecordingDOCDocument>(projection.text);
    document->m_pDOCDocument = recording;
    return recording;
}

// The state a scenario's steps share: a document and the nodes the steps named.
struct Scenario {
    Ref<Document1> document = make<Document1>();
    std::map<std::string, Ref<BaseChildObject1>> nodes;

    DocumentContent* content() const { return document->GetDocumentContent(); }
    template <class T>
    T* node(const std::string& name) {
        auto found = nodes.find(name);
        return found == nodes.end() ? nullptr : cast<T>(found->second.get());
    }
    void name(const std::string& name, BaseChildObject1* node) { nodes[name] = node; }
    // From now on the document keeps a recording DOC document holding the text the model shows;
    // every later state of the scenario is checked against it.
    void attachRecordingDOCDocument() { recordingDoc = richtext::attachRecordingDOCDocument(document.get()); }

    Ref<RecordingDOCDocument> recordingDoc;
};

struct ScenarioStep {
    std::string name;
    std::function<void(Scenario&)> action;
    std::string expectedDump;
    // When given, the DOC projection (docProjection) the step must leave.
    std::string expectedDocText = {};
};

// The checks every state of a scenario passes: the invariants, the expected dump, the byte format
// round trip, and a copy of the whole document that dumps the same.
inline void checkScenarioState(Scenario& scenario, const std::string& expectedDump) {
    for (const std::string& problem : checkTreeInvariants(scenario.content())) ADD_FAILURE() << problem;
    EXPECT_EQ(dumpTree(scenario.content()), expectedDump);
    for (const std::string& problem : checkBytesRoundTrip(scenario.content())) ADD_FAILURE() << problem;
    Ref<Document1> copied = scenario.document->copy(nullptr);
    EXPECT_EQ(dumpTree(copied->GetDocumentContent()), expectedDump) << "the document's copy";
    if (scenario.recordingDoc) checkRecordedDOCText(scenario.content(), scenario.recordingDoc.get());
}

// Runs the steps in order on one scenario; after each, the tree must keep its invariants and
// dump as expected. Then the steps that went through undo are reversed: from the last step back
// to the last one that recorded nothing (or to the empty document), each undone step must leave
// the dump of the step before it, and redoing them forward again each step's own dump.
inline void runScenario(const std::vector<ScenarioStep>& steps) {
    Scenario scenario;
    OfficeUndoManager* undo = scenario.document->GetUndoManager();
    // Dumping computes lengths, which makes an empty content's first section: the start is
    // dumped from a document of its own.
    std::vector<std::string> dumps{dumpTree(make<Document1>()->GetDocumentContent())};
    std::vector<uint32_t> undoSteps{undo->GetUndoActionCount()};
    for (const ScenarioStep& step : steps) {
        SCOPED_TRACE("step: " + step.name);
        step.action(scenario);
        checkScenarioState(scenario, step.expectedDump);
        if (!step.expectedDocText.empty()) {
            EXPECT_EQ(docProjection(scenario.content()), step.expectedDocText);
        }
        dumps.push_back(step.expectedDump);
        undoSteps.push_back(undo->GetUndoActionCount());
    }
    size_t first = steps.size();
    while (first > 0 && undoSteps[first] > undoSteps[first - 1]) --first;
    for (size_t i = steps.size(); i > first; --i) {
        SCOPED_TRACE("undoing step: " + steps[i - 1].name);
        for (uint32_t n = undoSteps[i - 1]; n < undoSteps[i]; ++n) EXPECT_TRUE(undo->CanUndo() && undo->Undo(nullptr));
        checkScenarioState(scenario, dumps[i - 1]);
    }
    for (size_t i = first + 1; i <= steps.size(); ++i) {
        SCOPED_TRACE("redoing step: " + steps[i - 1].name);
        for (uint32_t n = undoSteps[i - 1]; n < undoSteps[i]; ++n) EXPECT_TRUE(undo->CanRedo() && undo->Redo(nullptr));
        checkScenarioState(scenario, dumps[i]);
    }
}

// A scenario written as a list of named edits beside a table of what each leaves: its dump and
// DOC projection, in the same order.
struct ScenarioEdit {
    const char* name;
    std::function<void(Scenario&)> action;
};

// The usual first edit: one paragraph of the text, then a recording DOC document holding it.
inline ScenarioEdit paragraphReadFromDOC(std::u16string text) {
    return {"one paragraph read from DOC", [text](Scenario& s) {
                appendTextRun(s.content()->NewSection(0)->NewParagraph(0), text);
                s.content()->ClearCache();
                s.attachRecordingDOCDocument();
            }};
}

template <size_t N>
void runScenarioEdits(const std::vector<ScenarioEdit>& edits, const char* const (&states)[N][2]) {
    ASSERT_EQ(edits.size(), N);
    std::vector<ScenarioStep> steps;
    for (size_t i = 0; i < N; ++i) steps.push_back({edits[i].name, edits[i].action, states[i][0], states[i][1]});
    runScenario(steps);
}

}  // namespace tsr::testing::richtext

#include "engine/formats/docx/DOCXPlainText.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentHelper.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ListStyle.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Utf.h"

namespace tsr::DOCXPlainText {

namespace {

// The characters a binary document's text has for a note reference, a comment reference and the
// end of a cell or row, so that its words and characters are counted alike.
constexpr char16_t kCountedNoteMark = 0x02;
constexpr char16_t kCountedCommentMark = 0x05;
constexpr char16_t kCountedCellMark = 0x07;

constexpr uint32_t kDOCXTextListLevels = 9;

// The labels a reader sees before list paragraphs, counted in reading order for each list
// instance: the level's text with each "%N" the count of level N in its format, a bullet its
// character. An instance's own level definitions come before its definition's; the counts are the
// pages' (DOCXListCounter).
class DOCXTextListLabels {
public:
    explicit DOCXTextListLabels(DOCXDocument* package)
        : m_package(package), m_numbering(package ? package->m_pNumbering.get() : nullptr) {}

    // The label, indented four spaces a level and followed by a space; empty outside a list and
    // for a level that shows nothing.
    std::u16string LabelOf(Paragraph1* paragraph) {
        auto* source = m_numbering ? cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject()) : nullptr;
        if (!source) return {};
        const String* numId = nullptr;
        const String* levelText = nullptr;
        if (DOCXNumberProperties* own = source->GetParagraphProperties()->FindNumberProperties()) {
            numId = own->GetNumId();
            levelText = own->GetLevel();
        }
        StyleChainWalk walk;
        for (DOCXStyle* style = source->GetStyle(nullptr); (!numId || numId->length() == 0) && walk.Enter(style);
             style = style->basedOnStyle()) {
            DOCXParagraphProperties* properties = style->GetParagraphProperties();
            DOCXNumberProperties* theirs = properties ? properties->FindNumberProperties() : nullptr;
            if (!theirs || !theirs->GetNumId()) continue;
            numId = theirs->GetNumId();
            if (!levelText) levelText = theirs->GetLevel();
        }
        DOCXListNum* num = numId && numId->length() ? m_numbering->FindListNum(numId) : nullptr;
        if (!num) return {};
        const int64_t parsed = levelText ? DOCXReaderWriter::IntegerValueOfDOCXText(levelText) : 0;
        const uint32_t level = uint32_t(std::clamp<int64_t>(parsed, 0, kDOCXTextListLevels - 1));
        Instance& instance = InstanceOf(num);
        const ListStyle* format = instance.levels[level].get();
        if (!format) return {};
        // The counts as the pages take them.
        const DOCXListCounter::Counts* counts = m_counter.Count(num, level, m_package);
        if (!counts) return {};
        std::u16string label;
        const bool bullet = format->GetStyle() == ListStyle::kBullet;
        DOCXReaderWriter::ForEachLevelTextPiece(
            format->GetFormat(), bullet,
            [&](char16_t ch) { label += bullet ? DocPlainText::BulletCharacterOfSymbolCode(ch) : ch; },
            [&](uint32_t shown) {
                const ListStyle* shownFormat = instance.levels[shown].get();
                if (!shownFormat || shown > level) return;
                const uint32_t number = counts->value[shown];
                const int32_t style = format->GetIsLegal() ? ListStyle::kDecimal : shownFormat->GetStyle();
                if (style == ListStyle::kNone || style == ListStyle::kBullet) return;
                if (Ref<String> digits = DocumentHelper::GetNumberStringForListStyle(style, number))
                    label += digits->view();
            });
        if (label.empty()) return {};
        std::u16string out(4 * (size_t(level) + 1), u' ');
        out += label;
        out += u' ';
        return out;
    }

private:
    struct Instance {
        std::array<Ref<ListStyle>, kDOCXTextListLevels> levels;
    };

    static uint32_t LevelIndexOf(XMLTag* tag, const String* prefix, uint32_t fallback) {
        Ref<String> text = tag->GetUnquotedAttributeValueEx(prefix, String::literal(u"ilvl").get());
        return text ? uint32_t(std::clamp<int64_t>(DOCXReaderWriter::IntegerValueOfDOCXText(text.get()), 0,
                                                   kDOCXTextListLevels))
                    : fallback;
    }

    void ReadLevel(Instance& instance, XMLTag* lvl, uint32_t index) {
        if (index >= kDOCXTextListLevels) return;
        Ref<ListStyle> style = make<ListStyle>();
        DOCXReaderWriter::SetupListLevelStyle(style.get(), lvl);
        instance.levels[index] = style;
    }

    Instance& InstanceOf(DOCXListNum* num) {
        auto [found, made] = m_instances.try_emplace(num);
        Instance& instance = found->second;
        if (!made) return instance;
        DOCXListAbstractNum* abstract = m_numbering->FindListAbstractNum(num->m_psAbstractNumId.get());
        if (XMLTag* definition = abstract ? abstract->m_pAbstractNum.get() : nullptr) {
            Ref<String> prefix = definition->GetNamespace();
            if (!prefix) prefix = String::literal(u"w");
            for (uint32_t i = 0, seen = 0; i < definition->GetSubTagCount(); ++i) {
                XMLTag* lvl = definition->GetSubTag(i);
                if (!DOCXHelper::elementNameIs(lvl, prefix->view(), u"lvl")) continue;
                ReadLevel(instance, lvl, LevelIndexOf(lvl, prefix.get(), seen++));
            }
        }
        if (XMLTag* element = num->m_pNum.get()) {
            Ref<String> prefix = element->GetNamespace();
            if (!prefix) prefix = String::literal(u"w");
            for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
                XMLTag* override_ = element->GetSubTag(i);
                if (!DOCXHelper::elementNameIs(override_, prefix->view(), u"lvlOverride")) continue;
                const uint32_t index = LevelIndexOf(override_, prefix.get(), kDOCXTextListLevels);
                if (index >= kDOCXTextListLevels) continue;
                if (XMLTag* lvl = override_->FindSubTagEx(prefix.get(), String::literal(u"lvl").get(), 0))
                    ReadLevel(instance, lvl, index);
            }
        }
        return instance;
    }

    DOCXDocument* m_package;
    DOCXNumbering* m_numbering;
    std::map<const DOCXListNum*, Instance> m_instances;
    DOCXListCounter m_counter;
};

// The format and first number of the package's footnote or endnote references, from the
// settings part: decimal from 1 for footnotes and lower roman from 1 for endnotes without one.
struct DOCXTextNoteNumbering {
    int32_t format;
    uint32_t start = 1;
    uint32_t next = 0;

    DOCXTextNoteNumbering(DOCXDocument* package, bool endnotes)
        : format(endnotes ? ListStyle::kLowerRoman : ListStyle::kDecimal) {
        XMLDocument* settings = package ? package->GetSettingsXMLDocument() : nullptr;
        XMLTag* root = settings ? settings->GetRootTag() : nullptr;
        if (!root) return;
        Ref<String> prefix = root->GetNamespace();
        if (!prefix) prefix = String::literal(u"w");
        XMLTag* properties =
            root->FindSubTagEx(prefix.get(), String::literal(endnotes ? u"endnotePr" : u"footnotePr").get(), 0);
        if (!properties) return;
        if (XMLTag* numFmt = properties->FindSubTagEx(prefix.get(), String::literal(u"numFmt").get(), 0)) {
            Ref<String> value = numFmt->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
            if (value) format = DOCXReaderWriter::NumFmtToListStyle(value.get());
        }
        if (XMLTag* numStart = properties->FindSubTagEx(prefix.get(), String::literal(u"numStart").get(), 0)) {
            Ref<String> value = numStart->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
            start = uint32_t(std::clamp<int64_t>(DOCXReaderWriter::IntegerValueOfDOCXText(value.get()), 0, 32767));
        }
    }

    // The next reference's number text.
    std::u16string Next() {
        const uint32_t number = start + next++;
        Ref<String> text = DocumentHelper::GetNumberStringForListStyle(
            format == ListStyle::kNone || format == ListStyle::kBullet ? ListStyle::kDecimal : format, number);
        return text ? std::u16string(text->view()) : std::u16string();
    }
};

class DOCXBodyText {
public:
    DOCXBodyText(BodyTextPurpose purpose, DOCXDocument* package)
        : m_bForCounting(purpose == BodyTextPurpose::Counting), m_bRowsOnLines(purpose == BodyTextPurpose::Printing) {
        // A text file and the printed text show what a reader sees: list labels and the numbers
        // of note references.
        if (purpose != BodyTextPurpose::Counting) {
            m_pLabels = std::make_unique<DOCXTextListLabels>(package);
            m_pFootnoteNumbers = std::make_unique<DOCXTextNoteNumbering>(package, false);
            m_pEndnoteNumbers = std::make_unique<DOCXTextNoteNumbering>(package, true);
        }
    }

    void Container(BaseChildObject1* container, uint32_t tableDepth) {
        const uint32_t count = container->BaseChildObject1::GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = container->BaseChildObject1::GetObject(i);
            if (auto* paragraph = cast<Paragraph1>(child)) {
                ParagraphText(paragraph, true);
            } else if (auto* table = cast<Table1>(child)) {
                Table(table, tableDepth);
            }
        }
    }

    void Table(Table1* table, uint32_t tableDepth) {
        if (tableDepth == 0) ++counts.tables;
        for (uint32_t r = 0; r < table->BaseChildObject1::GetObjectCount(); ++r) {
            BaseChildObject1* row = table->BaseChildObject1::GetObject(r);
            const uint32_t cells = row ? row->BaseChildObject1::GetObjectCount() : 0;
            for (uint32_t c = 0; c < cells; ++c) {
                Container(row->BaseChildObject1::GetObject(c), tableDepth + 1);
                // Printed, a row is one line: its cells end in tabs but the last.
                if (m_bRowsOnLines && c + 1 < cells && !text.empty() && text.back() == u'\n') text.back() = u'\t';
                // Counted, a cell ends in its mark, as in a binary document's text.
                if (m_bForCounting && !text.empty() && text.back() == u'\r') text.back() = kCountedCellMark;
            }
            if (m_bForCounting) text.push_back(kCountedCellMark);
        }
    }

    std::u16string text;
    BodyCounts counts;
    // Where the text goes as UTF-8 as it is made, when it is wanted so: the body of a large
    // document is then never held twice (and as UTF-16) beside the document. Only the last unit
    // of `text` stays, which is all the walk looks back at.
    std::string* m_pUTF8 = nullptr;
    // Where the sink's bytes go on from there as they gather, when they need not be kept whole;
    // once it fails, nothing more is handed to it.
    const std::function<bool(std::string_view)>* m_pWrite = nullptr;
    bool m_bWriteFailed = false;

    // Whatever is left of the text into the UTF-8 sink, and the sink on to the writer.
    void SettleAllText() {
        if (!m_pUTF8) return;
        m_pUTF8->append(utf::encodeUTF8(text));
        text.clear();
        PassOn(0);
    }

private:
    // The text but its last unit (and a surrogate pair that unit ends) into the UTF-8 sink, in
    // pieces large enough that the encoding runs over long stretches.
    void SettleText() {
        constexpr size_t kSettledPiece = 16 * 1024;
        if (!m_pUTF8 || text.size() < kSettledPiece) return;
        size_t keep = 1;
        if ((text.back() & 0xFC00) == 0xDC00 && (text[text.size() - 2] & 0xFC00) == 0xD800) keep = 2;
        const size_t settled = text.size() - keep;
        m_pUTF8->append(utf::encodeUTF8(std::u16string_view(text).substr(0, settled)));
        text.erase(0, settled);
        PassOn(4 * kSettledPiece);
    }

    // The sink's bytes to the writer once they are at least `least`.
    void PassOn(size_t least) {
        if (!m_pWrite || m_pUTF8->size() < least || m_pUTF8->empty()) return;
        if (!m_bWriteFailed && !(*m_pWrite)(*m_pUTF8)) m_bWriteFailed = true;
        m_pUTF8->clear();
    }

    // A paragraph's text and its line end; a paragraph without a mark (one that ends a section
    // or starts a field's result) still ends its line where the file has its mark.
    void ParagraphText(Paragraph1* paragraph, bool endsLine) {
        ++counts.paragraphs;
        bool spanned = false;
        // Printed, a row's later cells start after their neighbour's tab.
        if (m_pLabels && (text.empty() || text.back() == u'\n' || (m_bRowsOnLines && text.back() == u'\t')))
            text += m_pLabels->LabelOf(paragraph);
        for (uint32_t i = 0; i < paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            BaseChildObject1* object = paragraph->BaseChildObject1::GetObject(i);
            if (auto* run = cast<TextRun>(object)) {
                // Hidden text is counted but not printed, as the pages leave it out.
                bool hidden = false;
                const CharacterStyle* style = m_bForCounting ? nullptr : run->GetCharacterStyle();
                if (style) style->GetHidden(&hidden);
                // An edit may leave a run with no text at all.
                if (const String* runText = run->GetText(); runText && !hidden)
                    for (char16_t c : runText->view()) text.push_back(c == u'\r' && !m_bForCounting ? u'\n' : c);
            } else if (auto* field = cast<Tsr_Field>(object)) {
                ++counts.fields;
                if (m_bForCounting && field->m_pFieldInstructions)
                    text += field->m_pFieldInstructions->GetText(false)->view();
                // A check box's placeholder is drawn, not read.
                if (FieldContent* result = field->GetFieldContent(); result && !field->ShowsCheckBox()) {
                    ++m_uiFieldResultDepth;
                    spanned = FieldResult(result) || spanned;
                    --m_uiFieldResultDepth;
                }
            } else if (auto* note = cast<FootEndNote>(object)) {
                ++(note->m_bEndnote ? counts.endnotes : counts.footnotes);
                if (m_bForCounting) text.push_back(kCountedNoteMark);
                if (m_pFootnoteNumbers) text += (note->m_bEndnote ? m_pEndnoteNumbers : m_pFootnoteNumbers)->Next();
            } else if (cast<CommentReference>(object)) {
                if (m_bForCounting) text.push_back(kCountedCommentMark);
            } else if (auto* hidden = cast<HiddenTextRun>(object)) {
                // A binary document's text keeps deleted text too, and counts it.
                if (m_bForCounting) text += hidden->BaseChildObject1::GetText(false)->view();
            } else if (auto* item = cast<InlineItem>(object)) {
                ++counts.inlinePictures;
                CountDrawing(item->GetGraphic());
            } else if (auto* anchor = cast<ObjectAnchor>(object)) {
                ++counts.floatingDrawings;
                const uint32_t boxes = counts.drawingTextBoxes;
                CountDrawing(anchor->GetFloatingItem() ? anchor->GetFloatingItem()->GetGraphic() : nullptr);
                if (counts.drawingTextBoxes != boxes && m_uiFieldResultDepth == 0) ++counts.floatingTextBoxes;
            }
            if (auto* paragraphObject = cast<ParagraphObject>(object);
                paragraphObject && (paragraphObject->m_pTrackInsertInfo || paragraphObject->m_pTrackDeleteInfo_))
                ++counts.trackedChanges;
        }
        // A field whose result runs on into later paragraphs took this paragraph's mark to the
        // end of its first result paragraph.
        if (endsLine && !spanned) text.push_back(m_bForCounting ? u'\r' : u'\n');
        SettleText();
    }

    // The result's first paragraph continues the field's line, and when later paragraphs of the
    // file follow it in the result, it ends that line; whether they do is the answer.
    bool FieldResult(FieldContent* result) {
        bool spans = false;
        for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount() && !spans; ++i) {
            auto* paragraph = cast<Paragraph1>(result->BaseChildObject1::GetObject(i));
            spans = paragraph && paragraph->GetHasEndMarker();
        }
        for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount(); ++i) {
            BaseChildObject1* child = result->BaseChildObject1::GetObject(i);
            if (auto* paragraph = cast<Paragraph1>(child)) {
                const bool marked = paragraph->GetHasEndMarker();
                // An unmarked one is the part of the field's own paragraph after the separator.
                if (!marked) --counts.paragraphs;
                ParagraphText(paragraph, marked || spans);
            } else if (auto* table = cast<Table1>(child)) {
                Table(table, 1);
            }
        }
        return spans;
    }

    // By the kind of drawing object an inline or floating item holds; an item without one is
    // counted as neither.
    void CountDrawing(TessaryObjectBase* graphic) {
        if (!graphic) return;
        if (cast<TessaryImage>(graphic)) ++counts.drawingPictures;
        else if (cast<TessaryChartBase>(graphic)) ++counts.drawingCharts;
        else if (cast<TessaryDiagram>(graphic)) ++counts.drawingDiagrams;
        else ++counts.drawingShapes;
        // Asked without creating one; a pending text is not made up by counting it.
        if (auto* shape = cast<TessaryGraphicObjectBase>(graphic);
            shape && !cast<TessaryImage>(graphic) && shape->GetEmbeddedText(false))
            ++counts.drawingTextBoxes;
    }

    bool m_bForCounting;
    // Fields whose results are being walked around the current paragraph.
    uint32_t m_uiFieldResultDepth = 0;
    bool m_bRowsOnLines;
    std::unique_ptr<DOCXTextListLabels> m_pLabels;
    std::unique_ptr<DOCXTextNoteNumbering> m_pFootnoteNumbers, m_pEndnoteNumbers;
};

void walkDOCXBody(DOCXBodyText& body, Document1* document) {
    DocumentContent* content = document->GetDocumentContent();
    for (uint32_t i = 0; i < content->BaseChildObject1::GetObjectCount(); ++i) {
        ++body.counts.sections;
        body.Container(content->BaseChildObject1::GetObject(i), 0);
    }
}

}  // namespace

BodyText GetBodyText(Document1* document, BodyTextPurpose purpose) {
    DOCXBodyText body(purpose, document->GetDOCXDocument());
    walkDOCXBody(body, document);
    return BodyText{std::move(body.text), body.counts};
}

std::string BodyTextUTF8(Document1* document, BodyTextPurpose purpose) {
    std::string utf8;
    DOCXBodyText body(purpose, document->GetDOCXDocument());
    body.m_pUTF8 = &utf8;
    walkDOCXBody(body, document);
    body.SettleAllText();
    return utf8;
}

bool WriteBodyTextUTF8(Document1* document, BodyTextPurpose purpose,
                       const std::function<bool(std::string_view)>& write) {
    std::string utf8;
    DOCXBodyText body(purpose, document->GetDOCXDocument());
    body.m_pUTF8 = &utf8;
    body.m_pWrite = &write;
    walkDOCXBody(body, document);
    body.SettleAllText();
    return !body.m_bWriteFailed;
}

}  // namespace tsr::DOCXPlainText

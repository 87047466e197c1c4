// The fixed tables of a DOC file built from a rich-text document, and the tables filled from its
// main text: sections, pieces and the file header.
#include "engine/formats/doc/DocHelper1_FromDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocHelper1_WriterPasses.h"
#include "engine/formats/doc/DocHelper_DefaultStyles.h"
#include "engine/formats/doc/DocHelper_TextWrite.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr::DocHelper1 {

namespace {

constexpr uint16_t kConvertedParagraphMark = 0x0D;
constexpr uint16_t kConvertedSectionMark = 0x0C;
constexpr char16_t kConvertedPictureMark = 0x01;
constexpr char16_t kConvertedCellMark = 0x07;

// Slots of the associated-strings table: title, author and last author.
constexpr uint32_t kAssociatedStringCount = 18;
constexpr uint32_t kAssociatedTitle = 2;
constexpr uint32_t kAssociatedAuthor = 6;
constexpr uint32_t kAssociatedLastAuthor = 7;

constexpr uint16_t kConvertedStiMaxWhenSaved = 156;
constexpr uint16_t kConvertedCalibriFont = 11;
// The line pitch and column spacing every converted section gets, in twips.
constexpr uint16_t kConvertedLinePitch = 360;
constexpr uint16_t kConvertedColumnSpacing = 708;

void addConvertedEmptyStyles(DOCDocument* document, int count) {
    for (int i = 0; i < count; ++i) DocHelper::AddEmptyStyleSheetEntry(document);
}

void addConvertedSectionLength(SEPX* section, uint16_t opCode, double inches) {
    section->m_pPRLs->addObject(SPRM::initWithWord(opCode, docTwipsFromInches(inches)));
}

// One section descriptor and its page setup; lengths in the 16-bit operands are held to their
// signed range instead of keeping the low 16 bits, which would turn a 23-inch page negative.
void addConvertedSection(DOCDocument* document, uint32_t cpMin, uint32_t cpMax, const PaperInfo* paper,
                         const MarginInfo* margins, const Section1* section) {
    document->m_pSectionTable->AddElementEx(cpMin, make<SED>(), document->m_cpFullTextLength, false, 0);
    Ref<SEPX> properties = make<SEPX>(cpMin, cpMax);
    SEPX* sepx = properties.get();
    sepx->m_pPRLs->addObject(SPRM::initWithWord(sprmSDyaLinePitch, kConvertedLinePitch));
    addConvertedSectionLength(sepx, sprmSXaPage, paper ? paper->GetWidth() : 0);
    addConvertedSectionLength(sepx, sprmSYaPage, paper ? paper->GetHeight() : 0);
    addConvertedSectionLength(sepx, sprmSDxaLeft, margins ? margins->GetLeftMargin() : 0);
    addConvertedSectionLength(sepx, sprmSDxaRight, margins ? margins->GetRightMargin() : 0);
    addConvertedSectionLength(sepx, sprmSDyaTop, margins ? margins->GetTopMargin() : 0);
    addConvertedSectionLength(sepx, sprmSDyaBottom, margins ? margins->GetBottomMargin() : 0);
    sepx->m_pPRLs->addObject(SPRM::initWithWord(sprmSDzaGutter, 0));
    addConvertedSectionLength(sepx, sprmSDyaHdrTop, section->m_headerDistance);
    addConvertedSectionLength(sepx, sprmSDyaHdrBottom, section->m_footerDistance);
    // The section's columns and their spacing, as an edit of a kept file sets them; a count of 0
    // or one past 16 bits is written as one column.
    const uint32_t columns = section->GetColumnCount();
    if (columns > 1 && columns - 1 <= UINT16_MAX)
        sepx->m_pPRLs->addObject(SPRM::initWithWord(sprmSCcolumns, uint16_t(columns - 1)));
    const double spacing = section->GetColumnSpacing();
    sepx->m_pPRLs->addObject(SPRM::initWithWord(sprmSDxaColumns, std::isfinite(spacing) && spacing >= 0
                                                                     ? docTwipsFromInches(spacing)
                                                                     : kConvertedColumnSpacing));
    // The first page's header and footer show only where the section says it has a title page.
    if (section->m_bDifferentFirstPage) sepx->m_pPRLs->addObject(SPRM::initWithByte(sprmSFTitlePage, 1));
    document->m_pSections->addObject(std::move(properties));
}

// An extended table without extra data holding strings, an empty entry for each none.
void addConvertedStrings(STTB* table, std::initializer_list<const char16_t*> strings) {
    for (const char16_t* string : strings) {
        Ref<String> text = string ? String::literal(string) : String::literal(u"");
        Ref<StringTableEntry> entry = StringTableEntry::initWithString(text.get());
        table->AddEntry(entry.get(), table->GetEntryCount());
    }
}

// The text length where each section of the body starts, counted as the text pass counts.
class ConvertedSectionStartIterator : public TextLengthDocumentIterator1 {
public:
    void HandleObjectStart(BaseChildObject1* node, int32_t level, int32_t index, int32_t count) override {
        TextLengthDocumentIterator1::HandleObjectStart(node, level, index, count);
        if (level != 1) return;
        if (auto* section = cast<Section1>(node)) {
            m_sections.push_back(section);
            m_starts.push_back(m_ulTextLength);
        }
    }
    std::vector<Section1*> m_sections;
    std::vector<uint32_t> m_starts;
};

}  // namespace

void SetupDocumentText(DOCDocument* document, Document1* model) {
    DocumentContent* content = model->GetDocumentContent();
    Ref<TextLengthDocumentIterator1> length = TextLengthDocumentIterator1::init();
    content->Iterate(length.get());
    const uint32_t count = length->m_ulTextLength;
    const bool unicode = length->m_bUnicode;
    const size_t width = unicode ? 2 : 1;
    document->m_cpFullTextLength = count;
    document->m_bUnicodeText = unicode;
    // The zero character after the text comes with the zeroed buffer.
    document->m_szTextBuffer.assign((size_t(count) + 1) * width, 0);
    Ref<TextCopyDocumentIterator1> copy =
        TextCopyDocumentIterator1::init(unicode, document->m_szTextBuffer.data(), uint32_t(size_t(count) * width));
    content->Iterate(copy.get());
    // A section ends in a section mark, not a paragraph mark: only so do readers (ours included)
    // find where the page setup changes.
    Ref<ConvertedSectionStartIterator> starts = make<ConvertedSectionStartIterator>();
    content->Iterate(starts.get());
    for (size_t i = 1; i < starts->m_starts.size(); ++i) {
        const uint32_t mark = starts->m_starts[i] - 1;
        if (starts->m_starts[i] > 0 && document->GetTextChar(mark) == kConvertedParagraphMark)
            document->SetTextChar(mark, kConvertedSectionMark);
    }
}

namespace {

// Where each note stands in the written main text: the walk of the text's length, which writes a
// stand-in character for a note's reference.
class ConvertedNotePlaces : public TextLengthDocumentIterator1 {
public:
    void HandleLeaf(BaseChildObject1* node, int32_t level) override {
        if (auto* note = dynamic_cast<FootEndNote*>(node)) m_places.push_back({m_ulTextLength, note});
        TextLengthDocumentIterator1::HandleLeaf(node, level);
    }
    struct Place {
        uint32_t cp;
        FootEndNote* note;
    };
    std::vector<Place> m_places;
};

// A note's shown text as the story takes it after its number mark: without a number mark, the
// blank after it or a paragraph mark at its end, which a note read from a binary document keeps.
Ref<String> convertedNoteText(FootEndNote* note) {
    Ref<String> shown = note->GetShownNoteText();
    std::u16string_view text = shown->view();
    if (!text.empty() && text.front() == 0x0002) text.remove_prefix(1);
    if (!text.empty() && (text.front() == u'\t' || text.front() == u' ')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u'\r' || text.back() == 0x0002)) text.remove_suffix(1);
    std::u16string kept(text);
    std::erase(kept, char16_t(0x0002));
    return String::create(std::move(kept));
}

}  // namespace

void SetupNotes(DOCDocument* document, Document1* model) {
    auto places = make<ConvertedNotePlaces>();
    model->GetDocumentContent()->Iterate(places.get());
    for (const ConvertedNotePlaces::Place& place : places->m_places) {
        if (place.cp >= document->GetMainDocumentSize()) continue;
        document->PlaceNote(place.cp, place.note->m_bEndnote, convertedNoteText(place.note).get());
    }
}

namespace {

// The story a header or footer of its own gives, with what its text carries: each paragraph ended
// by its mark and its format, each text run's format, each inline picture the Data-stream walk
// wrote as the picture character, and the part's tables as the main text writes them: a cell mark
// after each cell, a row-end mark with the row's properties after each row. A table nested in a
// cell gives its cells' paragraphs, in the outer cell.
class ConvertedHeaderStory {
public:
    explicit ConvertedHeaderStory(HeaderFooter1* part) { walk(part); }

    // None for a part that holds no text.
    Ref<String> Text() const {
        if (m_text.find_first_not_of(u"\r") == std::u16string::npos) return nullptr;
        std::u16string text = m_text;
        if (text.back() != u'\r') text.push_back(u'\r');
        return String::create(std::move(text));
    }

    // Writes the formats into the file, the story's first character at cp.
    void Format(DOCDocument* document, uint32_t cp) const {
        const ParagraphFormatValues paragraphDefaults;
        for (const Paragraph& paragraph : m_paragraphs) {
            if (!paragraph.style) continue;
            const ParagraphFormatValues values = ParagraphFormatValues::resolve(paragraph.style);
            // Lists are the main text's: a header's list item keeps its text without the list.
            const uint16_t bits = values.differences(paragraphDefaults) & ~ParagraphFormatValues::kList;
            if (bits && paragraph.end > paragraph.start)
                document->SetParagraphFormat(cp + paragraph.start, paragraph.end - paragraph.start, values, bits);
        }
        const CharacterFormatValues characterDefaults;
        for (const Span& span : m_spans) {
            const CharacterFormatValues values = CharacterFormatValues::resolve(span.style);
            if (const uint16_t bits = values.differences(characterDefaults))
                document->SetTextFormat(cp + span.start, span.length, values, bits);
        }
        for (const Paragraph& paragraph : m_paragraphs) {
            if (!paragraph.inTable || paragraph.end <= paragraph.start) continue;
            document->SetParagraphPropertyByte(cp + paragraph.start, paragraph.end - paragraph.start, sprmPFInTable, 1);
            document->SetParagraphPropertyDWORD(cp + paragraph.start, paragraph.end - paragraph.start, sprmPItap, 1);
        }
        for (const RowEnd& end : m_rowEnds) {
            uint32_t page = 0, run = 0;
            if (PAPX* properties = document->GetPAPXAtOffset(cp + end.cp, &page, &run))
                SetupRowEndParagraphProperties(properties, end.row);
        }
        for (const Picture& picture : m_pictures) {
            document->SetCharacterPropertyByte(cp + picture.cp, 1, sprmCFSpec, 1);
            document->SetCharacterPropertyDWORD(cp + picture.cp, 1, sprmCPicLocation, picture.location);
            document->SetCharacterPropertyByte(cp + picture.cp, 1, sprmCFNoProof, 1);
        }
    }

private:
    struct Paragraph {
        uint32_t start, end;
        ParagraphStyle1* style;
        bool inTable;
    };
    struct RowEnd {
        uint32_t cp;
        TableRow1* row;
    };
    struct Span {
        uint32_t start, length;
        const CharacterStyle* style;
    };
    struct Picture {
        uint32_t cp, location;
    };

    // The characters as the story takes them: no line feeds, a cell mark as a paragraph mark.
    void append(std::u16string_view units) {
        for (char16_t c : units) {
            if (c == u'\n') continue;
            m_text.push_back(c == 0x07 ? u'\r' : c);
        }
    }

    void walk(BaseChildObject1* node) {
        if (!node) return;
        if (auto* run = dynamic_cast<TextRunBase*>(node)) {
            Ref<MutableString> text = MutableString::create();
            run->AppendText(text.get(), true);
            const uint32_t start = uint32_t(m_text.size());
            append(text->view());
            const CharacterStyle* style = run->GetStyle() ? run->GetStyle() : run->GetCharacterStyle();
            if (m_text.size() > start) m_spans.push_back({start, uint32_t(m_text.size()) - start, style});
            return;
        }
        if (auto* item = dynamic_cast<InlineItem*>(node)) {
            auto* picture = dynamic_cast<TessaryImage*>(item->GetGraphic());
            auto* written =
                picture && picture->m_image ? dynamic_cast<ImageDataHolder*>(item->GetSaveLoadCookie()) : nullptr;
            if (written) {
                m_pictures.push_back({uint32_t(m_text.size()), written->m_ulDataPosition});
                m_text.push_back(kConvertedPictureMark);
            }
            return;
        }
        if (auto* field = dynamic_cast<Tsr_Field*>(node)) {
            // The result stands in the story, as in the part's plain text.
            walk(field->GetWrittenFieldContent());
            return;
        }
        if (auto* table = dynamic_cast<Table1*>(node); table && m_cellDepth == 0) {
            walkTable(table);
            return;
        }
        const uint32_t count = node->GetObjectCount();
        auto* paragraph = dynamic_cast<Paragraph1*>(node);
        if (count == 0 && !paragraph) {
            Ref<MutableString> text = MutableString::create();
            node->AppendText(text.get(), true);
            append(text->view());
            return;
        }
        const uint32_t start = uint32_t(m_text.size());
        for (uint32_t i = 0; i < count; ++i) walk(node->GetObjectEx(i));
        if (!paragraph) return;
        if (paragraph->GetHasEndMarker()) m_text.push_back(u'\r');
        m_paragraphs.push_back({start, uint32_t(m_text.size()), paragraph->GetParagraphStyle(), m_cellDepth > 0});
    }

    void walkTable(Table1* table) {
        for (uint32_t r = 0; r < table->GetObjectCount(); ++r) {
            auto* row = dynamic_cast<TableRow1*>(table->GetObjectEx(r));
            if (!row || row->GetObjectCount() == 0) continue;
            for (uint32_t c = 0; c < row->GetObjectCount(); ++c) {
                BaseChildObject1* cell = row->GetObjectEx(c);
                const size_t before = m_paragraphs.size();
                ++m_cellDepth;
                walk(cell);
                --m_cellDepth;
                // The cell's last paragraph ends in the cell mark; a cell without one gets a
                // paragraph for its mark alone.
                const bool endsInParagraph = m_paragraphs.size() > before && !m_text.empty() &&
                                             m_paragraphs.back().end == m_text.size() && m_text.back() == u'\r';
                if (endsInParagraph) {
                    m_text.back() = kConvertedCellMark;
                } else {
                    m_text.push_back(kConvertedCellMark);
                    m_paragraphs.push_back({uint32_t(m_text.size()) - 1, uint32_t(m_text.size()), nullptr, true});
                }
            }
            m_rowEnds.push_back({uint32_t(m_text.size()), row});
            m_text.push_back(kConvertedCellMark);
        }
    }

    std::u16string m_text;
    std::vector<Paragraph> m_paragraphs;
    std::vector<Span> m_spans;
    std::vector<Picture> m_pictures;
    std::vector<RowEnd> m_rowEnds;
    uint32_t m_cellDepth = 0;
};

}  // namespace

void SetupHeaderStories(DOCDocument* document, Document1* model) {
    DocumentContent* content = model->GetDocumentContent();
    const uint32_t sectionCount = content->BaseChildObject1::GetObjectCount();
    std::vector<Ref<String>> stories;
    std::vector<std::unique_ptr<ConvertedHeaderStory>> formats;
    bool any = false;
    std::array<bool, Section1::kHeaderFooterKindCount> shownBefore{};
    for (uint32_t i = 0; i < sectionCount; ++i) {
        auto* section = cast<Section1>(content->BaseChildObject1::GetObject(i));
        for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind) {
            HeaderFooter1* part = section ? section->GetHeaderFooter(kind) : nullptr;
            const bool own = part && !part->GetInheritFrom();
            auto story = own ? std::make_unique<ConvertedHeaderStory>(part) : nullptr;
            Ref<String> text = story ? story->Text() : nullptr;
            if (!text) story.reset();
            // An empty story takes the section before's in the file; one of its own that is empty
            // after a section that showed one is an empty paragraph, so that it stays empty.
            if (!text && own && shownBefore[kind]) text = String::literal(u"\r");
            if (text) shownBefore[kind] = true;
            any = any || text;
            stories.push_back(std::move(text));
            formats.push_back(std::move(story));
        }
    }
    if (any) document->PlaceHeaderStories(stories);
    document->m_pDOP->m_pDOP->fFacingPages = any && content->m_bDifferentOddEvenHeaders;
    if (!any || document->GetHeaderDocumentSize() == 0) return;
    // The stories stand one after the other, each followed by the mark that closes it.
    uint32_t cp = document->GetHeaderDocumentOffset();
    for (size_t k = 0; k < stories.size(); ++k) {
        if (!stories[k] || stories[k]->length() == 0) continue;
        if (formats[k]) formats[k]->Format(document, cp);
        cp += stories[k]->length() + 1;
    }
}

void SetupFontTable(DOCDocument* document, Document1* /*model*/) {
    STTB_FontTable* fonts = document->m_pFontTable.get();
    fonts->m_bExtended = false;
    fonts->m_nExtraData = 0;
    document->AddFontTableEntry_TimesNewRoman();
    document->AddFontTableEntry_Symbol();
    document->AddFontTableEntry_Arial();
    document->AddFontTableEntry_Cambria();
    document->AddFontTableEntry_CourierNew();
    document->AddFontTableEntry_MonotypeCorsiva();
    document->AddFontTableEntry_Tahoma();
    document->AddFontTableEntry_Wingdings();
    document->AddFontTableEntry_Georgia();
    document->AddFontTableEntry_TrebuchetMS();
    document->AddFontTableEntry_Verdana();
    document->AddFontTableEntry_Calibri();
    document->AddFontTableEntry_Helvetica();
    document->AddFontTableEntry_HiraginoMinchoProN();
}

void SetupStyleSheet(DOCDocument* document, Document1* model) {
    STSHI* header = document->m_pSTSHI.get();
    header->cbSTDBaseInFile = 18;
    header->fStdStylenamesWritten = true;
    header->stiMaxWhenSaved = kConvertedStiMaxWhenSaved;
    header->istdMaxFixedWhenSaved = 15;
    header->nVerBuiltInNamesWhenSaved = 4;
    header->ftcAsci = header->ftcFE = header->ftcOther = kConvertedCalibriFont;
    header->m_pGrflsdOrLocked = std::vector<uint32_t>(kConvertedStiMaxWhenSaved, 0);
    DocHelper::AddNormalStyleSheetEntry(document);
    addConvertedEmptyStyles(document, 9);
    DocHelper::AddDefaultParagraphFontStyleSheetEntry(document);
    DocHelper::AddTableNormalStyleSheetEntry(document);
    DocHelper::AddNoListStyleSheetEntry(document);
    addConvertedEmptyStyles(document, 2);
    DocHelper::AddTableGridStyleSheetEntry(document);
    DocHelper::AddHyperlinkStyleSheetEntry(document);
    addConvertedEmptyStyles(document, 13);
    DocHelper::AddBulletListStyleSheetEntry(document);
    AppendConvertedNamedStyles(document, model);
    header->cstd = uint16_t(document->m_pSTDs->count());
}

void SetupSectionTable(DOCDocument* document, Document1* model) {
    // The sections' CPs are counted by the text pass's own rules, so that they agree with the
    // text written whatever the model's own offsets say of fields without a result.
    DocumentContent* content = model->GetDocumentContent();
    Ref<ConvertedSectionStartIterator> starts = make<ConvertedSectionStartIterator>();
    content->Iterate(starts.get());
    const uint32_t end = document->m_cpFullTextLength;
    const size_t count = starts->m_sections.size();
    for (size_t i = 0; i < count; ++i) {
        Section1* section = starts->m_sections[i];
        const uint32_t cpMin = std::min(starts->m_starts[i], end);
        const uint32_t cpMax = i + 1 < count ? std::min(starts->m_starts[i + 1], end) : end;
        Ref<PaperInfo> paper = section->GetPaperInfo();
        Ref<MarginInfo> margins = section->GetMarginInfo();
        addConvertedSection(document, cpMin, cpMax, paper.get(), margins.get(), section);
    }
    // A body without sections (a new document before its first edit) still has its text in one
    // section of the document's default page, as every reader expects of a file.
    if (count == 0) {
        Ref<Section1> defaults = make<Section1>();
        addConvertedSection(document, 0, end, content->GetOrCreateDefaultPaperInfo(),
                            content->GetOrCreateDefaultMarginInfo(), defaults.get());
    }
}

void SetupClx(DOCDocument* document, Document1* /*model*/) { DocHelper::SetupClx(document); }

void SetupAssociatedStrings(DOCDocument* document, Document1* /*model*/) {
    Ref<STTB> table = make<STTB>();
    for (uint32_t i = 0; i < kAssociatedStringCount; ++i) {
        const char16_t* text = nullptr;
        if (i == kAssociatedTitle) text = u"Title";
        if (i == kAssociatedAuthor || i == kAssociatedLastAuthor) text = u"Author";
        addConvertedStrings(table.get(), {text});
    }
    document->m_pAssociatedStrings = std::move(table);
}

void SetupRevisionMarks(DOCDocument* document, Document1* /*model*/) {
    STTB* authors = document->m_pSttbfRMark.get();
    authors->m_bExtended = true;
    authors->m_nExtraData = 0;
    addConvertedStrings(authors, {u"Unknown"});
}

void SetupRmdThreading(DOCDocument* document, Document1* /*model*/) {
    Ref<RmdThreading> threading = make<RmdThreading>();
    threading->m_pSTTBMessage->m_nExtraData = uint16_t(MDP::GetLength());
    Ref<MessageEntry> message = make<MessageEntry>();
    message->m_psString = String::literal(u"");
    message->m_pMdp->m_dttm = 0;
    message->m_pMdp->m_nIbstAuthor = 0;
    threading->m_pSTTBMessage->AddEntry(message.get(), 0);
    addConvertedStrings(threading->m_pSTTBStyle.get(), {nullptr});
    threading->m_pSTTBAuthorAttrib->m_nExtraData = 2;
    threading->m_pSTTBMessageAttrib->m_nExtraData = 2;
    document->m_pRmdThreading = std::move(threading);
}

void SetupFormattingFKPs(DOCDocument* document, MutableArray* chpxs, MutableArray* papxs,
                         BaseBinaryOutputStream* dataStream) {
    DocHelper::SetupCHPXFKPs(chpxs, document->m_pCHPXFKPs_.get());
    DocHelper::SetupPAPXFKPs(papxs, document->m_pPAPXFKPs_.get(), dataStream);
}

void SetupFIB(DOCDocument* document, Document1* /*model*/) {
    FIB* fib = document->m_pFIB.get();
    fib->Reset();
    fib->m_nFibVer = 0x00C1;
    fib->nProduct = 0x6071;
    fib->Lid = 0x0409;
    fib->pnNext = 0;
    fib->fExtChar = true;
    fib->fWhichTblStm = true;
    fib->cQuickSaves = 15;
    fib->fEncrypted = false;
    fib->fObfuscated = false;
    fib->nFibBack = 0x00BF;
    fib->lKey = 0;
    fib->Envr = 0;
    fib->flags2 = 0x10;
    fib->Chs = 0;
    fib->chsTables = 0;
    fib->ccpText = document->m_cpFullTextLength;
    fib->cswNew = 2;
    fib->nFibNew_ = 0x010C;
    fib->cQuickSavesNew_ = 0;
    fib->lidThemeOther = fib->lidThemeFE = fib->lidThemeCS = 0;
}

}  // namespace tsr::DocHelper1

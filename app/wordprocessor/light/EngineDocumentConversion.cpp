#include "app/wordprocessor/light/EngineDocumentConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/TextServices.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {

// The first numbers of the runs of paragraphs numbered in a file's scheme, the way back of
// EngineListNumbering: a paragraph that follows the one before it at its level in the same scheme
// with the next number goes on that run and is written with the run's first number, so that the
// file counts it where it stood.
class EngineDocumentBuilder::ListStarts {
public:
    int32_t FirstNumber(const Paragraph* paragraph) {
        const size_t level = size_t(std::max(paragraph->GetLevel(), 1) - 1);
        m_levels.resize(level + 1);
        Run& run = m_levels[level];
        const int32_t scheme = paragraph->numberScheme(), number = paragraph->GetBulletNumber();
        if (scheme < 0 || !paragraph->isBulleted() || number < 1) {
            run = {};
            return number;
        }
        run = run.scheme == scheme && number == run.last + 1 ? Run{scheme, run.first, number}
                                                             : Run{scheme, number, number};
        return run.first;
    }

private:
    struct Run {
        int32_t scheme = -1, first = 0, last = 0;
    };
    std::vector<Run> m_levels;
};

namespace {

constexpr double kEngineTwipsPerInch = 1440.0;
constexpr double kEnginePointsPerInch = 72.0;
// A list item's text sits this far right of its margin in the engine's layout, and the light
// model draws its bullet inside the margin.
constexpr double kEngineListItemIndentInches = 0.3;
constexpr double kEngineDefaultFontPoints = 11.0;

// Whole points, as the light model keeps them, and no more than it lays out.
float engineFontPointsForLight(double points) {
    if (!(points > 0)) return 0.0f;
    const double whole = std::trunc(points);
    return whole >= double(kLightMostFontSize) ? kLightMostFontSize : float(whole);
}

uint32_t engineSpacingForLight(double value) {
    if (!(value > 0)) return 0;
    if (value >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return uint32_t(value);
}

// Whether the node's side margins are points (a slide's text) rather than the word processor's
// pixels.
bool lightSideMarginsInPoints(const BaseChildObject* node) {
    const auto* document = node ? cast<Document>(node->topLevelDocument()) : nullptr;
    return document && document->sideMarginsInPoints();
}

double lightSideMarginInches(const Paragraph* paragraph, int32_t margin) {
    return lightSideMarginsInPoints(paragraph) ? margin / kEnginePointsPerInch
                                               : PixelsToTwips(margin) / kEngineTwipsPerInch;
}

void setEngineParagraphFormatting(const Paragraph* paragraph, Paragraph1* engineParagraph,
                                  EngineDocumentBuilder::ListStarts& starts) {
    ParagraphStyle1* style = engineParagraph->GetOrCreateParagraphStyle();
    style->SetAlignment_(paragraph->alignment());
    const int32_t number = starts.FirstNumber(paragraph);
    style->SetList_(paragraph->isBulleted());
    style->SetNumbered_(number > 0);
    style->SetNumber_(uint32_t(number));
    // What the file marks the paragraph with goes back as it came: its scheme, its own bullet and
    // where its mark hangs.
    if (paragraph->isBulleted() && number > 0 && paragraph->numberScheme() >= 0)
        style->GetListInfo()->SetNumberScheme_(paragraph->numberScheme());
    if (paragraph->isBulleted() && number <= 0 && paragraph->bulletText() && !paragraph->bulletText()->empty()) {
        style->GetListInfo()->SetBulletText_(paragraph->bulletText());
        if (paragraph->bulletFontName()) style->GetListInfo()->SetBulletFontName_(paragraph->bulletFontName());
        if (paragraph->bulletSize() != 1) style->GetListInfo()->SetBulletSize_(paragraph->bulletSize());
    }
    if (paragraph->isBulleted() && paragraph->listMarkHangTwips() > 0)
        style->SetFirstLineOffset_(-paragraph->listMarkHangTwips() / kEngineTwipsPerInch);
    // Level 0 (not in a list) becomes all bits set, which comes back as 0.
    style->SetIndentLevel_(uint32_t(paragraph->GetLevel()) - 1u);
    LineSpacing* spacing = style->GetOrCreateLineSpacing();
    if (paragraph->bLineSpacingIsMultiplier())
        spacing->SetLineSpacingMultiplier_(paragraph->lineSpacing() / 240.0, 0.0);
    else spacing->SetLineSpacingPointSize_(double(paragraph->lineSpacing()));
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    margins->SetLeftMargin_(lightSideMarginInches(paragraph, paragraph->leftMargin()));
    margins->SetRightMargin_(lightSideMarginInches(paragraph, paragraph->rightMargin()));
    // Space before and after is in points, as the editor's "Space Above" and "Space Below" set it;
    // the side margins are in pixels.
    margins->SetTopMargin_(paragraph->topMargin() / kEnginePointsPerInch);
    margins->SetBottomMargin_(paragraph->bottomMargin() / kEnginePointsPerInch);
}

void addEngineRunForBlock(TextBlock* block, Paragraph1* engineParagraph) {
    TextRun* run = engineParagraph->NewTextRun(uint32_t(-1));
    run->SetText(block->text());
    run->m_bSlideNumberField_ = block->slideNumberField();
    const StyleChange* style = block->style();
    if (!style) return;
    Ref<CharacterStyle> characterStyle = make<CharacterStyle>();
    characterStyle->SetBold(style->bold());
    characterStyle->SetItalic(style->italic());
    characterStyle->SetUnderline(style->underline());
    characterStyle->SetTextColor(style->color());
    characterStyle->SetHighlightColor(style->backColor());
    characterStyle->SetFontSize(double(style->fontSize()));
    // The file's own face where the text is drawn in another, so that an edit does not rename it.
    Ref<String> family = style->savedFontName();
    characterStyle->SetFontName(family.get());
    run->ModifyStyle(characterStyle.get(), false);
}

void addEngineParagraph(Paragraph* paragraph, DocumentObjectContainer1* engineContainer,
                        EngineDocumentBuilder::ListStarts& starts) {
    Paragraph1* engineParagraph = engineContainer->NewParagraph(uint32_t(-1));
    setEngineParagraphFormatting(paragraph, engineParagraph, starts);
    const int32_t blocks = paragraph->blockCount();
    for (int32_t i = 0; i < blocks; ++i)
        if (auto* block = cast<TextBlock>(paragraph->blockAtIndex(i))) addEngineRunForBlock(block, engineParagraph);
}

void addEngineTable(Table* table, DocumentObjectContainer1* engineContainer) {
    Table1* engineTable = engineContainer->NewTable(uint32_t(-1));
    const uint32_t rows = table->objects() ? table->objects()->count() : 0;
    for (uint32_t r = 0; r < rows; ++r) {
        auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
        if (!row) continue;
        TableRow1* engineRow = engineTable->NewRow(uint32_t(-1));
        const int32_t cells = row->cellCount();
        for (int32_t c = 0; c < cells; ++c) {
            TableCell* cell = row->cellAtIndex(c);
            if (!cell) continue;
            engineRow->NewCell(uint32_t(-1))->m_colBackground = cell->m_colBackground();
        }
    }
}

// The paragraph that goes on after a line break: of the same formatting, but no space stands
// between the two, and the line after the break is no new list item.
Ref<Paragraph> continueEngineParagraph(Paragraph1* engineParagraph, DocumentObjectContainer* container,
                                       Paragraph* broken) {
    broken->setBottomMargin(0);
    Ref<Paragraph> next = NewParagraphFromEngineParagraph(engineParagraph, container);
    next->setTopMargin(0);
    next->setBulletedNumber(false, 0);
    return next;
}

// The run's text into the target block and, at each line break, new paragraphs of the same
// formatting; answers the paragraph and block later runs go on in. A break that ends the run
// leaves `broken` set: the next run of the paragraph opens the new one, and a break ending the
// paragraph adds no empty line.
void splitEngineRunText(const String* text, Paragraph1* engineParagraph, DocumentObjectContainer* container,
                        Ref<Paragraph>& paragraph, Ref<TextBlock>& target, bool& broken) {
    std::u16string_view rest = text->view();
    for (;;) {
        const size_t lineBreak = rest.find_first_of(u"\r\n");
        if (lineBreak == std::u16string_view::npos) break;
        Ref<String> before = String::create(rest.substr(0, lineBreak));
        target->setText(before.get());
        rest = rest.substr(lineBreak + 1);
        if (rest.empty()) {
            broken = true;
            return;
        }
        paragraph = continueEngineParagraph(engineParagraph, container, paragraph.get());
        target = paragraph->NewTextBlock(true, true);
    }
    Ref<String> last = String::create(rest);
    target->setText(last.get());
}

void setLightStyleFromEngineStyle(CharacterStyle* engineStyle, StyleChange* style) {
    style->setMask(0x7F);
    bool flag = style->bold();
    if (engineStyle->GetBold(&flag)) style->setBold(flag);
    flag = style->italic();
    if (engineStyle->GetItalic(&flag)) style->setItalic(flag);
    flag = style->underline();
    if (engineStyle->GetUnderline(&flag)) style->setUnderline(flag);
    uint32_t colour = style->color();
    if (engineStyle->GetTextColor(&colour)) style->setColor(colour);
    colour = style->backColor();
    if (engineStyle->GetHighlightColor(&colour)) style->setBackColor(colour);
    double points = 0;
    style->setFontSize(engineStyle->GetFontSize(&points) ? engineFontPointsForLight(points)
                                                         : float(kEngineDefaultFontPoints));
    ObjectRef family;
    engineStyle->GetFontName(&family);
    // A face the list lacks is drawn in its stand-in of the same widths (a slide's Calibri in
    // Carlito), as the word processor's pages draw it, not in the default family; the style keeps
    // the file's name for the writers.
    String* named = family.Str();
    const int32_t index = GetFontFamilyIndexOrStandIn(named);
    const Ref<String> listed = GetFontFamilyName(index);
    const bool drawnInAnother = named && !named->empty() && !(listed && listed->isEqualToString(named));
    style->setFontNameIndex(index, drawnInAnother ? String::create(named->view()) : nullptr);
}

// The numbers of paragraphs that their file numbers in a scheme of its own, as slides count
// them: a numbered paragraph follows the one before it at its level, in the same scheme, with no
// paragraph of a lower level or an unnumbered one of its level between; else it starts at its
// first number. Paragraphs of the editors' own numbering keep the number they hold.
class EngineListNumbering {
public:
    void Number(Paragraph* paragraph) {
        const size_t level = size_t(std::max(paragraph->GetLevel(), 1) - 1);
        // A paragraph ends the runs of the levels below it.
        m_levels.resize(level + 1);
        Run& run = m_levels[level];
        const int32_t scheme = paragraph->numberScheme();
        if (scheme < 0 || !paragraph->isBulleted()) {
            run = {};
            return;
        }
        const int32_t first = std::max(paragraph->GetBulletNumber(), 1);
        run = run.next > 0 && run.scheme == scheme && run.first == first ? Run{scheme, first, run.next + 1}
                                                                         : Run{scheme, first, first};
        paragraph->SetBulletNumber(run.next);
    }

private:
    struct Run {
        int32_t scheme = -1, first = 0, next = 0;
    };
    std::vector<Run> m_levels;
};

// An inline picture as a block of the paragraph, shown at the size its box gives; nothing for a
// picture whose bytes do not decode (or any other inline object).
void addLightImageBlockFromEngine(InlineItem* item, Paragraph* paragraph) {
    auto* graphic = cast<TessaryImage>(item->GetGraphic());
    const ImageAttributes1* bytes = graphic ? graphic->GetImage() : nullptr;
    const Data* data = bytes ? bytes->m_pData_.get() : nullptr;
    Ref<Picture> picture = data && data->length() ? picture::DecodePicture(data->bytes(), data->length()) : nullptr;
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return;
    const uint32_t pixelWidth = picture->pixelWidth(), pixelHeight = picture->pixelHeight();
    paragraph->addImage(std::move(picture));
    auto* block = cast<ImageBlock>(paragraph->blockAtIndex(paragraph->blockCount() - 1));
    double left = 0, top = 0, right = 0, bottom = 0;
    graphic->GetExtent(&left, &top, &right, &bottom);
    if (!block || !(right > left && bottom > top)) return;
    // The ratios (thousandths of the picture's pixels, a pixel a point) that make the box's size.
    const auto ratio = [](double inches, uint32_t pixels) {
        const double thousandths = std::round(inches * kEnginePointsPerInch * 1000.0 / pixels);
        return uint16_t(std::clamp(thousandths, 1.0, double(std::numeric_limits<uint16_t>::max())));
    };
    block->imageAttributes()->m_usXRatio = ratio(right - left, pixelWidth);
    block->imageAttributes()->m_usYRatio = ratio(bottom - top, pixelHeight);
}

// The engine's caps style of text shown all in capitals (2 is small capitals).
constexpr int32_t kAllCapitalsStyle = 1;

void addLightParagraphFromEngine(Paragraph1* engineParagraph, DocumentObjectContainer* container,
                                 std::u16string_view slideNumber, std::u16string_view slideDate,
                                 EngineListNumbering& numbering) {
    Ref<Paragraph> paragraph = NewParagraphFromEngineParagraph(engineParagraph, container);
    numbering.Number(paragraph.get());
    bool first = true, broken = false;
    // A leaf of the paragraph or of a field's result in it (the result is what the field shows:
    // a text box's date or page number).
    std::function<void(BaseChildObject1*)> addLeaf = [&](BaseChildObject1* leaf) {
        const bool atStart = std::exchange(first, false);
        if (auto* field = cast<Tsr_Field>(leaf)) {
            first = atStart;
            field->ForEachResultLeaf([&](BaseChildObject1* inner) {
                addLeaf(inner);
                return true;
            });
            return;
        }
        auto* item = cast<InlineItem>(leaf);
        auto* run = item ? nullptr : cast<TextRun>(leaf);
        if (!item && !run) return;
        if (std::exchange(broken, false))
            paragraph = continueEngineParagraph(engineParagraph, container, paragraph.get());
        if (item) {
            addLightImageBlockFromEngine(item, paragraph.get());
            return;
        }
        Ref<TextBlock> target;
        if (atStart) target = cast<TextBlock>(paragraph->blockAtIndex(0));
        if (!target) target = paragraph->NewTextBlock(true, true);
        if (run->m_bSlideNumberField_ && !slideNumber.empty()) {
            splitEngineRunText(String::create(std::u16string(slideNumber)).get(), engineParagraph, container, paragraph,
                               target, broken);
        } else if (run->m_bDateTimeField_ && !slideDate.empty()) {
            splitEngineRunText(String::create(std::u16string(slideDate)).get(), engineParagraph, container, paragraph,
                               target, broken);
        } else if (const String* text = run->GetText()) {
            // A run its file shows in capitals (a slide's cap="all") holds them here, as the light
            // styles keep no capitals of their own: the text shown is the text laid out.
            int32_t capitals = 0;
            if (CharacterStyle* style = run->GetCharacterStyle(); style && style->GetCapsStyle(&capitals) &&
                                                                  capitals == kAllCapitalsStyle)
                splitEngineRunText(String::create(text::ToUpper(text->view())).get(), engineParagraph, container,
                                   paragraph, target, broken);
            else splitEngineRunText(text, engineParagraph, container, paragraph, target, broken);
        }
        if (run->m_bSlideNumberField_) target->setSlideNumberField(true);
        CharacterStyle* engineStyle = run->GetCharacterStyle();
        if (!engineStyle) return;
        // Blocks made here always have their own style, so the document's default is not touched.
        if (StyleChange* style = target->ownStyle()) setLightStyleFromEngineStyle(engineStyle, style);
    };
    const uint32_t children = engineParagraph->GetObjectCount();
    for (uint32_t j = 0; j < children; ++j) addLeaf(engineParagraph->GetObject(j));
}

void addLightTableFromEngine(Table1* engineTable, DocumentObjectContainer* container, std::u16string_view slideNumber,
                             std::u16string_view slideDate) {
    Ref<Table> table = container->NewTable();
    const uint32_t rows = engineTable->GetObjectCount();
    for (uint32_t r = 0; r < rows; ++r) {
        auto* engineRow = cast<TableRow1>(engineTable->GetObject(r));
        if (!engineRow) continue;
        Ref<TableRow> row = table->NewRow();
        const uint32_t cells = engineRow->GetObjectCount();
        for (uint32_t c = 0; c < cells; ++c) {
            auto* engineCell = cast<TableCell1>(engineRow->GetObject(c));
            if (!engineCell) continue;
            Ref<TableCell> cell = row->NewCell();
            cell->SetCellBackgroundColor(engineCell->m_colBackground);
            AddEngineObjectsToContainer(engineCell, cell.get(), slideNumber, slideDate);
        }
    }
}

}  // namespace

namespace {

// A length rounded to whole units, held to what the light model and the engine's 16-bit fields
// take; none for no number.
int32_t engineWholeLength(double inches, double unitsPerInch) {
    if (std::isnan(inches)) return 0;
    const double units = std::round(inches * unitsPerInch);
    if (units <= double(std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
    if (units >= double(std::numeric_limits<int16_t>::max())) return std::numeric_limits<int16_t>::max();
    return int32_t(units);
}

}  // namespace

int32_t EngineMarginInchesToTwips(double inches) { return engineWholeLength(inches, kEngineTwipsPerInch); }

int32_t EngineMarginInchesToPoints(double inches) { return engineWholeLength(inches, kEnginePointsPerInch); }

EngineDocumentBuilder::EngineDocumentBuilder() : m_starts(std::make_unique<ListStarts>()) {
    try {
        m_document = make<Document1>();
        m_document->SetInternalCallsAllowed(true);
        m_section = m_document->GetDocumentContent()->NewSection(uint32_t(-1));
    } catch (const Exception&) {
        if (m_document) m_document->SetInternalCallsAllowed(false);
        m_document = nullptr;
    }
}

EngineDocumentBuilder::~EngineDocumentBuilder() {
    if (m_document) m_document->SetInternalCallsAllowed(false);
}

void EngineDocumentBuilder::Add(BaseChildObject* object) {
    if (!m_document) return;
    try {
        if (auto* paragraph = cast<Paragraph>(object)) addEngineParagraph(paragraph, m_section, *m_starts);
        else if (auto* table = cast<Table>(object)) addEngineTable(table, m_section);
    } catch (const Exception&) {
        m_document->SetInternalCallsAllowed(false);
        m_document = nullptr;
    }
}

Ref<Document1> EngineDocumentBuilder::Finish() {
    if (!m_document) return nullptr;
    Ref<Document1> document = std::move(m_document);
    try {
        // Glyph offsets were counted while the tree grew; the writer needs them whole.
        document->GetDocumentContent()->ClearCache();
    } catch (const Exception&) {
        document->SetInternalCallsAllowed(false);
        return nullptr;
    }
    document->SetInternalCallsAllowed(false);
    return document;
}

Ref<Document1> CreateEngineDocumentFromDocument(Document* document) {
    if (!document) return nullptr;
    EngineDocumentBuilder builder;
    const uint32_t count = document->objects() ? document->objects()->count() : 0;
    for (uint32_t i = 0; i < count; ++i) builder.Add(document->GetObjectAtIndex(int32_t(i)));
    return builder.Finish();
}

Ref<Document1> EngineDocumentFromDocument(Document* document) { return CreateEngineDocumentFromDocument(document); }

Ref<Document> CreateDocumentFromEngineDocument(Document1* engineDocument, std::u16string_view slideNumber,
                                               bool sideMarginsInPoints, std::u16string_view slideDate) {
    if (!engineDocument) return nullptr;
    try {
        Ref<Document> document = make<Document>();
        document->setSideMarginsInPoints(sideMarginsInPoints);
        AddEngineObjectsToContainer(engineDocument->GetSection(0), document.get(), slideNumber, slideDate);
        return document;
    } catch (const Exception&) {
        return nullptr;
    }
}

void AddEngineObjectsToContainer(BaseChildObject1* engineContainer, DocumentObjectContainer* container,
                                 std::u16string_view slideNumber, std::u16string_view slideDate) {
    if (!engineContainer || !container) return;
    const uint32_t count = engineContainer->GetObjectCount();
    EngineListNumbering numbering;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* object = engineContainer->GetObject(i);
        if (auto* engineParagraph = cast<Paragraph1>(object))
            addLightParagraphFromEngine(engineParagraph, container, slideNumber, slideDate, numbering);
        else if (auto* engineTable = cast<Table1>(object))
            addLightTableFromEngine(engineTable, container, slideNumber, slideDate);
    }
}

Ref<Paragraph> NewParagraphFromEngineParagraph(Paragraph1* engineParagraph, DocumentObjectContainer* container) {
    if (!container) return nullptr;
    Ref<Paragraph> paragraph = container->NewParagraph();
    ParagraphStyle1* style = engineParagraph ? engineParagraph->GetParagraphStyle() : nullptr;
    if (!style) return paragraph;
    int32_t alignment = 0;
    style->GetAlignment(&alignment);
    paragraph->setAlignment(alignment);
    bool list = false;
    bool numbered = false;
    uint32_t number = 0;
    uint32_t indentLevel = 0;
    style->GetList(&list);
    style->GetNumbered(&numbered);
    style->GetNumber(&number);
    style->GetIndentLevel(&indentLevel);
    paragraph->setBulletedNumber(list, numbered ? int32_t(number) : 0);
    if (list && !numbered) {
        Ref<String> bullet, font;
        style->GetListInfo()->GetBulletText(&bullet);
        style->GetListInfo()->GetBulletFontName(&font);
        if (bullet && !bullet->empty()) paragraph->setBulletMark(bullet, font);
        double size = 1;
        if (style->GetListInfo()->GetBulletSize(&size) && size != 0) paragraph->setBulletSize(size);
    }
    paragraph->SetLevel(int32_t(indentLevel + 1u));
    int32_t scheme = 0;
    if (list && numbered && style->GetListInfo()->GetNumberScheme(&scheme)) paragraph->setNumberScheme(scheme);
    // A file that says where its list's marks hang has put its text where it wants it: the
    // editors' own list indent stays out.
    double hang = 0;
    const bool fileHang = list && style->GetFirstLineOffset(&hang) && hang < 0;
    if (fileHang) paragraph->setListMarkHangTwips(EngineMarginInchesToTwips(-hang));
    if (const LineSpacing* spacing = style->GetLineSpacing()) {
        // The engine's multiplier is already reduced.
        paragraph->setBLineSpacingIsMultiplier(spacing->IsMultiplier());
        paragraph->setLineSpacing(
            engineSpacingForLight(spacing->IsMultiplier() ? spacing->GetMultipler() * 240.0 : spacing->GetPointSize()));
    }
    if (const MarginInfo* margins = style->GetMarginInfo()) {
        const double listIndent = list && !fileHang ? kEngineListItemIndentInches : 0.0;
        const bool points = lightSideMarginsInPoints(container);
        const auto side = [points](double inches) {
            return points ? EngineMarginInchesToPoints(inches) : TwipsToPixels(EngineMarginInchesToTwips(inches));
        };
        paragraph->setLeftMargin(side(margins->GetLeftMargin() + listIndent));
        paragraph->setRightMargin(side(margins->GetRightMargin()));
        paragraph->setTopMargin(EngineMarginInchesToPoints(margins->GetTopMargin()));
        paragraph->setBottomMargin(EngineMarginInchesToPoints(margins->GetBottomMargin()));
    }
    return paragraph;
}

}  // namespace tsr

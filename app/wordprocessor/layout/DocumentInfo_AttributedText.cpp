// The attributed text of one range of one paragraph, as the text layout lays it out: the runs'
// text with font and colour, one U+FFFC with a run delegate for each object the layout places,
// "\r" for the paragraph's end, the paragraph's style and the colour of tracked insertions. The
// objects met are registered with the page being laid out, misspelt words too when asked.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/TextServices.h"
#include "platform/foundation/Number.h"
#include "platform/services/TextChecker.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

constexpr char16_t kObjectReplacement = 0xFFFC;
// A floating object's anchor stands in the text as a word joiner: it is no character of the
// text, so it neither makes nor takes a place to break a line (an object replacement allows a
// break on both sides, and a picture anchored inside a word split it across two lines, where
// LibreOffice keeps the word whole).
constexpr char16_t kAnchorPlaceholder = 0x2060;
constexpr std::u16string_view kDefaultFace = u"Helvetica";
constexpr double kDefaultFontSize = DocumentInfo::kDefaultFontSize;
constexpr std::u16string_view kNoteFace = u"ArialMT";
constexpr double kNoteLabelSize = 9.0;
// The largest size the font cache makes; a document asking for more gets the default font.
constexpr double kLargestFontSize = 1638.0;
// Fields inside field results deeper than this add no text.
constexpr uint32_t kDeepestFieldNesting = 16;

// --- run delegates ---------------------------------------------------------------------------------

double inlineImageAscent(void* refCon) {
    auto* entry = static_cast<InlineImageInfo*>(refCon);
    InlineItem* item = entry ? entry->image() : nullptr;
    if (!item) return 1.0;
    double height = item->GetHeight() * 72;
    if (!std::isfinite(height) || height == 0) return 1.0;
    const bool inHeaderOrFooter = cast<HeaderFooter1>(item->GetTopLevelParent_()) != nullptr;
    if (!inHeaderOrFooter && entry->pageInfo()) {
        const double available = entry->pageInfo()->GetAvailableHeightForMainTextLayout() * 72;
        if (height > available) height = 0.8 * available;
    }
    return height;
}
double inlineImageWidth(void* refCon) {
    auto* entry = static_cast<InlineImageInfo*>(refCon);
    InlineItem* item = entry ? entry->image() : nullptr;
    return item ? item->GetWidth() * 72 : 0.0;
}
double zeroMetric(void*) { return 0.0; }
double commentAscent(void*) { return 11.0; }
double markerAscent(void*) { return 0.72; }

// The number a note's reference shows: "%d" for a footnote, roman for an endnote.
Ref<String> noteReferenceLabel(const FootnoteInfo* entry) {
    const FootEndNote* note = entry ? entry->footnote() : nullptr;
    const uint32_t number = note ? note->m_uiNoteIndex + 1 : 1;
    if (note && note->m_bEndnote) return RomanListLabel(number);
    return String::fromUTF8(std::to_string(number));
}
Size noteReferenceSize(void* refCon) {
    auto* entry = static_cast<FootnoteInfo*>(refCon);
    if (!entry) return {};
    const float size = entry->GetInlineFontSize();
    if (!(size > 0) || size > kLargestFontSize) return {};
    Ref<text::TextFont> font = text::TextFont::fontWithName(kNoteFace, size);
    return font ? font->sizeWithString(noteReferenceLabel(entry)->view()) : Size{};
}
double noteAscent(void* refCon) { return noteReferenceSize(refCon).height; }
double noteWidth(void* refCon) { return noteReferenceSize(refCon).width; }

// A check box is as wide as its face's line is high, as LibreOffice lays out a check-box form
// field, and no taller than the face's text.
double checkBoxAscent(void* refCon) { return static_cast<CheckBoxInfo*>(refCon)->ascent; }
double checkBoxDescent(void* refCon) { return static_cast<CheckBoxInfo*>(refCon)->descent; }
double checkBoxWidth(void* refCon) { return static_cast<CheckBoxInfo*>(refCon)->side; }
void releaseCheckBox(void* refCon) { static_cast<CheckBoxInfo*>(refCon)->release(); }

Ref<CTRunDelegate> makeRunDelegate(void* refCon, double (*ascent)(void*), double (*width)(void*)) {
    CTRunDelegateCallbacks callbacks;
    callbacks.version = 1;
    callbacks.getAscent = ascent;
    callbacks.getDescent = zeroMetric;
    callbacks.getWidth = width;
    return CTRunDelegateCreate(&callbacks, refCon);
}

// --- building the string ---------------------------------------------------------------------------

void appendText(MutableAttributedString* string, std::u16string_view text) { string->appendCharacters(text); }

// No ligatures and no pair kerning (see addParagraphText), set on attributes. The kept run
// attributes and the paragraph's own pass must set the same pair, or the pass would find a run
// lacking one and copy every run's attributes again.
// One value for both everywhere, so that a pass finding them on a run compares pointers.
void addPlainTextAttributes(MutableDictionary* attributes) {
    static const Ref<Object>* none = new Ref<Object>(Number::withInt(0));
    attributes->setObjectForKey(*none, Ref<Object>(kCTLigatureAttributeName()));
    attributes->setObjectForKey(*none, Ref<Object>(kCTKernAttributeName()));
}

// The objects of a paragraph met in range, with the string index their placeholder has.
template <class T>
struct MetObject {
    T* object = nullptr;
    uint32_t glyphOffset = 0;
};

std::string fontCacheKey(const String* name, double size) {
    // "%@_%f" in the C locale, whatever the program's locale is.
    char number[64];
    // Sizes come in halves and quarters of a point: any whole number of 64ths has exactly six
    // decimals (1/64 is 0.015625), so "%f" would print it without rounding; the key is asked for
    // every text run laid out, and formatting through printf was a third of its cost.
    const double sixtyFourths = size * 64;
    if (size >= 0 && sixtyFourths < 1e9 && sixtyFourths == std::floor(sixtyFourths)) {
        const uint64_t whole = uint64_t(sixtyFourths);
        char* end = std::to_chars(number, number + 32, whole / 64).ptr;
        *end++ = '.';
        uint64_t millionths = whole % 64 * 15625;
        for (int digit = 5; digit >= 0; --digit, millionths /= 10) end[digit] = char('0' + millionths % 10);
        end[6] = 0;
    } else {
        std::snprintf(number, sizeof number, "%f", size);
        for (char* c = number; *c; ++c)
            if (*c == ',') *c = '.';
    }
    return (name ? name->toUTF8() : std::string()) + "_" + number;
}

// A run's raised or lowered setting: 1 a superscript and 2 a subscript (as the readers store
// them), anything else neither.
constexpr int32_t kNoScript = 0, kSuperscript = 1, kSubscript = 2;
// The size of raised and lowered text against the text around it, as the files' other readers
// print it.
constexpr double kScriptSizeRatio = 0.58;

int32_t scriptOfStyle(const CharacterStyle* style) {
    int32_t script = kNoScript;
    if (style) style->GetSuperSubscriptStyle(&script);
    return script == kSuperscript || script == kSubscript ? script : kNoScript;
}

// A run's capitals: 1 all capitals, 2 small capitals (as the readers store them), anything else
// as written.
constexpr int32_t kAllCapitals = 1, kSmallCapitals = 2;
// The size of a small capital standing for a lower-case letter against the text around it, as
// the files' other readers print it.
constexpr double kSmallCapitalSizeRatio = 0.8;

int32_t capitalsOfStyle(const CharacterStyle* style) {
    int32_t capitals = 0;
    if (style) style->GetCapsStyle(&capitals);
    return capitals == kAllCapitals || capitals == kSmallCapitals ? capitals : 0;
}

// The capital a unit shows as, where it maps to one unit (offsets into the string map one to one
// onto the document's); the unit itself otherwise ("ß" stays).
char16_t capitalOf(char16_t c) {
    if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const std::u16string upper = text::ToUpper(std::u16string_view(&c, 1));
    return upper.size() == 1 ? upper[0] : c;
}

bool showsSmaller(char16_t c) { return c >= 0x80 ? c < 0xD800 && text::IsLower(c) : c >= u'a' && c <= u'z'; }

}  // namespace

const Dictionary* DocumentInfo::SmallCapitalAttributes(const Dictionary* attributes) {
    auto& [key, kept] = m_smallCapitalAttributes[attributes];
    if (!kept) {
        key = const_cast<Dictionary*>(attributes);
        Ref<MutableDictionary> smaller = MutableDictionary::create();
        for (const auto& [key, value] : attributes->entries()) smaller->setObjectForKey(value, key);
        if (auto* font = dynamic_cast<text::TextFont*>(attributes->objectForKey(kCTFontAttributeName())))
            if (Ref<text::TextFont> small = font->fontWithSize(font->pointSize() * float(kSmallCapitalSizeRatio)))
                smaller->setObjectForKey(Ref<Object>(small.get()), Ref<Object>(kCTFontAttributeName()));
        kept = std::move(smaller);
    }
    return kept.get();
}

void DocumentInfo::appendCapitals(MutableAttributedString* string, std::u16string_view piece,
                                  const Dictionary* attributes, int32_t capitals) {
    std::u16string shown(piece);
    for (char16_t& c : shown) c = capitalOf(c);
    if (capitals != kSmallCapitals) return string->appendCharacters(shown, attributes);
    // Letters written in lower case show as capitals of the smaller size, the rest at the run's.
    for (size_t start = 0; start < piece.size();) {
        const bool smaller = showsSmaller(piece[start]);
        size_t end = start + 1;
        while (end < piece.size() && showsSmaller(piece[end]) == smaller) ++end;
        string->appendCharacters(std::u16string_view(shown).substr(start, end - start),
                                 smaller ? SmallCapitalAttributes(attributes) : attributes);
        start = end;
    }
}

namespace {

// Letters of the Asian scripts that take room beside Latin text: the ideographs, kana and hangul
// (their punctuation does not).
constexpr char16_t kFirstAsianLetter = 0x3040;

bool isAsianLetter(char16_t c) {
    return (c >= kFirstAsianLetter && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool isLatinLetterOrDigit(char16_t c) {
    if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

// The room between an Asian and a Latin letter: a fifth of the text's size, as LibreOffice sets
// it (2.4 points at 12 points, 4.8 at 24, its PDFs of the same lines).
constexpr double kAsianLatinRoomRatio = 0.2;

}  // namespace

void DocumentInfo::addAsianLatinRoom(MutableAttributedString* string) {
    const std::u16string& text = string->text();
    for (uint32_t i = 0; i + 1 < text.size(); ++i) {
        const char16_t a = text[i], b = text[i + 1];
        // Every paragraph laid out passes here, most of them with no Asian letter at all.
        if (a < kFirstAsianLetter && b < kFirstAsianLetter) continue;
        if (!((isAsianLetter(a) && isLatinLetterOrDigit(b)) || (isLatinLetterOrDigit(a) && isAsianLetter(b)))) continue;
        // Word processors add it where the paragraph asks (w:autoSpaceDE, on unless turned off).
        auto* font = dynamic_cast<text::TextFont*>(string->attributeAtIndex(kCTFontAttributeName(), i, nullptr));
        if (!font) continue;
        double room = font->pointSize() * kAsianLatinRoomRatio;
        if (auto* kern = dynamic_cast<Number*>(string->attributeAtIndex(kCTKernAttributeName(), i, nullptr)))
            room += kern->doubleValue();
        string->addAttribute(kCTKernAttributeName(), Number::withDouble(room), NSMakeRange(i, 1));
    }
}

int DocumentInfo::shownPageCount() {
    _pageCountShown = true;
    return _knownPageCount > 0 ? _knownPageCount : std::max(GetPageCount(), 1);
}

text::TextFont* DocumentInfo::LookupOrCreateFontFromName(const String* fontName, double size) {
    Ref<String> name = fontName ? Ref<String>(const_cast<String*>(fontName)) : nullptr;
    // What the cache cannot make is set as unstyled text is.
    if (!name || name->length() == 0 || !(size > 0) || size > kLargestFontSize) {
        name = String::create(kDefaultFace);
        size = kDefaultFontSize;
    }
    const std::string key = fontCacheKey(name.get(), size);
    auto found = m_pFontCache.find(key);
    if (found != m_pFontCache.end()) return found->second.get();
    Ref<text::TextFont> font = text::TextFont::fontWithName(name->view(), float(size));
    text::TextFont* made = font.get();
    m_pFontCache.emplace(key, std::move(font));
    return made;
}

void DocumentInfo::SetAttributedTextColor(MutableAttributedString* string, NSRange range, Ref<Object> colour) {
    AttributedStringSetAttribute(string, range, kCTForegroundColorAttributeName(), std::move(colour));
}

void DocumentInfo::AddCharacterStyleAttributesFromTextRun(CharacterStyle* style, MutableAttributedString* string,
                                                          NSRange range) {
    if (!string || range.length == 0) return;
    if (!style) {
        text::TextFont* font = LookupOrCreateFontFromName(String::create(kDefaultFace).get(), kDefaultFontSize);
        AttributedStringSetAttribute(string, range, kCTFontAttributeName(), Ref<Object>(font));
        return;
    }
    // Font and colour in one edit: each edit copies the attributes of every run it touches and
    // merges the string's runs again, once a text run.
    if (range.location > string->length() || range.length > string->length() - range.location) {
        AttributedStringSetAttribute(string, range, kCTFontAttributeName(), Ref<Object>(StyledFont(style)));
        return;
    }
    string->addAttributes(CharacterStyleAttributes(style).get(), range);
}

void DocumentInfo::addParagraphMarkFont(MutableAttributedString* string, Paragraph1* paragraph, NSRange range) {
    CharacterStyle* mark = paragraph ? paragraph->m_markStyle.get() : nullptr;
    if (!mark || range.length == 0) return AddCharacterStyleAttributesFromTextRun(nullptr, string, range);
    AttributedStringSetAttribute(string, range, kCTFontAttributeName(), Ref<Object>(StyledFont(mark)));
}

size_t DocumentInfo::StyledFontKeyHash::operator()(const StyledFontLookup& key) const {
    // Every text run of a layout asks, and the library's hashes of the family and the size were
    // two byte-wise passes: the family is mixed four units at a time instead. Sizes that compare
    // equal hash alike (0 and -0).
    const auto mix = mixHash;
    uint64_t hash = 0x2545F4914F6CDD1Dull ^ key.family.size();
    size_t i = 0;
    for (; i + 4 <= key.family.size(); i += 4) {
        uint64_t word = 0;
        std::memcpy(&word, key.family.data() + i, sizeof word);
        hash = mix(hash, word);
    }
    uint64_t tail = 0;
    for (; i < key.family.size(); ++i) tail = (tail << 16) | key.family[i];
    const double size = key.size == 0 ? 0.0 : key.size;
    uint64_t sizeBits = 0;
    std::memcpy(&sizeBits, &size, sizeof sizeBits);
    hash = mix(mix(hash, tail), sizeBits);
    return size_t(hash * 8 + (key.named ? 4 : 0) + (key.bold ? 2 : 0) + (key.italic ? 1 : 0));
}

text::TextFont* DocumentInfo::StyledFont(CharacterStyle* style) {
    bool bold = false, italic = false;
    style->GetBold(&bold);
    style->GetItalic(&italic);
    ObjectRef family;
    style->GetFontName(&family);
    double size = kDefaultFontSize;
    style->GetFontSize(&size);
    const String* name = family.Str();
    const auto choose = [&] {
        Ref<String> face = GetStyledFontName(GetFontFamilyIndexOrStandIn(name), bold, italic);
        return LookupOrCreateFontFromName(face.get(), size);
    };
    // A size that is not a number would never find its own entry.
    if (!std::isfinite(size)) return choose();
    const StyledFontLookup key{name ? name->view() : std::u16string_view(), name != nullptr, bold, italic, size};
    auto found = m_styledFonts.find(key);
    if (found != m_styledFonts.end()) return found->second;
    text::TextFont* font = choose();
    m_styledFonts.emplace(StyledFontKey{std::u16string(key.family), key.named, bold, italic, size}, font);
    return font;
}

Ref<MutableDictionary> DocumentInfo::CharacterStyleAttributes(CharacterStyle* style) {
    return characterStyleAttributes(StyledFont(style), style);
}

Ref<MutableDictionary> DocumentInfo::characterStyleAttributes(text::TextFont* font, CharacterStyle* style) {
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    const int32_t script = scriptOfStyle(style);
    if (script != kNoScript && font) {
        // Raised or lowered text is set smaller, its top at the top of the text around it (a
        // superscript) or its bottom at that text's bottom (a subscript), as the files' other
        // readers print it. The offset is this run's attribute alone: the next run's attributes
        // are a dictionary of their own, kept under their own key.
        const Ref<text::TextFont> small = font->fontWithSize(font->pointSize() * float(kScriptSizeRatio));
        const double shift = script == kSuperscript ? double(font->ascender()) - double(small->ascender())
                                                    : double(small->descender()) - double(font->descender());
        attributes->setObjectForKey(Number::withDouble(shift), Ref<Object>(kCTBaselineOffsetAttributeName()));
        attributes->setObjectForKey(Ref<Object>(small.get()), Ref<Object>(kCTFontAttributeName()));
    } else {
        attributes->setObjectForKey(Ref<Object>(font), Ref<Object>(kCTFontAttributeName()));
    }
    uint32_t rgba = 255;
    style->GetTextColor(&rgba);
    const graphics::Color colour = CGColorFromRGBA(rgba);
    attributes->setObjectForKey(make<TextColor>(colour.red, colour.green, colour.blue, colour.alpha),
                                Ref<Object>(kCTForegroundColorAttributeName()));
    return attributes;
}

const Dictionary* DocumentInfo::TextRunAttributes(CharacterStyle* style, const CTParagraphStyle* paragraphStyle) {
    text::TextFont* font = StyledFont(style);
    uint32_t rgba = 255;
    style->GetTextColor(&rgba);
    Ref<Dictionary>& kept = m_textRunAttributes[{font, rgba, paragraphStyle, scriptOfStyle(style)}];
    if (!kept) {
        // With the attributes the whole paragraph takes in addParagraphText as well, and the
        // paragraph's style that applyParagraphStyles sets over it, so that those passes find
        // them on every character given as text and copy nothing.
        Ref<MutableDictionary> attributes = characterStyleAttributes(font, style);
        addPlainTextAttributes(attributes.get());
        if (paragraphStyle)
            attributes->setObjectForKey(Ref<Object>(const_cast<CTParagraphStyle*>(paragraphStyle)),
                                        Ref<Object>(kCTParagraphStyleAttributeName()));
        kept = std::move(attributes);
    }
    return kept.get();
}

void DocumentInfo::AddSpellRangesForStringIfNecessary(CoreTextPageInfo* page, std::u16string_view text,
                                                      uint32_t glyphOffset) {
    Document1* document = GetDocument();
    if (!page || !document || text.empty()) return;
    Ref<TextChecker> checker = TextChecker::create();
    if (!checker) return;
    const std::string language = UITextChecker::currentLanguage();
    size_t start = 0;
    while (start < text.size()) {
        const TextCheckerRange word = checker->rangeOfMisspelledWordInString(text, start, false, language);
        if (!word.found() || word.location < start) break;
        page->AddSpellingError(
            document
                ->newRange(glyphOffset + uint32_t(word.location), glyphOffset + uint32_t(word.location + word.length))
                .get());
        start = word.location + std::max<size_t>(word.length, 1);
    }
}

void DocumentInfo::SetFootnoteCharacterStyleForAttributedString(MutableAttributedString* string) {
    if (!string || string->length() == 0) return;
    text::TextFont* font = LookupOrCreateFontFromName(String::create(kNoteFace).get(), kNoteLabelSize);
    string->addAttribute(kCTFontAttributeName(), Ref<Object>(font), NSMakeRange(0, string->length()));
}

CharacterStyle* DocumentInfo::GetCharacterStyleAtDocumentPosition(DocumentPosition* position) {
    return position ? position->GetCharacterStyle() : nullptr;
}

ParagraphStyle1* DocumentInfo::GetParagraphStyleAtDocumentPosition(DocumentPosition* position) {
    Paragraph1* paragraph = position ? position->GetParagraph() : nullptr;
    return paragraph ? paragraph->GetParagraphStyle() : nullptr;
}

void DocumentInfo::AddTrackChangesStyleAttributes(MutableAttributedString* string, DocumentRange* range,
                                                  CoreTextPageInfo* page) {
    if (!string || !range || !page) return;
    const int64_t start = range->GetStart()->GetGlyphOffset(), end = range->GetEnd()->GetGlyphOffset();
    for (const Ref<TrackChangeInfo>& entry : page->trackChanges()) {
        if (entry->type() != TrackChangeInfo::kInsertion || !entry->reviewObject()) continue;
        ReviewObjectBase* review = entry->reviewObject();
        Ref<DocumentRange> changed = review->newRange();
        if (!changed) continue;
        const int64_t a = changed->GetStart()->GetGlyphOffset(), b = a + review->GetGlyphLength();
        const int64_t from = std::max(a, start), to = std::min(b, end);
        if (to <= from) continue;
        graphics::Color strong, light;
        entry->GetColors(strong, light);
        SetAttributedTextColor(string, NSMakeRange(uint32_t(from - start), uint32_t(to - from)),
                               make<TextColor>(strong.red, strong.green, strong.blue, strong.alpha));
    }
}

MutableAttributedString* DocumentInfo::UpdateAttributedStringFromParagraph(
    MutableAttributedString* string, Paragraph1* paragraph, DocumentRange* range, CoreTextPageInfo* page,
    const Rect& frame, bool* pageBreak, bool* columnBreak, bool checkSpelling, ParagraphStyleApplierList& appliers) {
    addParagraphText(string, paragraph, range, page, frame, pageBreak, columnBreak, checkSpelling, appliers, 0);
    return string;
}

void DocumentInfo::addParagraphText(MutableAttributedString* string, Paragraph1* paragraph, DocumentRange* range,
                                    CoreTextPageInfo* page, const Rect& frame, bool* pageBreak, bool* columnBreak,
                                    bool checkSpelling, ParagraphStyleApplierList& appliers, uint32_t depth,
                                    float spaceBefore, Paragraph1* holder) {
    if (!string || !range || !range->GetStart() || !range->GetEnd()) return;
    if (depth == 0) {
        m_letterSpacedRuns.clear();
        m_kernedRuns.clear();
    }
    const uint32_t s = range->GetStart()->GetGlyphOffset();
    uint32_t e = range->GetEnd()->GetGlyphOffset();
    if (e <= s) return;
    const uint32_t paragraphEnd = paragraph ? paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() : 0;
    // Room for the range's characters within the paragraph (and its mark) and a run for each of
    // its objects, so that the string does not grow piece by piece.
    if (paragraph && paragraphEnd > s)
        string->reserve(string->length() + (std::min(e, paragraphEnd) - s) + 1,
                        string->attributeRuns().size() + paragraph->GetObjectCount() + 1);
    // A result's last paragraph ends at the mark of the paragraph holding the field: laid out in
    // that paragraph's style all the same, it takes the room above it here where it has any.
    const bool closedByHolder = holder && paragraph && !paragraph->m_bHasEndMarker && spaceBefore > 0;
    ParagraphStyle1* style = closedByHolder ? holder->m_style.get() : paragraph ? paragraph->m_style.get() : nullptr;
    // A field's result paragraph lies inside the paragraph holding the field, which a position at
    // its offset names: it starts where its own offset is.
    const bool startOfParagraph =
        depth > 0 ? paragraph && s == paragraph->GetGlyphOffset() : range->GetStart()->IsAtStartOfParagraph();
    // The style this paragraph's applier sets over the string once it is built: its text runs
    // take it already (it is set again over them, so they may not be left without it).
    const bool applied = style && (paragraph->m_bHasEndMarker || closedByHolder);
    const KeptParagraphStyle* platformStyle =
        applied ? KeepParagraphStyle(style, startOfParagraph, frame, paragraph, spaceBefore) : nullptr;
    // Where this range's text begins in the string: 0, except for a field's result paragraphs,
    // which are added after the text before the field.
    const uint32_t base = string->length();
    const auto indexOf = [&](uint32_t glyphOffset) { return base + (glyphOffset - s); };
    double runningFontSize = kDefaultFontSize;
    std::u16string spellingText;
    // The raised and lowered runs met, with their offsets: the string's appends take the last
    // run's attributes under their own, so what follows one would stand off the baseline too.
    std::vector<std::pair<NSRange, Ref<Object>>> shiftedRuns;
    // Where a field's result put an object's placeholder, with its delegate.
    std::vector<std::pair<uint32_t, Ref<Object>>> resultDelegates;
    // Where a check box's placeholder is, with its delegate: set once the paragraph's text is
    // built, as every text appended after it would take it too.
    std::vector<std::pair<uint32_t, Ref<Object>>> boxDelegates;

    std::vector<MetObject<PageBreak>> pageBreaks;
    std::vector<MetObject<ColumnBreak>> columnBreaks;
    std::vector<MetObject<InlineItem>> images;
    std::vector<MetObject<CommentReference>> comments;
    std::vector<MetObject<ObjectAnchor>> anchors;
    std::vector<MetObject<FootnoteInfo>> notes;
    const auto insertPlaceholder = [&](uint32_t glyphOffset, char16_t placeholder = kObjectReplacement) {
        AttributedStringReplaceString(string, NSMakeRange(indexOf(glyphOffset), 0),
                                      String::create(std::u16string_view(&placeholder, 1)).get());
    };

    const uint32_t count = paragraph ? paragraph->GetObjectCount() : 0;
    uint32_t o = paragraph ? paragraph->GetGlyphOffset() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* object = paragraph->GetObjectEx(i);
        if (!object) continue;
        const uint32_t length = object->GetGlyphLength();
        const bool inRange = s <= o && o < e;
        bool stop = false;
        if (auto* run = cast<TextRun>(object)) {
            const MutableString* text = run->GetText();
            if (o <= e && text) {
                const uint32_t from = std::max(s, o) - o, to = std::min<uint64_t>(e, uint64_t(o) + length) - o;
                CharacterStyle* runStyle = run->GetCharacterStyle();
                if (to > from && to <= text->length()) {
                    std::u16string_view piece = text->view().substr(from, to - from);
                    // A line break inside a run (a .docx's w:br, read as "\r"; a .doc's 0x0B)
                    // starts a line of the same paragraph: as a paragraph's end it took the
                    // paragraph's spacing after each line it broke. A .doc's optional hyphen
                    // (0x1F) and non-breaking hyphen (0x1E) are the characters a .docx reads for
                    // the same (U+00AD, U+2011): as themselves they drew the missing-glyph box.
                    // A .doc note's text begins with its mark (0x02), whose number the note's
                    // label shows: it takes its place as a word joiner, drawing nothing.
                    std::u16string broken;
                    if (piece.find_first_of(u"\r\u0002\u000B\u001E\u001F") != std::u16string_view::npos) {
                        broken.assign(piece);
                        for (char16_t& c : broken) {
                            if (c == u'\r' || c == 0x000B) c = u'\u2028';
                            else if (c == 0x001F) c = u'\u00AD';
                            else if (c == 0x001E) c = u'\u2011';
                            else if (c == 0x0002) c = u'\u2060';
                        }
                        piece = broken;
                    }
                    // Hidden text keeps its place in the string, so that offsets still map one
                    // to one, as word joiners: no width, no glyph, no break.
                    if (bool hidden = false; runStyle && runStyle->GetHidden(&hidden) && hidden) {
                        broken.assign(piece.size(), u'\u2060');
                        piece = broken;
                    }
                    if (runStyle) {
                        const Dictionary* attributes =
                            TextRunAttributes(runStyle, platformStyle ? platformStyle->style.get() : nullptr);
                        if (Object* shift = attributes->objectForKey(kCTBaselineOffsetAttributeName()))
                            shiftedRuns.push_back({NSMakeRange(string->length(), uint32_t(piece.size())), shift});
                        bool hiddenRun = false;
                        if (double spacing = 0; runStyle->GetLetterSpacing(&spacing) && spacing != 0 &&
                                                !(runStyle->GetHidden(&hiddenRun) && hiddenRun))
                            m_letterSpacedRuns.push_back(
                                {NSMakeRange(string->length(), uint32_t(piece.size())), spacing});
                        // Kerned at any size its style kerns from: LibreOffice kerns a 12-point
                        // run that asks from 16 points as it kerns one that asks from 1.
                        if (runStyle->GetKerningFromHalfPoints_() > 0)
                            m_kernedRuns.push_back(NSMakeRange(string->length(), uint32_t(piece.size())));
                        if (const int32_t capitals = capitalsOfStyle(runStyle))
                            appendCapitals(string, piece, attributes, capitals);
                        else
                            string->appendCharacters(piece, attributes);
                    } else {
                        const uint32_t at = string->length();
                        appendText(string, piece);
                        AddCharacterStyleAttributesFromTextRun(nullptr, string,
                                                               NSMakeRange(at, uint32_t(piece.size())));
                    }
                    if (checkSpelling) spellingText += piece;
                }
                double size = kDefaultFontSize;
                if (runStyle) runStyle->GetFontSize(&size);
                runningFontSize = size;
            }
        } else if (auto* field = cast<Tsr_Field>(object)) {
            if (field->GetType() == Tsr_Field::kTypePage && page)
                field->SetText(DocumentLayoutHelper::ShownPageNumberText(page, this).get());
            else if (field->GetType() == Tsr_Field::kTypeNumPages && page)
                field->SetText(String::fromUTF8(std::to_string(shownPageCount())).get());
            const bool checkBox = field->ShowsCheckBox();
            FieldContent* content = field->GetFieldContent();
            const bool nested = content && content->GetObjectCount() > 0 && cast<Paragraph1>(content->GetObjectEx(0)) &&
                                depth < kDeepestFieldNesting;
            const uint32_t resultStart = string->length();
            // The space between two of the result's paragraphs is laid out with the text: the
            // larger of the one's after and the next one's before, as between paragraphs of their
            // own, or both where the document adds them.
            const DocumentContent* documentContent = _document ? _document->GetDocumentContent() : nullptr;
            const bool spacesAdd = documentContent && documentContent->m_bParagraphSpacesAdd;
            std::optional<float> afterPrevious;
            const bool fieldTaken =
                s <= field->GetGlyphOffset() && uint64_t(e) >= uint64_t(field->GetGlyphOffset()) + field->GetGlyphLength();
            for (uint32_t p = 0; nested && p < content->GetObjectCount(); ++p) {
                auto* resultParagraph = cast<Paragraph1>(content->GetObjectEx(p));
                if (!resultParagraph) continue;
                // One the range starts inside (the page before took its first lines) goes on
                // from there.
                const uint32_t f = std::max(s, resultParagraph->GetGlyphOffset());
                const uint64_t resultEnd =
                    uint64_t(resultParagraph->GetGlyphOffset()) + resultParagraph->GetGlyphLength();
                if (f >= e || f >= resultEnd) continue;
                // A result worked out at layout (a page number) can be longer than the field the
                // file holds: where the range takes the whole field, it takes the whole result.
                const uint32_t fEnd = uint32_t(fieldTaken ? resultEnd : std::min<uint64_t>(e, resultEnd));
                Ref<DocumentRange> inner = DocumentRange::initWithOffsets(paragraph->GetTopLevelParent_(), f, fEnd);
                const MarginInfo* margins = resultParagraph->GetParagraphStyle()
                                                ? resultParagraph->GetParagraphStyle()->GetMarginInfo()
                                                : nullptr;
                const float before = margins ? float(margins->GetTopMargin() * 72) : 0.0f;
                const float after = margins ? float(margins->GetBottomMargin() * 72) : 0.0f;
                const float room = !afterPrevious || f != resultParagraph->GetGlyphOffset() ? 0.0f
                                   : spacesAdd                                              ? before
                                                                                            : before - *afterPrevious;
                addParagraphText(string, resultParagraph, inner.get(), page, frame, pageBreak, columnBreak,
                                 checkSpelling, appliers, depth + 1, room, paragraph);
                afterPrevious = resultParagraph->m_bHasEndMarker ? std::optional<float>(after) : std::nullopt;
            }
            // A number worked out at layout shorter than the result the file held keeps the
            // field's room in the string as word joiners, as hidden text does: offsets map one to
            // one, else the frame took the paragraph for unfinished and gave it another line.
            const bool laidOutResult =
                field->GetType() == Tsr_Field::kTypePage || field->GetType() == Tsr_Field::kTypeNumPages;
            if (laidOutResult && fieldTaken && page && string->length() - resultStart < field->GetGlyphLength())
                appendText(string, std::u16string(field->GetGlyphLength() - (string->length() - resultStart), u'\u2060'));
            if (checkBox && string->length() == resultStart + 1) {
                // The entry lives as long as the delegate that measures with it; the page's list
                // holds it too where there is a page to draw it on.
                Ref<CheckBoxInfo> entry =
                    page ? Ref<CheckBoxInfo>(page->findOrCreateCheckBoxInfo(field)) : make<CheckBoxInfo>();
                if (!page) entry->setField(field);
                auto* font = dynamic_cast<text::TextFont*>(
                    string->attributeAtIndex(kCTFontAttributeName(), resultStart, nullptr));
                if (font) {
                    entry->ascent = double(font->ascender());
                    entry->descent = double(font->descender());
                    entry->side = double(font->lineHeight());
                }
                CTRunDelegateCallbacks callbacks;
                callbacks.version = 1;
                callbacks.getAscent = checkBoxAscent;
                callbacks.getDescent = checkBoxDescent;
                callbacks.getWidth = checkBoxWidth;
                callbacks.dealloc = releaseCheckBox;
                entry->retain();
                boxDelegates.push_back({resultStart, CTRunDelegateCreate(&callbacks, entry.get())});
            }
            // The result's objects have their delegates already, which the string's appends would
            // hand on to what follows: the text after a picture in a field would be laid out as
            // that picture, character by character.
            for (uint32_t at = resultStart; at < string->length(); ++at) {
                const Dictionary* attributes = string->attributesAtIndex(at, nullptr);
                if (Object* delegate = attributes ? attributes->objectForKey(kCTRunDelegateAttributeName()) : nullptr)
                    resultDelegates.push_back({at, Ref<Object>(delegate)});
            }
        } else if (cast<PageBreak>(object) || cast<ColumnBreak>(object)) {
            // A break ends the string: what follows it belongs to the next page or column.
            if (inRange) {
                if (auto* columnObject = cast<ColumnBreak>(object)) {
                    insertPlaceholder(o);
                    if (columnBreak) *columnBreak = true;
                    columnBreaks.push_back({columnObject, o});
                    e = o + 1;
                } else {
                    if (pageBreak) *pageBreak = true;
                    pageBreaks.push_back({cast<PageBreak>(object), o});
                    // A paragraph whose page break is the last thing before its mark (a paragraph
                    // of nothing but the break, or one whose text ends in it) ends on the page it
                    // breaks: its mark would otherwise open the next page with an empty line,
                    // which the files' other readers do not show. A .doc paragraph of nothing but
                    // the break (its text a form feed and the mark) is the exception: LibreOffice
                    // reads the mark as a paragraph that starts the next page, its empty line at
                    // the top.
                    const bool docBreakAlone =
                        o == paragraph->GetGlyphOffset() && _document && _document->m_pDOCDocument;
                    const bool alone = !docBreakAlone && paragraph->m_bHasEndMarker &&
                                       paragraphEnd == o + length + 1 && e >= paragraphEnd;
                    e = alone ? paragraphEnd : o + 1;
                    if (alone) {
                        const uint32_t at = string->length();
                        appendText(string, u"\r");
                        AddCharacterStyleAttributesFromTextRun(nullptr, string, NSMakeRange(at, 1));
                    }
                }
                if (checkSpelling) spellingText += u' ';
                stop = true;
            }
        } else if (auto* note = cast<FootEndNote>(object)) {
            if (inRange) {
                insertPlaceholder(o);
                if (FootnoteInfo* entry = page ? page->findOrCreateFootnoteInfo(note) : nullptr) {
                    entry->SetInlineFontSize(float(runningFontSize));
                    notes.push_back({entry, o});
                }
                if (checkSpelling) spellingText += u' ';
            }
        } else if (inRange &&
                   (cast<InlineItem>(object) || cast<CommentReference>(object) || cast<ObjectAnchor>(object))) {
            insertPlaceholder(o, cast<ObjectAnchor>(object) ? kAnchorPlaceholder : kObjectReplacement);
            if (auto* image = cast<InlineItem>(object)) images.push_back({image, o});
            if (auto* reference = cast<CommentReference>(object)) comments.push_back({reference, o});
            if (auto* anchor = cast<ObjectAnchor>(object)) anchors.push_back({anchor, o});
            if (checkSpelling) spellingText += u' ';
        }
        if (!stop && paragraphEnd == e && i + 1 == count && paragraph->m_bHasEndMarker) {
            const uint32_t at = string->length();
            appendText(string, u"\r");
            // A mark after nothing shown has no character before it to take its font from: it
            // takes its own, as the file gave it, else the default face. After floating objects'
            // anchors alone it takes its own where the file gave it one: it sizes the line.
            if (at == 0 || (paragraph->m_markStyle && paragraph->HoldsOnlyAnchors()))
                addParagraphMarkFont(string, paragraph, NSMakeRange(at, 1));
        }
        o += length;
        if (stop) break;
    }

    if (!resultDelegates.empty()) {
        string->removeAttribute(kCTRunDelegateAttributeName(), NSMakeRange(base, string->length() - base));
        for (const auto& [at, delegate] : resultDelegates)
            string->addAttribute(kCTRunDelegateAttributeName(), delegate, NSMakeRange(at, 1));
    }
    for (const auto& [at, delegate] : boxDelegates)
        if (at < string->length()) string->addAttribute(kCTRunDelegateAttributeName(), delegate, NSMakeRange(at, 1));
    if (!shiftedRuns.empty()) {
        string->removeAttribute(kCTBaselineOffsetAttributeName(), NSMakeRange(base, string->length() - base));
        for (const auto& [range, shift] : shiftedRuns)
            string->addAttribute(kCTBaselineOffsetAttributeName(), shift, range);
    }
    if (checkSpelling && !spellingText.empty()) AddSpellRangesForStringIfNecessary(page, spellingText, s);
    if (count == 0) {
        const uint32_t at = string->length();
        appendText(string, u"\r");
        addParagraphMarkFont(string, paragraph, NSMakeRange(at, 1));
    }
    if (applied) {
        Ref<ParagraphStyleApplier> applier = make<ParagraphStyleApplier>();
        applier->paragraphStyle = style;
        applier->paragraph = paragraph;
        applier->rect = frame;
        applier->startOfParagraph = startOfParagraph;
        applier->spaceBefore = spaceBefore;
        applier->platformStyle = platformStyle;
        applier->range = {0, int32_t(string->length())};
        appliers.push_back(applier);
    }
    // Neither ligatures nor pair kerning, but for the runs that ask for kerning: text kerned where
    // it did not ask puts a line's words up to 2 pt left of where the document's other readers
    // print them, and text they kern set unkerned that much right.
    if (string->length() > 0) {
        // Both in one pass over the paragraph's runs (made once: it never changes).
        static const Ref<Dictionary> plain = [] {
            Ref<MutableDictionary> made = MutableDictionary::create();
            addPlainTextAttributes(made.get());
            return Ref<Dictionary>(std::move(made));
        }();
        string->addAttributes(plain.get(), NSMakeRange(0, string->length()));
        // Letter spacing goes over that, each run's room after each of its characters: the
        // layout's tracking, which the plain attributes' kerning value turns off. A field's
        // result paragraphs add theirs to the list; the outermost paragraph sets them all.
        if (depth == 0) {
            for (const NSRange& range : m_kernedRuns)
                if (range.end() <= string->length()) string->removeAttribute(kCTKernAttributeName(), range);
            m_kernedRuns.clear();
            for (const auto& [range, spacing] : m_letterSpacedRuns)
                if (range.end() <= string->length())
                    string->addAttribute(kCTKernAttributeName(), Number::withDouble(spacing), range);
            m_letterSpacedRuns.clear();
            addAsianLatinRoom(string);
        }
    }

    // The objects' placeholders get their delegates; the page lists what they stand for.
    const auto inKeptRange = [&](uint32_t glyphOffset) { return s <= glyphOffset && glyphOffset < e; };
    const auto attachDelegate = [&](uint32_t glyphOffset, Ref<CTRunDelegate> delegate) {
        AttributedStringSetAttribute(string, NSMakeRange(indexOf(glyphOffset), 1), kCTRunDelegateAttributeName(),
                                     std::move(delegate));
    };
    for (const auto& met : images) {
        if (!inKeptRange(met.glyphOffset)) continue;
        InlineImageInfo* entry = page ? page->findOrCreateInlineImageInfo(met.object) : nullptr;
        if (entry) entry->setImage(met.object);
        attachDelegate(met.glyphOffset, makeRunDelegate(entry, inlineImageAscent, inlineImageWidth));
    }
    for (const auto& met : comments)
        if (inKeptRange(met.glyphOffset))
            attachDelegate(met.glyphOffset, makeRunDelegate(met.object, commentAscent, zeroMetric));
    for (const auto& met : anchors) {
        if (!inKeptRange(met.glyphOffset)) continue;
        if (FloatingItemInfo* entry =
                page ? page->findOrCreateFloatingItemInfo(met.object->GetFloatingItem()) : nullptr) {
            entry->setAnchor(met.object);
            entry->setPtContainerOffset(frame.origin);
        }
        // No size of its own: a line of anchors alone is as tall as an empty one.
        attachDelegate(met.glyphOffset, makeRunDelegate(met.object, zeroMetric, zeroMetric));
    }
    for (const auto& met : notes) {
        FootEndNote* note = met.object->footnote();
        if (!note || !inKeptRange(note->GetGlyphOffset())) continue;
        attachDelegate(note->GetGlyphOffset(), makeRunDelegate(met.object, noteAscent, noteWidth));
    }
    for (const auto& met : pageBreaks) {
        if (!inKeptRange(met.glyphOffset)) continue;
        if (page) page->findOrCreatePageBreakInfo(met.object);
        const uint32_t at = indexOf(met.glyphOffset);
        if (string->length() < at) appendText(string, std::u16string(at - string->length(), u' '));
        AttributedStringReplaceString(string, NSMakeRange(at, 0),
                                      String::create(std::u16string_view(&kObjectReplacement, 1)).get());
        attachDelegate(met.glyphOffset, makeRunDelegate(met.object, markerAscent, zeroMetric));
    }
    for (const auto& met : columnBreaks) {
        if (!inKeptRange(met.glyphOffset)) continue;
        ColumnBreakInfo* entry = page ? page->findOrCreateColumnBreakInfo(met.object) : nullptr;
        attachDelegate(met.glyphOffset, makeRunDelegate(entry, markerAscent, zeroMetric));
    }

    // Tracked changes of the main text only: a header's or footer's are not listed on the page,
    // and neither is the text of a note, which lies outside the main text's offsets.
    BaseChildObject1* topLevel = range->GetStart()->GetTopLevelParent();
    const bool inMainText = paragraph && paragraph->GetTopLevelParent_() == topLevel && !cast<HeaderFooter1>(topLevel);
    bool noteText = false;
    for (BaseChildObject1* node = paragraph; node; node = node->GetParent())
        if (cast<Note1>(node)) noteText = true;
    // With no change in any document, no comment in this one and none listed on the page there is
    // nothing to list or colour, and the range is not copied for the question.
    const bool anyReview =
        page && GetDocument() &&
        (Tsr_TrackChangeInfo::AnyStampAlive() || GetDocument()->AnyComments() || !page->trackChanges().empty());
    if (inMainText && !noteText && m_bShouldShowTrackChanges && anyReview) {
        Ref<DocumentRange> kept = range->copy();
        kept->GetEnd()->MoveToStart();
        kept->GetEnd()->Move(int32_t(e));
        Ref<MutableArray> reviews = MutableArray::create();
        GetDocument()->GetReviewObjectsInRange(reviews.get(), kept.get());
        page->DeleteTrackChangesInRange(kept.get());
        for (uint32_t i = 0; i < reviews->count(); ++i)
            if (auto* review = cast<ReviewObjectBase>(reviews->objectAtIndex(i)))
                page->FindOrCreateTrackChangeInfo(review, this);
        // The colours go over this range's own characters of the string.
        if (base == 0) AddTrackChangesStyleAttributes(string, kept.get(), page);
    }
}

void DocumentInfo::applyParagraphStyles(MutableAttributedString* string, const ParagraphStyleApplierList& appliers,
                                        const Rect& frame) {
    for (auto applier = appliers.rbegin(); applier != appliers.rend(); ++applier) {
        const ParagraphStyleApplier::Range& r = (*applier)->range;
        const NSRange range = NSMakeRange(uint32_t(r.location), uint32_t(r.length));
        const KeptParagraphStyle* kept = (*applier)->rect == frame ? (*applier)->platformStyle : nullptr;
        if (kept && r.location >= 0 && r.length > 0 && range.end() <= string->length()) {
            // The runs that took the style with their text hold it already: only the others
            // (placeholders, text of no style, coloured changes) are copied to take it.
            string->addAttributes(kept->attributes.get(), range);
            continue;
        }
        Ref<CTParagraphStyle> style = CreateParagraphStyle((*applier)->paragraphStyle, (*applier)->startOfParagraph,
                                                           frame, (*applier)->paragraph, (*applier)->spaceBefore);
        if (r.location < 0 || r.length <= 0) continue;
        AttributedStringSetAttribute(string, range, kCTParagraphStyleAttributeName(), style);
    }
}

Ref<MutableAttributedString> DocumentInfo::GetAttributedStringFromDocumentRange(DocumentRange* range,
                                                                                CoreTextPageInfo* page,
                                                                                const Rect& frame, bool* pageBreak,
                                                                                bool* columnBreak, bool checkSpelling,
                                                                                bool) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>();
    ParagraphStyleApplierList appliers;
    Paragraph1* paragraph = range && range->GetStart() ? range->GetStart()->GetParagraph() : nullptr;
    UpdateAttributedStringFromParagraph(string.get(), paragraph, range, page, frame, pageBreak, columnBreak,
                                        checkSpelling, appliers);
    applyParagraphStyles(string.get(), appliers, frame);
    return string;
}

Ref<MutableAttributedString> DocumentInfo::GetAttributedStringFromFootnote(FootnoteInfo* note, CoreTextPageInfo* page,
                                                                           const Rect& rect) {
    Ref<MutableAttributedString> string = make<MutableAttributedString>();
    const FootEndNote* model = note ? note->footnote() : nullptr;
    Paragraph1* paragraph = note ? note->GetParagraph() : nullptr;
    if (!model || !paragraph) return string;
    const uint32_t number = model->m_uiNoteIndex + 1;
    // A note whose text holds its own mark shows the number alone where the mark stands, in the
    // look its reader kept for the mark, as LibreOffice prints it; a label of its own in the note
    // face otherwise.
    CharacterStyle* markLook = model->m_pMarkLook ? model->m_pMarkLook->GetStyle() : nullptr;
    Ref<String> labelText = markLook            ? noteReferenceLabel(note)
                            : model->m_bEndnote ? String::create(RomanListLabel(number)->u16() + u" ")
                                                : String::fromUTF8(std::to_string(number) + ". ");
    Ref<MutableAttributedString> label = make<MutableAttributedString>(labelText.get());
    if (markLook) label->addAttributes(CharacterStyleAttributes(markLook).get(), NSMakeRange(0, label->length()));
    else SetFootnoteCharacterStyleForAttributedString(label.get());
    const uint32_t length = paragraph->GetGlyphLength();
    Ref<DocumentRange> range = DocumentRange::initWithOffsets(paragraph, 0, length > 0 ? length - 1 : 0);
    bool pageBreak = false, columnBreak = false;
    ParagraphStyleApplierList appliers;
    UpdateAttributedStringFromParagraph(string.get(), paragraph, range.get(), page, rect, &pageBreak, &columnBreak,
                                        false, appliers);
    applyParagraphStyles(string.get(), appliers, rect);
    string->insertAttributedString(label.get(), 0);
    return string;
}

}  // namespace tsr

/*
 * Writes a page's notes into its notes page, and works out the slide number and date that a slide
 * shows. Setting notes creates the notes master and notes page on demand, then puts the text into
 * the same body shape that the search for the notes body finds. For a binary slide show, the
 * number and date switches come from the slide's own headers and footers record or else the
 * deck's. Date text is formatted from one of thirteen numbered formats at the current time, or at
 * a process-wide instant set in its place.
 */
#include "engine/presentation/PresentationHelper.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

namespace tsr::PresentationHelper {

namespace {

// Shape types of the notes body: the notes master's and a notes page's.
constexpr int32_t kNotesMasterBodyShapeType = 11;
constexpr int32_t kNotesPageBodyShapeType = 17;

// The page whose notes hold the presentation's notes master: the first master that has one, else
// the page itself when it is a main master, else the master it follows.
SlideBase* notesMasterOwnerFor(SlideBase* page, bool pageIsMaster) {
    if (PresentationDocument* document = page->m_pDocument.get()) {
        // An existing notes master anywhere in the deck wins, so that setting notes on a second
        // slide reuses it and does not create another.
        for (const auto& master : document->GetMasterSlides())
            if (master->m_pSlideNotes && master->m_pSlideNotes->GetNotesSlide()) return master.get();
    }
    // May be null, when a page that is not a main master follows none; the caller has to check.
    return pageIsMaster ? page : page->GetMasterSlide();
}

}  // namespace

void Test() {}

// Looks only at the direct members of the page's first top-level group, and only at rectangles; a
// body inside a nested group is not found here.
QuilletRectangle* findNotesBodyPlaceholder(SlideBase* notesPage, int32_t shapeType) {
    TessaryObjectGroup* group = notesPage->GetFirstTopLevelGroup();
    if (!group) return nullptr;
    for (const auto& member : group->m_pSubObjects)
        if (auto* rectangle = cast<QuilletRectangle>(member.get()); rectangle && rectangle->GetShapeType() == shapeType)
            return rectangle;
    return nullptr;
}

// Tries three places in turn: the rectangle with the body shape type, which differs between a
// notes master and a notes page, then the package shape whose placeholder type is "body", and last
// the page's own body shape.
TessaryGraphicObjectBase* findNotesBody(SlideBase* notesPage) {
    if (!notesPage) return nullptr;
    const int32_t bodyType = cast<NotesMasterSlide>(notesPage) ? kNotesMasterBodyShapeType : kNotesPageBodyShapeType;
    if (QuilletRectangle* body = findNotesBodyPlaceholder(notesPage, bodyType)) return body;
    // A package's page names its body placeholder, wherever it stands among the page's shapes.
    for (const auto& object : notesPage->m_pTopLevelObjects->m_pSubObjects) {
        auto* shape = cast<TessaryGraphicObjectBase>(object.get());
        // Shapes without an XML element or without embedded text are passed over, so an empty
        // placeholder does not end the search.
        XMLTag* placeholder = shape && shape->m_pXMLShapeTag && shape->GetEmbeddedText(false)
                                  ? OpenXMLHelper::GetShapePlaceholderTag(shape->m_pXMLShapeTag)
                                  : nullptr;
        Ref<String> type =
            placeholder ? placeholder->GetUnquotedAttributeValue(String::literal(u"type").get()) : nullptr;
        if (type && type->view() == u"body") return shape;
    }
    return notesPage->GetBodyShape();
}

// The notes page is brought into being first, then its body shape receives the document, and last
// the notes object stores it. A null document creates no pages, but it still reaches the body of
// an existing notes page, so the old text does not stay there.
void SetNotesDocument(SlideBase* page, Document1* document) {
    const bool pageIsMaster = cast<MasterSlide>(page) != nullptr;
    SlideNotes* notes = page->GetSlideNotes();
    PresentationDocument* presentation = page->m_pDocument.get();
    if (document) {
        if (!notes->GetNotesSlide()) {
            // Without a master to follow there is no notes master, and so no notes page either.
            if (SlideBase* owner = notesMasterOwnerFor(page, pageIsMaster)) {
                // The notes master has to exist before the notes page, which is created from it.
                // For a main master only the first step applies; if another master already owns
                // the notes master, nothing is created for this page and its notes are kept in the
                // notes object alone.
                SlideNotes* ownerNotes = owner->GetSlideNotes();
                SlideBase* notesMaster = ownerNotes->GetNotesSlide();
                if (!notesMaster) notesMaster = PPTHelper::AddNewNotesMasterSlide(ownerNotes, presentation);
                if (!pageIsMaster) PPTHelper::AddNewNotesSlide(notes, notesMaster, presentation);
            }
        }
        if (SlideBase* notesPage = notes->GetNotesSlide()) PPTHelper::AddBodyPlaceholderToNotesIfNeeded(notesPage);
    }
    // Asked for again because the block above may just have created the page.
    if (SlideBase* notesPage = notes->GetNotesSlide()) {
        // Written where the notes are read from: a page read from a package has no body placeholder,
        // and notes given again had no shape to go into, so the package kept its old notes.
        TessaryGraphicObjectBase* body = findNotesBody(notesPage);
        if (body) body->GetEmbeddedText(true)->SetDocument(document);
    }
    notes->SetNotesDocument_(document);
    if (presentation) presentation->SetDirty();
}

// Returns 0 for a page that is not a slide, has no document or is not in its document's list.
// Otherwise the number given by the package reader is used when it is not 0, else the deck's first
// number plus the position: with a first number of 5, the slide at index 2 gets 7.
uint32_t SlideNumberOf(SlideBase* slide) {
    auto* own = cast<Slide>(slide);
    PresentationDocument* deck = own ? own->m_pDocument.get() : nullptr;
    if (!deck) return 0;
    // A package's reader numbered its slides from the deck's first number as it read them.
    if (auto* part = cast<PPTXSlide>(own->m_pPPTXSlideBase); part && part->m_uiSlideNumber_)
        return part->m_uiSlideNumber_;
    DocumentContainer* records = deck->m_pPPTInfo ? deck->m_pPPTInfo->GetDocumentContainer() : nullptr;
    // Held in 64 bits so that adding the position cannot wrap before the result is capped at the
    // uint32_t maximum. Without a document record the count starts at 1.
    const uint64_t first = records && records->documentAtom ? records->documentAtom->firstSlideNumber : 1;
    const std::vector<Ref<Slide>>& slides = deck->GetSlides();
    for (size_t i = 0; i < slides.size(); ++i)
        if (slides[i].get() == own) return uint32_t(std::min<uint64_t>(first + i, UINT32_MAX));
    return 0;
}

namespace {

// A slide show's slide's headers and footers: its own, else its deck's; none for any other page.
struct SlideHeadersFooters {
    // Both pointers are borrowed from the records and are valid only as long as those are. The
    // user date can be null when the flags are not.
    const HeadersFootersAtom* flags = nullptr;
    const UserDateAtom* userDate = nullptr;
};

SlideHeadersFooters slideHeadersFooters(SlideBase* slide) {
    auto* own = cast<Slide>(slide);
    auto* container = own ? cast<SlideContainer>(own->m_pContainer) : nullptr;
    PresentationDocument* deck = own ? own->m_pDocument.get() : nullptr;
    if (!container || !deck) return {};
    // The slide's own record replaces the deck's as a whole: if it has flags but no user date, the
    // deck's user date is not filled in. A slide container without the flags atom counts as having
    // none, and the deck's is used.
    if (const auto* mine = container->perSlideHFContainer.get(); mine && mine->hfAtom)
        return {mine->hfAtom.get(), mine->userDateAtom.get()};
    DocumentContainer* records = deck->m_pPPTInfo ? deck->m_pPPTInfo->GetDocumentContainer() : nullptr;
    if (const auto* decks = records ? records->slideHF.get() : nullptr; decks && decks->hfAtom)
        return {decks->hfAtom.get(), decks->userDateAtom.get()};
    return {};
}

// The shape type alone is not enough: the shape must also have a master or layout as its root
// parent, so a shape of the same type placed on a slide does not count.
bool isMasterPlaceholderOfType(TessaryObjectBase* object, int32_t shapeType) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    return shape && shape->GetShapeType() == shapeType && cast<MasterSlideBase>(shape->GetRootParent());
}

}  // namespace

bool ShowsMasterSlideNumber(SlideBase* slide) {
    const HeadersFootersAtom* flags = slideHeadersFooters(slide).flags;
    return flags && flags->fHasSlideNumber;
}

// Goes by the text and not the flag, so a date that is switched on but has nothing to print counts
// as not shown.
bool ShowsMasterDate(SlideBase* slide) { return !SlideDateText(slide).empty(); }

// Today's date takes precedence over a fixed one when both flags are set. Empty means no date is
// shown: the flag is off, or neither kind of date yields any text.
std::u16string SlideDateText(SlideBase* slide) {
    const SlideHeadersFooters headers = slideHeadersFooters(slide);
    const HeadersFootersAtom* flags = headers.flags;
    if (!flags || !flags->fHasDate) return {};
    // Format ids 0 to 12 are the package's datetime1 to datetime13.
    if (flags->fHasTodayDate) return DateFieldText(int32_t(flags->formatId) + 1, DateFieldInstant());
    const PrintableUnicodeString* fixed = flags->fHasUserDate && headers.userDate ? &headers.userDate->m_str : nullptr;
    if (!fixed || !fixed->m_pBytes) return {};
    std::u16string text;
    // The text is stored as two bytes per UTF-16 unit, low byte first, so the bytes 41 00 (hex)
    // give U+0041, "A". Joining them by hand keeps the result independent of the machine's byte
    // order and alignment.
    for (uint32_t i = 0; i < fixed->m_ulChars; ++i)
        text.push_back(char16_t(fixed->m_pBytes[2 * i] | (fixed->m_pBytes[2 * i + 1] << 8)));
    return text;
}

bool IsMasterDatePlaceholder(TessaryObjectBase* object) {
    // The drawing object's type of the format's master date placeholder (placement 7).
    constexpr int32_t kMasterDateShapeType = 12;
    return isMasterPlaceholderOfType(object, kMasterDateShapeType);
}

bool IsMasterSlideNumberPlaceholder(TessaryObjectBase* object) {
    constexpr int32_t kMasterSlideNumberShapeType = 13;
    return isMasterPlaceholderOfType(object, kMasterSlideNumberShapeType);
}

bool HoldsSlideNumberField(TessaryObjectBase* object) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    return text && HoldsSlideNumberField(text->GetDocument());
}

// Looks through the first section only, at the runs directly inside its paragraphs; other kinds of
// objects are skipped. A null document simply gives false.
bool HoldsSlideNumberField(Document1* document) {
    Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
        auto* paragraph = cast<Paragraph1>(section->GetObject(p));
        for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r)
            if (auto* run = cast<TextRun>(paragraph->GetObject(r)); run && run->m_bSlideNumberField_) return true;
    }
    return false;
}

namespace {

// NaN while no instant is set.
std::atomic<double>& setDateFieldInstant() {
    // NaN stands for "not set", so the value and its absence fit in one atomic and a reader can
    // never see one without the other. Being a function-local static, it is initialised on first
    // use, whichever thread comes first.
    static std::atomic<double> instant{std::numeric_limits<double>::quiet_NaN()};
    return instant;
}

}  // namespace

// Formats run from 1 to 13, and a number outside that range, such as 0 or 14, falls back to the
// first, "MM/dd/yyyy". The two tables are read with the same index, so an entry added to or moved
// in one needs the same change in the other.
std::u16string DateFieldText(int32_t format, double instant, std::u16string_view language) {
    // clang-format off
    static constexpr std::u16string_view kPatterns[] = {
        u"MM/dd/yyyy", u"EEEE, MMMM d, yyyy", u"d MMMM yyyy", u"MMMM d, yyyy", u"d-MMM-yy", u"MMMM yy",
        u"MMM-yy", u"MM/dd/yyyy hh:mm a", u"MM/dd/yyyy hh:mm:ss a", u"HH:mm", u"HH:mm:ss", u"hh:mm a",
        u"hh:mm:ss a",
    };
    // The same fields, for the language's own order, separators and names.
    static constexpr std::u16string_view kSkeletons[] = {
        u"MMddyyyy", u"EEEEMMMMdyyyy", u"dMMMMyyyy", u"MMMMdyyyy", u"dMMMyy", u"MMMMyy", u"MMMyy",
        u"MMddyyyyhhmma", u"MMddyyyyhhmmssa", u"HHmm", u"HHmmss", u"hhmma", u"hhmmssa",
    };
    // clang-format on
    const size_t index = format >= 1 && size_t(format) <= std::size(kPatterns) ? size_t(format) - 1 : 0;
    std::string tag;
    // Units outside ASCII are dropped here, which makes the tag shorter than the language it came
    // from; the size comparison below then treats such a language as English.
    for (char16_t unit : language)
        if (unit < 0x80) tag.push_back(char(unit));
    // An empty language also means English. Only "en", "en-US" and "en_US", in any letter case,
    // join it: "en-GB" takes the skeleton path and gets its own field order.
    bool english = tag.empty() || tag.size() != language.size();
    if (!english) {
        std::string lower;
        for (char c : tag) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        english = lower == "en-us" || lower == "en_us" || lower == "en";
    }
    // English uses the exact patterns, so its punctuation and field order are fixed here and not
    // left to the locale data.
    if (english) return calendar::FormatDatePatternInLocale(instant, kPatterns[index], "en_US", false);
    std::u16string text = calendar::FormatDateSkeletonInLocale(instant, kSkeletons[index], tag.c_str(), false);
    // If the locale formatter returns nothing for the tag, the English text is used so that the
    // field does not vanish.
    return text.empty() ? calendar::FormatDatePatternInLocale(instant, kPatterns[index], "en_US", false) : text;
}

// Accepts "datetime" alone, as 0, and "datetime1" to "datetime13". A leading zero, a third digit,
// a character that is not a digit or a number above 13 gives no format, so "datetime05" and
// "datetime14" are both refused. The 0 is later formatted like format 1 by DateFieldText.
std::optional<int32_t> DateFieldFormatOfType(std::u16string_view type) {
    constexpr std::u16string_view kPrefix = u"datetime";
    if (type.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::u16string_view digits = type.substr(kPrefix.size());
    if (digits.empty()) return 0;
    // Two digits at most also keeps the sum below from overflowing.
    if (digits.size() > 2 || digits.front() == u'0') return std::nullopt;
    int32_t number = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        number = number * 10 + (unit - u'0');
    }
    if (number > 13) return std::nullopt;
    return number;
}

// Read afresh on each call, so without a set instant two calls can return different times.
double DateFieldInstant() {
    const double instant = setDateFieldInstant().load(std::memory_order_acquire);
    return std::isnan(instant) ? Date::currentTimeIntervalSinceReferenceDate() : instant;
}

// Applies to the whole process, and so to the date text of all open presentations, until it is
// called with no value. Passing NaN has the same effect as passing none.
void SetDateFieldInstant(std::optional<double> instant) {
    setDateFieldInstant().store(instant ? *instant : std::numeric_limits<double>::quiet_NaN(),
                                std::memory_order_release);
}

}  // namespace tsr::PresentationHelper

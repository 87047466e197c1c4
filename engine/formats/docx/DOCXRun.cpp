/*
 * Presents one run element as text or as a single glyph, and writes text edits back to it. What it
 * reads (text, properties, drawing, other children) is looked up on first use and then kept, so
 * the query methods can be called in any order. glyphKind picks one kind for the run, and both the
 * glyph length and the glyph text follow from it, which keeps offsets and characters in step.
 * Edits change the held string first and then copy it to the text element.
 */
#include "engine/formats/docx/DOCXRun.h"

#include <algorithm>
#include <cassert>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// White space at an edge of run text, which a reader would drop without "xml:space": the C
// library's space class in the C locale, and the en and em spaces.
bool isRunEdgeSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x2002 || c == 0x2003; }

// The first child of that literal name, its "w:id" going to the id when it is found.
XMLTag* findRunReference(const XMLTag* run, std::u16string_view name, Ref<String>& id) {
    XMLTag* tag = OpenXMLHelper::findDrawingChildNamed(run, name);
    // The id is left as it was when there is no such child.
    if (tag) id = tag->GetUnquotedAttributeValue(String::literal(u"w:id").get());
    return tag;
}

}  // namespace

DOCXRun::DOCXRun(DOCXBaseChildObject* parent) : DOCXParagraphObject(parent) {}

DOCXRun::~DOCXRun() = default;

// Matches with the namespace prefix the run reports, where the searches by literal name expect
// "w:" or "mc:". Among several children of that name the first one wins.
XMLTag* DOCXRun::findPrefixedChild(const char16_t* localName) const {
    if (!m_pXMLContainerTag) return nullptr;
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view(), wanted(localName);
    for (XMLTag* child : m_pXMLContainerTag->m_pSubTags)
        if (DOCXHelper::nameIsPrefixed(child->NameView(), p, wanted)) return child;
    return nullptr;
}

// --- text --------------------------------------------------------------------------------------

void DOCXRun::SetupText() {
    // A held string ends the work here. Once ReleaseReadText or TakeReadText has emptied the
    // member, the next call reads the element again.
    if (m_psText_) return;
    // The first text child, else the first deleted text, found in one walk.
    m_pTextTag = nullptr;
    XMLTag* deleted = nullptr;
    if (m_pXMLContainerTag) {
        const Ref<String> prefix = GetNamespace();
        using namespace std::string_view_literals;
        for (XMLTag* child : m_pXMLContainerTag->m_pSubTags) {
            const std::u16string_view local = DOCXHelper::localNameUnder(child->NameView(), prefix->view());
            if (DOCXHelper::sameName(local, u"t"sv)) {
                m_pTextTag = child;
                break;
            }
            // Only remembered, without leaving the loop, since a text child further on still takes
            // precedence.
            if (!deleted && DOCXHelper::sameName(local, u"delText"sv)) deleted = child;
        }
    }
    if (!m_pTextTag && deleted) {
        m_pTextTag = deleted;
        m_bDeletedText = true;
    }
    if (!m_pTextTag) {
        // A run without a text element gets an empty string, so GetText has something to return
        // for it.
        m_psText_ = MutableString::create();
    } else if (String* written = m_pTextTag->CTextOverride()) {
        // Text a run wrote is held as it is meant, not as file text.
        m_psText_ = MutableString::create(written->view());
    } else {
        m_psText_ = m_pTextTag->GetMutableCText(true);
    }
}

// Drops the string only when there is an element to read it from again. An edit made directly on
// the string must have been written by TextUpdated first, or it is lost here, and pointers from an
// earlier GetText should not be used afterwards.
void DOCXRun::ReleaseReadText() {
    if (m_pTextTag) m_psText_ = nullptr;
}

// Moves the string out to the caller, and the run reads a fresh one at the next need. A run
// without a text element has nothing to read again, so it keeps its string and gives a copy.
Ref<MutableString> DOCXRun::TakeReadText() {
    SetupText();
    if (!m_pTextTag) return MutableString::create(m_psText_->view());
    return std::move(m_psText_);
}

MutableString* DOCXRun::GetText() {
    SetupText();
    return m_psText_.get();
}

// Asks for the element, not for characters: an empty text element makes this true while HasText is
// false.
bool DOCXRun::IsText() {
    SetupText();
    return m_pTextTag != nullptr;
}

bool DOCXRun::HasText() { return !GetText()->empty(); }

bool DOCXRun::IsDrawing() {
    SetupDrawing();
    // The drawing object is made for any run that is asked, so only its tag tells whether there is
    // something to draw.
    return m_pDrawing->m_pXMLDrawingTag_ != nullptr;
}

uint32_t DOCXRun::GetTextLength() { return GetText()->length(); }

// The first match decides, so the order is part of the result. A run with a text element counts as
// its text alone, whatever else it holds, and field characters and instructions take no place even
// if other children follow.
DOCXRun::GlyphKind DOCXRun::glyphKind() {
    if (IsText()) return GlyphKind::Text;
    if (IsFldChar() || IsInstrText()) return GlyphKind::None;
    if (IsDrawing()) return GlyphKind::Object;
    if (IsBreak() || isCarriageReturn()) return GlyphKind::Break;
    if (IsTab() || IsPTab()) return GlyphKind::Tab;
    if (isNoBreakHyphen()) return GlyphKind::NoBreakHyphen;
    if (isSoftHyphen()) return GlyphKind::SoftHyphen;
    if (symbolCharacter() != 0) return GlyphKind::Symbol;
    if (IsFootnoteReference() || IsEndnoteReference() || IsCommentReference()) return GlyphKind::Object;
    return GlyphKind::None;
}

// Has to agree with appendGlyphText: each kind that counts 1 here appends one character there. A
// run with "abc" counts 3, a tab 1, and an empty text element 0.
uint32_t DOCXRun::GetGlyphLength() {
    switch (glyphKind()) {
        case GlyphKind::Text: return GetTextLength();
        case GlyphKind::None: return 0;
        default: return 1;
    }
}

void DOCXRun::appendGlyphText(MutableString* text) {
    if (!text) return;
    switch (glyphKind()) {
        // The string can be used directly, because glyphKind has just loaded it through IsText.
        case GlyphKind::Text: text->appendString(m_psText_.get()); break;
        case GlyphKind::None: break;
        case GlyphKind::Tab: text->appendCharacter(u'\t'); break;
        case GlyphKind::Break: text->appendCharacter(u'\r'); break;
        case GlyphKind::NoBreakHyphen: text->appendCharacter(0x2011); break;
        case GlyphKind::SoftHyphen: text->appendCharacter(0x00AD); break;
        case GlyphKind::Symbol: text->appendCharacter(symbolCharacter()); break;
        // U+FFFC, the Unicode object replacement character, holds the place of a drawing or of a
        // note or comment reference.
        case GlyphKind::Object: text->appendCharacter(0xFFFC); break;
    }
}

void DOCXRun::SetupRunProperties() {
    if (m_pRunProperties) return;
    m_pRunProperties = make<DOCXRunProperties>(this);
    // Assigned before Setup_ is called on the properties. The tag is null for a run without an
    // "rPr", which still gets a properties object.
    m_pRunProperties->m_pXMLPropertiesTag = findPrefixedChild(u"rPr");
    m_pRunProperties->Setup_(false);
}

// The next GetRunProperties builds a new object from the element, so changes held only in the old
// one are gone.
void DOCXRun::ReleaseReadProperties() { m_pRunProperties = nullptr; }

DOCXRunProperties* DOCXRun::GetRunProperties() {
    SetupRunProperties();
    return m_pRunProperties.get();
}

void DOCXRun::writeTextToElement() {
    // A copy: an element copied later must not share a string the run goes on changing.
    SetupText();
    if (m_pTextTag) m_pTextTag->SetCText(String::create(m_psText_->view()));
}

void DOCXRun::InsertText(const String* text, uint32_t index) {
    SetupText();
    // With no text element yet there is no position to insert at, so the index is ignored and the
    // text becomes the run's first.
    if (!m_pTextTag) return AppendText(text);
    // An index equal to the length is allowed and appends; one beyond it leaves the run as it was.
    if (index > m_psText_->length()) return;
    if (text) m_psText_->insertString(text->view(), index);
    writeTextToElement();
    m_pTextTag->SetAttribute(String::literal(u"xml:space").get(), String::literal(u"preserve").get());
}

void DOCXRun::AppendText(const String* text) {
    SetupText();
    if (m_pTextTag) {
        m_psText_->appendString(text);
    } else {
        m_psText_ = MutableString::create(text ? text->view() : std::u16string_view());
        // Without a container element the text is held in the string only, and the write in
        // TextUpdated then finds no element to go to.
        if (m_pXMLContainerTag)
            m_pTextTag = m_pXMLContainerTag->CreateSubTag(
                OpenXMLHelper::CreateXMLTagName(GetNamespace().get(), String::literal(u"t").get()).get(), false);
    }
    TextUpdated();
}

// To be called after any direct change of the held string, since the element keeps its old text
// until then.
void DOCXRun::TextUpdated() {
    writeTextToElement();
    SetupPreserveSpace();
}

void DOCXRun::SetupPreserveSpace() {
    SetupText();
    // The empty test also protects front() and back() below, which need at least one character.
    if (!m_pTextTag || m_psText_->empty()) return;
    // Spaces between words need no mark; only the first and last characters are looked at. The
    // attribute is added here but never taken away.
    if (!isRunEdgeSpace(m_psText_->u16().front()) && !isRunEdgeSpace(m_psText_->u16().back())) return;
    m_pTextTag->SetAttribute(String::literal(u"xml:space").get(), String::literal(u"preserve").get());
}

void DOCXRun::DeleteChars(uint32_t index, uint32_t count) {
    SetupText();
    if (!m_pTextTag) return;
    const uint32_t length = m_psText_->length();
    // Written as a subtraction because index + count could wrap, and the first test keeps length -
    // index from going below zero. With a length of 5, index 3 and count 10 are cut to 2
    // characters, and index 9 becomes 5 with a count of 0.
    if (index > length || count > length - index) {
        // The model's offsets should lie inside the run; should they not, the run's own text is
        // what may be cut, never a range past it.
        assert(!"a deletion past the end of the run's text");
        index = std::min(index, length);
        count = std::min(count, length - index);
    }
    if (count == 0) return;
    m_psText_->deleteCharactersInRange(index, count);
    writeTextToElement();
}

// Splits element and text together, but enters the new run in no list, which is left to the
// caller. "Hello" split at 2 leaves "He" here and gives "llo" to the new run.
Ref<DOCXRun> DOCXRun::splitOff(uint32_t index, XMLTag* searchRoot, DOCXBaseChildObject* newParent,
                               bool keepTextElementName) {
    if (!searchRoot || !m_pXMLContainerTag) return nullptr;
    ObjectRef parentHolder;
    // Finds the direct parent as well as the position, since the run may sit deeper than the
    // search root. A run that is not below the root is refused before anything has changed.
    const int32_t at = searchRoot->FindSubTagIndex(m_pXMLContainerTag, &parentHolder);
    auto* xmlParent = cast<XMLTag>(parentHolder.Object());
    if (at < 0 || !xmlParent) return nullptr;
    SetupText();
    if (index > m_psText_->length()) {
        assert(!"a run split past the end of its text");
        index = m_psText_->length();
    }
    Ref<DOCXRun> added = make<DOCXRun>(newParent);
    // One place after this run's element, so the document order is kept.
    added->m_pXMLContainerTag =
        xmlParent->CreateSubTagEx(String::literal(u"w:r").get(), false, static_cast<uint32_t>(at) + 1);
    // The new "w:r" is empty, so the copy of the properties becomes its first child.
    if (XMLTag* properties = findPrefixedChild(u"rPr")) added->m_pXMLContainerTag->AddTag(properties->copy(), true);
    if (m_pTextTag) {
        // Keeping the name lets the second half of a deleted text remain a deleted text, and the
        // flag set below follows the same choice. Otherwise the new element is an ordinary "w:t".
        const Ref<String> name = keepTextElementName ? m_pTextTag->GetName_() : String::literal(u"w:t");
        added->m_pTextTag = added->m_pXMLContainerTag->CreateSubTag(name.get(), false);
        added->m_bDeletedText = keepTextElementName && m_bDeletedText;
        // The tail has to be copied before it is cut from this run's string two steps below.
        added->m_psText_ = MutableString::create(m_psText_->view().substr(index));
        added->TextUpdated();
        m_psText_->deleteCharactersInRange(index, m_psText_->length() - index);
        TextUpdated();
    } else {
        // A run without text keeps its drawing, break or reference; the new run gets only the
        // properties.
        added->m_psText_ = MutableString::create();
    }
    return added;
}

// --- drawing and media -------------------------------------------------------------------------

namespace {

// The "w:drawing" of the alternate content's first choice when it is read as DrawingML (a group,
// or a floating shape): its VML fallback keeps the text but not the boxes, fills or pictures.
XMLTag* drawingMLDrawingOfChoice(XMLTag* alternate, std::u16string_view prefix) {
    XMLTag* drawing = OpenXMLHelper::findDrawingChild(OpenXMLHelper::findDrawingChildNamed(alternate, u"mc:Choice"),
                                                      prefix, u"drawing");
    // A refused drawing becomes null, which sends SetupDrawing on to the fallback.
    return DOCXHelper::drawingReadAsDrawingML(drawing) ? drawing : nullptr;
}

// An embedded object ("w:object") whose VML shape holds its stand-in picture, which is drawn as
// an inline picture is; an object without one has nothing to draw.
XMLTag* objectWithPreview(XMLTag* object) {
    const XMLTag* shape = OpenXMLHelper::findDrawingChildNamed(object, u"v:shape");
    // The shape and picture are only looked for as proof; what is returned is the object element
    // itself.
    return OpenXMLHelper::findDrawingChildNamed(shape, u"v:imagedata") ? object : nullptr;
}

}  // namespace

// Tries the sources in a fixed order: a drawing, a picture, an object with a preview, then the
// alternate content, where the fallback is looked at only if the choice gave nothing.
void DOCXRun::SetupDrawing() {
    if (m_pDrawing) return;
    // Made before the search and kept even when it finds nothing, so the search runs once and
    // IsDrawing can use the pointer without a test.
    m_pDrawing = make<DOCXDrawing>(this, true);
    XMLTag* drawing = findPrefixedChild(u"drawing");
    if (!drawing) drawing = findPrefixedChild(u"pict");
    if (!drawing) drawing = objectWithPreview(findPrefixedChild(u"object"));
    if (!drawing) {
        XMLTag* alternate = OpenXMLHelper::findDrawingChildNamed(m_pXMLContainerTag, u"mc:AlternateContent");
        drawing = drawingMLDrawingOfChoice(alternate, GetNamespace()->view());
        XMLTag* fallback = drawing ? nullptr : OpenXMLHelper::findDrawingChildNamed(alternate, u"mc:Fallback");
        if (fallback) drawing = OpenXMLHelper::findDrawingChild(fallback, GetNamespace()->view(), u"pict");
    }
    m_pDrawing->m_pXMLDrawingTag_ = drawing;
}

// Must run while the run still has its child elements, because the ids of the picture and the
// notes are read from them. Does nothing when the main document or its owner is gone.
void DOCXRun::DeleteMedia() {
    DOCXMainDocument* main = GetMainDocument();
    // The strong reference keeps the document alive for the whole call.
    Ref<DOCXDocument> document = main ? main->m_pDOCXDocument.lock() : nullptr;
    if (!document) return;
    if (IsDrawing()) {
        // Another story's part has relationships of its own, which are saved as read: the same id
        // there names another part than the main document's relationship of that id.
        if (GetStoryContainer() != main) return;
        if (Ref<String> id = m_pDrawing->GetBlipEmbedRefId()) document->deleteMainDocumentMedia(id.get());
    } else if (IsFootnoteReference()) {
        document->DeleteFootnote(GetFootEndnoteReferenceID());
    } else if (IsEndnoteReference()) {
        document->DeleteEndnote(GetFootEndnoteReferenceID());
    }
}

// --- the other children ------------------------------------------------------------------------

DOCXRun::Children& DOCXRun::GetChildren() {
    // Allocated when a first child of these kinds is found, so a run with text alone does not
    // carry the structure.
    if (!m_pChildren) m_pChildren = std::make_unique<Children>();
    return *m_pChildren;
}

// The member pointer names the field that remembers the tag. Only a hit is kept: a missing child
// is looked for at each call, so one added later is still found.
XMLTag* DOCXRun::findChildOnce(XMLTag* Children::*field, const char16_t* localName) {
    if (m_pChildren && m_pChildren.get()->*field) return m_pChildren.get()->*field;
    XMLTag* found = findPrefixedChild(localName);
    if (found) GetChildren().*field = found;
    return found;
}

namespace {

// The reference child of that literal name, kept with its "w:id" in the run's children once
// found; looked for again while missing.
XMLTag* findRunReferenceOnce(DOCXRun* run, XMLTag* DOCXRun::Children::*field, std::u16string_view name,
                             Ref<String> DOCXRun::Children::*id) {
    // The early return relies on the tag and its id having been stored together below.
    if (const DOCXRun::Children* children = run->FoundChildren(); children && children->*field) return children->*field;
    Ref<String> foundId;
    XMLTag* found = findRunReference(run->m_pXMLContainerTag.get(), name, foundId);
    if (!found) return nullptr;
    DOCXRun::Children& children = run->GetChildren();
    children.*field = found;
    children.*id = std::move(foundId);
    return found;
}

// The first child of that literal name, kept in the run's children once found.
XMLTag* findRunChildNamedOnce(DOCXRun* run, XMLTag* DOCXRun::Children::*field, std::u16string_view name) {
    if (const DOCXRun::Children* children = run->FoundChildren(); children && children->*field) return children->*field;
    XMLTag* found = OpenXMLHelper::findDrawingChildNamed(run->m_pXMLContainerTag.get(), name);
    if (found) run->GetChildren().*field = found;
    return found;
}

}  // namespace

void DOCXRun::SetupBreak() {
    if (m_pChildren && m_pChildren->m_pXMLBreakTag) return;
    // A found tag means findChildOnce has made the children structure, so m_pChildren can be used
    // here without a test.
    if (XMLTag* tag = findChildOnce(&Children::m_pXMLBreakTag, u"br"))
        m_pChildren->m_psBreakType =
            tag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"type").get());
}

void DOCXRun::SetupTab() { findChildOnce(&Children::m_pXMLTabTag, u"tab"); }

void DOCXRun::SetupPTab() { findChildOnce(&Children::m_pXMLPTabTag, u"ptab"); }

void DOCXRun::SetupFldChar() {
    if (m_pChildren && m_pChildren->m_pXMLFldCharTag) return;
    if (XMLTag* tag = findChildOnce(&Children::m_pXMLFldCharTag, u"fldChar"))
        m_pChildren->m_psFldCharType =
            tag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"fldCharType").get());
}

void DOCXRun::SetupInstrText() { findChildOnce(&Children::m_pXMLInstrTextTag, u"instrText"); }

void DOCXRun::SetupFootnoteReference() {
    findRunReferenceOnce(this, &Children::m_pXMLFootnoteReferenceTag, u"w:footnoteReference",
                         &Children::m_psFootEndnoteReferenceID);
}

// Unlike the footnote reference, this mark carries no id to keep, so the plain search is enough.
void DOCXRun::SetupFootnoteRef() { findRunChildNamedOnce(this, &Children::m_pXMLFootnoteRefTag, u"w:footnoteRef"); }

// Stores its id in the same field as the footnote reference, so that field holds the id of
// whichever was found last.
void DOCXRun::SetupEndnoteReference() {
    findRunReferenceOnce(this, &Children::m_pXMLEndnoteReferenceTag, u"w:endnoteReference",
                         &Children::m_psFootEndnoteReferenceID);
}

void DOCXRun::SetupEndnoteRef() { findRunChildNamedOnce(this, &Children::m_pXMLEndnoteRefTag, u"w:endnoteRef"); }

void DOCXRun::SetupCommentReference() {
    findRunReferenceOnce(this, &Children::m_pXMLCommentReferenceTag, u"w:commentReference",
                         &Children::m_psCommentReferenceID);
}

bool DOCXRun::IsBreak() {
    SetupBreak();
    return m_pChildren && m_pChildren->m_pXMLBreakTag;
}

bool DOCXRun::IsTab() { return findChildOnce(&Children::m_pXMLTabTag, u"tab") != nullptr; }

bool DOCXRun::IsPTab() { return findChildOnce(&Children::m_pXMLPTabTag, u"ptab") != nullptr; }

bool DOCXRun::IsFldChar() {
    SetupFldChar();
    return m_pChildren && m_pChildren->m_pXMLFldCharTag;
}

bool DOCXRun::IsInstrText() { return findChildOnce(&Children::m_pXMLInstrTextTag, u"instrText") != nullptr; }

bool DOCXRun::IsFootnoteReference() {
    SetupFootnoteReference();
    return m_pChildren && m_pChildren->m_pXMLFootnoteReferenceTag;
}

// Not asked by glyphKind, so a run with nothing but this mark has a glyph length of 0.
bool DOCXRun::IsFootnoteRef() {
    SetupFootnoteRef();
    return m_pChildren && m_pChildren->m_pXMLFootnoteRefTag;
}

bool DOCXRun::IsEndnoteReference() {
    SetupEndnoteReference();
    return m_pChildren && m_pChildren->m_pXMLEndnoteReferenceTag;
}

bool DOCXRun::IsEndnoteRef() {
    SetupEndnoteRef();
    return m_pChildren && m_pChildren->m_pXMLEndnoteRefTag;
}

bool DOCXRun::IsCommentReference() {
    SetupCommentReference();
    return m_pChildren && m_pChildren->m_pXMLCommentReferenceTag;
}

bool DOCXRun::isNoBreakHyphen() {
    return findChildOnce(&Children::m_pXMLNoBreakHyphenTag, u"noBreakHyphen") != nullptr;
}

bool DOCXRun::isSoftHyphen() { return findChildOnce(&Children::m_pXMLSoftHyphenTag, u"softHyphen") != nullptr; }

bool DOCXRun::isCarriageReturn() { return findChildOnce(&Children::m_pXMLCarriageReturnTag, u"cr") != nullptr; }

char16_t DOCXRun::symbolCharacter() {
    // The tag tells that the code was already read, not the character, which may be 0 for a code
    // that shows nothing.
    if (m_pChildren && m_pChildren->m_pXMLSymbolTag) return m_pChildren->m_symbolCharacter;
    XMLTag* tag = findChildOnce(&Children::m_pXMLSymbolTag, u"sym");
    if (!tag) return 0;
    Ref<String> code = tag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"char").get());
    uint32_t value = 0;
    const std::u16string_view digits = code ? code->view() : std::u16string_view();
    for (char16_t ch : digits) {
        const int digit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                          : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                          : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                     : -1;
        // A value above 0xFFF already has four hexadecimal digits, and one more would not fit in
        // 16 bits. "F0B7" ends as 0xF0B7, a fifth digit after it resets the result to 0, and
        // leading zeros as in "00041" do no harm.
        if (digit < 0 || value > 0xFFFu) {
            value = 0;
            break;
        }
        value = value * 16 + uint32_t(digit);
    }
    // A control character or a surrogate half shows nothing.
    const bool shown = value >= 0x20 && (value < 0xD800 || value > 0xDFFF) && value != 0xFFFE && value != 0xFFFF;
    // A rejected code is stored as 0, so the run does not count as a symbol and the code is not
    // parsed again.
    m_pChildren->m_symbolCharacter = shown ? char16_t(value) : 0;
    return m_pChildren->m_symbolCharacter;
}

Ref<String> DOCXRun::symbolFont() {
    // A character other than 0 implies that the children structure exists. A symbol that shows
    // nothing gives no font either.
    XMLTag* tag = symbolCharacter() != 0 ? m_pChildren->m_pXMLSymbolTag : nullptr;
    return tag ? tag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"font").get()) : nullptr;
}

}  // namespace tsr

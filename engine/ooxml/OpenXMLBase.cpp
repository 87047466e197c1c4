#include "engine/ooxml/OpenXMLBase.h"

#include <utility>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/ElementParse.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

const String* openXMLValAttributeName() {
    static const Ref<String> name = String::literal(u"val");
    return name.get();
}

// The tree writes attribute values as they are stored, while m_psVal_ holds decoded text: the
// value is encoded again so that "a&amp;b" read back writes as it came, not as a bare "&".
Ref<String> openXMLEncodedAttributeValue(const String* value) {
    if (!value) return nullptr;
    return RirizoReruzu::XMLEncodeWithAutoRelease(value, true);
}

// A string of the build's region (or the pool outside one) holding the text; the shared empty
// string for no text, as the tree gives it.
Ref<String> openXMLTextOf(std::u16string_view text) {
    if (text.empty()) return RirizoReruzu::GetEmptyString();
    auto* string = new OpenXMLText(text.data(), text.size());
    string->retainUnpublished();
    return Ref<String>::adopt(string);
}

}  // namespace

Ref<String> OpenXMLAttributeText(const XMLAttribute* attribute) {
    Ref<String> decoded;
    const std::u16string_view text = OpenXMLHelper::attributeTextInPlace(attribute, &decoded);
    if (decoded) return decoded;
    return openXMLTextOf(text);
}

Ref<String> OpenXMLTagText(const XMLTag* tag) {
    if (!tag) return nullptr;
    const std::u16string_view text = tag->CTextView();
    if (!tag->CTextIsCData() && text.find(u'&') != std::u16string_view::npos) return tag->GetCText(true);
    return openXMLTextOf(text);
}

OpenXMLBase::~OpenXMLBase() { OpenXMLOwnedRelease()(m_psVal_)(m_psCText_); }

// --- allocation ----------------------------------------------------------------------------

void* OpenXMLBase::operator new(size_t size) {
    // Inside a build the element is cut from the region's current chunk inline, as the tree
    // builder cuts its items, whatever its size (a cell's properties, with a field for each fill
    // and border, are larger than the pool's blocks: from the C allocator they cost a table's
    // build and drop a malloc and a free per cell). The region makes a new chunk when that one is
    // full.
    XMLNodePool::ParseArena* arena = XMLNodePool::CurrentParseArena();
    void* block = arena ? arena->TakeObject(size) : nullptr;
    if (!block && arena) block = XMLNodePool::AllocateInRegion(size);
    if (!block) {
        if (size <= XMLNodePool::kLargestPooled) {
            block = XMLNodePool::Allocate(size);
        } else {
            // Larger than the pool hands out: a block of the C++ allocator with a header that
            // names no region, as the pool's own blocks outside a region have.
            auto* raw = static_cast<char*>(::operator new(size + XMLNodePool::kHeader));
            *reinterpret_cast<void**>(raw) = nullptr;
            block = raw + XMLNodePool::kHeader;
        }
    }
    s_pLastElementBlock = block;
    return block;
}

void OpenXMLBase::operator delete(void* block, size_t size) noexcept {
    if (!block) return;
    if (size <= XMLNodePool::kLargestPooled) {
        XMLNodePool::Free(block, size);
        return;
    }
    char* raw = static_cast<char*>(block) - XMLNodePool::kHeader;
    if (*reinterpret_cast<void**>(raw)) {
        XMLNodePool::FreeInRegion(block);
        return;
    }
    ::operator delete(raw);
}

// --- parsing -------------------------------------------------------------------------------

namespace {

// How many element-tree builds run on this thread, and the tag the outermost one builds over.
thread_local uint32_t t_openXMLTreeParseDepth = 0;
thread_local XMLTag* t_openXMLTreeParseRoot = nullptr;

}  // namespace

OpenXMLTreeParse::OpenXMLTreeParse(XMLTag* root) {
    if (t_openXMLTreeParseDepth++ != 0) return;
    t_openXMLTreeParseRoot = root;
    if (!root) return;
    m_pRegion = new XMLNodePool::ParseScope();
    // Without a region (memory-checked builds) the scope is empty and each element holds the tag.
    if (!XMLNodePool::KeepForParse(root)) {
        delete m_pRegion;
        m_pRegion = nullptr;
    }
}
OpenXMLTreeParse::~OpenXMLTreeParse() {
    // The region ends with its last object; this only stops cutting new ones from it.
    delete m_pRegion;
    if (--t_openXMLTreeParseDepth == 0) t_openXMLTreeParseRoot = nullptr;
}
bool OpenXMLTreeParse::Running() { return t_openXMLTreeParseDepth != 0; }
XMLTag* OpenXMLTreeParse::Root() { return t_openXMLTreeParseRoot; }

void OpenXMLBase::Parse(Object* context) {
    if (!m_pXMLTag) return;
    // One count on the tree's tag for each element instead of one per kept item: the caller may
    // drop the document, or the root element, while it keeps an element.
    const bool outermost = !OpenXMLTreeParse::Running();
    if (outermost) m_pTreeHold = m_pXMLTag;
    const OpenXMLTreeParse treeParse(outermost ? m_pXMLTag : nullptr);
    // No hold on the items while their hooks run: the tree owns them and no hook removes an item
    // from the element being parsed (the hooks read and keep, they never edit the tree), so each
    // item outlives its hook. Walking by index stays safe should a hook add items.
    for (uint32_t i = 0; i < m_pXMLTag->GetAttributeCount(); ++i) ParseAttribute(m_pXMLTag->m_pAttributes[i], context);
    OpenXMLForEachSubTag(m_pXMLTag, [&](XMLTag* child) { ParseSubTag(child, context); });
}

void OpenXMLBase::ParseCText(Object*) { m_psCText_ = OpenXMLTagText(m_pXMLTag); }

bool OpenXMLBase::ParseAttribute(XMLAttribute* attribute, Object*) {
    if (!attribute) return true;
    if (ElementParse::NameIs(attribute, u"val")) {
        m_psVal_ = OpenXMLAttributeText(attribute);
    } else {
        m_pUnrecognisedAttributes.addObject(attribute, !HoldParsedTree(),
                                            m_pXMLTag ? m_pXMLTag->GetAttributeCount() : 0);
    }
    return true;
}

bool OpenXMLBase::ParseSubTag(XMLTag* tag, Object*) {
    if (tag) m_pUnrecognisedSubTags.addObject(tag, !HoldParsedTree(), m_pXMLTag ? m_pXMLTag->GetSubTagCount() : 0);
    return true;
}

bool OpenXMLBase::HoldParsedTree() {
    XMLTag* root = OpenXMLTreeParse::Root();
    if (!root) return false;
    // An element cut from the build's region is held by the region, which holds the tag.
    if (!m_pTreeHold && !(m_bMadeByNew && XMLNodePool::KeptFor(this) == root)) m_pTreeHold = root;
    return true;
}

int32_t OpenXMLBase::GetCTextAsNumber() { return OpenXMLHelper::NumberFromString(m_psCText_.get()); }

// --- writing -------------------------------------------------------------------------------

void OpenXMLBase::CreateXMLTag(XMLTag* parent) {
    // Without a name there is no element to write: an empty name would make the part
    // malformed.
    if (!parent || !m_psTagName || m_psTagName->empty()) {
        m_pXMLTag = nullptr;
        return;
    }
    m_pXMLTag = parent->CreateSubTag(m_psTagName, false);
    AddAttributes();
    AddSubTags();
}

void OpenXMLBase::AddAttributes() {
    if (!m_pXMLTag) return;
    if (m_psVal_) m_pXMLTag->AddAttribute(openXMLValAttributeName(), openXMLEncodedAttributeValue(m_psVal_).get());
    for (XMLAttribute* attribute : m_pUnrecognisedAttributes) m_pXMLTag->DoAddAttribute(Ref<XMLAttribute>(attribute));
}

void OpenXMLBase::AddSubTags() {
    if (!m_pXMLTag) return;
    for (XMLTag* child : m_pUnrecognisedSubTags) m_pXMLTag->AddTag(Ref<XMLTag>(child), true);
}

void OpenXMLBase::CreateValXMLTag(const String* name, const String* value, XMLTag* parent) {
    m_psVal_ = const_cast<String*>(value);
    if (!parent) {
        m_pXMLTag = nullptr;
        return;
    }
    m_pXMLTag =
        parent->CreateSubTagWithAttribute(name, openXMLValAttributeName(), openXMLEncodedAttributeValue(value).get());
}

void OpenXMLBase::CreateBooleanValXMLTag(const String* name, bool value, XMLTag* parent) {
    CreateNumberValXMLTag(name, value ? 1 : 0, parent);
}

void OpenXMLBase::CreateNumberValXMLTag(const String* name, int32_t value, XMLTag* parent) {
    CreateValXMLTag(name, OpenXMLHelper::StringFromNumber(value).get(), parent);
}

void OpenXMLBase::CreateCTextXMLTag(const String* name, const String* text, XMLTag* parent) {
    if (!parent) {
        m_pXMLTag = nullptr;
        return;
    }
    m_pXMLTag = parent->CreateSubTag(name, false);
    if (text) m_pXMLTag->SetCText(Ref<String>(const_cast<String*>(text)));
}

}  // namespace tsr

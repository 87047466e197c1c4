#pragma once
// The tree builder: turns the parser's reports into tags. Only the parser's sources include it
// (the parser, the document, the tree's release and the parser's tests): its inline roads are
// written for the parser's loop and pull in the parse region's layout.
//
// The builder has two roads for the same reports. The general one (RegisterTag,
// RegisterAttribute, RegisterEndOfTag, RegisterCText) takes any report, for any caller; the
// fast one (StartTag, AddAttribute, CloseStartTag, EndTag, AddCText), which the parser's loop calls for
// plain markup, cuts items from the parse's chunk inline. They must build the same tree, so a
// change to one is a change to both, and to the parser's two readings of markup in
// XMLHelper_Parse.cpp. The guards are the two tables of XMLParserTest
// (AttributeRunsReadInOneGoMatchTheUnitByUnitReading, TagsReadWholeMatchTheUnitByUnitReading):
// they hold the trees the general road built for texts that leave the fast road at each point.
// The sanitizer build allocates plainly and has no chunk, so only an optimised build's tests
// take the chunk road.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLParseRegion.h"

namespace tsr {

// The tree builder's stacks: trivially copyable entries, pushed in the parser's loop, so
// pushing is a compare and a store there and only growing is a call.
template <class T>
class XMLParseStack {
public:
    XMLParseStack() = default;
    ~XMLParseStack() { std::free(m_pBegin); }
    XMLParseStack(const XMLParseStack&) = delete;
    XMLParseStack& operator=(const XMLParseStack&) = delete;

    void push_back(const T& item) {
        if (m_pEnd == m_pCapacity) Grow();
        *m_pEnd++ = item;
    }
    void pop_back() { --m_pEnd; }
    T& back() const { return m_pEnd[-1]; }
    bool empty() const { return m_pEnd == m_pBegin; }
    size_t size() const { return static_cast<size_t>(m_pEnd - m_pBegin); }
    T* data() const { return m_pBegin; }
    T* begin() const { return m_pBegin; }
    T* end() const { return m_pEnd; }
    void clear() { m_pEnd = m_pBegin; }
    // Only ever shrinks.
    void resize(size_t size) { m_pEnd = m_pBegin + size; }

private:
    static_assert(std::is_trivially_copyable_v<T>);
    __attribute__((noinline)) void Grow() {
        const size_t size = this->size();
        const size_t capacity = size ? size * 2 : 64;
        auto* grown = static_cast<T*>(std::realloc(m_pBegin, capacity * sizeof(T)));
        if (!grown) throw std::bad_alloc();
        m_pBegin = grown;
        m_pEnd = grown + size;
        m_pCapacity = grown + capacity;
    }
    T* m_pBegin = nullptr;
    T* m_pEnd = nullptr;
    T* m_pCapacity = nullptr;
};

class XMLDocumentParser final : public XMLParser {
public:
    explicit XMLDocumentParser(XMLDocument* document) : m_pXMLDocument(document) {}
    // Whatever a parse left gathered and not yet handed to its tags (it was cut short by an
    // exception) is released.
    ~XMLDocumentParser() override;

    // Open elements deeper than this fail the parse, so hostile input cannot exhaust the stack
    // of anything that walks the tree.
    static constexpr uint32_t kMaxDepth = 4096;

    bool RegisterTag(uint32_t* nameOffset, uint32_t* nameLength, bool endTag, bool headerTag) override;
    XMLAttribute* RegisterAttribute(uint32_t* nameOffset, uint32_t* nameLength, uint32_t* valueOffset,
                                    uint32_t* valueLength, bool headerTag) override;
    void RegisterEndOfTag(bool* endTag, bool* headerTag) override;
    void RegisterCText(uint32_t* offset, uint32_t* length) override;
    // Hands every list still being gathered to its tag, innermost first: called when the
    // parse ends, however it ends, so the tree then holds everything that was made.
    void FinishLists();
    // Where the items of the parse about to run go: the running parse's storage (or none), and
    // whether its region holds the text buffer for them.
    void UseStorage(bool regionKeepsText, XMLNodePool::ParseArena* arena) {
        m_bRegionKeepsText = regionKeepsText;
        m_pArena = arena;
        m_pMemberArena = regionKeepsText ? arena : nullptr;
    }

    // The parser's roads for the reports of plain markup. They do what the operations above do
    // for the same report, without clearing arguments the parser sets again anyway. StartTag and
    // AddAttribute spell out the chunk's road of MakeParsed and of opening an element: made out
    // of shared helpers, they left the compiler's budget for the parser's loop spent, and it
    // moved those helpers and the name search out of the loop (4% more instructions).
    // A start tag's name (not the declaration's); false fails the parse.
    __attribute__((always_inline)) bool StartTag(uint32_t nameOffset, uint32_t nameLength) {
        // A sub-element, made in the chunk the parse is filling: the common case, inline.
        const size_t depth = m_pTagStack.size();
        void* block;
        if (depth != 0 && depth < kMaxDepth && m_pPendingAttributes.empty() && m_pMemberArena &&
            (block = m_pMemberArena->TakeMember(sizeof(XMLTag))) != nullptr) {
            auto* tag = ::new (block) XMLTag(XMLItem::InParsedText{}, nameOffset, nameLength);
            m_pPendingSubTags.push_back(tag);
            m_pCurrentTag = tag;
            m_pAttributeOwner = tag;
            m_pTagStack.push_back({tag, static_cast<uint32_t>(m_pPendingSubTags.size())});
            return true;
        }
        return StartTagElsewhere(nameOffset, nameLength);
    }
    // '>' or '/>' after a start tag's name and attributes.
    void CloseStartTag(bool empty) {
        FinishAttributes();
        if (empty) CloseElement();
    }
    // A whole end tag; false (nothing is open) fails the parse.
    bool EndTag() {
        if (!m_pCurrentTag) return false;
        FinishAttributes();
        CloseElement();
        return true;
    }
    // A text run between tags (not a CDATA section's), as RegisterCText takes it: a tag the parse
    // made takes it inline, anything else by the general road.
    void AddCText(uint32_t offset, uint32_t length) {
        XMLTag* tag = m_pCurrentTag;
        if (tag && m_bRegionKeepsText && tag->TextInRegion()) return tag->SetParsedCText(offset, length, false);
        RegisterCText(&offset, &length);
    }
    // An attribute of the tag being read; its name and value as the other operations take them.
    __attribute__((always_inline)) XMLAttribute* AddAttribute(uint32_t nameOffset, uint32_t nameLength,
                                                              uint32_t valueOffset, uint32_t valueLength) {
        XMLTag* owner = m_pCurrentTag;
        void* block;
        if (owner && owner == m_pAttributeOwner && m_pMemberArena &&
            (block = m_pMemberArena->TakeMember(sizeof(XMLAttribute))) != nullptr) {
            auto* attribute =
                ::new (block) XMLAttribute(XMLItem::InParsedText{}, nameOffset, nameLength, valueOffset, valueLength);
            m_pPendingAttributes.push_back(attribute);
            return attribute;
        }
        return AddAttributeElsewhere(nameOffset, nameLength, valueOffset, valueLength);
    }

    XMLDocument* m_pXMLDocument;  // not owned
    // The open elements, outermost first, each with where its sub-elements start in
    // m_pPendingSubTags. They are owned by the tree while the parse runs (the parse's own items,
    // members of its region's group, are held by nothing: see XMLItem.h).
    struct OpenTag {
        XMLTag* tag;
        uint32_t firstSubTag;
    };
    XMLParseStack<OpenTag> m_pTagStack;
    XMLTag* m_pCurrentTag = nullptr;
    // Set by the parser while it reports the content of a CDATA section.
    bool m_bCDataText = false;
    // Set when a parse failed for opening elements past kMaxDepth.
    bool m_bTooDeep = false;
    // Cleared by a parse that met no '&' in what it read as markup or text (comments, CDATA
    // sections and processing instructions count as read): such a text names no character by
    // reference, and the pass that looks for references to no XML character is spared.
    bool m_bMetAmpersand = true;
    // Set by UseStorage when the parse's region holds the text buffer for the items made in
    // it; otherwise every item holds it itself.
    bool m_bRegionKeepsText = false;
    // Set by UseStorage to the running parse's storage, where there is one.
    XMLNodePool::ParseArena* m_pArena = nullptr;
    // m_pArena where the region keeps the text, so that members may be cut from it: the fast
    // roads' one test for both (each of the two was a load and a branch an element and an
    // attribute).
    XMLNodePool::ParseArena* m_pMemberArena = nullptr;

private:
    // Lists are gathered here (each entry with its reference, unless a member) and handed to their tag in one piece
    // once complete (sub-elements when the element closes, attributes when its start tag
    // does), so every list is cut to its size once.
    XMLParseStack<XMLTag*> m_pPendingSubTags;
    XMLParseStack<XMLAttribute*> m_pPendingAttributes;
    XMLTag* m_pAttributeOwner = nullptr;
    // Most calls find nothing to hand over: that check stays inline (the compiler had made the
    // whole a call, which half the tags of a slide's shape tree paid for nothing).
    __attribute__((always_inline)) void FinishAttributes() {
        if (!m_pPendingAttributes.empty()) FinishPendingAttributes();
    }
    __attribute__((noinline)) void FinishPendingAttributes() {
        XMLTag* owner = m_pAttributeOwner;
        if (owner->TextInRegion() &&
            owner->m_pAttributes.AddParsedInChunk(m_pPendingAttributes.data(),
                                                  static_cast<uint32_t>(m_pPendingAttributes.size()), m_pArena))
            m_pPendingAttributes.clear();
        else HandOverAttributes();
    }
    void FinishSubTags(const OpenTag& open) {
        const size_t first = open.firstSubTag;
        if (m_pPendingSubTags.size() == first) return;
        if (open.tag->TextInRegion() &&
            open.tag->m_pSubTags.AddParsedInChunk(m_pPendingSubTags.data() + first,
                                                  static_cast<uint32_t>(m_pPendingSubTags.size() - first), m_pArena))
            m_pPendingSubTags.resize(first);
        else HandOverSubTags(open);
    }
    void HandOverAttributes();
    // The general roads of StartTag and AddAttribute, kept out of the parser's loop.
    bool StartTagElsewhere(uint32_t nameOffset, uint32_t nameLength);
    XMLAttribute* AddAttributeElsewhere(uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset,
                                        uint32_t valueLength);
    // The innermost open element ends.
    void CloseElement() {
        if (!m_pTagStack.empty()) {
            FinishSubTags(m_pTagStack.back());
            m_pTagStack.pop_back();
        }
        m_pCurrentTag = m_pTagStack.empty() ? nullptr : m_pTagStack.back().tag;
    }
    void HandOverSubTags(const OpenTag& open);
    // A new item of the parse's text: a member of the region's group, held by nothing.
    template <class T, class... Args>
    T* MakeMember(Args&&... args) {
        void* block = m_pArena->TakeMember(sizeof(T));
        if (!block) block = XMLNodePool::AllocateMemberInParse(sizeof(T));
        return ::new (block) T(std::forward<Args>(args)...);
    }
    // A new item outside any group (no region keeps the text), with the one reference that only
    // this parse knows of.
    template <class T, class... Args>
    T* MakeParsed(Args&&... args) {
        void* block = m_pArena ? m_pArena->TakeObject(sizeof(T)) : nullptr;
        T* item = block ? ::new (block) T(std::forward<Args>(args)...) : new T(std::forward<Args>(args)...);
        item->retainUnpublished();
        return item;
    }
};

// The builder's operations are defined here so that the parser's loop can take them inline.

inline bool XMLDocumentParser::RegisterTag(uint32_t* nameOffset, uint32_t* nameLength, bool endTag, bool headerTag) {
    // Half the tags of a part are end tags: they leave first, by the shortest road.
    if (endTag && !headerTag) {
        if (!m_pCurrentTag) return false;
        return XMLParser::RegisterTag(nameOffset, nameLength, endTag, headerTag);
    }
    XMLDocument* document = m_pXMLDocument;
    if (headerTag) {
        FinishAttributes();
        m_pCurrentTag = document->m_pHeaderTag.get();
        m_pCurrentTag->SetName(document->m_szXML, *nameOffset, *nameLength);
        m_pCurrentTag->SetTextBuffer(document->m_pXMLBuffer.get());
    } else {
        if (m_pTagStack.size() >= kMaxDepth) return false;
        FinishAttributes();
        if (m_pTagStack.empty()) {
            m_pCurrentTag = document->m_pRootTag.get();
            m_pCurrentTag->SetName(document->m_szXML, *nameOffset, *nameLength);
            m_pCurrentTag->SetTextBuffer(document->m_pXMLBuffer.get());
        } else {
            XMLTag* tag;
            if (m_bRegionKeepsText) {
                tag = MakeMember<XMLTag>(XMLItem::InParsedText{}, *nameOffset, *nameLength);
            } else {
                tag = MakeParsed<XMLTag>(document->m_szXML, *nameOffset, *nameLength, false, false);
                tag->SetTextBuffer(document->m_pXMLBuffer.get());
            }
            m_pPendingSubTags.push_back(tag);
            m_pCurrentTag = tag;
        }
        m_pTagStack.push_back({m_pCurrentTag, static_cast<uint32_t>(m_pPendingSubTags.size())});
    }
    // Attributes that follow belong to this tag (those gathered before were handed over).
    m_pAttributeOwner = m_pCurrentTag;
    return XMLParser::RegisterTag(nameOffset, nameLength, endTag, headerTag);
}

inline XMLAttribute* XMLDocumentParser::RegisterAttribute(uint32_t* nameOffset, uint32_t* nameLength,
                                                          uint32_t* valueOffset, uint32_t* valueLength,
                                                          bool headerTag) {
    XMLAttribute* attribute = nullptr;
    if (m_pCurrentTag) {
        if (m_pCurrentTag != m_pAttributeOwner) {
            FinishAttributes();
            m_pAttributeOwner = m_pCurrentTag;
        }
        if (m_bRegionKeepsText) {
            attribute =
                MakeMember<XMLAttribute>(XMLItem::InParsedText{}, *nameOffset, *nameLength, *valueOffset, *valueLength);
        } else {
            const char16_t* text = m_pXMLDocument->m_szXML;
            attribute = MakeParsed<XMLAttribute>(text, *nameOffset, *nameLength, text, *valueOffset, *valueLength);
            attribute->SetTextBuffer(m_pXMLDocument->m_pXMLBuffer.get());
        }
        m_pPendingAttributes.push_back(attribute);
    }
    XMLParser::RegisterAttribute(nameOffset, nameLength, valueOffset, valueLength, headerTag);
    return attribute;
}

inline void XMLDocumentParser::RegisterEndOfTag(bool* endTag, bool* headerTag) {
    FinishAttributes();
    if (!*headerTag && *endTag) CloseElement();
    XMLParser::RegisterEndOfTag(endTag, headerTag);
}

inline void XMLDocumentParser::RegisterCText(uint32_t* offset, uint32_t* length) {
    if (XMLTag* tag = m_pCurrentTag) {
        if (m_bRegionKeepsText && tag->TextInRegion()) {
            tag->SetParsedCText(*offset, *length, m_bCDataText);
        } else {
            tag->SetCText(m_pXMLDocument->m_szXML, *offset, *length);
            tag->SetCTextFromCData(m_bCDataText);
            tag->SetTextBuffer(m_pXMLDocument->m_pXMLBuffer.get());
        }
    }
    XMLParser::RegisterCText(offset, length);
}

}  // namespace tsr

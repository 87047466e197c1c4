#include "engine/richtext/model/CommentX.h"

#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

namespace {

uint64_t nextCommentKey() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace

CommentX::CommentX(Document1* document, DocumentPosition* position)
    : ReviewObjectBase(document), m_ulCommentKey(nextCommentKey()) {
    if (position) m_pLocation_ = position->copyRelativeToTopLevelParent();
}

CommentX::~CommentX() = default;

Ref<ReviewObjectBase> CommentX::copy() {
    auto target = make<CommentX>(GetDocument(), m_pLocation_.get());
    target->setContent(this);
    return target;
}

void CommentX::setContent(ReviewObjectBase* other) {
    auto* source = cast<CommentX>(other);
    if (!source || source == this) return;
    m_uiAuthorIndex = source->m_uiAuthorIndex;
    m_pdtTimestamp_ = source->m_pdtTimestamp_;
    m_pAfter = source->m_pAfter ? source->m_pAfter->copy() : nullptr;
    m_pText = source->m_pText ? Ref<CommentText>(cast<CommentText>(source->m_pText->copy(nullptr).get())) : nullptr;
}

void CommentX::Setup(uint32_t authorIndex) {
    m_uiAuthorIndex = authorIndex;
    m_pdtTimestamp_ = Date::now();
}

void CommentX::Update() { m_pdtTimestamp_ = Date::now(); }

void CommentX::SetText(const String* text) {
    m_pText = nullptr;
    if (!text) return;
    m_pText = make<CommentText>();
    m_pText->NewParagraphEx(0, false)->NewTextRun(0)->SetText(text);
}

uint32_t CommentX::GetGlyphOffset() {
    if (!m_pLocation_) return 0;
    m_pLocation_->ClearCache();
    return m_pLocation_->GetGlyphOffset();
}

uint32_t CommentX::GetLength() {
    if (!m_pAfter || !m_pLocation_) return 0;
    m_pLocation_->ClearCache();
    m_pAfter->ClearCache();
    return static_cast<uint32_t>(m_pLocation_->Compare(m_pAfter.get()));
}

Ref<String> CommentX::GetDescription(uint32_t maximumLength) {
    if (!m_pText) return nullptr;
    Ref<MutableString> text = m_pText->GetText(false);
    std::u16string description = text ? text->u16() : std::u16string();
    if (description.size() > maximumLength) description.resize(maximumLength);
    return String::create(std::move(description));
}

CommentReference* CommentX::GetCommentReference() const { return m_pCommentReference.get(); }

}  // namespace tsr

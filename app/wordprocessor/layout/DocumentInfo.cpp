#include "app/wordprocessor/layout/DocumentInfo.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Dictionary.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

// Text without a character style is set in this face and size.
constexpr std::u16string_view kDefaultLayoutFace = u"Helvetica";
constexpr float kDefaultLayoutFontSize = 11.0f;

}  // namespace

DocumentInfo::DocumentInfo(Document1* document, float pixelsPerLogicalUnit)
    : _document(document), m_userCoordLogicalUnitRatio(pixelsPerLogicalUnit) {}

DocumentInfo::~DocumentInfo() {
    // Pages first: their records point at the section infos and at this record.
    _pageInfos.clear();
    _sectionInfos.clear();
}

uint32_t DocumentInfo::GetTrackChangeAuthorIndex(const String* author) {
    const auto count = uint32_t(trackChangeAuthors.size());
    if (!author) return count;
    auto [entry, added] = trackChangeAuthors.try_emplace(std::u16string(author->view()), count);
    return entry->second;
}

CoreTextPageInfo* DocumentInfo::newEmptyPageInfo() {
    Ref<CoreTextPageInfo> page = CoreTextPageInfo::initWithDocumentInfo(this);
    _pageInfos.push_back(page);
    return page.get();
}

SectionInfo* DocumentInfo::AddSectionInfoFromSection(Section1* section) {
    Ref<SectionInfo> info = SectionInfo::initWithSection(section);
    _sectionInfos.push_back(info);
    return info.get();
}

SectionInfo* DocumentInfo::FindSectionInfoFromSection(const Section1* section) const {
    for (const Ref<SectionInfo>& info : _sectionInfos)
        if (info->section() == section) return info.get();
    return nullptr;
}

SectionInfo* DocumentInfo::GetOrCreateSectionInfoFromSection(Section1* section) {
    if (SectionInfo* found = FindSectionInfoFromSection(section)) return found;
    return AddSectionInfoFromSection(section);
}

Section1* DocumentInfo::GetFirstSection() const {
    if (!_document || _document->GetSectionCount() == 0) return nullptr;
    return _document->GetSection(0);
}

Ref<AttributedString> DocumentInfo::GetAttributedStringFromFootnote(const FootnoteInfo* note, const CoreTextPageInfo*,
                                                                    const Rect&) const {
    const Ref<String> text = note ? note->GetText() : nullptr;
    if (!text || text->length() == 0) return nullptr;
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(text::TextFont::fontWithName(kDefaultLayoutFace, kDefaultLayoutFontSize),
                                Ref<String>(kCTFontAttributeName()));
    return make<AttributedString>(text.get(), attributes.get());
}

}  // namespace tsr

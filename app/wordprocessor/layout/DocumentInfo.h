#pragma once
// The layout state of one open word-processing document: the engine document, the page records in
// page order, the section infos met so far and the numbering of tracked-change authors. The
// pagination, the insertion point, the display settings and the attributed text build on it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class AttributedString;
class Document1;
class Section1;

class DocumentInfo : public Object {
public:
    // The document is held for as long as its layout state lives.
    DocumentInfo(Document1* document, float pixelsPerLogicalUnit);
    ~DocumentInfo() override;
    static Ref<DocumentInfo> initWithDocument(Document1* document, float pixelsPerLogicalUnit) {
        return make<DocumentInfo>(document, pixelsPerLogicalUnit);
    }

    Document1* document() const { return _document.get(); }
    Document1* GetDocument() const { return _document.get(); }
    float GetPixelsPerLogicalUnit() const { return m_userCoordLogicalUnitRatio; }
    // Authors are numbered in the order the layout meets them; none answers the count and is not
    // kept.
    uint32_t GetTrackChangeAuthorIndex(const String* author);

    std::vector<Ref<CoreTextPageInfo>>& pageInfos() { return _pageInfos; }
    int GetPageCount() const { return int(_pageInfos.size()); }
    // A new page appended to the page list, which holds it.
    CoreTextPageInfo* newEmptyPageInfo();
    std::vector<Ref<SectionInfo>>& sectionInfos() { return _sectionInfos; }
    SectionInfo* AddSectionInfoFromSection(Section1* section);
    SectionInfo* FindSectionInfoFromSection(const Section1* section) const;
    SectionInfo* GetOrCreateSectionInfoFromSection(Section1* section);
    Section1* GetFirstSection() const;

    // A note's text as the layout sets it: the note's plain text in the layout's default face.
    Ref<AttributedString> GetAttributedStringFromFootnote(const FootnoteInfo* note, const CoreTextPageInfo* page,
                                                          const Rect& rect) const;

private:
    std::vector<Ref<SectionInfo>> _sectionInfos;
    std::vector<Ref<CoreTextPageInfo>> _pageInfos;
    Ref<Document1> _document;
    float m_userCoordLogicalUnitRatio = 1;
    std::map<std::u16string, uint32_t> trackChangeAuthors;
};

}  // namespace tsr

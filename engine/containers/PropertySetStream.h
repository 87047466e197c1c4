#pragma once
// Property set streams: the stream header with one or two sets, a set's identifier table and
// typed values, and the summary information set as plain fields. Strings are kept in the set's
// code page (property 1; Windows-1252 when the set has none).
#include <cstdint>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/TypedPropertyValue.h"
#include "engine/drawing/emf/FILE_TIME_.h"

namespace tsr {

class PropertySet : public Object {
public:
    PropertySet();

    // Raises "Read Error" when the data ends early; false when a value cannot be read.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const;

    TypedPropertyValue* GetProperty(uint32_t identifier) const;
    TypedPropertyValue* AddProperty(uint32_t identifier, int32_t type);
    void DeleteProperty(const TypedPropertyValue* value);
    TypedPropertyValue* GetCreateOrDeleteProperty(uint32_t identifier, bool deleteIt, int32_t type);

    // The code page the set declares (property 1), Windows-1252 when it declares none.
    uint16_t GetCodePage() const;

    int16_t GetShortProperty(uint32_t identifier) const;
    void SetShortProperty(uint32_t identifier, int16_t value);
    int32_t GetLongProperty(uint32_t identifier, bool* exists) const;
    void SetLongProperty(uint32_t identifier, int32_t value);
    Ref<String> GetStringProperty(uint32_t identifier) const;
    void SetStringProperty(uint32_t identifier, const String* text);
    Ref<FILE_TIME_> GetFileTimeProperty(uint32_t identifier) const;
    void SetFileTimeProperty(uint32_t identifier, FILE_TIME_* time);
    Ref<ClipboardData> GetClipboardDataProperty(uint32_t identifier) const;
    void SetClipboardDataProperty(uint32_t identifier, ClipboardData* data);

    uint32_t Size_ = 8;
    uint32_t NumProperties = 0;
    Ref<MutableArray> propertyIdentifierAndOffsets;
    Ref<MutableArray> properties;
};

class PropertySetStream : public Object {
public:
    PropertySetStream();

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const;

    int16_t GetShortProperty(uint32_t id) const { return PropertySet0->GetShortProperty(id); }
    void SetShortProperty(uint32_t id, int16_t v) { PropertySet0->SetShortProperty(id, v); }
    int32_t GetLongProperty(uint32_t id, bool* exists) const { return PropertySet0->GetLongProperty(id, exists); }
    void SetLongProperty(uint32_t id, int32_t v) { PropertySet0->SetLongProperty(id, v); }
    Ref<String> GetStringProperty(uint32_t id) const { return PropertySet0->GetStringProperty(id); }
    void SetStringProperty(uint32_t id, const String* s) { PropertySet0->SetStringProperty(id, s); }
    Ref<FILE_TIME_> GetFileTimeProperty(uint32_t id) const { return PropertySet0->GetFileTimeProperty(id); }
    void SetFileTimeProperty(uint32_t id, FILE_TIME_* t) { PropertySet0->SetFileTimeProperty(id, t); }
    Ref<ClipboardData> GetClipboardDataProperty(uint32_t id) const {
        return PropertySet0->GetClipboardDataProperty(id);
    }
    void SetClipboardDataProperty(uint32_t id, ClipboardData* d) { PropertySet0->SetClipboardDataProperty(id, d); }

    uint16_t Version_ = 0;
    uint32_t SystemIdentifier = 0;
    Ref<UID_CLASS> CLSID_;
    uint32_t NumPropertySets = 0;
    Ref<UID_CLASS> FMTID0;
    uint32_t Offset0 = 0;
    Ref<UID_CLASS> FMTID1;
    uint32_t Offset1 = 0;
    Ref<PropertySet> PropertySet0;
    Ref<PropertySet> PropertySet1;
};

class SummaryInformation : public Object {
public:
    SummaryInformation() = default;

    // Raises "Read Error" when the data ends early; otherwise true.
    bool Read(const uint8_t* bytes, uint32_t length);
    // A new buffer (release with free) holding the whole stream; its size goes to outLength.
    uint8_t* Write(uint32_t* outLength) const;

    int16_t m_nCodePage = 1252;
    Ref<String> m_psTitle, m_psSubject, m_psAuthor, m_psKeywords, m_psComments, m_psTemplate, m_psLastAuthor,
        m_psRevNumber;
    Ref<FILE_TIME_> m_ftEditTime, m_ftLastPrinted, m_ftCreateDateTime, m_ftLastSaveDateTime;
    bool m_bPageCountExists = false;
    uint32_t m_ulPageCount = 0;
    bool m_bWordCountExists = false;
    uint32_t m_ulWordCount = 0;
    bool m_bCharCountExists = false;
    uint32_t m_ulCharCount = 0;
    Ref<ClipboardData> m_pThumbnail;
    Ref<String> m_psAppName;
    bool m_bDocSecurityExists = false;
    uint32_t m_dwDocSecurity = 0;
};

class DocumentSummaryInformation : public Object {
public:
    bool Read(const uint8_t* bytes, uint32_t length);
    uint8_t* Write(uint32_t* outLength) const;
};

}  // namespace tsr

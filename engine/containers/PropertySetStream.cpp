#include "engine/containers/PropertySetStream.h"

#include <cstring>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

bool PadFrom(BaseBinaryOutputStream* stream, uint32_t start) {
    const uint32_t used = stream->GetPosition() - start;
    static const uint8_t zeros[4] = {};
    const uint32_t pad = (4 - used % 4) % 4;
    return pad == 0 || RirizoReruzu::WriteData(stream, zeros, 0, pad);
}

uint8_t* WriteStreamToBuffer(PropertySetStream* set, uint32_t* outLength) {
    MemoryOutputStream out(1024);
    set->Write(&out);
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    auto* buffer = static_cast<uint8_t*>(SafeMalloc(length ? length : 1));
    if (length) std::memcpy(buffer, bytes, length);
    if (outLength) *outLength = length;
    return buffer;
}

}  // namespace

// ---- PropertySet

PropertySet::PropertySet() : propertyIdentifierAndOffsets(MutableArray::create()), properties(MutableArray::create()) {}

bool PropertySet::Read(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    Size_ = RirizoReruzu::ReadULongX(stream);
    NumProperties = RirizoReruzu::ReadULongX(stream);
    // The table alone takes 8 bytes an entry: a count beyond the data is damage.
    if (uint64_t(NumProperties) * 8 > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    for (uint32_t i = 0; i < NumProperties; ++i) {
        auto entry = make<PropertyIdentifierAndOffset>();
        entry->Read(stream);
        propertyIdentifierAndOffsets->addObject(entry);
    }
    const uint32_t tableEnd = stream->GetOffset() - start;
    bool ok = true;
    for (uint32_t i = 0; i < NumProperties; ++i) {
        auto value = make<TypedPropertyValue>();
        if (ok) {
            // Each value starts where the table says, when that lies inside the set; other
            // writers need not put the values in table order or side by side.
            const uint32_t offset =
                static_cast<PropertyIdentifierAndOffset*>(propertyIdentifierAndOffsets->objectAtIndex(i))->Offset;
            if (offset >= tableEnd && offset < Size_) stream->SetOffset(uint64_t(start) + offset);
            ok = value->Read(stream, true);
            if (!ok) value = make<TypedPropertyValue>();
        }
        properties->addObject(value);
    }
    const uint32_t used = stream->GetOffset() - start;
    stream->Skip(std::min((4 - used % 4) % 4, stream->GetBytesRemaining()));
    return ok;
}

uint32_t PropertySet::GetLength() const {
    uint32_t length = 8 + 8 * propertyIdentifierAndOffsets->count();
    for (const auto& p : *properties) {
        length += (4 - length % 4) % 4;
        length += static_cast<TypedPropertyValue*>(p.get())->GetLength(true);
    }
    return length + (4 - length % 4) % 4;
}

bool PropertySet::Write(BaseBinaryOutputStream* stream) {
    const uint32_t start = stream->GetPosition();
    if (!RirizoReruzu::WriteULong(stream, Size_) || !RirizoReruzu::WriteULong(stream, NumProperties)) return false;
    const uint32_t table = stream->GetPosition();
    for (const auto& e : *propertyIdentifierAndOffsets)
        if (!static_cast<PropertyIdentifierAndOffset*>(e.get())->Write(stream)) return false;
    for (uint32_t i = 0; i < properties->count(); ++i) {
        if (!PadFrom(stream, start)) return false;
        static_cast<PropertyIdentifierAndOffset*>(propertyIdentifierAndOffsets->objectAtIndex(i))->Offset =
            stream->GetPosition() - start;
        if (!static_cast<TypedPropertyValue*>(properties->objectAtIndex(i))->Write(stream, true)) return false;
    }
    if (!PadFrom(stream, start)) return false;
    const uint32_t end = stream->GetPosition();
    if (!stream->SetPosition(table)) return false;
    for (const auto& e : *propertyIdentifierAndOffsets)
        if (!static_cast<PropertyIdentifierAndOffset*>(e.get())->Write(stream)) return false;
    Size_ = end - start;
    return stream->SetPosition(start) && RirizoReruzu::WriteULong(stream, Size_) && stream->SetPosition(end);
}

TypedPropertyValue* PropertySet::GetProperty(uint32_t identifier) const {
    for (uint32_t i = 0; i < propertyIdentifierAndOffsets->count(); ++i) {
        auto* entry = static_cast<PropertyIdentifierAndOffset*>(propertyIdentifierAndOffsets->objectAtIndex(i));
        if (entry->PropertyIdentifier_ == identifier && i < properties->count())
            return static_cast<TypedPropertyValue*>(properties->objectAtIndex(i));
    }
    return nullptr;
}

TypedPropertyValue* PropertySet::AddProperty(uint32_t identifier, int32_t type) {
    auto entry = make<PropertyIdentifierAndOffset>();
    entry->PropertyIdentifier_ = identifier;
    auto value = make<TypedPropertyValue>(type);
    propertyIdentifierAndOffsets->addObject(entry);
    properties->addObject(value);
    ++NumProperties;
    return value.get();
}

void PropertySet::DeleteProperty(const TypedPropertyValue* value) {
    const int64_t index = properties->indexOfObjectIdenticalTo(value);
    if (index < 0) return;
    properties->removeObjectAtIndex(uint32_t(index));
    if (index < propertyIdentifierAndOffsets->count())
        propertyIdentifierAndOffsets->removeObjectAtIndex(uint32_t(index));
    --NumProperties;
}

TypedPropertyValue* PropertySet::GetCreateOrDeleteProperty(uint32_t identifier, bool deleteIt, int32_t type) {
    TypedPropertyValue* existing = GetProperty(identifier);
    if (existing) {
        if (deleteIt) {
            DeleteProperty(existing);
            return nullptr;
        }
        return existing;
    }
    return deleteIt ? nullptr : AddProperty(identifier, type);
}

uint16_t PropertySet::GetCodePage() const {
    const TypedPropertyValue* value = GetProperty(1);
    if (!value || value->Type_ != VT::I2) return kDefaultPropertyCodePage;
    return uint16_t(value->nValue);  // code pages above 32767 are stored as negative numbers
}

int16_t PropertySet::GetShortProperty(uint32_t identifier) const {
    const TypedPropertyValue* value = GetProperty(identifier);
    return value && value->Type_ == VT::I2 ? value->nValue : 0;
}

void PropertySet::SetShortProperty(uint32_t identifier, int16_t v) {
    GetCreateOrDeleteProperty(identifier, false, VT::I2)->nValue = v;
}

int32_t PropertySet::GetLongProperty(uint32_t identifier, bool* exists) const {
    const TypedPropertyValue* value = GetProperty(identifier);
    if (exists) *exists = value != nullptr;
    return value && value->Type_ == VT::I4 ? value->lValue : 0;
}

void PropertySet::SetLongProperty(uint32_t identifier, int32_t v) {
    GetCreateOrDeleteProperty(identifier, false, VT::I4)->lValue = v;
}

Ref<String> PropertySet::GetStringProperty(uint32_t identifier) const {
    const TypedPropertyValue* value = GetProperty(identifier);
    if (!value || (value->Type_ != VT::BSTR && value->Type_ != VT::LPSTR) || !value->sz) return nullptr;
    return value->sz->GetString(GetCodePage());
}

void PropertySet::SetStringProperty(uint32_t identifier, const String* text) {
    if (RirizoReruzu::IsNull(text)) {
        GetCreateOrDeleteProperty(identifier, true, VT::LPSTR);
        return;
    }
    TypedPropertyValue* value = GetCreateOrDeleteProperty(identifier, false, VT::LPSTR);
    auto sz = make<CodePageString>();
    sz->SetString(text, GetCodePage());
    value->sz = sz;
}

Ref<FILE_TIME_> PropertySet::GetFileTimeProperty(uint32_t identifier) const {
    const TypedPropertyValue* value = GetProperty(identifier);
    return value && value->Type_ == VT::FILETIME ? value->ft : nullptr;
}

void PropertySet::SetFileTimeProperty(uint32_t identifier, FILE_TIME_* time) {
    if (RirizoReruzu::IsNull(time)) {
        GetCreateOrDeleteProperty(identifier, true, VT::FILETIME);
        return;
    }
    GetCreateOrDeleteProperty(identifier, false, VT::FILETIME)->ft = Ref<FILE_TIME_>(time);
}

Ref<ClipboardData> PropertySet::GetClipboardDataProperty(uint32_t identifier) const {
    const TypedPropertyValue* value = GetProperty(identifier);
    return value && value->Type_ == VT::CF ? value->cd : nullptr;
}

void PropertySet::SetClipboardDataProperty(uint32_t identifier, ClipboardData* data) {
    if (RirizoReruzu::IsNull(data)) {
        GetCreateOrDeleteProperty(identifier, true, VT::CF);
        return;
    }
    GetCreateOrDeleteProperty(identifier, false, VT::CF)->cd = Ref<ClipboardData>(data);
}

// ---- PropertySetStream

PropertySetStream::PropertySetStream()
    : CLSID_(make<UID_CLASS>()), FMTID0(make<UID_CLASS>()), PropertySet0(make<PropertySet>()) {}

uint32_t PropertySetStream::GetLength() const {
    if (NumPropertySets == 2 && PropertySet1) return 68 + PropertySet0->GetLength() + PropertySet1->GetLength();
    return 48 + PropertySet0->GetLength();
}

bool PropertySetStream::Write(BaseBinaryOutputStream* stream) {
    const bool two = NumPropertySets == 2;
    if (two && (!FMTID1 || !PropertySet1)) return false;
    if (!RirizoReruzu::WriteUShort(stream, 0xFFFE) || !RirizoReruzu::WriteUShort(stream, Version_) ||
        !RirizoReruzu::WriteULong(stream, SystemIdentifier) || !CLSID_->WriteToStream(stream) ||
        !RirizoReruzu::WriteULong(stream, NumPropertySets) || !FMTID0->WriteToStream(stream))
        return false;
    const uint32_t offset0At = stream->GetPosition();
    if (!RirizoReruzu::WriteULong(stream, Offset0)) return false;
    uint32_t offset1At = 0;
    if (two) {
        if (!FMTID1->WriteToStream(stream)) return false;
        offset1At = stream->GetPosition();
        if (!RirizoReruzu::WriteULong(stream, Offset1)) return false;
    }
    Offset0 = stream->GetPosition();
    if (!PropertySet0->Write(stream)) return false;
    if (two) {
        Offset1 = stream->GetPosition();
        if (!PropertySet1->Write(stream)) return false;
    }
    const uint32_t end = stream->GetPosition();
    if (!stream->SetPosition(offset0At) || !RirizoReruzu::WriteULong(stream, Offset0)) return false;
    if (two && (!stream->SetPosition(offset1At) || !RirizoReruzu::WriteULong(stream, Offset1))) return false;
    return stream->SetPosition(end);
}

bool PropertySetStream::Read(BaseBinaryInputStream* stream) {
    const uint16_t byteOrder = RirizoReruzu::ReadUShortX(stream);
    Version_ = RirizoReruzu::ReadUShortX(stream);
    SystemIdentifier = RirizoReruzu::ReadULongX(stream);
    if (byteOrder != 0xFFFE) return false;
    CLSID_->ReadFromStream(stream);
    NumPropertySets = RirizoReruzu::ReadULongX(stream);
    FMTID0->ReadFromStream(stream);
    Offset0 = RirizoReruzu::ReadULongX(stream);
    if (NumPropertySets == 2) {
        FMTID1 = make<UID_CLASS>();
        FMTID1->ReadFromStream(stream);
        Offset1 = RirizoReruzu::ReadULongX(stream);
    }
    if (!PropertySet0->Read(stream)) return false;
    if (NumPropertySets == 2) {
        PropertySet1 = make<PropertySet>();
        return PropertySet1->Read(stream);
    }
    return true;
}

// ---- SummaryInformation

namespace {
struct StringField {
    uint32_t id;
    Ref<String> SummaryInformation::*field;
};
// clang-format off
const StringField kStrings[] = {
    {2, &SummaryInformation::m_psTitle},      {3, &SummaryInformation::m_psSubject},
    {4, &SummaryInformation::m_psAuthor},     {5, &SummaryInformation::m_psKeywords},
    {6, &SummaryInformation::m_psComments},   {7, &SummaryInformation::m_psTemplate},
    {8, &SummaryInformation::m_psLastAuthor}, {9, &SummaryInformation::m_psRevNumber},
    {18, &SummaryInformation::m_psAppName},
};
// clang-format on
struct TimeField {
    uint32_t id;
    Ref<FILE_TIME_> SummaryInformation::*field;
};
const TimeField kTimes[] = {{10, &SummaryInformation::m_ftEditTime},
                            {11, &SummaryInformation::m_ftLastPrinted},
                            {12, &SummaryInformation::m_ftCreateDateTime},
                            {13, &SummaryInformation::m_ftLastSaveDateTime}};
struct CountField {
    uint32_t id;
    bool SummaryInformation::*exists;
    uint32_t SummaryInformation::*value;
};
const CountField kCounts[] = {
    {14, &SummaryInformation::m_bPageCountExists, &SummaryInformation::m_ulPageCount},
    {15, &SummaryInformation::m_bWordCountExists, &SummaryInformation::m_ulWordCount},
    {16, &SummaryInformation::m_bCharCountExists, &SummaryInformation::m_ulCharCount},
};
}  // namespace

uint8_t* SummaryInformation::Write(uint32_t* outLength) const {
    auto stream = make<PropertySetStream>();
    stream->SystemIdentifier = 0x00020006;
    stream->NumPropertySets = 1;
    stream->FMTID0->Setup(0xF29F85E0, 0x4FF9, 0x1068, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9);
    PropertySet* set = stream->PropertySet0.get();
    set->SetShortProperty(1, m_nCodePage);
    for (const auto& s : kStrings)
        if (!RirizoReruzu::IsNull((this->*s.field).get())) set->SetStringProperty(s.id, (this->*s.field).get());
    for (const auto& t : kTimes)
        if (this->*t.field) set->SetFileTimeProperty(t.id, (this->*t.field).get());
    for (const auto& c : kCounts)
        if (this->*c.exists) set->SetLongProperty(c.id, int32_t(this->*c.value));
    if (m_pThumbnail) set->SetClipboardDataProperty(17, m_pThumbnail.get());
    if (m_bDocSecurityExists) set->SetLongProperty(19, int32_t(m_dwDocSecurity));
    return WriteStreamToBuffer(stream.get(), outLength);
}

bool SummaryInformation::Read(const uint8_t* bytes, uint32_t length) {
    MemoryInputStream in(bytes, length);
    auto stream = make<PropertySetStream>();
    stream->Read(&in);
    m_nCodePage = stream->GetShortProperty(1);
    for (const auto& s : kStrings) this->*s.field = stream->GetStringProperty(s.id);
    for (const auto& t : kTimes) this->*t.field = stream->GetFileTimeProperty(t.id);
    m_pThumbnail = stream->GetClipboardDataProperty(17);
    for (const auto& c : kCounts) this->*c.value = uint32_t(stream->GetLongProperty(c.id, &(this->*c.exists)));
    m_dwDocSecurity = uint32_t(stream->GetLongProperty(19, &m_bDocSecurityExists));
    return true;
}

bool DocumentSummaryInformation::Read(const uint8_t* bytes, uint32_t length) {
    MemoryInputStream in(bytes, length);
    auto stream = make<PropertySetStream>();
    stream->Read(&in);
    return true;
}

uint8_t* DocumentSummaryInformation::Write(uint32_t* outLength) const {
    auto stream = make<PropertySetStream>();
    stream->SystemIdentifier = 0x00020006;
    stream->NumPropertySets = 1;
    stream->FMTID0->Setup(0xD5CDD502, 0x2E9C, 0x101B, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE);
    return WriteStreamToBuffer(stream.get(), outLength);
}

}  // namespace tsr

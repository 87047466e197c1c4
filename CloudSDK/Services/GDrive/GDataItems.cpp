#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "CloudSDK/Services/CloudDigits.h"
#include "CloudSDK/Services/CloudFolderEntries.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

bool gdataSameType(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}


Ref<String> gdataMember(const Dictionary* record, const char* key) {
    auto* text = record ? cast<String>(record->objectForKey(String::fromUTF8(key).get())) : nullptr;
    return text ? String::create(text->view()) : nullptr;
}

}  // namespace

int32_t GDataKindFromMimeType(const String* mimeType) {
    const std::string type = mimeType ? mimeType->toUTF8() : std::string();
    if (gdataSameType(type, kGDataFolderMimeType)) return GDataKindFolder;
    if (gdataSameType(type, kGDataNativeDocument) || gdataSameType(type, "application/msword") ||
        gdataSameType(type, kGDataWordprocessingML))
        return GDataKindWordProcessing;
    if (gdataSameType(type, kGDataNativeSpreadsheet) || gdataSameType(type, "application/vnd.ms-excel") ||
        gdataSameType(type, kGDataSpreadsheetML))
        return GDataKindSpreadsheet;
    if (gdataSameType(type, "pdf")) return GDataKindPDF;
    if (gdataSameType(type, "application/vnd.ms-powerpoint") || gdataSameType(type, kGDataNativePresentation) ||
        gdataSameType(type, kGDataPresentationML))
        return GDataKindPresentation;
    return GDataKindOther;
}

int32_t GDataKindFromFile(const Dictionary* file, Ref<String>* mimeType) {
    Ref<String> type = gdataMember(file, "mimeType");
    if (mimeType) *mimeType = type;
    return GDataKindFromMimeType(type.get());
}

Ref<Date> GDataDateFromText(const std::string& text) {
    // yyyy-MM-ddTHH:mm:ss[.fff…](Z|±hh:mm)
    calendar::DateFields f;
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
        text[13] != ':' || text[16] != ':' || !CloudReadDigits(text, 0, 4, f.year) ||
        !CloudReadDigits(text, 5, 2, f.month) || !CloudReadDigits(text, 8, 2, f.day) ||
        !CloudReadDigits(text, 11, 2, f.hour) || !CloudReadDigits(text, 14, 2, f.minute) ||
        !CloudReadDigits(text, 17, 2, f.second))
        return nullptr;
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60)
        return nullptr;
    size_t at = 19;
    double fraction = 0, scale = 0.1;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const size_t digitsFrom = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digitsFrom < 9) {
            fraction += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == digitsFrom) return nullptr;
    }
    const std::string zone = text.substr(at);
    int32_t offset = 0;
    if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int32_t hours = 0, minutes = 0;
        if (!CloudReadDigits(zone, 1, 2, hours) || !CloudReadDigits(zone, 4, 2, minutes) || hours > 23 || minutes > 59)
            return nullptr;
        offset = (hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    } else if (zone != "Z" && zone != "z") {
        return nullptr;
    }
    return Date::withTimeIntervalSinceReferenceDate(calendar::DateFromFields(f, true) + fraction - offset);
}

GDataDocBase::GDataDocBase(StorageService* service, bool isFolder)
    : CloudBaseItem(nullptr, nullptr, nullptr, nullptr, nullptr, isFolder) {
    setService(service);
}

void GDataDocBase::SetURI(const String* uri) { m_psURI_ = uri ? String::create(uri->view()) : nullptr; }

void GDataDocBase::SetResourceID(const String* id) { m_psResourceID = id ? String::create(id->view()) : nullptr; }

bool GDataDocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const GDataDocBase*>(other);
    const String* theirs = base ? base->GetURI() : nullptr;
    if (!m_psURI_) return !theirs;
    return theirs && m_psURI_->isEqual(theirs);
}

MutableArray* GDataFolder::entries() {
    if (!m_pSubEntries) m_pSubEntries = MutableArray::create();
    return m_pSubEntries.get();
}

void GDataFolder::AddItem(CloudBaseItem* item) {
    if (!item) return;
    MutableArray* list = entries();
    if (cast<GDataFolder>(item)) {
        for (uint32_t i = 0; i < list->count(); ++i)
            if (cast<GDataDocument>(list->objectAtIndex(i))) {
                list->insertObject(Ref<Object>(item), i);
                return;
            }
    }
    list->addObject(Ref<Object>(item));
}

bool GDataFolder::RemoveDocument(const GDataDocBase* document) {
    if (!document || !m_pSubEntries) return false;
    for (uint32_t i = m_pSubEntries->count(); i-- > 0;) {
        Object* entry = m_pSubEntries->objectAtIndex(i);
        if (auto* folder = cast<GDataFolder>(entry)) {
            if (folder->RemoveDocument(document)) return true;
        } else if (auto* item = cast<GDataDocument>(entry)) {
            const String* mine = item->GetResourceID();
            const String* theirs = document->GetResourceID();
            if (mine && theirs && mine->isEqual(theirs)) {
                m_pSubEntries->removeObjectAtIndex(i);
                return true;
            }
        }
    }
    return false;
}

bool GDataFolder::RemoveFolder(const GDataFolder* folder) {
    if (!folder || !m_pSubEntries) return false;
    for (uint32_t i = m_pSubEntries->count(); i-- > 0;) {
        auto* entry = cast<GDataFolder>(m_pSubEntries->objectAtIndex(i));
        if (!entry) continue;
        if (entry == folder) {
            m_pSubEntries->removeObjectAtIndex(i);
            return true;
        }
        if (entry->RemoveFolder(folder)) return true;
    }
    return false;
}

bool GDataFolder::EnsureSubItemsAreLoaded(bool* pending) {
    if (pending) *pending = true;
    entries()->removeAllObjects();
    if (auto* owner = dynamic_cast<GoogleService*>(service())) owner->loadFolderContents(this);
    return true;
}

void GDataFolder::SortTree() {
    if (!m_pSubEntries) return;
    Ref<GDataCloudSortHelper> sorter = make<GDataCloudSortHelper>();
    CR::QuickSortArray(m_pSubEntries.get(), sorter.get());
    for (uint32_t i = 0; i < m_pSubEntries->count(); ++i)
        if (auto* sub = cast<GDataFolder>(m_pSubEntries->objectAtIndex(i))) sub->SortTree();
}

void GDataDocument::SetKind(int32_t kind, const String* mimeType) {
    GDataDocBase::SetKind(kind);
    const std::string type = mimeType ? mimeType->toUTF8() : std::string();
    const char* extension = nullptr;
    switch (kind) {
        case GDataKindSpreadsheet:
            extension = gdataSameType(type, kGDataNativeSpreadsheet) || gdataSameType(type, kGDataSpreadsheetML)
                            ? "xlsx"
                            : "xls";
            break;
        case GDataKindWordProcessing:
            extension = gdataSameType(type, kGDataNativeDocument) || gdataSameType(type, kGDataWordprocessingML)
                            ? "docx"
                            : "doc";
            break;
        case GDataKindPresentation:
            extension = gdataSameType(type, kGDataNativePresentation) || gdataSameType(type, kGDataPresentationML)
                            ? "pptx"
                            : "ppt";
            break;
        case GDataKindPDF: extension = "pdf"; break;
        case GDataKindOther:
            if (!mimeType) setItemExtension(String::fromUTF8("").get());
            else setItemExtension(CR::GetExtensionFromMimeType(mimeType).get());
            break;
        default: break;
    }
    if (extension) setItemExtension(String::fromUTF8(extension).get());
    setItemMimeType(mimeType);
}

int32_t GDataCloudSortHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<GDataFolder>(a, b); }

Ref<GDataDocBase> GDataItemFromFile(MutableDictionary* file, StorageService* service, bool uriForEveryKind) {
    Ref<String> mimeType;
    const int32_t kind = GDataKindFromFile(file, &mimeType);
    const Ref<String> id = gdataMember(file, "id");
    Ref<GDataDocBase> item;
    if (kind == GDataKindFolder) {
        item = GDataFolder::init(service);
        item->SetKind(kind);
    } else {
        Ref<GDataDocument> document = GDataDocument::init(service);
        document->SetKind(kind, mimeType.get());
        Object* size = file ? file->objectForKey(String::fromUTF8("quotaBytesUsed").get()) : nullptr;
        if (auto* number = cast<Number>(size))
            document->setFileSize(uint64_t(std::max<int64_t>(0, number->longLongValue())));
        else if (auto* text = cast<String>(size))
            document->setFileSize(std::strtoull(text->toUTF8().c_str(), nullptr, 10));
        if (Ref<String> modified = gdataMember(file, "modifiedDate"))
            document->setModifiedTime(GDataDateFromText(modified->toUTF8()));
        item = document;
    }
    if (kind == GDataKindFolder || uriForEveryKind || (kind != GDataKindPDF && kind != GDataKindPresentation))
        item->SetURI(id.get());
    item->m_pDriveFile = Ref<MutableDictionary>(file);
    item->setItemName(gdataMember(file, "title").get());
    item->SetResourceID(id.get());
    return item;
}

}  // namespace tsr

#include "Classes/UI/UIFoundationFunctions.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Classes/OfficeFileManager.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TextServices.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr {

Ref<String> AppHomeFolder() { return String::fromUTF8(platformstore::documentsFolderParent()); }

Ref<String> TemporaryFolderPath() { return OfficeFileManager::defaultManager()->GetTemporaryFolder(); }

Ref<String> ParentFolderPath(const String* path) {
    if (!path) return String::create(std::u16string_view());
    std::u16string_view text = path->view();
    while (text.size() > 1 && text.back() == u'/') text.remove_suffix(1);
    const size_t slash = text.rfind(u'/');
    if (slash == std::u16string_view::npos) return String::create(std::u16string_view());
    return String::create(slash == 0 ? std::u16string_view(u"/") : text.substr(0, slash));
}

std::u16string_view LastPathComponent(std::u16string_view path) {
    while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

Ref<String> PathByAppendingComponent(const String* folder, std::u16string_view name) {
    std::u16string joined(folder ? folder->view() : std::u16string_view());
    if (!joined.empty() && joined.back() != u'/') joined += u'/';
    return String::create(joined + std::u16string(name));
}

Ref<Date> FileModificationDate(const String* path) {
    const Ref<Dictionary> attributes =
        OfficeFileManager::defaultManager()->fileAttributesAtPathTraverseLink(path, true);
    if (!attributes) return nullptr;
    return Ref<Date>(
        cast<Date>(attributes->objectForKey(String::literal(platformstore::kFileModificationDateKey).get())));
}

uint64_t FileSizeOfPath(const String* path) {
    const Ref<Dictionary> attributes =
        OfficeFileManager::defaultManager()->fileAttributesAtPathTraverseLink(path, true);
    if (!attributes) return 0;
    const auto* size = cast<Number>(attributes->objectForKey(String::literal(platformstore::kFileSizeKey).get()));
    return size ? static_cast<uint64_t>(size->longLongValue()) : 0;
}

namespace {

bool uniqueNameListed(const Array* names, std::u16string_view name) {
    if (!names) return false;
    for (const Ref<Object>& object : names->objects()) {
        const auto* listed = cast<String>(object.get());
        if (listed && text::EqualIgnoringCase(listed->view(), name)) return true;
    }
    return false;
}

Ref<String> uiLocalized(const char16_t* key) { return RirizoReruzu::LocalizeString(String::literal(key).get(), 0); }

}  // namespace

Ref<String> UniqueNameInList(const Array* names, const String* name) {
    std::u16string candidate = name ? std::u16string(name->view()) : std::u16string();
    if (!uniqueNameListed(names, candidate)) return String::create(candidate);
    int32_t number = 1;
    do {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "_%d_", number++);
        candidate = String::fromUTF8(prefix)->u16() + candidate;
    } while (uniqueNameListed(names, candidate));
    return String::create(candidate);
}

Ref<String> LocalizedFileSizeText(double bytes) {
    static const char16_t* const kUnits[] = {u"bytes", u"KB", u"MB", u"GB"};
    size_t unit = 0;
    double value = std::isfinite(bytes) && bytes > 0 ? bytes : 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    char number[64];
    if (unit == 0 || value >= 100 || std::fabs(value - std::round(value)) < 0.05)
        std::snprintf(number, sizeof number, "%.0f", value);
    else std::snprintf(number, sizeof number, "%.1f", value);
    std::u16string text = String::fromUTF8(number)->u16();
    for (char16_t& c : text)
        if (c == u'.') c = text::DecimalSeparator();
    return String::create(text + u" " + uiLocalized(kUnits[unit])->u16());
}

void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation) {
    const char* safePath = path ? path : "";
    const char* slash = std::strrchr(safePath, '/');
    Log("Assert failed in %s:%d, '%s', %s, %s", slash ? slash + 1 : safePath, line, condition ? condition : "",
        operation ? operation : "", safePath);
}

}  // namespace tsr

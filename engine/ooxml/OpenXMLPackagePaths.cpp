/*
 * Resolves relationship targets to rooted part names, and builds, parses and normalises such
 * names, purely as text: nothing here opens a package or keeps state between calls.
 * ResolvePartName stacks the segments of the start folder, then those of the target, and joins
 * what is left. FirstFreeNumberedName fills its format through FillNumberPlaceholder and leaves
 * the test for a taken name to the caller's callback. NumberInNumberedName works the other way,
 * from a name back to its number.
 */
#include "engine/ooxml/OpenXMLPackagePaths.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

// A scheme is letters, digits, "+", "-" and "." after a first letter, ended by ":" before any
// "/", "?" or "#".
bool packageTargetHasScheme(std::u16string_view target) {
    for (size_t i = 0; i < target.size(); ++i) {
        const char16_t c = target[i];
        if (c == u':') return i > 0;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!(letter || (i > 0 && other))) return false;
    }
    return false;
}

// Adds the segments of a "/"-separated path to the stack; false when a ".." has nothing left to
// remove.
bool pushPackagePathSegments(std::u16string_view path, std::vector<std::u16string_view>& segments) {
    while (!path.empty()) {
        const size_t slash = path.find(u'/');
        const std::u16string_view segment = path.substr(0, slash);
        // Without a further slash the segment above is the whole remainder, and the emptied path
        // ends the loop.
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        // Leading and doubled slashes give empty segments, so "/xl//a" adds just "xl" and "a".
        if (segment.empty() || segment == u".") continue;
        if (segment == u"..") {
            if (segments.empty()) return false;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    return true;
}

}  // namespace

Ref<String> OpenXMLPackagePaths::ResolvePartName(const String* startFolder, const String* target) {
    if (!target) return nullptr;
    const std::u16string_view path = target->view();
    if (packageTargetHasScheme(path)) return nullptr;
    // The segments are views into the two argument strings, which must stay alive until the name
    // is joined below.
    std::vector<std::u16string_view> segments;
    const bool fromRoot = !path.empty() && path.front() == u'/';
    // From "/xl", the target "../media/a.png" pushes "xl", removes it again and gives
    // "/media/a.png"; "/media/a.png" skips the start folder altogether.
    if (!fromRoot && startFolder && !pushPackagePathSegments(startFolder->view(), segments)) return nullptr;
    if (!pushPackagePathSegments(path, segments)) return nullptr;
    std::u16string name;
    for (const std::u16string_view segment : segments) {
        name.push_back(u'/');
        name.append(segment);
    }
    // A target ending in "/" names a folder, which no entry matches either.
    if (name.empty() || path.ends_with(u'/')) name.push_back(u'/');
    return String::create(std::move(name));
}

Ref<String> OpenXMLPackagePaths::DecodePercentEscapes(const String* name) {
    if (!name || name->view().find(u'%') == std::u16string_view::npos) return nullptr;
    const auto hexDigit = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    };
    const std::u16string_view text = name->view();
    std::string bytes;
    size_t i = 0;
    while (i < text.size()) {
        const size_t percent = std::min(text.find(u'%', i), text.size());
        // Whole runs, so that a surrogate pair is encoded as one character.
        utf::appendUTF8(bytes, text.substr(i, percent - i));
        if (percent == text.size()) break;
        // Both digits must lie inside the text: for "%4" at the end the bound fails and high
        // becomes -1, so the low digit is not read.
        const int high = percent + 2 < text.size() ? hexDigit(text[percent + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[percent + 2]) : -1;
        // One malformed escape gives up the whole name; a partly decoded one is not returned.
        if (low < 0) return nullptr;
        bytes.push_back(char((high << 4) | low));
        i = percent + 3;
    }
    // Decoded only once all bytes are collected, because one character may span several escapes:
    // "%C3%A9" is a single "é".
    return String::createFromUTF8(bytes);
}

std::u16string OpenXMLPackagePaths::EntryKey(std::u16string_view name) {
    if (!name.empty() && name.front() == u'/') name.remove_prefix(1);
    std::u16string key(name);
    for (char16_t& unit : key) unit = text::FoldCase(unit);
    return key;
}

Ref<String> OpenXMLPackagePaths::FillNumberPlaceholder(const String* format, uint32_t number) {
    if (!format) return nullptr;
    std::u16string text = format->u16();
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos) {
        const std::string digits = std::to_string(number);
        // Only the two units of "%d" are replaced; a later "%d" stays as text.
        text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
    }
    return String::create(std::move(text));
}

std::optional<uint32_t> OpenXMLPackagePaths::NumberInNumberedName(std::u16string_view name, std::u16string_view prefix,
                                                                  std::u16string_view suffix, bool ignoringCase) {
    // Demands at least one digit and keeps the subtraction below from wrapping. "sheet12.xml" with
    // "sheet" and ".xml" leaves 11 - 5 - 4 = 2 digits.
    if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
    const std::u16string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ten digits are enough for 4294967295, and even 9999999999 fits the 64-bit sum, so the range
    // test can wait until after the loop. "0" passes, "07" does not.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0')) return std::nullopt;
    uint64_t number = 0;
    for (char16_t digit : digits) {
        if (digit < u'0' || digit > u'9') return std::nullopt;
        number = number * 10 + uint64_t(digit - u'0');
    }
    if (number > UINT32_MAX) return std::nullopt;
    const std::u16string_view head = name.substr(0, prefix.size());
    const std::u16string_view tail = name.substr(name.size() - suffix.size());
    const bool equal = ignoringCase ? text::EqualIgnoringCase(head, prefix) && text::EqualIgnoringCase(tail, suffix)
                                    : head == prefix && tail == suffix;
    return equal ? std::optional<uint32_t>(uint32_t(number)) : std::nullopt;
}

Ref<String> OpenXMLPackagePaths::FirstFreeNumberedName(const String* format, uint32_t first,
                                                       const std::function<bool(const String*)>& taken) {
    if (!format) return nullptr;
    for (uint32_t n = first;; ++n) {
        Ref<String> candidate = FillNumberPlaceholder(format, n);
        // The last two conditions end the search even when the name is taken: at the largest
        // number, where ++n would wrap to 0, and when filling left the format unchanged, where
        // every number would give the same name.
        if (!taken(candidate.get()) || n == UINT32_MAX || candidate->isEqualToString(format)) return candidate;
    }
}

std::u16string OpenXMLPackagePaths::RootedPartName(const String* name) {
    if (!name) return std::u16string();
    std::u16string text(name->view());
    if (!text.starts_with(u'/')) text.insert(text.begin(), u'/');
    return text;
}

std::u16string OpenXMLPackagePaths::FolderOfPartName(std::u16string_view partName) {
    const size_t slash = partName.find_last_of(u'/');
    // The slash itself is left off, so "/a.xml" gives an empty folder, as does a name without a
    // slash.
    return std::u16string(slash == std::u16string_view::npos ? std::u16string_view() : partName.substr(0, slash));
}

std::u16string OpenXMLPackagePaths::RelationshipsPartOf(std::u16string_view partName) {
    const size_t slash = partName.find_last_of(u'/');
    const std::u16string_view file = slash == std::u16string_view::npos ? partName : partName.substr(slash + 1);
    // The empty folder of "/a.xml" still yields a rooted name, "/_rels/a.xml.rels".
    return FolderOfPartName(partName) + u"/_rels/" + std::u16string(file) + u".rels";
}

}  // namespace tsr

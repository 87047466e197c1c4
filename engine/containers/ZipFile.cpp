/*
 * Decodes zip entry names, writes single entries and finds or removes entries by path. An entry
 * decodes its name on first request and keeps the result, which the lookups then compare without a
 * leading slash and without regard to case. Lookups on the archive go through a folded-path index
 * that is brought up to date at the start of the search, so code may change the entry list
 * directly. Relative paths are first joined to a start folder and then take the same route, and
 * deletion removes whatever that lookup finds.
 */
#include "engine/containers/ZipFile.h"

#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

// Code page 437, bytes 0x80 to 0xFF: the zip format's name encoding when the UTF-8 flag is off.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The result is a view into s, so s must be non-null and outlive it. Just one slash goes: "//a"
// becomes "/a".
std::u16string_view withoutLeadingSlash(const String* s) {
    std::u16string_view v = s->view();
    if (!v.empty() && v.front() == u'/') v.remove_prefix(1);
    return v;
}

}  // namespace

Ref<String> ZipHelper::DecodeEntryName(const char* bytes, uint32_t length, bool flaggedUTF8) {
    if (!bytes || length == 0) return String::create(std::u16string());
    std::string_view raw(bytes, length);
    // Valid UTF-8 wins even without the flag, and plain ASCII names leave here too. The flag only
    // decides what happens to bytes that fail this strict decoding.
    if (auto decoded = utf::decodeUTF8(raw)) return String::create(std::move(*decoded));
    if (flaggedUTF8) return String::create(utf::decodeUTF8Lossy(raw));
    std::u16string out;
    out.reserve(length);
    // Each byte gives one unit, so the reserved length is exact. Iterating as unsigned char keeps
    // high bytes positive for the table index: 0x81 reads slot 1 and gives 0x00FC.
    for (unsigned char c : raw) out.push_back(c < 0x80 ? char16_t(c) : kCp437High[c - 0x80]);
    return String::create(std::move(out));
}

Ref<String> ZipHelper::StandardizeZipPath(const String* path) {
    if (!path) return nullptr;
    return String::create(withoutLeadingSlash(path));
}

// --- ZippedFile --------------------------------------------------------------------------

ZippedFile::ZippedFile(Ref<ZipLocalFileHeader> header, Ref<ZipFileData> data, Ref<ZipDataDescriptor> descriptor)
    : m_pZipLocalFileHeader(std::move(header)),
      m_pZipFileData(std::move(data)),
      m_pZipDataDescriptor(std::move(descriptor)) {}

String* ZippedFile::GetFilePath() {
    // Decoded once: a later change to the header's name bytes does not alter a path already made.
    // Without a header the path is empty rather than null.
    if (!m_psFilePath) {
        const ZipLocalFileHeader* h = m_pZipLocalFileHeader.get();
        m_psFilePath = h ? ZipHelper::DecodeEntryName(h->m_szFileName, h->m_usFileNameLength,
                                                      (h->m_wFlags & ZipFlag::UTF8Name) != 0)
                         : String::create(std::u16string());
    }
    return m_psFilePath.get();
}

bool ZippedFile::Write(BaseBinaryOutputStream* stream) const {
    // Header and data are both required, and this is tested before the stream is touched. A
    // failure further on stops the remaining records but leaves what was already written.
    if (!m_pZipLocalFileHeader || !m_pZipFileData) return false;
    bool ok = m_pZipLocalFileHeader->Write(stream) && m_pZipFileData->Write(stream);
    if (ok && m_pZipDataDescriptor) ok = m_pZipDataDescriptor->Write(stream);
    return ok;
}

// --- ZipFile -----------------------------------------------------------------------------

ZipFile::ZipFile() : m_pZippedFiles(MutableArray::create()) {}

ZippedFile* ZipFile::FindZippedFileInList(const String* path, const Array* list) {
    if (!path || !list) return nullptr;
    const std::u16string_view sought = withoutLeadingSlash(path);
    for (const auto& object : *list) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (!entry) continue;
        if (text::EqualIgnoringCase(withoutLeadingSlash(entry->GetFilePath()), sought)) return entry;
    }
    return nullptr;
}

namespace {

// The path as the index keys it: without its leading '/', each unit folded as EqualIgnoringCase
// compares them, so that two paths are equal ignoring case exactly when their keys are equal.
std::u16string zipFoldedPathKey(std::u16string_view path) {
    std::u16string key(path);
    for (char16_t& unit : key) unit = text::FoldCase(unit);
    return key;
}

}  // namespace

ZippedFile* ZipFile::FindZippedFile(const String* path) const {
    if (!path) return nullptr;
    const uint32_t count = m_pZippedFiles->count();
    // With five entries indexed, removing one leaves a count of four, and 5 > 4 discards the
    // index. If two more are then appended, the count is six, but position 4 now holds a different
    // object, which discards it as well.
    if (m_uiIndexedEntries > count ||
        (m_uiIndexedEntries > 0 && m_pZippedFiles->objectAtIndex(m_uiIndexedEntries - 1) != m_pLastIndexedEntry)) {
        m_entriesByFoldedPath.clear();
        m_uiIndexedEntries = 0;
    }
    for (; m_uiIndexedEntries < count; ++m_uiIndexedEntries) {
        auto* entry = dynamic_cast<ZippedFile*>(m_pZippedFiles->objectAtIndex(m_uiIndexedEntries));
        // emplace leaves an existing key alone, so the earliest of several equal paths stays the
        // answer, as in the linear search. Objects of another type get no key but still count as
        // indexed, keeping the counter in step with list positions.
        if (entry) m_entriesByFoldedPath.emplace(zipFoldedPathKey(withoutLeadingSlash(entry->GetFilePath())), entry);
    }
    m_pLastIndexedEntry = count > 0 ? m_pZippedFiles->objectAtIndex(count - 1) : nullptr;
    const auto found = m_entriesByFoldedPath.find(zipFoldedPathKey(withoutLeadingSlash(path)));
    return found == m_entriesByFoldedPath.end() ? nullptr : found->second;
}

ZippedFile* ZipFile::FindZippedFileEx(const String* startFolder, const String* relativePath) const {
    if (!startFolder) return FindZippedFile(relativePath);
    // A path that climbs too far resolves to null, which the lookup answers with null.
    Ref<String> resolved = GetAbsolutePathFromStartAndRelativePath(startFolder, relativePath);
    return FindZippedFile(resolved.get());
}

void ZipFile::DeleteZippedFile(const String* path) {
    ZippedFile* entry = FindZippedFile(path);
    if (!entry) return;
    // Removal goes by identity, so another entry with the same path stays and becomes the next
    // match.
    const int64_t index = m_pZippedFiles->indexOfObjectIdenticalTo(entry);
    if (index >= 0) m_pZippedFiles->removeObjectAtIndex(uint32_t(index));
}

Ref<String> ZipFile::GetAbsolutePathFromStartAndRelativePath(const String* startFolder, const String* relativePath) {
    std::u16string_view rel = relativePath ? relativePath->view() : std::u16string_view();
    // A relative path that begins with '/' is already absolute and ignores the start folder.
    if (!rel.empty() && rel.front() == u'/') return String::create(rel);
    const bool hasStart = startFolder != nullptr;
    std::u16string start = hasStart ? startFolder->u16() : std::u16string();
    // From "/xl/worksheets", "../media/a.png" cuts the start to "/xl" and yields
    // "/xl/media/a.png". Only leading "../" segments are resolved. With no start folder they are
    // just dropped, so "../a" gives "/a".
    while (rel.starts_with(u"../")) {
        if (hasStart) {
            const size_t slash = start.rfind(u'/');
            // Climbing above the root names no part of the package.
            if (slash == std::u16string::npos) return nullptr;
            start.erase(slash);
        }
        rel.remove_prefix(3);
    }
    start.push_back(u'/');
    start.append(rel);
    return String::create(std::move(start));
}

Ref<String> ZipFile::GetRelativePathFromAbsolutePath(const String*, const String*) { return nullptr; }

}  // namespace tsr

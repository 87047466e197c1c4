#pragma once
// Names inside an XML office package: where a relationship's target points, and the numbered part
// and file names that new parts are given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr::OpenXMLPackagePaths {

// The part name ("/folder/name") that a target names, read as a URI reference against the start
// folder ("/xl", or empty or null for the package root): a target beginning with "/" is taken from
// the root, "." segments are dropped and each ".." removes the segment before it wherever it
// stands. Null for a null target, a target with a URI scheme ("http:", "file:" ...), and a target
// that climbs above the root: none of these names a part of the package.
Ref<String> ResolvePartName(const String* startFolder, const String* target);

// The name with its "%XX" escapes decoded as UTF-8 bytes; null when it holds none, or when an
// escape is malformed or the bytes are no UTF-8.
Ref<String> DecodePercentEscapes(const String* name);

// An entry name as the archive's look-up compares it (ZipFile::FindZippedFile): one leading "/"
// off and every unit case-folded, so that equal keys are the names it takes for one entry. For
// indexes of a package's many entries, where the archive's own look-up walks its list.
std::u16string EntryKey(std::u16string_view name);

// The format with its first "%d" replaced by the decimal number; a format without one is copied.
// Formats are never handed to printf: they may come from outside.
Ref<String> FillNumberPlaceholder(const String* format, uint32_t number);
// The number that fills a format's first "%d" to give the name, when one does: the prefix and
// suffix are the format's text around it, equal to the name's (ignoring case if asked), and the
// digits between are the number as FillNumberPlaceholder writes it (no leading zeros).
std::optional<uint32_t> NumberInNumberedName(std::u16string_view name, std::u16string_view prefix,
                                             std::u16string_view suffix, bool ignoringCase);
// The format filled with first, first + 1, ... until a name is not taken. A format without a
// placeholder gives its one name, taken or not. Null for a null format.
Ref<String> FirstFreeNumberedName(const String* format, uint32_t first,
                                  const std::function<bool(const String* candidate)>& taken);

// --- part names as written from the root: "/xl/worksheets/sheet1.xml"
// The name with a leading "/" (empty for null).
std::u16string RootedPartName(const String* name);
// "/xl/worksheets" of "/xl/worksheets/sheet1.xml"; empty at the root.
std::u16string FolderOfPartName(std::u16string_view partName);
// "/xl/worksheets/_rels/sheet1.xml.rels" of "/xl/worksheets/sheet1.xml".
std::u16string RelationshipsPartOf(std::u16string_view partName);

}  // namespace tsr::OpenXMLPackagePaths

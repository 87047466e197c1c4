#pragma once
// The prefixes a package's readers look for. A part may bind a namespace to any prefix it likes
// ("ns0:", or the default namespace), and a reader that matches names as written would see an
// empty part. A reader either asks which prefix the part's root binds to the namespace (as the
// workbook reader does for its few elements), or, as the word-processing reader does (it names
// its elements in hundreds of places), has each part it parses renamed to the prefixes it knows,
// once, after the parse: the namespaces are found the same way, by what the root binds.
#include <span>
#include <string_view>


namespace tsr {

class XMLDocument;

struct OpenXMLHousePrefix {
    std::u16string_view uri;
    std::u16string_view prefix;
};

namespace OpenXMLNamespaces {

// Renames the elements and attributes of the tree whose prefix the root binds to one of the
// namespaces to that namespace's house prefix, and the root's declaration with them (the default
// namespace's elements too; attributes without a prefix are in no namespace and keep their name).
// A namespace whose house prefix the root binds to another one is left as it is, and so is a
// subtree that declares either prefix again. Returns whether anything was renamed.
bool UseHousePrefixes(XMLDocument* document, std::span<const OpenXMLHousePrefix> house);

}  // namespace OpenXMLNamespaces
}  // namespace tsr

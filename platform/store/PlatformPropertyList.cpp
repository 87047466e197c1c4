/*
 * Converts the foundation objects to libplist nodes and back, and reads and writes the XML form.
 * On the way out, a check walks the whole value before the first node is made, so the builder can
 * assume fit input and needs no failure path. On the way in, the raw text is scanned for nesting
 * before the library parses it, and node kinds with no counterpart become null. Nodes are owned by
 * hand: a node made or parsed here is freed by its holder until a dictionary takes it over.
 */
#include "platform/store/PlatformPropertyList.h"

#include <plist/plist.h>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

namespace tsr::platformstore {
namespace {

// Deep enough for any setting, shallow enough that neither the library's recursive parser nor ours
// runs out of stack on a hostile file.
constexpr int kPropertyListMaxDepth = 200;

// Applied to dictionary keys as well as to values, since both reach the library through c_str().
bool plistTextIsStorable(const String* text) { return text->view().find(u'\0') == std::u16string_view::npos; }

// The range test is on the floored value, the same one the builder casts to int32_t, so the cast
// cannot overflow: 2147483647.9 floors to 2147483647 and passes, 2147483648.0 does not. A NaN
// fails both comparisons and is refused.
bool plistDateIsStorable(const Date* date) {
    const double seconds = std::floor(date->timeIntervalSinceReferenceDate());
    return seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max();
}

// One unfit element, at whatever depth, refuses the whole value, so a container is never stored
// with parts missing. A null object counts as unfit too. The depth starts at 0 for the outermost
// value and grows by one per container.
bool plistValueCheck(const Object* object, int depth) {
    if (!object || depth > kPropertyListMaxDepth) return false;
    if (auto* text = cast<const String>(object)) return plistTextIsStorable(text);
    if (cast<const Number>(object) || cast<const Data>(object)) return true;
    if (auto* date = cast<const Date>(object)) return plistDateIsStorable(date);
    if (auto* array = cast<const Array>(object)) {
        for (uint32_t i = 0; i < array->count(); ++i)
            if (!plistValueCheck(array->objectAtIndex(i), depth + 1)) return false;
        return true;
    }
    if (auto* dictionary = cast<const Dictionary>(object)) {
        for (const auto& [key, value] : dictionary->entries()) {
            auto* name = cast<const String>(key.get());
            if (!name || !plistTextIsStorable(name) || !plistValueCheck(value.get(), depth + 1)) return false;
        }
        return true;
    }
    return false;
}

// The object must have passed plistValueCheck: nulls, depth, date range and key types are not
// tested again, and what matches none of the earlier casts is taken to be a dictionary. The caller
// owns the returned node.
plist_t plistNodeFromChecked(const Object* object) {
    if (auto* text = cast<const String>(object)) return plist_new_string(text->toUTF8().c_str());
    if (auto* number = cast<const Number>(object)) {
        switch (number->kind()) {
            case Number::Kind::Boolean: return plist_new_bool(number->boolValue() ? 1 : 0);
            case Number::Kind::Double: return plist_new_real(number->doubleValue());
            // The library keeps the bits and writes an 8-byte integer signed.
            case Number::Kind::Integer: return plist_new_uint(static_cast<uint64_t>(number->longLongValue()));
        }
    }
    if (auto* data = cast<const Data>(object))
        return plist_new_data(reinterpret_cast<const char*>(data->bytes()), data->length());
    // Floor rather than a plain cast, which would round towards zero: -0.5 becomes -1, not 0, so
    // dates before the reference date round the same way as later ones.
    if (auto* date = cast<const Date>(object))
        // The XML form keeps whole seconds.
        return plist_new_date(static_cast<int32_t>(std::floor(date->timeIntervalSinceReferenceDate())), 0);
    // Each child is handed to its parent as it is made, so freeing the outermost node frees the
    // whole tree.
    if (auto* array = cast<const Array>(object)) {
        plist_t node = plist_new_array();
        for (uint32_t i = 0; i < array->count(); ++i)
            plist_array_append_item(node, plistNodeFromChecked(array->objectAtIndex(i)));
        return node;
    }
    auto* dictionary = cast<const Dictionary>(object);
    plist_t node = plist_new_dict();
    for (const auto& [key, value] : dictionary->entries())
        plist_dict_set_item(node, cast<const String>(key.get())->toUTF8().c_str(), plistNodeFromChecked(value.get()));
    return node;
}

// Reads the node without taking it over; the caller still frees it. Null comes back for a missing
// node, a kind not listed here, or one nested too deep.
Ref<Object> plistObjectFromNode(plist_t node, int depth) {
    if (!node || depth > kPropertyListMaxDepth) return nullptr;
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return String::fromUTF8(std::string_view(text ? text : "", text ? length : 0));
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return Number::withBool(value != 0);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // The library keeps every integer in 64 bits; a negative one is stored as its two's complement.
            return Number::withInt(static_cast<int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return Number::withDouble(value);
        }
        case PLIST_DATE: {
            int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            // The fraction is kept when the node has one: 10 seconds and 500000 microseconds give
            // 10.5.
            return Date::withTimeIntervalSinceReferenceDate(seconds + microseconds / 1e6);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return Data::create(bytes, bytes ? length : 0);
        }
        case PLIST_ARRAY: {
            Ref<MutableArray> array = MutableArray::create();
            const uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) {
                Ref<Object> item = plistObjectFromNode(plist_array_get_item(node, i), depth + 1);
                // An element that cannot be converted is left out and the rest are kept, so later
                // elements move down: if the second of three fails, the third ends up at index 1.
                if (item) array->addObject(std::move(item));
            }
            return array;
        }
        case PLIST_DICT: {
            Ref<MutableDictionary> dictionary = MutableDictionary::create();
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            // The library hands out a copy of each key, which is freed here, while the value still
            // belongs to the dictionary and must not be. A null key marks the end.
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, &key, &value);
                if (!key) break;
                Ref<Object> item = plistObjectFromNode(value, depth + 1);
                if (item) dictionary->setObjectForKey(std::move(item), String::fromUTF8(key));
                std::free(key);
            }
            // The iterator is a separate allocation of the library's, not part of the node, so
            // freeing the dictionary would not release it.
            std::free(iter);
            return dictionary;
        }
        default: return nullptr;
    }
}

// The deepest nesting of arrays and dictionaries the text opens, without parsing it: the library's
// parser recurses once per level.
bool plistNestingIsShallow(std::string_view bytes) {
    // Counts the containers open at this point in the text. For "<dict><array/></dict>" it goes 1,
    // stays 1 at the self-closed array, and returns to 0.
    int depth = 0;
    for (size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        const std::string_view rest = bytes.substr(at + 1);
        const bool closing = rest.starts_with('/');
        const std::string_view name = closing ? rest.substr(1) : rest;
        // A prefix test, so a tag is counted whatever follows its name, be it ">", a space or
        // "/>". Other tags do not nest containers and are passed over.
        if (!name.starts_with("array") && !name.starts_with("dict")) continue;
        const size_t end = rest.find('>');
        // In "<array/>" the character before the ">" is a slash: the element opens and closes at
        // once and must not raise the depth, as no closing tag will lower it again.
        const bool empty = end != std::string_view::npos && end > 0 && rest[end - 1] == '/';
        if (closing) --depth;
        else if (!empty && ++depth > kPropertyListMaxDepth) return false;
    }
    return true;
}

// Copies a scalar value into a scalar node, which takes the value's type; false when either is a
// container (or of a kind the store never writes), which the node cannot become or stop being.
bool plistCopyScalarInto(plist_t target, plist_t value) {
    // The target's kind is settled before anything is written, so a false return leaves the target
    // as it was and the caller can still replace the node.
    const plist_type targetKind = plist_get_node_type(target);
    if (targetKind == PLIST_ARRAY || targetKind == PLIST_DICT || targetKind == PLIST_KEY || targetKind == PLIST_UID ||
        targetKind == PLIST_NONE)
        return false;
    // The value is only read and stays the caller's to free. The setters change the target's type
    // along with its content, so a string node can become an integer node in place.
    switch (plist_get_node_type(value)) {
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(value, &length);
            plist_set_string_val(target, text ? text : "");
            return true;
        }
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(value, &flag);
            plist_set_bool_val(target, flag);
            return true;
        }
        case PLIST_UINT: {
            uint64_t number = 0;
            plist_get_uint_val(value, &number);
            plist_set_uint_val(target, number);
            return true;
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(value, &number);
            plist_set_real_val(target, number);
            return true;
        }
        case PLIST_DATE: {
            int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(value, &seconds, &microseconds);
            plist_set_date_val(target, seconds, microseconds);
            return true;
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(value, &length);
            plist_set_data_val(target, bytes ? bytes : "", bytes ? length : 0);
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool IsPropertyListValue(const Object* object) { return plistValueCheck(object, 0); }

// Checks the whole value first, so a refusal leaves no half-built tree to free.
PropertyListNode NewPropertyListNode(const Object* object) {
    return IsPropertyListValue(object) ? plistNodeFromChecked(object) : nullptr;
}

Ref<Object> ObjectFromPropertyListNode(PropertyListNode node) {
    return plistObjectFromNode(static_cast<plist_t>(node), 0);
}

// Frees the node with everything under it; null is accepted, so a failed conversion can be passed
// straight in.
void FreePropertyListNode(PropertyListNode node) {
    if (node) plist_free(static_cast<plist_t>(node));
}

PropertyListNode ParsePropertyListDictionary(std::string_view bytes) {
    // The size is tested because the library takes a 32-bit length, and the cast below would
    // otherwise cut a larger one short. The nesting scan has to come before the parse, whose
    // recursion it bounds.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() || !plistNestingIsShallow(bytes))
        return nullptr;
    plist_t root = nullptr;
    // The result code is not needed: root starts null and is tested instead.
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // A well-formed list with another root, such as an array, is freed here and reported as null,
    // so callers can use a non-null result as a dictionary without asking its type.
    if (root && plist_get_node_type(root) != PLIST_DICT) {
        plist_free(root);
        root = nullptr;
    }
    return root;
}

// Copies the library's buffer into a string and gives the buffer back. When no XML was produced
// the result is empty.
std::string PropertyListToXML(PropertyListNode node) {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(node), &xml, &length);
    std::string text(xml ? xml : "", xml ? length : 0);
    plist_to_xml_free(xml);
    return text;
}

PropertyListNode NewPropertyListDictionary() { return plist_new_dict(); }

PropertyListNode PropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key) {
    return dictionary ? plist_dict_get_item(static_cast<plist_t>(dictionary), key.c_str()) : nullptr;
}

// The item must not be used after the call, since it may already be freed. A null item leaves the
// key as it was; removing a key has its own function.
void SetPropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key, PropertyListNode item) {
    if (!dictionary || !item) return;
    // Borrowed from the dictionary. When both old and new are scalars this node stays in place
    // with new content; otherwise the dictionary replaces it.
    auto* old = static_cast<plist_t>(PropertyListDictionaryItem(dictionary, key));
    // Replacing a key's node costs libplist a walk of the whole dictionary (a thousandth of a
    // second a key at 10,000 keys); a value that is not a container is copied into the old node.
    if (old && plistCopyScalarInto(old, static_cast<plist_t>(item))) {
        // Only the content was copied, so the item never joined the dictionary and has to be freed
        // here.
        plist_free(static_cast<plist_t>(item));
        return;
    }
    plist_dict_set_item(static_cast<plist_t>(dictionary), key.c_str(), static_cast<plist_t>(item));
}

// Removing a key that is absent does nothing.
void RemovePropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key) {
    if (PropertyListDictionaryItem(dictionary, key))
        plist_dict_remove_item(static_cast<plist_t>(dictionary), key.c_str());
}

}  // namespace tsr::platformstore

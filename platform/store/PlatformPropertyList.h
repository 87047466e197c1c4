#pragma once
// Property-list values between the foundation objects and libplist's nodes, and the XML form of a
// settings file. Only strings, numbers, booleans, dates, data, arrays and dictionaries keyed by
// strings are property-list values; anything else, a text holding a NUL (which the C strings of
// the library would cut short) or a date whose whole seconds do not fit 32 bits (the library's
// date) is not, and converts to nothing.
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

namespace tsr::platformstore {

// libplist's node handle, kept out of this header.
using PropertyListNode = void*;

bool IsPropertyListValue(const Object* object);
// A new node the caller frees with FreePropertyListNode; null for what is not a property-list value.
PropertyListNode NewPropertyListNode(const Object* object);
// A new object for a node; null for a node of a kind the settings never hold (a UID of the binary
// form). An integer above the signed 64-bit range reads as a double.
Ref<Object> ObjectFromPropertyListNode(PropertyListNode node);
void FreePropertyListNode(PropertyListNode node);

// The dictionary an XML property list holds; null when the bytes are not one (not XML, a root of
// another kind, nesting deeper than the store ever writes).
PropertyListNode ParsePropertyListDictionary(std::string_view bytes);
std::string PropertyListToXML(PropertyListNode node);

PropertyListNode NewPropertyListDictionary();
// Borrowed; null when absent.
PropertyListNode PropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key);
// Takes the item over, freeing what the key held before.
void SetPropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key, PropertyListNode item);
void RemovePropertyListDictionaryItem(PropertyListNode dictionary, const std::string& key);

}  // namespace tsr::platformstore

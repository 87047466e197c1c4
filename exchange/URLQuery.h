#pragma once
// The query codec of the secure exchange: escaping texts for a URL and back, and writing and
// reading a URL's query as attributes. Pure functions; absent inputs give absent results.
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/services/URL.h"

namespace tsr::NSURL {

// Only ASCII letters, digits and "-", "._~" stay; every other character becomes the "%XX" escapes
// (upper-case hexadecimal) of its UTF-8 bytes. Null for null, and for a text holding a lone
// surrogate, which has no UTF-8 form.
Ref<String> urlEncode(const String* text);
// "+" is a space; then the escapes are replaced by their bytes, read as UTF-8. Null for null, for
// a malformed escape ("%4", "%zz") and for bytes that are not UTF-8 ("%FF").
Ref<String> urlDecode(const String* text);
// "?" and the pairs key=value joined by "&", in the set's own order, both sides escaped; a pair
// whose key or value cannot be escaped is left out. Null for a null or empty set; the empty text
// when every pair was left out. Texts are their own text form, true and false "1" and "0", other
// numbers their decimal text.
Ref<String> queryStringForAttributes(const Dictionary* attributes);
// The URL's query as a dictionary of texts: components split at "&", each at its first "=";
// components without "=" are skipped; keys are always decoded, values only when asked (else kept
// as written, escapes and "+" included); a component that does not decode is skipped; the last of
// a repeated key wins. Never null.
Ref<MutableDictionary> extractQueryAttributes(const URL* url, bool decodeValues);

// The text form of an attribute key or value as queryStringForAttributes writes it (null for an
// object without one).
Ref<String> attributeTextForm(const Object* object);

}  // namespace tsr::NSURL

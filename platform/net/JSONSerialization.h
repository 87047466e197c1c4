#pragma once
// JSON to and from the project's objects: objects become dictionaries (keys in the text's order),
// arrays arrays, strings strings, numbers numbers (integers that fit 64 bits as integers, the rest
// as doubles), true and false boolean numbers, null the null object.
#include <cstddef>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

namespace JSONSerialization {

// Arrays and objects nest at most this deep; deeper text is refused rather than risk the stack.
constexpr size_t kMaximumDepth = 512;

// The object the UTF-8 text holds; null with the reason in error for text that is not JSON, is
// nested too deeply or holds a string that is not UTF-8.
Ref<Object> JSONObjectWithData(const Data* data, std::string* error = nullptr);
Ref<Object> JSONObjectWithBytes(const void* bytes, size_t length, std::string* error = nullptr);
// The same with nesting bounded by maximumDepth (at most kMaximumDepth); tooDeep, when given, tells
// that refusal apart from the others. The bound is kept as the text is read, in the one pass.
Ref<Object> JSONObjectWithBytes(const void* bytes, size_t length, size_t maximumDepth, std::string* error,
                                bool* tooDeep);

// The JSON text of an object made of the kinds above; null with the reason in error for any other
// object, a dictionary key that is not a string, a number that is not finite, or nesting deeper
// than kMaximumDepth.
Ref<Data> dataWithJSONObject(const Object* object, std::string* error = nullptr);
// The same as a string of UTF-8, empty on failure.
std::string stringWithJSONObject(const Object* object, std::string* error = nullptr);
// The same laid out for reading: one member or element a line, indented by two spaces a level.
std::string prettyStringWithJSONObject(const Object* object, std::string* error = nullptr);

}  // namespace JSONSerialization

}  // namespace tsr

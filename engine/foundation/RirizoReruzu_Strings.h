#pragma once
// RirizoReruzu: the null marker test and string construction, access and editing.
//
// Conventions shared by every RirizoReruzu family:
//  - IsNull is the one null test: true for nullptr and for Null::null().
//  - ...Safe accepts a null main argument and answers 0, false, empty or null.
//  - An access ending in an underscore checks nothing (the caller guarantees a real object
//    and a valid index); an edit ending in an underscore works through an ObjectRef holder and
//    first creates the held string or array when the holder is empty.
//  - Do... edits a mutable string given directly; a null target is left alone.
//  - ...Literal takes constant program text: only nullptr counts as absent.
//  - Results of new..., Create..., Copy... and the other constructors come back as Ref<> owned
//    by the caller; ...TakingOwnership, ...AndRelease and ...WithRelease take their string
//    argument by value (callers std::move it in).
// Lengths, indexes and counts are UTF-16 code units; searches answer -1 for not found.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"

namespace tsr {
class ObjectRef;
class UnitTestHelper;
}  // namespace tsr

namespace tsr::RirizoReruzu {

bool IsNull(const Object* object);

// --- construction ---------------------------------------------------------
// A new mutable copy; for a null string a new empty one when makeEmpty, else null.
Ref<MutableString> CopyAndMakeMutable(const String* string, bool makeEmpty);
Ref<MutableString> CopyAndMakeMutableLiteral(const String* string, bool makeEmpty);
Ref<MutableString> MakeMutableAndRelease(Ref<String> string);
// A new immutable copy. An empty string (or a null one with makeEmpty) gives the shared empty
// string itself; a null one without makeEmpty gives null. reserved is not used (callers pass -1).
Ref<String> newStringWithString(const String* string, bool makeEmpty, int32_t reserved);
Ref<String> newStringWithStringLiteral(const String* string, bool makeEmpty, int32_t reserved);
// length bytes at bytes + offset. Encoding::Unicode and Encoding::UTF16LittleEndian read
// length / 2 little-endian units with no byte-order-mark handling; any other encoding goes
// through the platform decoder and gives null when it rejects the bytes.
Ref<String> newStringWithBytes(const void* bytes, uint32_t offset, uint32_t length, StringEncoding encoding);
Ref<String> StringWithChars(const char* bytes, uint32_t offset, uint32_t length);  // ASCII
Ref<String> StringWithTChars(const char16_t* units, uint32_t offset, uint32_t count);  // offset, count in units
Ref<String> StringWithChar(char16_t character);
Ref<MutableString> MutableStringWithChar(char16_t character);
// The shared empty string, created on first use.
Ref<String> GetEmptyString();
// Drops the class's reference; holders of the old one keep it, the next call makes a new one.
void ReleaseEmptyString();
Ref<MutableString> CreateEmptyMutableString();

// --- length and character access -------------------------------------------
uint32_t GetLength_(const String* string);  // a null string throws "NSInvalidArgumentException"
uint32_t GetLengthSafe(const String* string);
bool IsEmpty_(const String* string);
bool IsEmptySafe(const String* string);
// True when some unit is U+0100 or above.
bool IsUnicode(const String* string);
char16_t GetAt_(const String* string, uint32_t index);  // out of range throws "NSRangeException"
char16_t GetAtSafe(const String* string, uint32_t index);

// --- editing a mutable string given directly ---------------------------------
void DoSetString(MutableString* target, const String* source);  // a null source empties target
void SetString(MutableString* target, const String* source);
void SetStringLiteral(MutableString* target, const String* literal);
void DoEmptyString(MutableString* target);
void DoAppendString(MutableString* target, const String* source);
void DoAppendStringLiteral(MutableString* target, const String* literal);
void DoPrependString(MutableString* target, const String* source);
void DoAppendChar(MutableString* target, char16_t character);
void DoPrependChar(MutableString* target, char16_t character);

// --- editing through a holder -------------------------------------------------
// An empty holder first receives a new empty mutable string. A holder that holds an immutable
// string receives a mutable copy of it before the edit (the original is never changed).
void SetStringEx_(ObjectRef* holder, const String* source);
void SetStringExLiteral_(ObjectRef* holder, const String* literal);
void EmptyString_(ObjectRef* holder);
void AppendString_(ObjectRef* holder, const String* source);
void AppendStringLiteral_(ObjectRef* holder, const String* literal);
void PrependString_(ObjectRef* holder, const String* source);
void PrependStringLiteral_(ObjectRef* holder, const String* literal);
void AppendChar_(ObjectRef* holder, char16_t character);
void PrependChar_(ObjectRef* holder, char16_t character);

// --- substrings and ranges ---------------------------------------------------
// Indexes past the end are lowered to the length; null strings give null.
Ref<MutableString> SubStringFromIndex(const String* string, uint32_t index);
Ref<MutableString> SubStringToIndex(const String* string, uint32_t index);
Ref<MutableString> Mid(const String* string, uint32_t start, uint32_t count);
void SubStringMutableFromIndex(MutableString* target, uint32_t index);
void SubStringMutableToIndex(MutableString* target, uint32_t index);
void MidMutable(MutableString* target, uint32_t start, uint32_t count);
// The range must lie inside the string ("NSRangeException" otherwise).
void DeleteCharactersInRange(MutableString* target, uint32_t start, uint32_t count);
// count is lowered to what is left after start; a null replacement deletes; a start at or
// past the end appends the replacement.
void ReplaceCharactersInRange(MutableString* target, uint32_t start, uint32_t count, const String* replacement);

// --- UTF-16 buffers ----------------------------------------------------------
// 2 * length + 2 bytes from SafeMalloc: the units and a zero unit. The caller frees them.
uint8_t* GetBuffer(const String* string);
char16_t* GetTCharBuffer(const String* string);
// Write the units and a zero unit into a buffer of capacity bytes and return the bytes written
// (2 * length + 2 when it all fits). Never writes past capacity: a short buffer receives as many
// whole units as fit before the zero unit; a buffer under 2 bytes receives nothing (result 0).
uint32_t StringToBuffer(const String* string, uint8_t* buffer, uint32_t capacity);
uint32_t StringToTCharBuffer(const String* string, char16_t* units, uint32_t capacity);

// --- other ---------------------------------------------------------------------
// The application's text for key. There are no translation tables yet, so every key comes
// back as itself (an absent key as the empty string). reserved is not used.
Ref<String> LocalizeString(const String* key, int32_t reserved);
// A hexadecimal dump: per line the offset, the bytes in hex and the bytes as characters.
Ref<MutableString> BinaryToString(const uint8_t* bytes, uint32_t length);
Ref<MutableString> BinaryToStringEx(const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maxLines);
bool Verify(bool value, bool condition);
void Verify_(bool condition, const char* message);
void ReportError(const char* message);

// Built-in self-test entries: testTest runs Test with a new harness. The string checks live in
// the unit tests, so the entries register nothing.
void testTest();
void Test(UnitTestHelper* helper);
void TestFindUnquotedChar(UnitTestHelper* helper);
void TestReplace(UnitTestHelper* helper);
void TestTrimString(UnitTestHelper* helper);
void TestCompareDoublesWithDP(UnitTestHelper* helper);

}  // namespace tsr::RirizoReruzu

/*
 * Checks the string helpers in RirizoReruzu: null tests, copies, edits, substrings, raw buffers,
 * hex dumps and decoding of bytes. Edits come in two forms, one that works directly on a
 * MutableString and one that works through an ObjectRef holder and creates or replaces the string
 * when needed. Many checks compare pointers and not text, because it matters whether a call
 * returns the shared empty string, the same object or a new copy. The shared empty string is
 * process-wide and can be released and made anew, so a pointer to it is only comparable until the
 * next release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

// Empty is not null: an empty string, an empty array and the number 0 all count as real objects,
// while the Null marker object counts as null just like nullptr.
TEST(RirizoReruzuStrings, IsNullForNullptrAndMarkerOnly) {
    EXPECT_TRUE(RR::IsNull(nullptr));
    EXPECT_TRUE(RR::IsNull(Null::null()));
    EXPECT_FALSE(RR::IsNull(u""_s));
    EXPECT_FALSE(RR::IsNull(MutableArray::create()));
    EXPECT_FALSE(RR::IsNull(Number::withInt(0)));
}

TEST(RirizoReruzuStrings, SharedEmptyStringIdentity) {
    // This reference keeps the old object alive past the release below. Had it been freed, the new
    // empty string might land at the same address and the EXPECT_NE would prove nothing.
    Ref<String> shared = RR::GetEmptyString();
    EXPECT_EQ(RR::GetEmptyString().get(), shared.get());
    EXPECT_EQ(RR::newStringWithString(u""_s, false, -1).get(), shared.get());
    EXPECT_EQ(RR::newStringWithString(MutableString::create(), false, -1).get(), shared.get());
    // The second argument decides what null turns into: the shared empty string for true, null for
    // false. Empty input gives the shared string even with false.
    EXPECT_EQ(RR::newStringWithString(nullptr, true, -1).get(), shared.get());
    EXPECT_EQ(RR::newStringWithStringLiteral(nullptr, true, -1).get(), shared.get());
    EXPECT_EQ(RR::newStringWithString(nullptr, false, -1), nullptr);

    // After a release the old object stays valid for its holders and a new one is made.
    RR::ReleaseEmptyString();
    EXPECT_TRUE(shared->empty());
    Ref<String> fresh = RR::GetEmptyString();
    EXPECT_NE(fresh.get(), shared.get());
    // Functions that hand out the empty string must pick up the new object after a release and not
    // hold on to the old one.
    EXPECT_EQ(RR::newStringWithString(nullptr, true, -1).get(), fresh.get());
}

TEST(RirizoReruzuStrings, CopiesAreIndependent) {
    auto source = MutableString::create(u"abc");
    Ref<String> copy = RR::newStringWithString(source, false, -1);
    EXPECT_FALSE(copy->isMutable());
    // The source is changed after the copy was made, which would show if the two shared their
    // text.
    source->append(u"d");
    EXPECT_EQ(copy->u16(), u"abc");

    Ref<MutableString> mutableCopy = RR::CopyAndMakeMutable(copy, false);
    mutableCopy->append(u"x");
    EXPECT_EQ(copy->u16(), u"abc");
    EXPECT_EQ(mutableCopy->u16(), u"abcx");
    // As with newStringWithString, the flag chooses between null and an empty string for null
    // input.
    EXPECT_EQ(RR::CopyAndMakeMutable(nullptr, false), nullptr);
    EXPECT_TRUE(RR::CopyAndMakeMutable(nullptr, true)->empty());
    EXPECT_TRUE(RR::CopyAndMakeMutableLiteral(nullptr, true)->isMutable());
    EXPECT_EQ(RR::MakeMutableAndRelease(u"q"_s)->u16(), u"q");
    // There is no flag here: null always becomes an empty mutable string.
    EXPECT_TRUE(RR::MakeMutableAndRelease(nullptr)->empty());

    EXPECT_EQ(RR::StringWithChar(u'z')->u16(), u"z");
    EXPECT_FALSE(RR::StringWithChar(u'z')->isMutable());
    EXPECT_TRUE(RR::MutableStringWithChar(u'z')->isMutable());
    EXPECT_TRUE(RR::CreateEmptyMutableString()->empty());
}

// The names ending in Safe answer 0, or true for emptiness, on null or a bad index. GetAt_ throws
// for a bad index and GetLength_ throws for null. Index 3 of "abc" equals the length and is
// already out of range.
TEST(RirizoReruzuStrings, LengthAndCharacterAccess) {
    auto abc = u"abc"_s;
    EXPECT_EQ(RR::GetLength_(abc), 3u);
    EXPECT_EQ(RR::GetLengthSafe(nullptr), 0u);
    EXPECT_TRUE(RR::IsEmptySafe(nullptr));
    EXPECT_TRUE(RR::IsEmpty_(u""_s));
    EXPECT_FALSE(RR::IsEmptySafe(abc));
    EXPECT_EQ(RR::GetAt_(abc, 1), u'b');
    EXPECT_EQ(RR::GetAtSafe(abc, 3), 0);
    EXPECT_EQ(RR::GetAtSafe(nullptr, 0), 0);
    EXPECT_THROW(RR::GetAt_(abc, 3), Exception);
    EXPECT_THROW(RR::GetLength_(nullptr), Exception);

    // The limit is U+00FF: text made up only of units up to that value is not counted as Unicode,
    // and one unit of U+0100 is enough to change the answer. Null gives false.
    EXPECT_FALSE(RR::IsUnicode(nullptr));
    EXPECT_FALSE(RR::IsUnicode(u"caf\u00e9\u00ff"_s));
    EXPECT_TRUE(RR::IsUnicode(u"x\u0100"_s));
}

// Each edit changes the target in place. The first four turn "mid" into "mid+", "-mid+", "-mid+>"
// and "<-mid+>", and the null arguments after them must add nothing.
TEST(RirizoReruzuStrings, DirectEdits) {
    auto target = MutableString::create(u"mid");
    RR::DoAppendString(target, u"+"_s);
    RR::DoPrependString(target, u"-"_s);
    RR::DoAppendChar(target, u'>');
    RR::DoPrependChar(target, u'<');
    RR::DoAppendString(target, nullptr);
    RR::DoPrependString(target, nullptr);
    RR::DoAppendStringLiteral(target, nullptr);
    EXPECT_EQ(target->u16(), u"<-mid+>");
    // Appending a string to itself must read the text before it grows.
    RR::DoAppendString(target, target);
    EXPECT_EQ(target->u16(), u"<-mid+><-mid+>");
    RR::SetStringLiteral(target, u"lit"_s);
    EXPECT_EQ(target->u16(), u"lit");
    // Setting null empties the target, whereas appending or prepending null leaves it as it was.
    RR::SetString(target, nullptr);
    EXPECT_TRUE(target->empty());
    RR::DoSetString(target, u"again"_s);
    RR::DoEmptyString(target);
    EXPECT_TRUE(target->empty());
    RR::DoAppendString(nullptr, u"ignored"_s);  // a null target is left alone
}

TEST(RirizoReruzuStrings, HolderEdits) {
    {
        ObjectRef holder;
        // Even a null argument fills an empty holder: it gets an empty mutable string, so callers
        // can use MutableStr() after any of these edits.
        RR::PrependString_(&holder, nullptr);
        ASSERT_NE(holder.MutableStr(), nullptr);
        EXPECT_TRUE(holder.MutableStr()->empty());
    }
    {
        ObjectRef holder;
        // The first edit creates the string, and later ones extend it from either end: "a", "ab",
        // "0ab", "0abcd", "<0abcd", "<0abcd>" and finally "[<0abcd>".
        RR::AppendChar_(&holder, u'a');
        EXPECT_EQ(holder.MutableStr()->u16(), u"a");
        RR::AppendChar_(&holder, u'b');
        RR::PrependChar_(&holder, u'0');
        RR::AppendString_(&holder, u"cd"_s);
        RR::PrependString_(&holder, u"<"_s);
        RR::AppendStringLiteral_(&holder, u">"_s);
        RR::PrependStringLiteral_(&holder, u"["_s);
        EXPECT_EQ(holder.MutableStr()->u16(), u"[<0abcd>");
        // Setting new text must reuse the mutable string already held. Anyone else who holds that
        // object sees the change, also when null empties it.
        MutableString* same = holder.MutableStr();
        RR::SetStringEx_(&holder, u"set"_s);
        EXPECT_EQ(holder.MutableStr(), same);
        EXPECT_EQ(same->u16(), u"set");
        RR::SetStringEx_(&holder, nullptr);
        EXPECT_EQ(holder.MutableStr(), same);
        EXPECT_TRUE(same->empty());
    }
    {
        ObjectRef holder;
        RR::PrependChar_(&holder, u'p');
        EXPECT_EQ(holder.MutableStr()->u16(), u"p");
        ObjectRef empty;
        RR::EmptyString_(&empty);
        EXPECT_TRUE(empty.MutableStr()->empty());
        ObjectRef literal;
        RR::SetStringExLiteral_(&literal, u"L"_s);
        EXPECT_EQ(literal.MutableStr()->u16(), u"L");
    }
    {
        // A held immutable string is never edited in place: the holder gets a mutable copy.
        auto fixed = u"fixed"_s;
        ObjectRef holder(fixed);
        RR::AppendString_(&holder, u"!"_s);
        EXPECT_EQ(fixed->u16(), u"fixed");
        EXPECT_EQ(holder.MutableStr()->u16(), u"fixed!");
        // A holder with an object that is not a string is refused with an exception and not
        // overwritten.
        ObjectRef notAString(MutableArray::create());
        EXPECT_THROW(RR::AppendChar_(&notAString, u'x'), Exception);
    }
}

TEST(RirizoReruzuStrings, Substrings) {
    auto abc = u"abc"_s;
    struct Case {
        const char* what;
        Ref<MutableString> result;
        const char16_t* expected;
    };
    // Indexes and counts past the end are clamped, never an error: Mid of "abcdef" from 2 with a
    // count of 10 gives the four units that are left. Each result is a non-null mutable string,
    // even when it is empty.
    const Case cases[] = {
        {"from past end", RR::SubStringFromIndex(abc, 5), u""},   {"from 1", RR::SubStringFromIndex(abc, 1), u"bc"},
        {"to past end", RR::SubStringToIndex(abc, 5), u"abc"},    {"to 2", RR::SubStringToIndex(abc, 2), u"ab"},
        {"mid long count", RR::Mid(u"abcdef"_s, 2, 10), u"cdef"}, {"mid", RR::Mid(u"abcdef"_s, 1, 2), u"bc"},
        {"mid past end", RR::Mid(u"abcdef"_s, 9, 2), u""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.result) << c.what;
        EXPECT_TRUE(c.result->isMutable()) << c.what;
        EXPECT_EQ(c.result->u16(), c.expected) << c.what;
    }
    // Asking for the whole text still returns a new object, so editing the result cannot touch the
    // source.
    EXPECT_NE(RR::SubStringToIndex(abc, 5).get(), abc.get());
    // Null input gives null, which keeps it distinct from the empty result of a range past the
    // end.
    EXPECT_EQ(RR::Mid(nullptr, 0, 1), nullptr);
    EXPECT_EQ(RR::SubStringFromIndex(nullptr, 0), nullptr);
    EXPECT_EQ(RR::SubStringToIndex(nullptr, 0), nullptr);

    auto target = MutableString::create(u"abcdef");
    // The Mutable forms cut the target itself and clamp in the same way: index 9 on "bcd" leaves
    // nothing, and a length of 9 on "xyz" leaves it whole.
    RR::MidMutable(target, 1, 3);
    EXPECT_EQ(target->u16(), u"bcd");
    RR::SubStringMutableFromIndex(target, 9);
    EXPECT_TRUE(target->empty());
    target->setString(u"xyz");
    RR::SubStringMutableToIndex(target, 9);
    EXPECT_EQ(target->u16(), u"xyz");
    RR::SubStringMutableToIndex(target, 1);
    EXPECT_EQ(target->u16(), u"x");
    RR::MidMutable(nullptr, 0, 1);
}

TEST(RirizoReruzuStrings, RangeDeletionAndReplacement) {
    struct Case {
        uint32_t start, count;
        const char16_t* replacement;  // nullptr: none
        const char16_t* expected;
    };
    // The start is clamped to the length and the count to what follows it. So (9, 1) on "abc"
    // becomes an insertion at the end, giving "abcY", and (1, 5) replaces only "bc". A count of 0
    // inserts, and a null replacement only deletes.
    const Case cases[] = {
        {1, 5, u"X", u"aX"},    {3, 5, u"X", u"abcX"}, {3, 0, nullptr, u"abc"}, {9, 1, u"Y", u"abcY"},
        {0, 1, nullptr, u"bc"}, {1, 0, u"-", u"a-bc"}, {1, 1, u"", u"ac"},      {0, 99, nullptr, u""},
    };
    for (const Case& c : cases) {
        auto target = MutableString::create(u"abc");
        RR::ReplaceCharactersInRange(target, c.start, c.count,
                                     c.replacement ? String::create(std::u16string_view(c.replacement)) : nullptr);
        EXPECT_EQ(target->u16(), c.expected) << c.start << "," << c.count;
    }
    auto target = MutableString::create(u"abcdef");
    RR::DeleteCharactersInRange(target, 1, 2);
    EXPECT_EQ(target->u16(), u"adef");
    // Deletion does not clamp: units 3 and 4 of the four-unit "adef" reach past its end, so it
    // throws, and the text must be unchanged afterwards.
    EXPECT_THROW(RR::DeleteCharactersInRange(target, 3, 2), Exception);
    EXPECT_EQ(target->u16(), u"adef");
}

TEST(RirizoReruzuStrings, Buffers) {
    auto ab = u"ab"_s;
    uint8_t* bytes = RR::GetBuffer(ab);
    // UTF-16 with the low byte first, closed by a two-byte zero. The caller owns the buffer and
    // releases it with free.
    const uint8_t expected[] = {'a', 0, 'b', 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    std::free(bytes);
    // A null string still gives a buffer that must be freed; it holds nothing but the terminator.
    char16_t* units = RR::GetTCharBuffer(nullptr);
    EXPECT_EQ(units[0], 0);
    std::free(units);

    // Capacity is honoured: a canary after the given capacity stays untouched.
    struct Case {
        const char16_t* text;  // nullptr: a null string
        uint32_t capacity;
        uint32_t written;
        std::u16string stored;
    };
    // Capacity and result are in bytes, terminator included. Capacity 6 is three units, so "abc"
    // is cut to "ab" and a zero; 7 is used as 6. Below 2 not even the terminator fits, so nothing
    // is written and the result is 0.
    const Case cases[] = {
        {nullptr, 8, 2, u""}, {u"abc", 8, 8, u"abc"}, {u"abc", 6, 6, u"ab"}, {u"abc", 7, 6, u"ab"},
        {u"abc", 2, 2, u""},  {u"abc", 1, 0, u"?"},   {u"abc", 0, 0, u"?"},
    };
    for (const Case& c : cases) {
        std::vector<char16_t> buffer(8, u'?');
        const Ref<String> s = c.text ? String::create(std::u16string_view(c.text)) : nullptr;
        const uint32_t written = RR::StringToTCharBuffer(s, buffer.data(), c.capacity);
        EXPECT_EQ(written, c.written) << c.capacity;
        // With a result of 0 there is no terminator in the buffer, so it must not be read as a
        // string.
        if (written) {
            EXPECT_EQ(std::u16string(buffer.data()), c.stored) << c.capacity;
        } else {
            EXPECT_EQ(buffer[0], u'?');
        }
        // Nothing at or beyond the capacity (rounded up to a whole unit) changed.
        for (size_t i = (c.capacity + 1) / 2; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'?') << c.capacity;
    }
    uint8_t raw[4] = {9, 9, 9, 9};
    EXPECT_EQ(RR::StringToBuffer(nullptr, raw, 4), 2u);
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[2], 9);
}

TEST(RirizoReruzuStrings, HexDump) {
    // One byte more than the default line width of 32, which forces a second line holding a single
    // byte.
    std::vector<uint8_t> bytes(33);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>('A' + i % 26);
    // 0x25 is '%' and has to appear as itself in the text column, while the line feed in the next
    // byte is shown as '.'.
    bytes[0] = 0x25;
    bytes[1] = 0x0A;
    bytes[32] = 0xAB;
    const std::string dump = RR::BinaryToString(bytes.data(), static_cast<uint32_t>(bytes.size()))->toUTF8();
    const size_t firstEnd = dump.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string first = dump.substr(0, firstEnd);
    const std::string second = dump.substr(firstEnd + 2);
    EXPECT_EQ(first.substr(0, 7), "0x0000 ");
    EXPECT_EQ(first.substr(7, 6), "25 0a ");
    EXPECT_EQ(first.substr(7 + 32 * 3, 3), "%.C");
    // The offset column takes 7 characters, each byte 3 in the hex column and 1 in the text
    // column, 135 in all. Counting bytes of UTF-8 works here because this line is plain ASCII.
    EXPECT_EQ(first.size(), 7 + 32 * 3 + 32u);
    // The 31 absent bytes are filled with three spaces each so that the text column stays aligned.
    // 0xAB appears as the character U+00AB.
    EXPECT_EQ(second, "0x0020 ab " + std::string(31 * 3, ' ') + "\u00ab\r\n");

    // maxLines caps the dump; no bytes or a zero width give nothing.
    const std::string capped = RR::BinaryToStringEx(bytes.data(), 33, 4, 2)->toUTF8();
    EXPECT_EQ(capped, "0x0000 25 0a 43 44 %.CD\r\n0x0004 45 46 47 48 EFGH\r\n");
    EXPECT_TRUE(RR::BinaryToString(bytes.data(), 0)->empty());
    EXPECT_TRUE(RR::BinaryToStringEx(bytes.data(), 33, 0, 5)->empty());
    EXPECT_EQ(RR::BinaryToStringEx(bytes.data(), 33, 0x10000, 1)->toUTF8().substr(0, 7), "0x0000 ");
}

TEST(RirizoReruzuStrings, SmallHelpers) {
    // A key the text table has answers its text; any other key comes back as itself.
    EXPECT_EQ(RR::LocalizeString(u"Open"_s, 0)->u16(), u"Open");
    // Keys are case-sensitive: "MAY_" is found, while "may_" below is not and returns unchanged.
    EXPECT_EQ(RR::LocalizeString(u"MAY_"_s, 0)->u16(), u"May");
    EXPECT_EQ(RR::LocalizeString(u"WEDNESDAY"_s, 0)->u16(), u"Wednesday");
    EXPECT_EQ(RR::LocalizeString(u"may_"_s, 0)->u16(), u"may_");
    EXPECT_TRUE(RR::LocalizeString(nullptr, 0)->empty());
    // The result is true only if both arguments are.
    EXPECT_TRUE(RR::Verify(true, true));
    EXPECT_FALSE(RR::Verify(true, false));
    EXPECT_FALSE(RR::Verify(false, true));
    // A failed check must not throw or end the program; the test passes by getting beyond this
    // line.
    RR::Verify_(false, "reported and ignored");
}

TEST(RirizoReruzuStrings, StringsFromBytes) {
    // The arguments after the data are an offset and a length in bytes. The leading 'x' pair and
    // the trailing 'z' are there to show that neither gets into the result.
    const uint8_t utf16[] = {'x', 'x', 'h', 0, 'i', 0, 0x3A, 0x04, 'z'};
    // Odd lengths drop the last byte; no byte-order mark is looked for.
    EXPECT_EQ(RR::newStringWithBytes(utf16, 2, 7, Encoding::Unicode)->u16(), u"hi\u043a");
    EXPECT_EQ(RR::newStringWithBytes(utf16, 2, 4, Encoding::UTF16LittleEndian)->u16(), u"hi");
    const uint8_t bom[] = {0xFF, 0xFE, 'a', 0};
    EXPECT_EQ(RR::newStringWithBytes(bom, 0, 4, Encoding::Unicode)->u16(), u"\uFEFFa");
    // One byte of UTF-16 is no unit at all: the shared empty string.
    EXPECT_EQ(RR::newStringWithBytes(utf16, 2, 1, Encoding::Unicode).get(), RR::GetEmptyString().get());
    // Zero bytes give an empty string and not null, since null stands for bytes that could not be
    // decoded.
    Ref<String> none = RR::newStringWithBytes(utf16, 0, 0, Encoding::UTF8);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    const char latin[] = "caf\xe9";
    EXPECT_EQ(RR::newStringWithBytes(latin, 0, 4, Encoding::WindowsCP1252)->u16(), u"caf\u00e9");
    EXPECT_EQ(RR::newStringWithBytes(latin, 1, 2, Encoding::UTF8)->u16(), u"af");
    // In UTF-8, 0xE9 opens a three-byte sequence, so it cannot stand alone at the end. The whole
    // input is refused; no partial "caf" is returned.
    EXPECT_EQ(RR::newStringWithBytes(latin, 0, 4, Encoding::UTF8), nullptr);  // rejected bytes

    EXPECT_EQ(RR::StringWithChars("abcdef", 2, 3)->u16(), u"cde");
    const char16_t units[] = u"0123456";
    // Offset and count are in char16_t units here, not in bytes.
    EXPECT_EQ(RR::StringWithTChars(units, 2, 3)->u16(), u"234");
}

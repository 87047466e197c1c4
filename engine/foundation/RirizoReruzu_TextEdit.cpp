#include "engine/foundation/RirizoReruzu_TextEdit.h"

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/TextServices.h"

namespace tsr::RirizoReruzu {
namespace {

bool isWhiteSpace(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x2002 || c == 0x2003; }

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t upper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 0x20 : c; }

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + 0x20 : c; }

// Every occurrence of sought, left to right without overlap, in one pass.
void replaceAll(std::u16string& text, std::u16string_view sought, std::u16string_view replacement, bool ignoreCase) {
    if (sought.empty() || sought.size() > text.size()) return;
    std::u16string folded(sought);
    if (ignoreCase)
        for (char16_t& c : folded) c = text::FoldCase(c);
    std::u16string out;
    size_t copied = 0;
    size_t p = 0;
    bool changed = false;
    for (;;) {
        p = ignoreCase ? text::FindFolded(text, folded, p) : text.find(folded, p);
        if (p == std::u16string::npos) break;
        out.append(text, copied, p - copied);
        out.append(replacement);
        p += folded.size();
        copied = p;
        changed = true;
    }
    if (!changed) return;
    out.append(text, copied, std::u16string::npos);
    text.swap(out);
}

void checkSought(const String* sought) {
    if (!sought) throw Exception("NSInvalidArgumentException", "Null search string");
}

}  // namespace

// --- trimming, quotes and case ------------------------------------------------------

void TrimMutableString(MutableString* target) {
    if (!target) return;
    std::u16string& text = target->mutableU16();
    size_t lead = 0;
    while (lead < text.size() && isWhiteSpace(text[lead])) ++lead;
    text.erase(0, lead);
    size_t end = text.size();
    while (end > 0 && isWhiteSpace(text[end - 1])) --end;
    text.resize(end);
}

Ref<MutableString> TrimString(const String* string) {
    Ref<MutableString> copy = CopyAndMakeMutable(string, true);
    TrimMutableString(copy);
    return copy;
}

void StripQuotesEx(MutableString* target, char16_t quote) {
    if (!target) return;
    std::u16string& text = target->mutableU16();
    if (!text.empty() && text.front() == quote) text.erase(0, 1);
    if (!text.empty() && text.back() == quote) text.pop_back();
}

void StripQuotes(MutableString* target) { StripQuotesEx(target, u'"'); }

void StripSingleQuotes(MutableString* target) { StripQuotesEx(target, u'\''); }

Ref<String> StripQuotesTakingOwnership(Ref<String> string) {
    const uint32_t length = GetLengthSafe(string);
    if (length < 2 || string->u16().front() != u'"' || string->u16().back() != u'"') return string;
    return MutableString::create(string->view().substr(1, length - 2));
}

Ref<MutableString> BaseStripQuotes3(const String* string, char16_t quote, bool unescape) {
    Ref<MutableString> copy = CopyAndMakeMutable(string, true);
    std::u16string& text = copy->mutableU16();
    if (text.empty()) return copy;
    if (text.front() == quote) {
        text.erase(0, 1);
        if (unescape) {
            replaceAll(text, u"\\\\", u"\\", false);
            const char16_t escapedQuote[] = {u'\\', quote};
            replaceAll(text, std::u16string_view(escapedQuote, 2), std::u16string_view(&quote, 1), false);
        }
    }
    if (!text.empty() && text.back() == quote) text.pop_back();
    return copy;
}

Ref<MutableString> BaseStripQuotes2(const String* string, char16_t quote) {
    return BaseStripQuotes3(string, quote, false);
}

Ref<MutableString> BaseStripQuotes(const String* string) {
    Ref<MutableString> once = BaseStripQuotes2(string, u'"');
    return BaseStripQuotes2(once, u'\'');
}

void MakeProperCase(MutableString* target) {
    if (!target) return;
    bool wordStart = true;
    for (char16_t& c : target->mutableU16()) {
        if (isLetter(c)) {
            c = wordStart ? upper(c) : lower(c);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
}

// --- replacement ------------------------------------------------------------------------

void ReplaceInMutable(MutableString* target, const String* sought, const String* replacement, bool ignoreCase) {
    if (!target) return;
    checkSought(sought);
    replaceAll(target->mutableU16(), sought->view(), replacement ? replacement->view() : std::u16string_view(),
               ignoreCase);
}

void ReplaceInMutableLiteral1(MutableString* target, const String* sought, const String* replacement, bool ignoreCase) {
    if (IsEmptySafe(target)) return;
    ReplaceInMutable(target, sought, replacement, ignoreCase);
}

void ReplaceInMutableLiteral2(MutableString* target, const String* sought, const String* replacement, bool ignoreCase) {
    ReplaceInMutableLiteral1(target, sought, replacement, ignoreCase);
}

Ref<MutableString> Replace(const String* string, const String* sought, const String* replacement, bool ignoreCase) {
    if (!string) return nullptr;
    Ref<MutableString> copy = CopyAndMakeMutable(string, true);
    ReplaceInMutable(copy, sought, replacement, ignoreCase);
    return copy;
}

Ref<MutableString> ReplaceLiteral(const String* string, const String* sought, const String* replacement,
                                  bool ignoreCase) {
    if (!string) return nullptr;
    Ref<MutableString> copy = CopyAndMakeMutable(string, true);
    ReplaceInMutableLiteral2(copy, sought, replacement, ignoreCase);
    return copy;
}

Ref<String> ReplaceTakingOwnership(Ref<String> string, const String* sought, const String* replacement,
                                   bool ignoreCase) {
    const int32_t at = ignoreCase ? FindStringNoCase(string, sought) : FindString(string, sought);
    if (at < 0) return string;
    return Replace(string, sought, replacement, ignoreCase);
}

// --- splitting ------------------------------------------------------------------------

bool DoSplitString(const String* string, char16_t character, MutableString* head, MutableString* tail) {
    const int32_t at = FindChar(string, character);
    if (at < 0) {
        DoSetString(head, string);
        DoEmptyString(tail);
        return false;
    }
    const std::u16string_view text = string->view();
    if (head) head->setString(text.substr(0, at));
    if (tail) tail->setString(text.substr(at + 1));
    return true;
}

bool SplitString_(const String* string, char16_t character, ObjectRef* head, ObjectRef* tail) {
    const int32_t at = FindChar(string, character);
    if (at < 0) {
        if (head) SetStringEx_(head, string);
        if (tail) EmptyString_(tail);
        return false;
    }
    const std::u16string_view text = string->view();
    if (head) SetStringEx_(head, String::create(text.substr(0, at)));
    if (tail) SetStringEx_(tail, String::create(text.substr(at + 1)));
    return true;
}

void SplitStringIntoArray(const String* string, char16_t separator, MutableArray* array) {
    if (!array) return;
    std::u16string field;
    bool quoted = false;
    auto emit = [&] {
        if (field.empty()) AddObjectToArray(array, nullptr, true);
        else AddObjectToArray(array, MutableString::create(field), true);
        field.clear();
    };
    const std::u16string_view text = string ? string->view() : std::u16string_view();
    for (const char16_t c : text) {
        if (quoted) {
            field.push_back(c);
            if (c == u'"') quoted = false;
        } else if (c == separator) {
            emit();
        } else {
            field.push_back(c);
            if (c == u'"') quoted = true;
        }
    }
    emit();
}

}  // namespace tsr::RirizoReruzu

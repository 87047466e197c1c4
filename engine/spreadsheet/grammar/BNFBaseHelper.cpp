#include "engine/spreadsheet/grammar/BNFBaseHelper.h"

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

using Holder = BNFSubNodeHolder;

Ref<BNFNode> Node(const char16_t* name, int32_t type, bool checkpoint = false) {
    return make<BNFNode>(name, type, checkpoint);
}

// A rule name in the grammar tables: both whitespace flags true unless marked otherwise.
void Add(BNFNode* parent, const Ref<BNFNode>& child, int32_t repetition = Holder::RepeatOnce, bool ws = true,
         bool wsBetween = true) {
    parent->AddSubNode(child, repetition, ws, wsBetween);
}

Ref<BNFNode> Digits(const char16_t* name, bool ws) {
    Ref<BNFNode> node = Node(name, BNFNode::NodeTypeSingle);
    node->AddCharRangeSubNode(u'0', u'9', ws);
    return node;
}

// One or two digits: "0".."9", NAME_1? (no ws).
Ref<BNFNode> OneOrTwoDigits(const char16_t* name, const char16_t* secondName) {
    Ref<BNFNode> node = Node(name, BNFNode::NodeTypeSequence);
    node->AddCharRangeSubNode(u'0', u'9', true);
    Add(node, Digits(secondName, false), Holder::RepeatOptional, false, false);
    return node;
}

Ref<BNFNode> YearOfDigits(const char16_t* name, int count) {
    Ref<BNFNode> node = Node(name, BNFNode::NodeTypeSequence);
    for (int i = 0; i < count; ++i) node->AddCharRangeSubNode(u'0', u'9', i == 0);
    return node;
}

Ref<BNFNode> Sequence(const char16_t* name, std::initializer_list<Ref<BNFNode>> parts, char16_t separator) {
    // Parts joined by a separator character: DAY, sep, MONTH, sep, YEAR.
    Ref<BNFNode> node = Node(name, BNFNode::NodeTypeSequence);
    bool first = true;
    for (const Ref<BNFNode>& part : parts) {
        if (!first) node->AddCharSubNode(separator, true);
        Add(node, part);
        first = false;
    }
    return node;
}

std::u16string_view NameOf(const BNFResult* result) { return result ? result->GetNodeName() : std::u16string_view(); }

int32_t NumberOfChild(const BNFResult* alternative, const String* text, size_t index) {
    BNFResult* child = alternative->GetSubResult(index);
    return child ? BNFBaseHelper::IntegerOfText(child->GetResultText(text)) : 0;
}

uint32_t Unsigned(int32_t value) { return value < 0 ? 0u : static_cast<uint32_t>(value); }

// Full names first: the first alternative that matches is kept, and "Jan" would leave "uary".
constexpr const char16_t* kDateMonthNames[] = {u"January",  u"February", u"March",  u"April",     u"May",
                                               u"June",     u"July",     u"August", u"September", u"October",
                                               u"November", u"December", u"Sept"};

// The month (1 to 12) whose English name begins with the three letters the name begins with; 0
// for none. Three letters tell every month apart.
int32_t MonthOfDateName(const String* text) {
    const Ref<MutableString> trimmed = RR::TrimString(text);
    const std::u16string_view name = trimmed->view();
    if (name.size() < 3) return 0;
    for (int32_t month = 1; month <= 12; ++month) {
        if (text::EqualIgnoringCase(name.substr(0, 3), std::u16string_view(kDateMonthNames[month - 1]).substr(0, 3)))
            return month;
    }
    return 0;
}

bool IsMonthNameForm(std::u16string_view form) { return form.starts_with(u"DATE_DN"); }

}  // namespace

namespace BNFBaseHelper {

int32_t IntegerOfText(const String* text) {
    if (!text) return 0;
    int64_t value = 0;
    for (char16_t c : text->view()) {
        if (BNFStream::IsWhitespace(c)) continue;
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

Ref<BNFNode> CreateBNFNumber() {
    const char16_t decimal = RR::get_cDecimalSeparator();
    Ref<BNFNode> root = Node(u"NUM_CONST", BNFNode::NodeTypeSequence);
    // Whitespace may only lead: digits separated by blanks ("12 345") are no number.
    root->AddSubNode(make<BNFWhitespace>(), Holder::RepeatZeroOrMore, false, false);
    Ref<BNFNode> value = Node(u"NUM_CONST_VALUE", BNFNode::NodeTypeOneOf);
    Add(root, value, Holder::RepeatOnce, false, false);

    Ref<BNFNode> real = Node(u"REAL_CONST", BNFNode::NodeTypeSequence);
    Ref<BNFNode> realSign = Node(u"REAL_CONST_SIGN", BNFNode::NodeTypeOneOf);
    realSign->AddOneOfSubNode(String::literal(u"-+"), false);
    Add(real, realSign, Holder::RepeatOptional, false, false);
    Ref<BNFNode> realValue = Node(u"REAL_CONST_VALUE", BNFNode::NodeTypeOneOf);
    Add(real, realValue, Holder::RepeatOnce, false, false);

    Ref<BNFNode> a = Node(u"REAL_CONST_VALUE_A", BNFNode::NodeTypeSequence);
    Add(a, Digits(u"REAL_CONST_VALUE_A_PRE_DOT", false), Holder::RepeatZeroOrMore, false, false);
    a->AddCharSubNode(decimal, false);
    Add(a, Digits(u"REAL_CONST_VALUE_A_POST_DOT", false), Holder::RepeatOneOrMore, false, false);
    Ref<BNFNode> b = Node(u"REAL_CONST_VALUE_B", BNFNode::NodeTypeSequence);
    Add(b, Digits(u"REAL_CONST_VALUE_B_PRE_DOT", false), Holder::RepeatOneOrMore, false, false);
    b->AddCharSubNode(decimal, false);
    Add(b, Digits(u"REAL_CONST_VALUE_B_POST_DOT", false), Holder::RepeatZeroOrMore, false, false);
    Add(realValue, a, Holder::RepeatOnce, false, false);
    Add(realValue, b, Holder::RepeatOnce, false, false);

    Ref<BNFNode> integer = Node(u"INT_CONST", BNFNode::NodeTypeSequence);
    Ref<BNFNode> intSign = Node(u"INT_CONST_SIGN", BNFNode::NodeTypeSingle);
    intSign->AddOneOfSubNode(String::literal(u"-+"), false);
    Add(integer, intSign, Holder::RepeatOptional, false, false);
    Add(integer, Digits(u"INT_CONST_VALUE", false), Holder::RepeatOneOrMore, false, false);

    Add(value, real, Holder::RepeatOnce, false, false);
    Add(value, integer, Holder::RepeatOnce, false, false);
    return root;
}

Ref<BNFNode> CreateBNFDate(bool withSingle) {
    const char16_t sep1 = RR::get_cDateSeparator1();
    const char16_t sep2 = RR::get_cDateSeparator2();
    Ref<BNFNode> root = Node(u"DATE", BNFNode::NodeTypeOneOf, true);
    Ref<BNFNode> day = OneOrTwoDigits(u"DAY", u"DAY_1");
    Ref<BNFNode> month = OneOrTwoDigits(u"MONTH", u"MONTH_1");
    Ref<BNFNode> year4 = YearOfDigits(u"YEAR_4", 4);
    Ref<BNFNode> year = Node(u"YEAR", BNFNode::NodeTypeOneOf);
    Add(year, year4);
    Add(year, YearOfDigits(u"YEAR_2", 2));
    Add(year, YearOfDigits(u"YEAR_1", 1));
    Add(root, Sequence(u"DATE_DMY_1_CONST", {day, month, year}, sep1));
    Add(root, Sequence(u"DATE_YDM_1_CONST", {year4, month, day}, sep1));
    Add(root, Sequence(u"DATE_DM_1_CONST", {day, month}, sep1));
    if (sep2 != 0) {
        Add(root, Sequence(u"DATE_DMY_2_CONST", {day, month, year}, sep2));
        Add(root, Sequence(u"DATE_YDM_2_CONST", {year4, month, day}, sep2));
        Add(root, Sequence(u"DATE_DM_2_CONST", {day, month}, sep2));
    }
    AddMonthNameDateForms(root, day, year);
    if (withSingle) {
        Ref<BNFNode> y = Node(u"DATE_Y_CONST", BNFNode::NodeTypeSequence);
        Add(y, year4);
        Ref<BNFNode> d = Node(u"DATE_D_CONST", BNFNode::NodeTypeSequence);
        Add(d, day);
        Add(root, y);
        Add(root, d);
    }
    root->SetObjectCreator(make<DateCreator>());
    return root;
}

void AddMonthNameDateForms(BNFNode* dates, const Ref<BNFNode>& day, const Ref<BNFNode>& year) {
    Ref<BNFNode> monthName = Node(u"MONTH_NAME", BNFNode::NodeTypeOneOf);
    for (int32_t i = 0; i < 12; ++i) monthName->AddTextSubNode(String::literal(kDateMonthNames[i]));
    monthName->AddTextSubNode(String::literal(kDateMonthNames[12]));
    for (const std::u16string_view name :
         {u"Jan", u"Feb", u"Mar", u"Apr", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"})
        monthName->AddTextSubNode(String::create(name));
    // Day, month name and year, then day and month name; each with one separator throughout. The
    // form names carry the separator only to stay distinct.
    struct Separator {
        char16_t character;  // blanks when 0
        const char16_t* withYear;
        const char16_t* withoutYear;
    };
    const Separator separators[] = {
        {RR::get_cDateSeparator1(), u"DATE_DNY_1_CONST", u"DATE_DN_1_CONST"},
        {RR::get_cDateSeparator2(), u"DATE_DNY_2_CONST", u"DATE_DN_2_CONST"},
        {0, u"DATE_DNY_B_CONST", u"DATE_DN_B_CONST"},
    };
    for (const Separator& separator : separators) {
        const bool blanks = separator.character == 0;
        if (!blanks && (separator.character == u' ' || separator.character == u'\t')) continue;
        if (!blanks && &separator != &separators[0] && separator.character == separators[0].character) continue;
        for (const bool withYear : {true, false}) {
            Ref<BNFNode> form = Node(withYear ? separator.withYear : separator.withoutYear, BNFNode::NodeTypeSequence);
            Add(form, day);
            if (blanks) form->AddWhitespaceSubNode();
            else form->AddCharSubNode(separator.character, true);
            Add(form, monthName);
            if (withYear) {
                if (blanks) form->AddWhitespaceSubNode();
                else form->AddCharSubNode(separator.character, true);
                Add(form, year);
            }
            Add(dates, form);
        }
    }
}

Ref<BNFNode> CreateBNFTime(bool withSingle) {
    Ref<BNFNode> root = Node(u"TIME", BNFNode::NodeTypeOneOf, true);
    Ref<BNFNode> hour = OneOrTwoDigits(u"HOUR", u"HOUR_1");
    Ref<BNFNode> minute = OneOrTwoDigits(u"MINUTE", u"MINUTE_1");
    Ref<BNFNode> second = OneOrTwoDigits(u"SECOND", u"SECOND_1");
    Ref<BNFNode> ampm = Node(u"AMPM", BNFNode::NodeTypeOneOf, true);
    ampm->AddTextSubNode(String::literal(u"AM"));
    ampm->AddTextSubNode(String::literal(u"PM"));
    auto form = [&](const char16_t* name, std::initializer_list<Ref<BNFNode>> parts, bool withAmPm) {
        Ref<BNFNode> node = Node(name, BNFNode::NodeTypeSequence);
        bool first = true;
        for (const Ref<BNFNode>& part : parts) {
            if (!first) node->AddCharSubNode(u':', true);
            Add(node, part);
            first = false;
        }
        if (withAmPm) Add(node, ampm);
        Add(root, node);
    };
    form(u"TIME_HMSAMPM_CONST", {hour, minute, second}, true);
    form(u"TIME_HMS_CONST", {hour, minute, second}, false);
    form(u"TIME_HMAMPM_CONST", {hour, minute}, true);
    form(u"TIME_HM_CONST", {hour, minute}, false);
    form(u"TIME_HAMPM_CONST", {hour}, true);
    if (withSingle) form(u"TIME_H_CONST", {hour}, false);
    root->SetObjectCreator(make<TimeCreator>());
    return root;
}

Ref<Date> DateFromText(const String* text, BNFBase* grammar, int32_t* dateFormatType) {
    if (!text || !grammar || !dateFormatType) return nullptr;
    Ref<MutableString> trimmed = RR::TrimString(text);
    if (trimmed->length() == 0) return nullptr;
    Ref<BNFResult> top = MatchText(grammar, trimmed);
    if (!top) return nullptr;
    Ref<DateCreatorCookie> cookie = make<DateCreatorCookie>(dateFormatType);
    return cast<Date>(top->CreateObject_(trimmed, cookie));
}

Ref<Date> TimeFromText(const String* text, BNFBase* grammar, int32_t* timeFormatType) {
    if (!text || !grammar || !timeFormatType) return nullptr;
    Ref<MutableString> trimmed = RR::TrimString(text);
    if (trimmed->length() == 0) return nullptr;
    Ref<BNFResult> top = MatchText(grammar, trimmed);
    if (!top) return nullptr;
    Ref<TimeCreatorCookie> cookie = make<TimeCreatorCookie>(timeFormatType);
    return cast<Date>(top->CreateObject_(trimmed, cookie));
}

Ref<Object> NumberFromText(const String* text, BNFBase* grammar) {
    if (!text || !grammar) return nullptr;
    Ref<MutableString> trimmed = RR::TrimString(text);
    if (trimmed->length() == 0) return nullptr;
    Ref<BNFResult> top = MatchText(grammar, trimmed);
    if (!top) return nullptr;
    return top->CreateObject_(trimmed, nullptr);
}

}  // namespace BNFBaseHelper

Ref<Object> DateCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    auto* dateCookie = cast<DateCreatorCookie>(cookie);
    int32_t unused = 0;
    int32_t* slot = dateCookie && dateCookie->m_peDateFormatType ? dateCookie->m_peDateFormatType : &unused;
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative) return nullptr;
    const std::u16string_view form = NameOf(alternative);
    const int32_t order = RR::GetDateOrderType();
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    if (IsMonthNameForm(form)) {
        // The name leaves no doubt about the order, and a day past the month's end is no date. The
        // format type is left as it was: such a date shows in the sheet's own date format.
        const bool withYear = form.starts_with(u"DATE_DNY");
        day = NumberOfChild(alternative, text, 0);
        BNFResult* name = alternative->GetSubResult(2);
        month = MonthOfDateName(name ? name->GetResultText(text).get() : nullptr);
        year = withYear ? NumberOfChild(alternative, text, 4) : RR::GetCurrentYear();
        Ref<Date> date = RR::CreateDate(year, Unsigned(month), Unsigned(day), 0, 0, 0, true);
        if (month == 0 || day < 1 || !date || RR::GetDay(date, true) != day) return nullptr;
        return date;
    }
    const bool dayFirst = form == u"DATE_DMY_1_CONST" || form == u"DATE_DMY_2_CONST";
    const bool yearFirst = form == u"DATE_YDM_1_CONST" || form == u"DATE_YDM_2_CONST";
    if (dayFirst || yearFirst) {
        const int32_t first = NumberOfChild(alternative, text, 0);
        const int32_t second = NumberOfChild(alternative, text, 2);
        const int32_t third = NumberOfChild(alternative, text, 4);
        const int32_t f = *slot;
        if (f == 0) {
            if (dayFirst) {
                switch (order) {
                    case 1: year = third, month = second, day = first, *slot = 5; break;
                    case 2: year = third, month = first, day = second, *slot = 2; break;
                    case 3: year = first, month = third, day = second, *slot = 5; break;
                    case 4: year = first, month = second, day = third, *slot = 2; break;
                    default: break;
                }
            } else if (order == 1 || order == 3) {
                year = first, month = third, day = second, *slot = 10;
            } else if (order == 2 || order == 4) {
                year = first, month = second, day = third, *slot = 9;
            }
        } else if (f >= 1 && f <= 3) {
            year = third, month = first, day = second;
        } else if ((f >= 4 && f <= 6) || (f >= 11 && f <= 19) || f == 24) {
            year = third, month = second, day = first;
        } else if (f == 9 || f == 25) {
            year = first, month = second, day = third;
        } else if (f == 10) {
            year = first, month = third, day = second;
        }
    } else if (form == u"DATE_DM_1_CONST" || form == u"DATE_DM_2_CONST") {
        const int32_t first = NumberOfChild(alternative, text, 0);
        const int32_t second = NumberOfChild(alternative, text, 2);
        if (order == 1 || order == 3) {
            day = first, month = second;
        } else if (order == 2 || order == 4) {
            month = first, day = second;
        }
        year = RR::GetCurrentYear();
        switch (*slot) {
            case 4:
            case 5:
            case 6:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
            case 19:
            case 24: break;
            default: *slot = 5; break;
        }
    } else {
        const int32_t v = NumberOfChild(alternative, text, 0);
        if (v <= 31) {
            year = RR::GetCurrentYear(), month = RR::GetCurrentMonth(), day = v;
            *slot = 18;
        } else {
            year = v, month = 1, day = 1;
            *slot = 0;
        }
    }
    return RR::CreateDate(year, Unsigned(month), Unsigned(day), 0, 0, 0, true);
}

Ref<Object> TimeCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    auto* timeCookie = cast<TimeCreatorCookie>(cookie);
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative) return nullptr;
    const std::u16string_view form = NameOf(alternative);
    int32_t hour = NumberOfChild(alternative, text, 0);
    const bool hasMinute = form != u"TIME_HAMPM_CONST" && form != u"TIME_H_CONST";
    const bool hasSecond = form == u"TIME_HMSAMPM_CONST" || form == u"TIME_HMS_CONST";
    const int32_t minute = hasMinute ? NumberOfChild(alternative, text, 2) : 0;
    const int32_t second = hasSecond ? NumberOfChild(alternative, text, 4) : 0;
    int32_t ampmIndex = -1;
    int32_t formatType = 3;
    if (form == u"TIME_HMSAMPM_CONST") ampmIndex = 5, formatType = 2;
    else if (form == u"TIME_HMS_CONST") formatType = 4;
    else if (form == u"TIME_HMAMPM_CONST") ampmIndex = 3, formatType = 1;
    else if (form == u"TIME_HAMPM_CONST") ampmIndex = 1, formatType = 1;
    if (ampmIndex >= 0) {
        if (hour > 12) return nullptr;
        BNFResult* marker = alternative->GetSubResult(static_cast<size_t>(ampmIndex));
        Ref<MutableString> word = RR::TrimString(marker ? marker->GetResultText(text).get() : nullptr);
        const bool pm = word->length() == 2 && (word->view()[0] == u'P' || word->view()[0] == u'p');
        if (pm) {
            if (hour < 12) hour += 12;
        } else if (hour == 12) {
            hour = 0;
        }
    }
    if (timeCookie && timeCookie->m_peTimeFormatType) *timeCookie->m_peTimeFormatType = formatType;
    return RR::CreateDate(1899, 12, 31, Unsigned(hour), Unsigned(minute), Unsigned(second), true);
}

Ref<Object> NumberCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie*) {
    if (!result) return nullptr;
    return Number::withDouble(RR::DoubleValue(result->GetResultText(text)));
}

}  // namespace tsr

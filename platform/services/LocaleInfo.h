#pragma once
// What the current locale writes numbers and lists with: its language, decimal and thousands
// separators, the separator of a list of numbers (a formula's arguments, a CSV's fields) and its
// currency symbol, from ICU for the locale text services use. Tests replace the answer.
#include <optional>
#include <string>

namespace tsr {

struct LocaleInfo {
    std::string identifier;  // "de_DE"
    std::string language;  // "de"
    std::u16string decimalSeparator;
    std::u16string groupingSeparator;
    // ";" where the decimal separator is a comma (so that "1,5;2" stays two numbers), else ",".
    std::u16string listSeparator;
    std::u16string currencySymbol;

    // The locale's own, from ICU; an unknown locale gets ICU's root answers.
    static LocaleInfo forLocale(const char* localeId);
    // The current locale's (text::CurrentLocale), or what a test set.
    static LocaleInfo current();
    static void setCurrentForTesting(std::optional<LocaleInfo> info);
};

}  // namespace tsr

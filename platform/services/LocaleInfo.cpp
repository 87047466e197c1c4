#include "platform/services/LocaleInfo.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <mutex>

#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

struct LocaleInfoOverride {
    std::mutex lock;
    std::optional<LocaleInfo> info;
};

LocaleInfoOverride& localeInfoOverride() {
    static LocaleInfoOverride slot;
    return slot;
}

std::u16string localeSymbol(const icu::DecimalFormatSymbols& symbols,
                            icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    const icu::UnicodeString& symbol = symbols.getConstSymbol(which);
    return std::u16string(symbol.getBuffer(), size_t(symbol.length()));
}

}  // namespace

LocaleInfo LocaleInfo::forLocale(const char* localeId) {
    const icu::Locale locale(localeId ? localeId : "");
    LocaleInfo info;
    info.identifier = locale.getName();
    info.language = locale.getLanguage();
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        info.decimalSeparator = u".";
        info.groupingSeparator = u",";
        info.listSeparator = u",";
        return info;
    }
    info.decimalSeparator = localeSymbol(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    info.groupingSeparator = localeSymbol(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    info.currencySymbol = localeSymbol(symbols, icu::DecimalFormatSymbols::kCurrencySymbol);
    info.listSeparator = info.decimalSeparator == u"," ? u";" : u",";
    return info;
}

LocaleInfo LocaleInfo::current() {
    {
        LocaleInfoOverride& slot = localeInfoOverride();
        std::lock_guard<std::mutex> guard(slot.lock);
        if (slot.info) return *slot.info;
    }
    return forLocale(text::CurrentLocale());
}

void LocaleInfo::setCurrentForTesting(std::optional<LocaleInfo> info) {
    LocaleInfoOverride& slot = localeInfoOverride();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.info = std::move(info);
}

}  // namespace tsr

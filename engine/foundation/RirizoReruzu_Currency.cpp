#include "engine/foundation/RirizoReruzu_Currency.h"

#include <array>

namespace tsr::RirizoReruzu {

namespace {

struct Symbol {
    const char16_t* text = nullptr;
    bool after = false;
};

Symbol Lookup(uint32_t code) {
    switch (code) {
        case 8:
        case 26:
        case 29:
        case 36:
        case 90:
        case 128:
        case 1002: return {u"$"};
        case 41:
        case 46:
        case 52:
        case 126:
        case 1001: return {u"\u00A3"};
        case 30:
        case 1003: return {u"\u00A5"};
        case 1000: return {u"\u20AC"};
        case 1004: return {u"EC$"};
        case 42:
        case 1005:
        case 1006: return {u"CFA"};
        case 33:
        case 1007: return {u"F"};
        case 1008: return {u"SDR"};
        case 1: return {u"\u060B", true};
        case 3: return {u"DZD"};
        case 7: return {u"S"};
        case 10:
        case 22: return {u"B$"};
        case 12: return {u"\u09F3"};
        case 13: return {u"Bds$"};
        case 14:
        case 45: return {u"Br"};
        case 15: return {u"BZ$"};
        case 16: return {u"BD$"};
        case 17: return {u"Nu."};
        case 18: return {u"$b"};
        case 19: return {u"KM"};
        case 20:
        case 82: return {u"P"};
        case 21: return {u"R$"};
        case 24: return {u"FBu"};
        case 25: return {u"\u17DB", true};
        case 27: return {u"Esc"};
        case 28: return {u"KY$"};
        case 31: return {u"Col$"};
        case 34: return {u"\u20A1"};
        case 35: return {u"kn"};
        case 37: return {u"\u010D"};
        case 38: return {u"Kr"};
        case 39: return {u"Fdj"};
        case 40: return {u"RD$"};
        case 43: return {u"Nfa"};
        case 44: return {u"KR"};
        case 47: return {u"FJ$"};
        case 49: return {u"D"};
        case 53: return {u"Q"};
        case 54: return {u"FG"};
        case 55: return {u"GY$"};
        case 56: return {u"G"};
        case 57:
        case 113: return {u"L"};
        case 58: return {u"HK$"};
        case 59: return {u"Ft"};
        case 60:
        case 103:
        case 130: return {u"kr"};
        case 61:
        case 89:
        case 125: return {u"Rs"};
        case 62: return {u"Rp"};
        case 65: return {u"\u20AA"};
        case 66: return {u"J$"};
        case 69: return {u"T"};
        case 70: return {u"KSh"};
        case 71:
        case 72: return {u"\u20A9"};
        case 75: return {u"\u20AD", true};
        case 76: return {u"Ls"};
        case 78: return {u"M"};
        case 79: return {u"L$"};
        case 80: return {u"LD"};
        case 81: return {u"Lt"};
        case 84: return {u"FMG"};
        case 85: return {u"MK"};
        case 86: return {u"RM"};
        case 87: return {u"Rf"};
        case 88: return {u"UM"};
        case 92: return {u"\u20AE", true};
        case 94: return {u"MTn"};
        case 95:
        case 107: return {u"K"};
        case 96: return {u"N$"};
        case 97: return {u"NRs"};
        case 98: return {u"NAS"};
        case 100: return {u"NZ$"};
        case 101: return {u"C$"};
        case 102: return {u"\u20A6"};
        case 105: return {u"Rs."};
        case 106: return {u"B./"};
        case 108: return {u"Gs"};
        case 109: return {u"S/."};
        case 110: return {u"\u20B1"};
        case 112: return {u"QR"};
        case 114:
        case 124: return {u"R"};
        case 115: return {u"RF"};
        case 116: return {u"Db"};
        case 117:
        case 119: return {u"SR"};
        case 118: return {u"Din."};
        case 120: return {u"Le"};
        case 121: return {u"S$"};
        case 122: return {u"SI$"};
        case 123: return {u"Sh."};
        case 129: return {u"E"};
        case 131: return {u"fr."};
        case 133: return {u"NT$"};
        case 136: return {u"\u0E3F"};
        case 137: return {u"TT$"};
        case 138: return {u"DT"};
        case 139: return {u"YTL"};
        case 140: return {u"m"};
        case 141: return {u"USh"};
        case 142: return {u"\u20B4", true};
        case 144: return {u"$U"};
        case 146: return {u"VT"};
        case 147: return {u"Bs"};
        case 148: return {u"\u20AB", true};
        case 149: return {u"WS$"};
        case 151: return {u"ZK"};
        case 152: return {u"Z$"};
        default: return {};
    }
}

constexpr uint32_t kLowCount = 153;  // codes 0..152
constexpr uint32_t kHighFirst = 1000;  // codes 1000..1008
constexpr uint32_t kHighCount = 9;

// The symbols are made once, so that callers may keep the borrowed text as long as they like.
using SymbolTable = std::array<Ref<String>, kLowCount + kHighCount>;

const SymbolTable& Symbols() {
    static const SymbolTable table = [] {
        SymbolTable t;
        for (uint32_t i = 0; i < t.size(); ++i) {
            const uint32_t code = i < kLowCount ? i : kHighFirst + (i - kLowCount);
            if (const char16_t* text = Lookup(code).text) t[i] = String::literal(text);
        }
        return t;
    }();
    return table;
}

}  // namespace

String* GetCurrencySymbol(uint32_t code, bool* prefixOut) {
    if (prefixOut) *prefixOut = true;
    uint32_t index;
    if (code < kLowCount) {
        index = code;
    } else if (code >= kHighFirst && code < kHighFirst + kHighCount) {
        index = kLowCount + (code - kHighFirst);
    } else {
        return nullptr;
    }
    String* symbol = Symbols()[index].get();
    if (symbol && prefixOut && Lookup(code).after) *prefixOut = false;
    return symbol;
}

}  // namespace tsr::RirizoReruzu

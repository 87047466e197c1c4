#pragma once
// The list membership of a paragraph style: whether the paragraph is a list item, numbered or
// bulleted, its number and its level, and for a bullet the text its list level shows, its size and
// the font that text is written in (as the file gives them: a symbol font's private-use code stays as
// it is). A property not set here is asked of the parent list info, which is the list info of the
// style's parent style.
#include <array>
#include <map>
#include <string>
#include "engine/richtext/model/InfoBase.h"

#include "platform/foundation/String.h"

namespace tsr {

class ListInfo : public InfoBase {
public:
    static constexpr uint16_t kListBit = 0x0010;
    static constexpr uint16_t kNumberedBit = 0x0020;
    static constexpr uint16_t kIndentLevelBit = 0x0040;
    static constexpr uint16_t kNumberBit = 0x0080;
    static constexpr uint16_t kBulletTextBit = 0x0100;
    static constexpr uint16_t kBulletFontNameBit = 0x0200;
    static constexpr uint16_t kBulletSizeBit = 0x0400;
    static constexpr uint16_t kNumberSchemeBit = 0x0800;
    static constexpr uint16_t kNumberTextBit = 0x1000;
    static constexpr uint16_t kListKeyBit = 0x2000;
    static constexpr uint16_t kNumberFromZeroBit = 0x4000;
    static constexpr uint16_t kLabelFollowBit = 0x8000;
    // What follows a file's label before the paragraph's text.
    enum LabelFollow : uint32_t { kFollowTab = 0, kFollowSpace = 1, kFollowNothing = 2 };
    // How a numbered paragraph writes its number, in the order both slide formats list them
    // ("a.", "A.", "1)", "1.", "(i)", "i)", "i.", "I.", "(a)", "a)", "(A)", "A)", "(1)", "1",
    // "(I)", "I)").
    enum NumberScheme : int32_t {
        kAlphaLcPeriod = 0,
        kAlphaUcPeriod,
        kArabicParenR,
        kArabicPeriod,
        kRomanLcParenBoth,
        kRomanLcParenR,
        kRomanLcPeriod,
        kRomanUcPeriod,
        kAlphaLcParenBoth,
        kAlphaLcParenR,
        kAlphaUcParenBoth,
        kAlphaUcParenR,
        kArabicParenBoth,
        kArabicPlain,
        kRomanUcParenBoth,
        kRomanUcParenR,
        kNumberSchemeCount
    };
    // The label of number in the scheme: letters go on "z", "aa", "ab" …, roman numerals past
    // 3999 and a scheme outside the list write the number in digits.
    static std::u16string NumberLabel(int32_t scheme, uint32_t number);
    // Ten levels, 0 to 9, can be stored.
    static constexpr uint32_t kMaxIndentLevel = 9;

    explicit ListInfo(Object* owner = nullptr);
    ~ListInfo() override;

    // Each answers whether the property was found here or in a parent, and writes the place only
    // then.
    bool GetList(bool* place) const;
    bool GetNumbered(bool* place) const;
    bool GetIndentLevel(uint32_t* place) const;
    bool GetNumber(uint32_t* place) const;
    bool GetBulletText(Ref<String>* place) const;
    bool GetBulletFontName(Ref<String>* place) const;
    // The bullet's size: above 0 a share of the text's size, below 0 its size in points, negated.
    bool GetBulletSize(double* place) const;
    // The numbering scheme its file gives a numbered paragraph; none set for the editors' own
    // numbering, which follows the level.
    bool GetNumberScheme(int32_t* place) const;
    // The label its file gives a numbered paragraph's level: literal text, and for each number it
    // shows a pair of code units, the level (0 to 8) whose count stands there and that level's
    // number format (a list style code), filled from the paragraph's numbers when drawn.
    bool GetNumberText(Ref<String>* place) const;
    // The label of a number text, each pair's count asked of countOf (level); an empty answer
    // where the text shows nothing.
    template <typename CountOf>
    static std::u16string FillNumberText(std::u16string_view text, uint32_t deepest, CountOf countOf);
    // Which of the file's lists the paragraph counts in: a numbered paragraph counts on only from
    // the paragraphs of its own list. Paragraphs no file placed in a list share the key 0.
    bool GetListKey(uint32_t* place) const;
    // Whether a number of 0 is the paragraph's own count (a level that starts at 0) rather than
    // "go on from the paragraph before".
    bool GetNumberFromZero(bool* place) const;
    // What follows the file's label: a tab to the next stop (the hanging indent's end first), a
    // space, or nothing.
    bool GetLabelFollow(uint32_t* place) const;
    // From the resolved flags, an unresolved one counting as false.
    bool GetNumberedList() const;
    bool GetBulletedList() const;

    void SetList_(bool list);
    void SetNumbered_(bool numbered);
    void SetNumber_(uint32_t number);
    // Levels above kMaxIndentLevel are stored as kMaxIndentLevel.
    void SetIndentLevel_(uint32_t level);
    // The info keeps the objects given, not copies.
    void SetBulletText_(String* text);
    void SetBulletFontName_(String* name);
    void SetBulletSize_(double size);
    // A scheme outside the list is stored as arabic with a period.
    void SetNumberScheme_(int32_t scheme);
    void SetNumberText_(String* text);
    void SetListKey_(uint32_t key);
    void SetNumberFromZero_(bool fromZero);
    // A value outside the three is stored as a tab.
    void SetLabelFollow_(uint32_t follow);

    Ref<InfoBase> copy() const override;
    // The InfoBase part, then each value set here.
    void setContent(InfoBase* target) const override;
    // The bullet's text and font name follow the fixed fields only where the mask marks them, so
    // a list info without them keeps the plain record.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    // Narrow fields first, then the wide ones: every paragraph of a converted text has a list
    // object, which the padding between them made 112 bytes for 96.
    bool m_bList = false;
    bool m_bNumbered = false;
    bool m_bNumberFromZero = false;
    uint32_t m_uiNumber = 0;
    uint32_t m_uiIndentLevel_ = 0;
    int32_t m_iNumberScheme = kArabicPeriod;
    uint32_t m_uiListKey = 0;
    uint32_t m_uiLabelFollow = kFollowTab;
    Ref<String> m_psBulletText;
    Ref<String> m_psBulletFontName;
    double m_dBulletSize = 1;
    Ref<String> m_psNumberText;
};

// The number formats' writing lives with the model's other helpers; a format that writes no
// number ("none", a bullet) leaves its place empty.
std::u16string ListNumberInFormat(int32_t format, uint32_t number);

// What a reader stores as each numbered paragraph's number so that the model's count
// (Paragraph1::GetParagraphNumber: on from the nearest earlier item of its list and level, back
// to a shallower one) gives the count its file gives: 0 where the count goes on by itself, the
// file's count where a level begins or the count does not go on (a restart, a level override, an
// item that went on past a list of its own). Edits then renumber from the nearest stored count. One keeper serves
// one story, its paragraphs given in reading order.
class ListNumberKeeper {
public:
    struct Stored {
        uint32_t number = 0;
        bool fromZero = false;
    };
    Stored Store(uint32_t key, uint32_t level, uint32_t fileCount);
    // Stores what Store answers on the paragraph style's list info.
    void StoreOn(ListInfo* info, uint32_t key, uint32_t level, uint32_t fileCount);
    // The count the page takes for a shallower level a label shows (Paragraph1::
    // GetNumberOfEnclosingLevel): the nearest earlier item's at that level of the list, 1 where a
    // shallower item or the story's start comes first. Where it is not the file's, the reader
    // writes the file's count into the label as text.
    uint32_t EnclosingCount(uint32_t key, uint32_t level) const;
    // A number text (ListInfo::GetNumberText) with each shallower level's pair whose count the
    // page would not find as counts gives it written out as text.
    template <typename Counts>
    std::u16string SettleNumberText(std::u16string_view text, uint32_t key, uint32_t level, const Counts& counts) const;

private:
    struct Levels {
        std::array<uint32_t, ListInfo::kMaxIndentLevel + 1> count{};
        std::array<bool, ListInfo::kMaxIndentLevel + 1> seen{};
    };
    std::map<uint32_t, Levels> m_lists;
};

template <typename Counts>
std::u16string ListNumberKeeper::SettleNumberText(std::u16string_view text, uint32_t key, uint32_t level,
                                                  const Counts& counts) const {
    constexpr char16_t kLevels = 9;
    std::u16string settled;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= kLevels || i + 1 >= text.size()) {
            settled += text[i];
            continue;
        }
        const uint32_t shown = text[i];
        const int32_t format = int32_t(text[i + 1]);
        if (shown < level && shown < counts.size() && EnclosingCount(key, shown) != counts[shown]) {
            settled += ListNumberInFormat(format, counts[shown]);
        } else {
            settled += text[i];
            settled += text[i + 1];
        }
        ++i;
    }
    return settled;
}


template <typename CountOf>
std::u16string ListInfo::FillNumberText(std::u16string_view text, uint32_t deepest, CountOf countOf) {
    constexpr char16_t kLevels = 9;
    std::u16string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= kLevels) {
            label += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;
        const uint32_t level = text[i];
        const int32_t format = int32_t(text[++i]);
        // A deeper level than the paragraph's has no count of its own here.
        if (level > deepest) continue;
        label += ListNumberInFormat(format, countOf(level));
    }
    return label;
}

}  // namespace tsr

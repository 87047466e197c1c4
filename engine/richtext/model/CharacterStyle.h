#pragma once
// The character style: bold, italic, underline, strikethrough, super/subscript, caps, the text,
// highlight and underline colours, the font size with its scale and the font name.
//
// The resolving getters (GetBold, ...) look a property up in this style, then its parent info,
// then its named style's character style, and answer whether they found it; they write the
// place only when found, so callers load their fallback first. The getters ending in an
// underscore answer the stored field, set or not. The setters ending in an underscore store and
// mark the property as set; the plain setters convert where needed (client colours, scaled font
// size) and forward to them. Colours are RGBA (red high) except in the plain colour operations,
// which use the client colour layout.
#include <cstdint>

#include "engine/richtext/model/InfoBase.h"
#include "platform/foundation/String.h"

namespace tsr {

class ObjectRef;

class CharacterStyle : public FormatStyleBase {
public:
    // Mask bits of the properties; bits 0x0800 and up belong to other users of the mask.
    static constexpr uint16_t kBoldBit = 0x0001;
    static constexpr uint16_t kItalicBit = 0x0002;
    static constexpr uint16_t kUnderlineBit = 0x0004;
    static constexpr uint16_t kTextColorBit = 0x0008;
    static constexpr uint16_t kHighlightColorBit = 0x0010;
    static constexpr uint16_t kFontSizeBit = 0x0020;
    static constexpr uint16_t kFontNameBit = 0x0040;
    static constexpr uint16_t kStrikethroughBit = 0x0080;
    static constexpr uint16_t kSuperSubscriptBit = 0x0100;
    static constexpr uint16_t kUnderlineColorBit = 0x0200;
    static constexpr uint16_t kCapsStyleBit = 0x0400;

    // Nothing set; the fields start from the application's default text format.
    explicit CharacterStyle(Object* owner = nullptr);
    ~CharacterStyle() override;

    bool GetBold(bool* place) const;
    bool GetItalic(bool* place) const;
    bool GetUnderline(bool* place) const;
    bool GetUnderlineStyle(int32_t* place) const;
    bool GetUnderlineColor(uint32_t* place) const;
    bool GetUnderlineColorInternal(uint32_t* place) const;
    bool GetStrikethrough(bool* place) const;
    bool GetStrikethroughStyle(int32_t* place) const;
    bool GetSuperSubscriptStyle(int32_t* place) const;
    bool GetTextColor(uint32_t* place) const;
    bool GetTextColorInternal(uint32_t* place) const;
    bool GetHighlightColor(uint32_t* place) const;
    bool GetHighlightColorInternal(uint32_t* place) const;
    // The scaled size.
    bool GetFontSize(double* place) const;
    // Puts the name into the holder.
    bool GetFontName(ObjectRef* place) const;
    bool GetCapsStyle(int32_t* place) const;
    // Hidden text: kept and saved, but neither laid out nor printed. Set apart from the mask,
    // whose free bits belong to other users.
    bool GetHidden(bool* place) const;
    // The room added after each character, in points (negative: taken away), as a .doc's
    // sprmCDxaSpace gives it. Set apart from the mask, as hidden is; not yet in the stream form.
    bool GetLetterSpacing(double* place) const;
    // The least size, in half points, from which the face's pairs of letters are kerned (0: they
    // are not), as a .docx's w:kern gives it. Like the letter spacing, set apart from the mask and
    // not yet in the stream form; the run's own, as the reader resolves it.
    uint16_t GetKerningFromHalfPoints_() const { return m_uKerningFromHalfPoints; }
    void SetKerningFromHalfPoints_(uint16_t halfPoints) { m_uKerningFromHalfPoints = halfPoints; }

    bool GetBold_() const { return m_bBold; }
    bool GetItalic_() const { return m_bItalic; }
    bool GetUnderline_() const { return m_eUnderline != 0; }
    int32_t GetUnderlineStyle_() const { return m_eUnderline; }
    uint32_t GetUnderlineColor_() const { return m_colUnderline; }
    bool GetStrikethrough_() const { return m_eStrikethrough != 0; }
    int32_t GetStrikethroughStyle_() const { return m_eStrikethrough; }
    int32_t GetSuperSubscriptStyle_() const { return m_eSuperSubscript; }
    uint32_t GetTextColor_() const { return m_colText; }
    uint32_t GetHighlightColor_() const { return m_colHighlight; }
    // Before scaling.
    double GetFontSize_() const { return m_fontSize_; }
    double GetFontScale_() const { return m_dFontScale; }
    String* GetFontName_() const { return m_psFontName_.get(); }
    int32_t GetCapsStyle_() const { return m_eCapsStyle; }
    bool GetHidden_() const { return m_bHidden; }
    bool HasHidden_() const { return m_bHiddenSet; }
    void SetLetterSpacingTwips_(int16_t twips);

    void SetBold_(bool bold);
    void SetItalic_(bool italic);
    void SetUnderline_(bool underline);
    void SetUnderlineStyle_(int32_t style);
    void SetUnderlineColor_(uint32_t rgba);
    void SetStrikethrough_(bool strikethrough);
    void SetStrikethroughStyle_(int32_t style);
    void SetSuperSubscriptStyle_(int32_t style);
    void SetTextColor_(uint32_t rgba);
    void SetHighlightColor_(uint32_t rgba);
    void SetFontSize_(double size, double scale);
    // The very string already held changes nothing, not even the mask.
    void SetFontName_(String* name);
    void SetCapsStyle_(int32_t style);

    void SetBold(bool bold) { SetBold_(bold); }
    void SetItalic(bool italic) { SetItalic_(italic); }
    void SetUnderline(bool underline) { SetUnderline_(underline); }
    void SetUnderlineStyle(int32_t style) { SetUnderlineStyle_(style); }
    void SetStrikethrough(bool strikethrough) { SetStrikethrough_(strikethrough); }
    void SetStrikethroughStyle(int32_t style) { SetStrikethroughStyle_(style); }
    void SetSuperSubscriptStyle(int32_t style) { SetSuperSubscriptStyle_(style); }
    void SetCapsStyle(int32_t style) { SetCapsStyle_(style); }
    void SetFontName(String* name) { SetFontName_(name); }
    // Client colours.
    void SetHidden_(bool hidden);
    void SetTextColor(uint32_t color);
    void SetHighlightColor(uint32_t color);
    void SetUnderlineColor(uint32_t color);
    // Keeps the scale and stores the size that scales to the one given.
    void SetFontSize(double size);

    // Takes the other style's properties (bits 0x0800 and up of the own mask stay).
    void CopyStyles(const CharacterStyle* other);
    Ref<InfoBase> copy() const override;
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    bool m_bBold = false;
    bool m_bItalic = false;
    int32_t m_eUnderline = 0;
    uint32_t m_colUnderline = 0x000000FF;
    int32_t m_eStrikethrough = 0;
    int32_t m_eSuperSubscript = 0;
    uint32_t m_colText = 0x000000FF;
    uint32_t m_colHighlight = 0xFFFFFF00;
    // Beside the other 32-bit fields: every run of a document has a style of its own, and one
    // last after the name took a padded word of its own.
    int32_t m_eCapsStyle = 0;
    bool m_bHidden = false;
    bool m_bHiddenSet = false;
    // In twentieths of a point, kLetterSpacingUnset where none is set: in the room the
    // padding before the size leaves.
    static constexpr int16_t kLetterSpacingUnset = INT16_MIN;
    int16_t m_sLetterSpacingTwips = kLetterSpacingUnset;
    uint16_t m_uKerningFromHalfPoints = 0;
    double m_fontSize_ = 11.0;
    double m_dFontScale = 1.0;
    Ref<String> m_psFontName_;
};

}  // namespace tsr

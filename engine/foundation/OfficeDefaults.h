#pragma once
// The character format a new character style starts from. One shared
// instance, created on first use and used on the main thread only.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class OfficeDefaults : public Object {
public:
    OfficeDefaults();

    // The shared instance (borrowed), created on first use.
    static OfficeDefaults* GetOfficeDefaults();
    // Forgets the shared instance; the next GetOfficeDefaults makes a new one.
    static void CleanupOfficeDefaults();
    static OfficeDefaults* get_pOfficeDefaults();
    static void set_pOfficeDefaults(Ref<OfficeDefaults> defaults);

    bool GetBold() const { return m_bBold; }
    void SetBold(bool bold) { m_bBold = bold; }
    bool GetItalic() const { return m_bItalic; }
    void SetItalic(bool italic) { m_bItalic = italic; }
    bool GetUnderline() const { return m_bUnderline; }
    void SetUnderline(bool underline) { m_bUnderline = underline; }
    bool GetStrikethrough() const { return m_bStrikethrough; }
    void SetStrikethrough(bool strikethrough) { m_bStrikethrough = strikethrough; }
    double GetFontSize() const { return m_fontSize; }
    void SetFontSize(double size) { m_fontSize = size; }
    // Engine colours: red in the high byte, alpha in the low one.
    uint32_t GetTextColor() const { return m_colText; }
    void SetTextColor(uint32_t color) { m_colText = color; }
    uint32_t GetHighlightColor() const { return m_colHighlight; }
    void SetHighlightColor(uint32_t color) { m_colHighlight = color; }

    // Null when no name is set.
    Ref<String> GetFontName() const { return m_psFontName; }
    // Keeps name itself (null clears it).
    void SetFontName(String* name);

private:
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikethrough = false;
    double m_fontSize = 11.0;
    Ref<String> m_psFontName;
    // White with alpha 0: no highlight shows.
    uint32_t m_colHighlight = 0xFFFFFF00;
    // Opaque black.
    uint32_t m_colText = 0x000000FF;
};

}  // namespace tsr

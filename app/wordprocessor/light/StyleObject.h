#pragma once
// Character styles of the light model: bold, italic and underline, a size in points, a font
// family by its index in the application's font list (FontManager), a text colour and a background
// colour. Colours are 0xRRGGBBAA: 0x000000FF opaque black, 0xFFFFFF00 no colour. A StyleChange
// adds a mask of the attributes a change carries, so that formatting a selection changes only
// those.
#include <atomic>
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class LightByteReader;
class StyleChange;

// The attributes of the mask.
enum StyleChangeMaskBits : int32_t {
    kStyleChangeBold = 0x01,
    kStyleChangeItalic = 0x02,
    kStyleChangeUnderline = 0x04,
    kStyleChangeFontSize = 0x08,
    kStyleChangeFontNameIndex = 0x10,
    kStyleChangeColor = 0x20,
    kStyleChangeBackColor = 0x40,
};

inline constexpr uint32_t kLightOpaqueBlack = 0x000000FF;
inline constexpr uint32_t kLightNoColor = 0xFFFFFF00;

// The largest size the light model lays out and draws, the word processor's own largest. Layout
// and drawing keep a word's measured width in an int; sizes far past any page would leave it.
inline constexpr float kLightMostFontSize = 1638.0f;

// A size that comes from outside the editor (pasted or read) as the model keeps it: one past the
// largest is held to the largest; smaller ones, and one that is not a number, stay as they are.
inline float LightFontSizeWithinModel(float size) { return size > kLightMostFontSize ? kLightMostFontSize : size; }

class StyleObject : public Object {
public:
    // Not bold, italic or underlined, 12 points, the default family, black on no background.
    StyleObject();
    StyleObject(bool bold, bool italic, bool underline, int32_t fontNameIndex, float fontSize, uint32_t color,
                uint32_t backColor);
    // The seven attributes of the other style and the file's face name (never its mask); the
    // defaults for none.
    explicit StyleObject(const StyleObject* other);

    bool bold() const { return _bold.load(std::memory_order_relaxed); }
    void setBold(bool bold) { _bold.store(bold, std::memory_order_relaxed); }
    bool italic() const { return _italic.load(std::memory_order_relaxed); }
    void setItalic(bool italic) { _italic.store(italic, std::memory_order_relaxed); }
    bool underline() const { return _underline.load(std::memory_order_relaxed); }
    void setUnderline(bool underline) { _underline.store(underline, std::memory_order_relaxed); }
    float fontSize() const { return _fontSize.load(std::memory_order_relaxed); }
    void setFontSize(float size) { _fontSize.store(size, std::memory_order_relaxed); }
    int32_t fontNameIndex() const { return _fontNameIndex.load(std::memory_order_relaxed); }
    // A face given by its index alone is the index's family: a file's name kept for the face the
    // index stood in for goes.
    void setFontNameIndex(int32_t index) { setFontNameIndex(index, nullptr); }
    uint32_t color() const { return _color.load(std::memory_order_relaxed); }
    void setColor(uint32_t color) { _color.store(color, std::memory_order_relaxed); }
    uint32_t backColor() const { return _backColor.load(std::memory_order_relaxed); }
    void setBackColor(uint32_t color) { _backColor.store(color, std::memory_order_relaxed); }
    // The face the text's file named where the font list lacks it, so that the index holds the
    // face drawn in its place (Calibri's Carlito, else the default family); none where the index's
    // family is the file's own. It is set with the index only, and goes with it.
    String* fileFontName() const { return _fileFontName.get(); }
    void setFontNameIndex(int32_t index, Ref<String> fileName) {
        _fontNameIndex.store(index, std::memory_order_relaxed);
        _fileFontName = std::move(fileName);
    }

    // The family at the font index.
    Ref<String> fontName() const;
    // The face's name as a writer writes it: the file's own where one is kept, else the family at
    // the font index, so that an edited text keeps the face its file named.
    Ref<String> savedFontName() const;
    // The family's face in this style's bold and italic (another face of the family when it
    // lacks that one); none for an index outside the font list.
    Ref<String> fontNameFromStyle() const;
    // All seven attributes and the file's face name equal, the size as an exact float; masks are
    // not compared.
    bool isEqualTo(const StyleObject* other) const;
    // None: only a StyleChange copies itself.
    virtual Ref<StyleObject> Copy() const;

    static Ref<String> fontDisplayNameFromIndex(int32_t index);
    // The default family's index for none or a name not in the list.
    static int32_t fontIndexOfDisplayName(const String* name);

private:
    std::atomic<bool> _bold{false};
    std::atomic<bool> _italic{false};
    std::atomic<bool> _underline{false};
    std::atomic<float> _fontSize{12.0f};
    std::atomic<int32_t> _fontNameIndex{0};
    std::atomic<uint32_t> _color{kLightOpaqueBlack};
    std::atomic<uint32_t> _backColor{kLightNoColor};
    Ref<String> _fileFontName;
};

class StyleChange : public StyleObject {
public:
    using StyleObject::StyleObject;

    int32_t mask() const { return _mask.load(std::memory_order_relaxed); }
    void setMask(int32_t mask) { _mask.store(mask, std::memory_order_relaxed); }

    // The 24-byte character-style record: mask, flags, colours, the size truncated to a whole
    // number, the font index. The flags' low byte is the style's; blockFlags go above it (what the
    // block that writes the record is, kLightSlideNumberFieldFlag), and blockFlagsRead, when
    // given, receives the bits above the low byte that a record holds.
    static constexpr uint64_t kSerializedLength = 24;
    uint64_t serializedLength() const { return kSerializedLength; }
    void serializeTo(uint8_t*& cursor, uint32_t blockFlags = 0) const;
    bool deserialize(LightByteReader& cursor, uint32_t version, uint32_t* blockFlagsRead = nullptr);

    // A new change with the same attributes and mask.
    Ref<StyleObject> Copy() const override;
    // Takes the change's value of each attribute whose bit it sets, then its mask (the mask is
    // replaced, not merged, so a style remembers what was applied to it last).
    void updateFromStyleChange(const StyleChange* change);
    // As updateFromStyleChange, except that bold, italic and underline become the opposite of
    // the change's value.
    void XORStyleChange(const StyleChange* change);

private:
    std::atomic<int32_t> _mask{0};
};

}  // namespace tsr

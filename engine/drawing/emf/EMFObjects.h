#pragma once
// The small objects that enhanced-metafile records are built from: transforms, fonts, pens,
// brushes, palettes, text descriptors, gradient vertices and the header with its extensions. The
// colours, points, rectangles, sizes and colour spaces are the Windows-metafile ones. Each reads
// itself at the stream's position and answers YES once its bytes are read; missing bytes raise
// the stream's "Read Error". A count from the file becomes a size in 64 bits and is checked
// against the bytes the stream has left before anything is allocated.
#include <cstdint>
#include <vector>

#include "engine/drawing/wmf/WMFObjects.h"

namespace tsr {

class BaseBinaryInputStream;

// Places the stream at start + offset after checking that byteCount bytes from there lie inside
// the stream (a record's window ends at its size); otherwise raises "Read Error". Sums are taken
// in 64 bits, so no offset or count wraps into the record.
void MoveToEMFRange(BaseBinaryInputStream* stream, uint32_t start, uint64_t offset, uint64_t byteCount);
// count values of elementSize bytes: raises "Read Error" unless the stream holds them all.
void RequireEMFElements(BaseBinaryInputStream* stream, uint64_t count, uint32_t elementSize);

class ColorAdjustmentObject : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 24; }
    uint16_t Size_ = 0;
    uint16_t Values = 0;
    uint16_t IlluminantIndex = 0;
    uint16_t RedGamma = 0;
    uint16_t GreenGamma = 0;
    uint16_t BlueGamma = 0;
    uint16_t ReferenceBlack = 0;
    uint16_t ReferenceWhite = 0;
    int16_t Contrast_ = 0;
    int16_t Brightness = 0;
    int16_t Colorfulness = 0;
    int16_t RedGreenTint = 0;
};

class DesignVector : public Object {
public:
    // The signature is read and dropped.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8 + 4 * NumAxes; }
    uint32_t NumAxes = 0;
    WMFBuffer<int32_t> Values;
};

class EmrFormat : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 16; }
    uint32_t Signature = 0;
    uint32_t Version_ = 0;
    uint32_t SizeData = 0;
    uint32_t offData = 0;
};

class EmrText : public Object {
public:
    EmrText();
    // The 40 fixed bytes, then the string and the spacing values from their offsets, counted from
    // recordStart. charSize is 2 for the 16-bit text records and 1 for the 8-bit ones. Each part
    // must lie inside the record with its count, else "Read Error"; the stream is left after the
    // spacing values.
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t recordStart, uint32_t charSize = 2);
    // The end of the spacing values, counted from the record's start.
    uint32_t GetLength() const { return offDx + 4 * Chars; }
    Ref<PointL> Reference;
    uint32_t Chars = 0;
    uint32_t offString = 0;
    uint32_t Options = 0;
    Ref<RectL> Rectangle;
    uint32_t offDx = 0;
    WMFBuffer<uint8_t> StringBuffer;  // Chars characters, raw
    WMFBuffer<uint32_t> DxBuffer;  // Chars spacings
};

class GradientRectangle : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    uint32_t UpperLeft = 0;
    uint32_t LowerRight = 0;
};

class GradientTriangle : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 12; }
    uint32_t Vertex1 = 0;
    uint32_t Vertex2 = 0;
    uint32_t Vertex3 = 0;
};

// The 80 bytes of the header record after its type and size; the record counts them.
class EMFHeader : public Object {
public:
    EMFHeader();
    // The record signature is read and dropped, untested.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    Ref<RectL> Bounds;
    Ref<RectL> Frame_;
    uint32_t Version_ = 0;
    uint32_t Bytes = 0;
    uint32_t Records_ = 0;
    uint32_t Handles = 0;  // the 16-bit handle count and the reserved word after it
    uint32_t nDescription = 0;
    uint32_t offDescription = 0;
    uint32_t nPalEntries = 0;
    Ref<SizeL> Device;
    Ref<SizeL> Millimeters;
};

class HeaderExtension1 : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 12; }
    uint32_t cbPixelFormat = 0;
    uint32_t offPixelFormat = 0;
    uint32_t bOpenGL = 0;
};

class HeaderExtension2 : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    uint32_t MicrometersX = 0;
    uint32_t MicrometersY = 0;
};

class LogBrushEx : public Object {
public:
    LogBrushEx();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 12; }
    uint32_t BrushStyle = 0;
    Ref<ColorRef> Color_;
    uint32_t BrushHatch = 0;
};

// Face names and the longer names are the characters as read, terminating zeros included.
class LogFont : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 92; }
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Escapement = 0;
    int32_t Orientation = 0;
    int32_t Weight_ = 0;
    uint8_t Italic = 0;
    uint8_t Underline_ = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily_ = 0;
    char16_t Facename[32] = {};
};

class LogFontEx : public LogFont {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 348; }
    char16_t FullName[64] = {};
    char16_t Style__[32] = {};
    char16_t Script_[32] = {};
};

class LogFontExDv : public LogFontEx {
public:
    LogFontExDv();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 348 + DesignVector_->GetLength(); }
    Ref<DesignVector> DesignVector_;
};

class LogPaletteEntry : public Object {
public:
    // The reserved first byte is read and dropped.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4; }
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
};

class LogPalette : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4 + 4 * uint32_t(PaletteEntries.size()); }
    uint16_t Version_ = 0;
    uint16_t NumberOfEntries = 0;
    std::vector<Ref<LogPaletteEntry>> PaletteEntries;
};

class LogPen : public Object {
public:
    LogPen();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 16; }
    uint32_t PenStyle_ = 0;
    Ref<PointL> Width;  // x is the width; y is not used
    Ref<ColorRef> ColorRef_;
};

class LogPenEx : public Object {
public:
    LogPenEx();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 24 + 4 * NumStyleEntries; }
    uint32_t PenStyle_ = 0;
    uint32_t Width = 0;
    uint32_t BrushStyle = 0;
    Ref<ColorRef> ColorRef_;
    uint32_t BrushHatch = 0;
    uint32_t NumStyleEntries = 0;
    WMFBuffer<uint32_t> StyleEntry;
};

// Held but never parsed: its read reads nothing, so every field stays 0 and the record that
// carries it passes its 40 bytes over.
class PixelFormatDescriptor : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    uint32_t GetLength() const { return 40; }
    uint16_t nSize = 0;
    bool m_bDOUBLEBUFFER = false;
    bool m_bSTEREO = false;
    bool m_bDRAW_TO_WINDOW = false;
    bool m_bDRAW_TO_BITMAP = false;
    bool m_bSUPPORT_GDI = false;
    bool m_bSUPPORT_OPENGL = false;
    bool m_bGENERIC_FORMAT = false;
    bool m_bNEED_PALETTE = false;
    bool m_bNEED_SYSTEM_PALETTE = false;
    bool m_bSWAP_EXCHANGE = false;
    bool m_bSWAP_COPY = false;
    bool m_bSWAP_LAYER_BUFFERS = false;
    bool m_bGENERIC_ACCELERATED = false;
    bool m_bSUPPORT_DIRECTDRAW = false;
    bool m_bDIRECT3D_ACCELERATED = false;
    bool m_bSUPPORT_COMPOSITION = false;
    bool m_bDEPTH_DONTCARE = false;
    bool m_bDOUBLEBUFFER_DONTCARE = false;
    bool m_bSTEREO_DONTCARE = false;
    uint8_t iPixelType = 0;
    uint8_t cColorBits = 0;
    uint8_t cRedBits = 0;
    uint8_t cRedShift = 0;
    uint8_t cGreenBits = 0;
    uint8_t cGreenShift = 0;
    uint8_t cBlueBits = 0;
    uint8_t cBlueShift = 0;
    uint8_t cAlphaBits = 0;
    uint8_t cAlphaShift = 0;
    uint8_t cAccumBits = 0;
    uint8_t cAccumRedBits = 0;
    uint8_t cAccumGreenBits = 0;
    uint8_t cAccumBlueBits = 0;
    uint8_t cAccumAlphaBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t cStencilBits = 0;
    uint8_t cAuxBuffers = 0;
    uint8_t iLayerType = 0;
    uint32_t dwVisibleMask = 0;
};

class TriVertex : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 16; }
    int32_t x = 0;
    int32_t y = 0;
    uint16_t Red = 0;
    uint16_t Green = 0;
    uint16_t Blue = 0;
    uint16_t Alpha = 0;
};

class UniversalFontId : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    uint32_t Checksum = 0;
    uint32_t Index_ = 0;
};

class XForm : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 24; }
    float M11 = 0;
    float M12 = 0;
    float M21 = 0;
    float M22 = 0;
    float Dx = 0;
    float Dy = 0;
};

// count objects of class Element_ read one after another into an array of Held_ (the class itself
// or a base), after checking that the stream holds count × their fixed length.
template <class Element_, class Held_>
void ReadEMFObjectsInto(BaseBinaryInputStream* stream, uint64_t count, std::vector<Ref<Held_>>& into) {
    RequireEMFElements(stream, count, Element_().GetLength());
    into.reserve(into.size() + size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        Ref<Element_> element = make<Element_>();
        element->ReadFromStream(stream);
        into.push_back(std::move(element));
    }
}

template <class Element_>
void ReadEMFObjects(BaseBinaryInputStream* stream, uint64_t count, std::vector<Ref<Element_>>& into) {
    ReadEMFObjectsInto<Element_>(stream, count, into);
}

}  // namespace tsr

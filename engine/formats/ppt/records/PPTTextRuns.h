#pragma once
// The values the text atoms hold in lists: the paragraph, character, master-level and
// special-information runs that cover a shape's characters, and the entries of the extended text
// property records. None has a header of its own: the atom that holds them reads and writes them
// inside its body, through a stream of that body alone, so no run can reach past it.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeBinaryTraverserBase;
class OutlineTextPropsHeaderExAtom;
class StyleTextProp10Atom;
class StyleTextProp11Atom;
class StyleTextProp9Atom;
class TextCFException;
class TextCFException9;
class TextPFException;
class TextPFException9;
class TextSIException;

// The formatting of count characters of paragraph text from m_ulStart on.
class TextPFRun : public Object {
public:
    // Made by the thousand as a deck is read (runs, tab stops, colours, anchors), and freed
    // together: from the small-object pool.
    TSR_SMALL_OBJECT_POOLED
    explicit TextPFRun(uint32_t start = 0);
    ~TextPFRun() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;
    bool Match(const TextPFRun* other) const;
    void DoTraverse(OfficeBinaryTraverserBase* traverser);

    uint32_t count = 0;
    uint16_t indentLevel = 0;
    Ref<TextPFException> pf;
    uint32_t m_ulStart = 0;  // not in the file: where the run starts in the text
};

class TextCFRun : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit TextCFRun(uint32_t start = 0);
    ~TextCFRun() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;
    bool Match(const TextCFRun* other) const;
    void DoTraverse(OfficeBinaryTraverserBase* traverser);

    uint32_t count = 0;
    Ref<TextCFException> cf;
    uint32_t m_ulStart = 0;
};

class MasterTextPropRun : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    static constexpr uint32_t kLength = 6;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr) const;
    uint32_t GetLength() const { return kLength; }
    bool Match(const MasterTextPropRun* other) const;

    uint32_t count = 0;
    uint16_t indentLevel = 0;
};

class TextSIRun : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    TextSIRun();
    ~TextSIRun() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;
    bool Match(const TextSIRun* other) const;

    uint32_t count = 1;
    Ref<TextSIException> si;
};

class StyleTextProp9 : public Object {
public:
    StyleTextProp9();
    ~StyleTextProp9() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;

    Ref<TextPFException9> pf9;
    Ref<TextCFException9> cf9;
    Ref<TextSIException> si;
};

class StyleTextProp11 : public Object {
public:
    StyleTextProp11();
    ~StyleTextProp11() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;

    Ref<TextSIException> info;
};

// The outline entries: two whole records each, the header atom naming the slide and text type,
// then the style atom of the entry's version.
class OutlineTextProps9Entry : public Object {
public:
    OutlineTextProps9Entry();
    ~OutlineTextProps9Entry() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;

    Ref<OutlineTextPropsHeaderExAtom> outlineTextHeaderAtom;
    Ref<StyleTextProp9Atom> styleTextProp9Atom;
};

class OutlineTextProps10Entry : public Object {
public:
    OutlineTextProps10Entry();
    ~OutlineTextProps10Entry() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;

    Ref<OutlineTextPropsHeaderExAtom> outlineTextHeaderAtom;
    Ref<StyleTextProp10Atom> styleTextProp10Atom;
};

class OutlineTextProps11Entry : public Object {
public:
    OutlineTextProps11Entry();
    ~OutlineTextProps11Entry() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context = nullptr);
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context = nullptr);
    uint32_t GetLength() const;

    Ref<OutlineTextPropsHeaderExAtom> outlineTextHeaderAtom;
    Ref<StyleTextProp11Atom> styleTextProp11Atom;
};

}  // namespace tsr

#pragma once
// Walkers that hand the paragraphs of a table or content control a slice of a character-format
// range: the story walk gives each paragraph its first position, the walker clips the range
// against the paragraph and formats the slice through the paragraph's own setter. Strings are
// borrowed: whoever starts the walk keeps them alive until it ends.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class SetTextPropertyParagraphIterator : public ParagraphIterator {
public:
    SetTextPropertyParagraphIterator() = default;
    // The range [offset1, offset2) in the walk's positions.
    void init(uint32_t offset1, uint32_t offset2) {
        m_ulOffset1 = offset1;
        m_ulOffset2 = offset2;
    }
    // Paragraphs wholly before the range are passed over; the first one at or after its end
    // stops the walk, so a walk over a long story ends where the range does.
    bool Callback(DOCXDocumentObject* object, uint32_t position) override;
    // Formats [start, end) of the paragraph; nothing for the base.
    virtual void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end);

    uint32_t m_ulOffset1 = 0;
    uint32_t m_ulOffset2 = 0;
};

class SetTextBoldParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextBoldParagraphIterator(bool bold) : m_bBold(bold) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    bool m_bBold;
};

class SetTextItalicParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextItalicParagraphIterator(bool italic) : m_bItalic(italic) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    bool m_bItalic;
};

class SetTextUnderlineParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextUnderlineParagraphIterator(bool underline) : m_bUnderline(underline) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    bool m_bUnderline;
};

class SetTextStrikethroughParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextStrikethroughParagraphIterator(bool strikethrough) : m_bStrikethrough(strikethrough) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    bool m_bStrikethrough;
};

class SetTextHiddenParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextHiddenParagraphIterator(bool hidden) : m_bHidden(hidden) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    bool m_bHidden;
};

class SetTextColorParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextColorParagraphIterator(const String* color) : m_psColor(color) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    const String* m_psColor;
};

class SetTextHighlightColorParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextHighlightColorParagraphIterator(const String* color) : m_psHighlightColor(color) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    const String* m_psHighlightColor;
};

class SetTextFontSizeParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextFontSizeParagraphIterator(double points) : m_ptFontSize(points) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    double m_ptFontSize;
};

class SetTextFontNameParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextFontNameParagraphIterator(const String* name) : m_psFontName(name) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    const String* m_psFontName;
};

class SetTextStyleIdParagraphIterator : public SetTextPropertyParagraphIterator {
public:
    explicit SetTextStyleIdParagraphIterator(const String* styleId) : m_psStyleId(styleId) {}
    void DoCallback(DOCXParagraph* paragraph, uint32_t start, uint32_t end) override;
    const String* m_psStyleId;
};

}  // namespace tsr

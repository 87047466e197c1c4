/*
 * Makes the shadow and glow colours on demand and stores the objects handed to the holders'
 * setters. Those keep a reference to the caller's own object and make no copy; null empties the
 * field.
 */
#include "engine/drawing/objects/TessaryEffectStyles.h"

#include "engine/drawing/objects/TessaryPictureStyles.h"

namespace tsr {

namespace {
// Takes a share of value unless it is the one already held, which stays as it is.
template <typename T>
void holdEffectValue(Ref<T>& field, T* value) {
    if (field.get() != value) field = Ref<T>(value);
}
}  // namespace

TessaryColor* TessaryShadowStyle::GetColor() {
    // Asking is enough to fill the field, so code that only wants to know whether a colour was set
    // should test the field.
    if (!m_pColor) m_pColor = make<TessaryColor>();
    return m_pColor.get();
}

void TessaryShadowStyle::SetColor_(TessaryColor* color) { holdEffectValue(m_pColor, color); }

TessaryColor* TessaryEdgeStyle::GetGlowColor() {
    if (!m_pGlowColor) m_pGlowColor = make<TessaryColor>();
    return m_pGlowColor.get();
}

void TessaryEdgeStyle::SetGlowColor_(TessaryColor* color) { holdEffectValue(m_pGlowColor, color); }

void TessaryAltTextInfo::SetTitle_(String* title) { holdEffectValue(m_psTitle, title); }

void TessaryAltTextInfo::SetDescription_(String* description) { holdEffectValue(m_psDescription, description); }

void Tessary3DFormatStyle::SetDepthColor_(TessaryColor* color) { holdEffectValue(m_pDepthColor, color); }

void Tessary3DFormatStyle::SetContourColor_(TessaryColor* color) { holdEffectValue(m_pContourColor, color); }

}  // namespace tsr

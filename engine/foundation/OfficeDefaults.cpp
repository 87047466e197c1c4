#include "engine/foundation/OfficeDefaults.h"

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {
Ref<OfficeDefaults> s_pOfficeDefaults;
}

OfficeDefaults::OfficeDefaults() {
    auto name = String::literal(u"Helvetica");
    m_psFontName = RirizoReruzu::newStringWithString(name, false, -1);
}

OfficeDefaults* OfficeDefaults::GetOfficeDefaults() {
    if (!s_pOfficeDefaults) s_pOfficeDefaults = make<OfficeDefaults>();
    return s_pOfficeDefaults.get();
}

void OfficeDefaults::CleanupOfficeDefaults() { s_pOfficeDefaults.reset(); }

OfficeDefaults* OfficeDefaults::get_pOfficeDefaults() { return s_pOfficeDefaults.get(); }

void OfficeDefaults::set_pOfficeDefaults(Ref<OfficeDefaults> defaults) { s_pOfficeDefaults = std::move(defaults); }

void OfficeDefaults::SetFontName(String* name) {
    if (name == m_psFontName.get()) return;
    m_psFontName = name;
}

}  // namespace tsr

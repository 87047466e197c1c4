#include "Classes/UI/GenericFileViewController.h"

#include "Classes/ZozuraVerazEzazed.h"

namespace tsr {

GenericFileViewController::GenericFileViewController() = default;
GenericFileViewController::~GenericFileViewController() = default;

void GenericFileViewController::setSheet(Ref<ZozuraVerazEzazed> sheet) { m_sheet = std::move(sheet); }

}  // namespace tsr

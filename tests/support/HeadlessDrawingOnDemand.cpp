// The application's test processes draw a headless window only when a test looks at its picture:
// most sessions drive an editor through hundreds of turns and compare a few pictures, and drawing
// every turn was most of their time. The platform's own tests keep the host drawing each turn, and
// check that both ways show the same; a test about what a turn draws sets its host back so.
#include "platform/ui/host/HeadlessHost.h"

namespace {

const bool kHeadlessTestHostsDrawOnDemand = [] {
    tsr::HeadlessHost::setDrawsOnDemandByDefault(true);
    return true;
}();

}  // namespace

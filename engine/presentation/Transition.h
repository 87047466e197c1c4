#pragma once
// How the show moves onto a slide, as the readers find it in a file. Nothing plays it and neither
// writer writes it from here (a saved file keeps the transition its records or XML hold), so it
// has only storing setters, and they keep what the file gave, an unknown effect code included.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class UnitTestHelper;

class Transition : public Object {
public:
    // m_effect. Both readers map their files' effects onto these numbers; 8 and 40 are not used.
    enum : int32_t {
        kTransitionNone = 0,
        kTransitionCut = 1,
        kTransitionFade = 2,
        kTransitionPush = 3,
        kTransitionWipe = 4,
        kTransitionSplit = 5,
        kTransitionReveal = 6,
        kTransitionRandomBars = 7,
        kTransitionCircle = 9,
        kTransitionPlus = 10,
        kTransitionDiamond = 11,
        kTransitionPull = 12,
        kTransitionCover = 13,
        kTransitionFlash = 14,
        kTransitionDissolve = 15,
        kTransitionChecker = 16,
        kTransitionBlinds = 17,
        kTransitionWheel = 18,
        kTransitionWheelReverse = 19,
        kTransitionRipple = 20,
        kTransitionHoneycomb = 21,
        kTransitionGlitterHexagons = 22,
        kTransitionGlitterDiamonds = 23,
        kTransitionVortex = 24,
        kTransitionShredStrips = 25,
        kTransitionShredRectangles = 26,
        kTransitionSwitch = 27,
        kTransitionFlip = 28,
        kTransitionGallery = 29,
        kTransitionPrism = 30,
        kTransitionDoors = 31,
        kTransitionBox = 32,
        kTransitionZoom = 33,
        kTransitionPan = 34,
        kTransitionFerris = 35,
        kTransitionConveyor = 36,
        kTransitionContentPrism = 37,
        kTransitionWindow = 38,
        kTransitionContentBox = 39,
        kTransitionFlythrough = 41,
        kTransitionComb = 42,
        kTransitionNewsflash = 43,
        kTransitionRandom = 44,
        kTransitionStrips = 45,
        kTransitionWedge = 46,
    };
    // m_options, combined by OR; the diagonals are sums (left and up 3, right and down 12).
    enum : int32_t {
        kTransitionLeft = 1,
        kTransitionUp = 2,
        kTransitionRight = 4,
        kTransitionDown = 8,
        kTransitionCentre = 16,
        kTransitionIn = 32,
        kTransitionOut = 64,
    };
    // m_speed; 0 when the file says nothing the reader knows.
    enum : int32_t { kTransitionSpeedUnknown = 0, kTransitionSlow = 1, kTransitionMedium = 2, kTransitionFast = 3 };

    Transition() = default;

    int32_t GetEffect() const { return m_effect; }
    int32_t GetOptions() const { return m_options; }
    int32_t GetSpeed() const { return m_speed; }
    bool GetOnClick() const { return m_bOnClick; }
    uint32_t GetDelay() const { return m_ulDelay; }
    uint32_t GetDuration() const { return m_ulDuration; }
    uint32_t GetSpokes() const { return m_uiSpokes; }
    bool GetThruBlack() const { return m_bThruBlack; }
    bool GetBounced() const { return m_bBounced; }
    bool GetHorizontal() const { return m_bHorizontal; }

    void SetEffect_(int32_t effect) { m_effect = effect; }
    void SetOptions_(int32_t options) { m_options = options; }
    void SetSpeed_(int32_t speed) { m_speed = speed; }
    void SetOnClick_(bool onClick) { m_bOnClick = onClick; }
    void SetDelay_(uint32_t delay) { m_ulDelay = delay; }
    void SetDuration_(uint32_t duration) { m_ulDuration = duration; }
    void SetSpokes_(uint32_t spokes) { m_uiSpokes = spokes; }
    void SetThruBlack_(bool thruBlack) { m_bThruBlack = thruBlack; }
    void SetBounced_(bool bounced) { m_bBounced = bounced; }
    void SetHorizontal_(bool horizontal) { m_bHorizontal = horizontal; }

    int32_t m_effect = kTransitionNone;
    int32_t m_options = 0;
    int32_t m_speed = kTransitionSlow;
    bool m_bOnClick = false;
    uint32_t m_ulDelay = 0;  // milliseconds before the show moves on by itself
    uint32_t m_ulDuration = 0;  // milliseconds; only the package reader finds one
    uint32_t m_uiSpokes = 0;  // of a wheel
    bool m_bThruBlack = false;
    bool m_bBounced = false;
    bool m_bHorizontal = false;
};

namespace TransitionHelper {

// Built-in self-test entries: transitions have nothing to check at run time, so Test does nothing.
void Test(UnitTestHelper* helper);
void testTest();

}  // namespace TransitionHelper

}  // namespace tsr

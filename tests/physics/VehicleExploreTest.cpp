/*
 * Prints height, vertical speed and each wheel's contact, suspension length and force over twelve
 * physics steps, for reading by eye; it asserts nothing and skips the wheels while there is no
 * vehicle.
 */
#include <gtest/gtest.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include "TractorFixture.h"
namespace furrow::testing {
TEST(VehicleExplore, Print) {
    TractorWorld w;
    for (int i = 0; i < 12; ++i) {
        RunSteps(w.engine, 1);
        auto* v = w.Vehicle().DebugVehicle();
        printf("y %f vy %f:", w.tractor->GetTransform().Position().y, w.Body().Velocity().y);
        if (v) for (int k = 0; k < 4; ++k) { auto& wi = v->getWheelInfo(k); printf(" [%d len %.3f F %.0f]", wi.m_raycastInfo.m_isInContact, wi.m_raycastInfo.m_suspensionLength, wi.m_wheelsSuspensionForce); }
        printf("\n");
    }
}
}

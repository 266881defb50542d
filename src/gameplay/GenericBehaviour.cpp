/*
 * Links a behaviour to the BasicBehaviour on its own object and gives it a code computed from its
 * class name, which BasicBehaviour compares with its current one.
 */
#include "gameplay/GenericBehaviour.h"

#include <string_view>

#include "gameplay/BasicBehaviour.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace furrow {

namespace {

const ClassRegistration<GenericBehaviour> registration("GenericBehaviour", [](auto& c) {
    c.Field("behaviourManager", &GenericBehaviour::behaviourManager);
    c.Field("behaviourCode", &GenericBehaviour::behaviourCode);
});

// FNV-1a: the same class gets the same code in every run.
int32_t CodeOf(std::string_view className) {
    uint32_t hash = 2166136261u;
    // The unsigned types let the product wrap and keep bytes above 127 from being sign-extended.
    for (char ch : className) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    return static_cast<int32_t>(hash);
}

}  // namespace

void GenericBehaviour::OnCreated() {
    behaviourManager = Object().GetComponent<BasicBehaviour>();
    // Renaming a class changes its code.
    behaviourCode = CodeOf(Class().name);
}

}  // namespace furrow

#include "mechanics/FieldsObj.h"

#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<FieldsObj> registration("FieldsObj",
                                                [](auto& c) { c.Field("AllField", &FieldsObj::AllField); });

}  // namespace

FieldsObj* FieldsObj::Instance = nullptr;

// Only the level being played is active, so its list is the one recorded.
void FieldsObj::OnCreated() { Instance = this; }

void FieldsObj::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace furrow

#include "mechanics/FieldsObj.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace furrow {

namespace {

const ClassRegistration<FieldsObj> registration("FieldsObj",
                                                [](auto& c) { c.Field("AllField", &FieldsObj::AllField); });

}  // namespace

FieldsObj* FieldsObj::Instance(Engine& engine) { return engine.Current<FieldsObj>(); }

// Only the level being played is active, so its list is the one recorded.
void FieldsObj::OnCreated() { GetEngine().SetCurrent(this); }

void FieldsObj::OnDestroyed() {
    GetEngine().ForgetCurrent(*this);
}

}  // namespace furrow

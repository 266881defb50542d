#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace furrow {

class BasicBehaviour;

// A movement behaviour of the walking driver. The BasicBehaviour on the
// same object runs the physics step of the one whose code is current.
class GenericBehaviour : public Component {
public:
    BasicBehaviour* behaviourManager = nullptr;
    // Tells the behaviour's class apart from the others: a hash of its name.
    int32_t behaviourCode = 0;

    // The behaviour's share of a physics step, while it is the current one.
    virtual void LocalFixedUpdate() = 0;

protected:
    void OnCreated() override;
};

}  // namespace furrow

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace furrow {

class Engine;

class InputField;

// One grid of choices on the profile panel (avatars or flags), and the
// panel's name and age fields: choosing an item highlights it alone, the
// confirm buttons store the choice, the name and the age.
class CountySelection : public Component {
public:
    // The items in index order; child 0 of each is its highlight.
    std::vector<SceneObject*> SelectedPngs;
    SceneObject* SaveBtn = nullptr;
    InputField* UserName = nullptr;
    InputField* AgeText = nullptr;
    int32_t SelectedItem = 0;

    // The most recently created grid.
    static CountySelection* Instance(Engine& engine);

    void ItemBtn(int32_t Selectedindex);
    void AvatarBtn();
    void CountryBtn();
    // Stores the typed name ("Player_1" for a guest), then the age.
    void UserNames();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void CheckAge();
};

}  // namespace furrow

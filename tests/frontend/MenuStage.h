/*
 * Builds the scene objects that the menu controller and the sound service work on and wires them
 * through public pointer fields. The constructor stops short of start-up, which leaves tests room
 * to change keys, settings and sliders before calling Start(). The pointers kept here let tests
 * move sliders, press handlers and read results without searching the scene.
 */
#pragma once

// The main menu on a small stage: the sound service, the two sliders, the
// control marks, the panels and the profile labels, with the controller
// wired to them. Keys are written before Start().

#include "../presentation/Stage.h"
#include "frontend/MainMenuManager.h"
#include "frontend/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/presentation/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiGraphics.h"

namespace furrow::testing {

class MenuStage : public Stage {
public:
    MenuStage() {
        SceneObject& sound = Add("Sound");
        sfx = &sound.CreateChild("SFX").AddComponent<AudioSource>();
        music = &sound.CreateChild("Music").AddComponent<AudioSource>();
        click = &engine.Assets().AddClip(AudioClip{"Click", 1000, std::vector<int16_t>(100, 1000)});
        // The click is the effects source's own clip, and Clicks() counts the plays of that
        // source.
        sfx->SetClip(click);
        SoundManager& service = sound.AddComponent<SoundManager>();
        service.SFXSource = sfx;
        service.MusicSource = music;

        SceneObject& menuObject = Add("Menu");
        menu = &menuObject.AddComponent<MainMenuManager>();
        menu->SFXSlider = sfxSlider = &Add("SFXSlider").AddComponent<Slider>();
        menu->MusicSlider = musicSlider = &Add("MusicSlider").AddComponent<Slider>();
        menu->Control1 = &Add("Control1");
        menu->Control2 = &Add("Control2");
        // The panels start inactive and the camera's animator disabled, so finding one of them on
        // shows that the controller did it.
        menu->ProfilePanel = &Add("ProfilePanel", false);
        menu->MenuPanel = &Add("MenuPanel", false);
        menu->MenuEnv = &Add("MenuEnv", false);
        menu->AddsPanel = &Add("AddsPanel", false);
        menu->loadingpanelbar = &Add("LoadingBar", false);
        SceneObject& camera = Add("MenuCam");
        cameraAnimator = &camera.AddComponent<Animator>();
        cameraAnimator->SetEnabled(false);
        menu->MenuCam = &camera;
        // Two labels, so that tests can see a name reach the whole list and not just its first
        // entry.
        for (const char* name : {"NameOnMenu", "NameOnGarage"}) menu->ProfileName.push_back(&Add(name).AddComponent<Text>());
        menu->AgePlayer = &Add("Age").AddComponent<Text>();
    }

    // Counts plays of the effects source as a whole; it equals the number of clicks only while
    // nothing else plays there.
    uint64_t Clicks() const { return sfx->PlayCount(); }

    // Set once in the constructor and not owned here.
    AudioSource* sfx;
    AudioSource* music;
    const AudioClip* click;
    MainMenuManager* menu;
    Slider* sfxSlider;
    Slider* musicSlider;
    Animator* cameraAnimator;
};

}  // namespace furrow::testing

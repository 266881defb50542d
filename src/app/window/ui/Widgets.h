#pragma once

#include "platform/ui/UiRect.h"

namespace furrow {

class Gauge;
class GoalPointer;
class Joystick;
class Slider;
class SteeringWheel;
class WindowQuads;

// The UI's controls drawn as players of mobile driving games know them,
// each in its rectangle on screen.

// A rounded track filled up to the value, with a round handle on it if the
// player may drag it.
void AddSlider(WindowQuads& quads, const Slider& slider, const ScreenRect& rect);
// A translucent base with a knob that follows the push.
void AddJoystick(WindowQuads& quads, const Joystick& joystick, const ScreenRect& rect);
// A rim with three spokes and a top mark, turned with the wheel.
void AddSteeringWheel(WindowQuads& quads, const SteeringWheel& wheel, const ScreenRect& rect);
// A dial: a rim lit up to the value, tick marks, and a needle.
void AddGauge(WindowQuads& quads, const Gauge& gauge, const ScreenRect& rect);
// An arrow in a disc, turned the way its goal lies.
void AddGoalPointer(WindowQuads& quads, const GoalPointer& pointer, const ScreenRect& rect);
// A darker lip along a button's bottom edge, so it stands off the panel.
void AddButtonLip(WindowQuads& quads, const ScreenRect& rect, Color face);
// Behind a bar filled part way (a loading bar): the rest of its length, dim.
void AddUnfilledRest(WindowQuads& quads, const ScreenRect& rect, float fillAmount, Color face);

}  // namespace furrow

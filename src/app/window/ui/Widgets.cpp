/*
 * Draws controls as layered flat shapes, worked out anew on each call from the control's current
 * state and its screen rectangle. Nothing is kept between calls. Parts are added from back to
 * front, since the quads are drawn in that order: base first, then moving parts, with a shadow
 * just before the part that casts it. Most sizes are shares of the rectangle, with a minimum in
 * pixels where a thin part could vanish on a small control. Round controls take the shorter side
 * as their diameter and stay centred.
 */
#include "app/window/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "app/window/ui/Quads.h"
#include "platform/presentation/GoalPointer.h"
#include "platform/ui/Gauge.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SteeringWheel.h"

namespace furrow {

namespace {

constexpr Color kTrack{0.12f, 0.12f, 0.14f, 0.75f};
constexpr Color kAccent{0.95f, 0.62f, 0.1f, 1};
constexpr Color kHandle{0.97f, 0.97f, 0.97f, 1};
constexpr Color kControlBase{0.1f, 0.1f, 0.12f, 0.45f};
constexpr Color kControlRim{0.95f, 0.95f, 0.95f, 0.85f};
constexpr Color kWheelRim{0.15f, 0.15f, 0.17f, 0.95f};
constexpr float kPi = 3.14159265f;

// A bar with round ends from `left` to `right` at height `y`.
void AddRoundedBar(WindowQuads& quads, float left, float right, float y, float thickness, Color color) {
    // The ends lie inside `left` and `right`: from 0 to 100 at thickness 10, the rectangle covers
    // 5 to 95 and the discs sit at 5 and 95. A bar no longer than it is thick shrinks to a single
    // dot at the left, both discs falling on the same place.
    float radius = thickness / 2;
    if (right - left > thickness) quads.AddRect({{left + radius, y - radius}, {right - radius, y + radius}}, color);
    quads.AddDisc({left + radius, y}, radius, color);
    quads.AddDisc({std::max(left, right - thickness) + radius, y}, radius, color);
}

Color Darker(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

}  // namespace

void AddSlider(WindowQuads& quads, const Slider& slider, const ScreenRect& rect) {
    float height = rect.Size().y;
    float thickness = std::max(4.0f, height / 3);
    float handle = std::max(6.0f, height * 0.45f);
    // The track is inset by the handle's radius, so the handle stays within the rectangle at both
    // ends. For 200 by 30 the handle is 13.5, the track runs from 13.5 to 186.5, and a value of
    // 0.5 lands at 100.
    float left = rect.min.x + handle, right = rect.max.x - handle, y = rect.Center().y;
    float at = left + (right - left) * std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    AddRoundedBar(quads, left - thickness / 2, right + thickness / 2, y, thickness, kTrack);
    // The extra half thickness centres the fill's round end on `at`. At value 0 this leaves a dot
    // at the start of the track.
    AddRoundedBar(quads, left - thickness / 2, at + thickness / 2, y, thickness, kAccent);
    // One the player cannot drag is a progress bar: it has no handle.
    if (!slider.interactable) return;
    quads.AddDisc({at, y - 2}, handle, {0, 0, 0, 0.3f});
    quads.AddDisc({at, y}, handle, kHandle);
}

void AddJoystick(WindowQuads& quads, const Joystick& joystick, const ScreenRect& rect) {
    Vector2 center = rect.Center();
    float radius = std::min(rect.Size().x, rect.Size().y) / 2;
    quads.AddDisc(center, radius, kControlBase);
    quads.AddRing(center, radius, std::max(2.0f, radius / 20), kControlRim);
    // The knob reaches the rim at a full push.
    float knob = radius * 0.42f;
    // Travel is the radius less the knob's own: at radius 100 the knob is 42 and moves up to 58,
    // so its edge just touches the rim. This relies on the stick's value being no longer than 1.
    Vector2 at = center + joystick.Value() * (radius - knob);
    quads.AddDisc(at + Vector2{0, -3}, knob, {0, 0, 0, 0.3f});
    quads.AddDisc(at, knob, joystick.IsPressed() ? kAccent : kHandle);
}

void AddSteeringWheel(WindowQuads& quads, const SteeringWheel& wheel, const ScreenRect& rect) {
    Vector2 center = rect.Center();
    float radius = std::min(rect.Size().x, rect.Size().y) / 2;
    float rim = std::max(4.0f, radius * 0.16f);
    quads.AddDisc(center, radius, kControlBase);
    quads.AddRing(center, radius, rim, kWheelRim);
    // Clockwise on screen steers right: the picture turns by minus the angle.
    float turn = -wheel.Angle() * kPi / 180;
    // Angles here run anticlockwise from the right, as on the unturned wheel, and the wheel's turn
    // is added. At a wheel angle of 90, the mark at 90 degrees moves from the top to the right.
    auto direction = [turn](float degrees) {
        float a = degrees * kPi / 180 + turn;
        return Vector2{std::cos(a), std::sin(a)};
    };
    // Spokes to the right, to the left and straight down. They end in the middle of the rim, whose
    // equal colour hides their square ends.
    for (float spoke : {0.0f, 180.0f, 270.0f}) {
        quads.AddLine(center, center + direction(spoke) * (radius - rim / 2), rim * 0.8f, kWheelRim);
    }
    quads.AddDisc(center, radius * 0.22f, kWheelRim);
    // A mark across the rim at the wheel's top shows how far it is turned, and lights up while the
    // wheel is held.
    quads.AddLine(center + direction(90) * (radius - rim), center + direction(90) * radius, rim * 0.7f,
                  wheel.IsHeld() ? kAccent : kControlRim);
}

void AddGauge(WindowQuads& quads, const Gauge& gauge, const ScreenRect& rect) {
    // The dial sweeps three quarters of a turn, clockwise from the lower left.
    constexpr float kStart = 225 * kPi / 180, kSweep = 270 * kPi / 180;
    constexpr int kTicks = 8;
    Vector2 center = rect.Center();
    float radius = std::min(rect.Size().x, rect.Size().y) / 2;
    float rim = std::max(3.0f, radius * 0.12f);
    // Fraction 0 points to the lower left (225 degrees), 0.5 straight up (90) and 1 to the lower
    // right (-45).
    auto direction = [&](float fraction) {
        float a = kStart - kSweep * fraction;
        return Vector2{std::cos(a), std::sin(a)};
    };
    quads.AddDisc(center, radius, {0.06f, 0.07f, 0.06f, 0.7f});
    float lit = gauge.Fraction();
    quads.AddArc(center, radius - rim * 0.5f, rim, kStart, kStart - kSweep, kTrack);
    quads.AddArc(center, radius - rim * 0.5f, rim, kStart, kStart - kSweep * lit, gauge.color);
    // Eight steps need nine marks, both ends included, 33.75 degrees apart.
    for (int i = 0; i <= kTicks; ++i) {
        Vector2 d = direction(static_cast<float>(i) / kTicks);
        quads.AddLine(center + d * (radius - rim * 2.4f), center + d * (radius - rim * 1.6f), std::max(1.5f, rim * 0.3f),
                      kControlRim);
    }
    Vector2 needle = direction(lit);
    // The needle starts a little behind the centre as a tail, and the hub added after it covers
    // the pivot.
    quads.AddLine(center - needle * (radius * 0.12f), center + needle * (radius - rim * 1.8f), std::max(2.0f, rim * 0.45f),
                  {0.95f, 0.25f, 0.15f, 1});
    quads.AddDisc(center, std::max(3.0f, rim * 0.6f), kHandle);
}

void AddGoalPointer(WindowQuads& quads, const GoalPointer& pointer, const ScreenRect& rect) {
    Vector2 center = rect.Center();
    float radius = std::min(rect.Size().x, rect.Size().y) / 2;
    float turn = pointer.Bearing() * kPi / 180;
    // The bearing counts clockwise from straight up, hence sine for x and cosine for y: 0 gives
    // (0,1) and 90 gives (1,0). `across` is `way` turned a quarter clockwise.
    Vector2 way{std::sin(turn), std::cos(turn)}, across{way.y, -way.x};
    quads.AddDisc(center, radius, {0.06f, 0.07f, 0.06f, 0.7f});
    quads.AddRing(center, radius, std::max(2.0f, radius / 14), kControlRim);
    constexpr Color kArrow{1, 0.85f, 0.2f, 1};
    // At radius 40 the head runs from 2 to 30 ahead of the centre and is 40 wide at its base, and
    // the shaft starts 24 behind the centre and meets that base.
    Vector2 tip = center + way * (radius * 0.75f), base = center + way * (radius * 0.05f);
    quads.AddTriangle(tip, base + across * (radius * 0.5f), base - across * (radius * 0.5f), kArrow);
    quads.AddLine(center - way * (radius * 0.6f), base, radius * 0.28f, kArrow);
}

// A darker strip along the bottom edge, a twelfth of the height: 4 pixels on a 48 pixel button,
// and at least 2. Add it after the face, or the face would cover it.
void AddButtonLip(WindowQuads& quads, const ScreenRect& rect, Color face) {
    float lip = std::max(2.0f, std::round(rect.Size().y / 12));
    quads.AddRect({rect.min, {rect.max.x, rect.min.y + lip}}, Darker(face, 0.6f));
}

void AddUnfilledRest(WindowQuads& quads, const ScreenRect& rect, float fillAmount, Color face) {
    if (fillAmount >= 1) return;
    // The rest starts exactly where the filled part stops, so the two do not blend over each
    // other. On a bar from 100 to 300 filled to 0.25 that is 150, and a negative amount counts as
    // empty.
    float edge = rect.min.x + rect.Size().x * std::max(0.0f, fillAmount);
    quads.AddRect({{edge, rect.min.y}, rect.max}, {face.r * 0.25f, face.g * 0.25f, face.b * 0.25f, face.a * 0.5f});
}

}  // namespace furrow

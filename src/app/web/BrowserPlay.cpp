#include "app/web/BrowserPlay.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/scenario/ScenarioRunner.h"
#include "app/window/Context.h"
#include "app/window/ui/Ads.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace furrow {

namespace {

// The one game a page plays.
struct BrowserGame {
    Engine* engine = nullptr;
    WindowContext* window = nullptr;
    std::function<bool()> frame;
    uint64_t commits = 0;
    std::string sceneShown;
    std::string answer;  // the last hook's answer, read by the page
    std::vector<double> frameMs;
};

BrowserGame game;

void ReportScene() {
    Scene* scene = game.engine->Scenes().Current();
    std::string name = scene ? scene->name : "";
    if (name == game.sceneShown) return;
    game.sceneShown = name;
    EM_ASM({ Module.furrowSceneShown(UTF8ToString($0), $1); }, name.c_str(),
           static_cast<double>(game.engine->GetTime().frameCount));
}

void WriteBackSaves() {
    uint64_t commits = game.engine->Store().Commits();
    if (commits == game.commits) return;
    game.commits = commits;
    EM_ASM({ Module.furrowWriteSaves(); });
}

// The frame times kept for furrow_frame_times, ten minutes' worth at most,
// so a page that never asks does not grow.
constexpr size_t kFrameTimesKept = 36000;

void RunFrame() {
    double start = emscripten_get_now();
    bool going = game.frame();
    if (game.frameMs.size() >= kFrameTimesKept) {
        game.frameMs.erase(game.frameMs.begin(), game.frameMs.begin() + kFrameTimesKept / 2);
    }
    game.frameMs.push_back(emscripten_get_now() - start);
    WriteBackSaves();
    ReportScene();
    if (going) return;
    emscripten_cancel_main_loop();
    game.engine = nullptr;
    game.window = nullptr;
    // The run goes, and its store commits what is left; that goes back too.
    game.frame = nullptr;
    EM_ASM({ Module.furrowWriteSaves(); });
}

// A rectangle of the drawable (pixels, origin bottom left) in the page's
// CSS pixels from the canvas's top left, as JSON.
const char* InPagePixels(const ScreenRect& rect) {
    Vector2 drawable = game.window->DrawableSize(), css = game.window->WindowSize();
    float scale = drawable.x > 0 ? css.x / drawable.x : 1;
    char text[160];
    std::snprintf(text, sizeof text, R"({"x": %.1f, "y": %.1f, "width": %.1f, "height": %.1f})",
                  rect.min.x * scale, (drawable.y - rect.max.y) * scale, rect.Size().x * scale,
                  rect.Size().y * scale);
    game.answer = text;
    return game.answer.c_str();
}

}  // namespace

void PlayInBrowser(Engine& engine, WindowContext& window, std::function<bool()> frame) {
    game.engine = &engine;
    game.window = &window;
    game.frame = std::move(frame);
    game.commits = engine.Store().Commits();
    // 0: at the display's own pace (requestAnimationFrame); false: return
    // now rather than unwind the caller's stack.
    emscripten_set_main_loop(RunFrame, 0, false);
}

}  // namespace furrow

extern "C" {

// Where `what` is on the page: a UI object's path in the scenario language,
// or "consent:allow", "consent:deny", "advert:close" for the advert layer's
// own buttons. JSON {"x", "y", "width", "height"} in CSS pixels, or
// {"error": ...}.
EMSCRIPTEN_KEEPALIVE const char* furrow_locate(const char* what) {
    using namespace furrow;
    if (!game.engine) return R"({"error": "no game is playing"})";
    const std::string name = what;
    Vector2 screen = game.window->DrawableSize();
    AdLayout ads = LayOutAds(screen);
    if (name == "consent:allow") return InPagePixels(ads.allowButton);
    if (name == "consent:deny") return InPagePixels(ads.denyButton);
    if (name == "advert:close") return InPagePixels(ads.closeButton);
    std::string error;
    SceneObject* object = ResolveObjectPath(*game.engine, name, &error);
    std::optional<ScreenRect> rect = object ? ScreenRectOf(*object, screen) : std::nullopt;
    if (rect) return InPagePixels(*rect);
    if (object) error = "not under a canvas";
    game.answer = "{\"error\": \"" + name + ": " + error + "\"}";
    return game.answer.c_str();
}

// One line of the scenario language run against the game as it stands
// (an expect- line looks; set-int, load, autopilot on act as in a script):
// "scenario passed", or the line's failure.
EMSCRIPTEN_KEEPALIVE const char* furrow_run(const char* line) {
    using namespace furrow;
    if (!game.engine) return "no game is playing";
    std::ostringstream out;
    ScenarioRunner runner(*game.engine, out);
    runner.RunText(line, "page");
    game.answer = out.str();
    while (!game.answer.empty() && game.answer.back() == '\n') game.answer.pop_back();
    return game.answer.c_str();
}

// How long the game's frames took in this page, in milliseconds of the
// main thread (the engine's frame, the drawing's GL calls, the rest):
// JSON {"frames", "median", "p90", "longest"} over the frames since the
// last call.
EMSCRIPTEN_KEEPALIVE const char* furrow_frame_times() {
    using namespace furrow;
    std::vector<double> times = std::exchange(game.frameMs, {});
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times.empty() ? 0.0 : times[static_cast<size_t>(q * (times.size() - 1))]; };
    char text[160];
    std::snprintf(text, sizeof text, R"({"frames": %zu, "median": %.3f, "p90": %.3f, "longest": %.3f})", times.size(),
                  at(0.5), at(0.9), at(1));
    game.answer = text;
    return game.answer.c_str();
}

// Text typed into the page's own box, as SDL's text events (each holds a
// few bytes; a character is never split).
EMSCRIPTEN_KEEPALIVE void furrow_type(const char* text) {
    std::string rest = text;
    while (!rest.empty()) {
        size_t take = std::min(rest.size(), sizeof(SDL_TextInputEvent::text) - 1);
        while (take < rest.size() && (static_cast<unsigned char>(rest[take]) & 0xC0) == 0x80) --take;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        rest.copy(event.text.text, take);
        SDL_PushEvent(&event);
        rest.erase(0, take);
    }
}

}  // extern "C"

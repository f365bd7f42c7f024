#pragma once
#include <functional>
#include <nlohmann/json.hpp>

/// What the game tells the page it runs in (the browser build; elsewhere these do nothing):
/// the run report, published as `window.valtorisReport` and as text in `<pre id="report">`, and
/// a small live state the page's scripts and the browser test read between frames.
namespace WebPage {
/// True in the browser build: the page shows the report, standard output is the console.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kInPage = true;
#else
inline constexpr bool kInPage = false;
#endif
/// Publishes the report once every save made so far has reached the browser's storage, so a
/// reload after the report appears finds them.
void PublishReport(const nlohmann::json& report);
/// Builds the report of the run so far; set by the running game, used when the page asks.
void SetReportSource(std::function<nlohmann::json()> source);
/// The live state: frames run, whether a tap starts the level now, whether a level is playing,
/// the level number, the character's position. Cheap; for the page and tests.
nlohmann::json State(long frames);
/// Called after each frame: tells the page the first frames were drawn (it hides the loading
/// bar and times the start-up by them).
void FrameDone(long frames);
}  // namespace WebPage

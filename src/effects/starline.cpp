/*
 * Fills the line over 0.35 seconds while a routine waits just as long, then turns the star white
 * and moves it to the next sprite every second.
 */
#include "effects/starline.h"

#include "engine/Tween.h"

namespace effects {

void starline::OnStart() {
    if (line) engine::DOFillAmount(line, 1.f, 0.35f);
    StartRoutine(Cycle());
}

engine::Routine starline::Cycle() {
    co_await engine::Seconds(0.35);
    if (lineStar) lineStar->color = engine::Color::White();
    size_t i = 0;
    while (true) {
        co_await engine::Seconds(1.0);
        if (!lineStar || lineStar_sprits.empty()) continue;
        i = (i + 1) % lineStar_sprits.size();
        lineStar->sprite = lineStar_sprits[i];
    }
}

}  // namespace effects

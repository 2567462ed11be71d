// The steering's own rules, on the run states alone: when it holds the finger down and when
// it lets go.

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "gameplay/GameLogic.h"
#include "platform/backend/Pointer.h"

namespace {

TEST(Autoplay, LetsGoAsManySecondsIntoEachRunAsItIsTold) {
    app::AutoplaySettings settings;
    settings.stopFollowingAfter = 5.0;
    app::Autoplay autoplay(settings);
    GameLogic* logic = GameLogic::Instance();
    constexpr double kFrame = 1.0 / 60.0;
    struct Step {
        GameState state;
        double at;
        bool held;
    };
    // Two runs one after the other, as autoplay without a song plays them: the second one is
    // steered from its own start line, not let go of at once.
    for (const Step& s : {Step{GameState::RunWait, 0.0, true}, Step{GameState::BlockRun, 1.0, true},
                          Step{GameState::BlockRun, 5.5, true}, Step{GameState::BlockRun, 6.5, false},
                          Step{GameState::RunWait, 100.0, true}, Step{GameState::BlockRun, 101.0, true},
                          Step{GameState::BlockRun, 105.5, true}, Step{GameState::BlockRun, 106.5, false}}) {
        logic->SetState(s.state);
        autoplay.Step(s.at, kFrame);
        EXPECT_EQ(platform::Pointer().held, s.held) << GameStateName(s.state) << " at " << s.at << " s";
    }
    platform::SetPointerUp(platform::Pointer().position);
    logic->SetState(GameState::None);
}

}  // namespace

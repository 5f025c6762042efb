// The finger as the runner sees it: the drag flag and the per-frame sideways displacement,
// through the shipped game scene and the engine's scripted pointer.
#include "game/gameplay/GameplayFixture.h"

namespace {

using jetline::GameState;

class InputManagerTest : public testing_support::GameplayFixture {
protected:
    void ExpectInput(bool dragging, float displacement, const char* when) {
        EXPECT_EQ(InputManager().IsDragging(), dragging) << when;
        EXPECT_FLOAT_EQ(InputManager().CurrentDisplacementX(), displacement) << when;
    }
};

TEST_F(InputManagerTest, ReportsEachFramesMovementOneFrameAfterThePress) {
    StartRun();
    Frames(1);
    Down(100, 500);
    Frames(1);
    ExpectInput(true, 0, "the press only anchors");
    Move(130, 400);
    Frames(1);
    ExpectInput(true, 30, "moved right; only x counts");
    Frames(3);
    ExpectInput(true, 0, "held still");
    Move(120, 400);
    Frames(1);
    ExpectInput(true, -10, "moved left");
    Move(160, 400);
    Frames(1);
    ExpectInput(true, 40, "measured from the last sample, not the press");
    Up(160, 400);
    Frames(1);
    ExpectInput(false, 0, "released");
    Down(400, 400);
    Frames(1);
    ExpectInput(true, 0, "a new press keeps the zero of the release");
}

TEST_F(InputManagerTest, FreezesOutsideAPlayedLevel) {
    HideStartScreen();
    Down(100, 500);
    Move(200, 500);
    Frames(2);
    ExpectInput(false, 0, "the menu ignores the finger");
    Up();
    Frames(1);

    struct Case {
        const char* name;
        void (jetline::GameManager::*end)();
    };
    for (const Case c : {Case{"completed", &jetline::GameManager::LevelCompleted},
                         Case{"failed", &jetline::GameManager::LevelFailed}}) {
        SCOPED_TRACE(c.name);
        StartRun();
        Down(100, 500);
        Frames(1);
        Move(125, 500);
        Frames(1);
        ExpectInput(true, 25, "dragging in the run");
        (Game().*c.end)();
        Up(125, 500);
        Frames(2);
        ExpectInput(true, 25, "lifted over the end screen: frozen");
        Move(350, 500);
        Frames(2);
        ExpectInput(true, 25, "still frozen");
        // Release in a played state so the next case starts from no drag.
        Game().StartGame();
        Down(350, 500);
        Up(350, 500);
        Frames(1);
        ExpectInput(false, 0, "released in the run");
    }
}

TEST_F(InputManagerTest, TouchThatStartsTheRunIsAnchoredNotMeasuredFromTheOrigin) {
    // The start screen's touch goes down in the menu and starts the run in that frame's UI
    // events, after the input was read: the run begins with the finger already held. The
    // start is called here as the screen would, right after that frame.
    HideStartScreen();
    Down(400, 500);
    Frames(1);
    ExpectInput(false, 0, "the press itself fell in the menu");
    StartRun();
    Frames(1);
    ExpectInput(true, 0, "first held frame of the run");
    Move(410, 500);
    Frames(1);
    ExpectInput(true, 10, "movement from where the finger was");
}

TEST_F(InputManagerTest, TapWithinOneFrameLeavesNoDrag) {
    StartRun();
    Down(200, 500);
    Up(200, 500);
    Frames(2);
    ExpectInput(false, 0, "pressed and lifted in the same frame");
}

TEST_F(InputManagerTest, FinalStretchListensLikeTheRun) {
    StartRun();
    Game().Final();
    Down(100, 500);
    Frames(1);
    Move(90, 500);
    Frames(1);
    ExpectInput(true, -10, "in FINAL");
}

}  // namespace

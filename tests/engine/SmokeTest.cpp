/*
 * Steps the shared fixture three frames and checks the runtime's count.
 */
#include "common/SceneFixture.h"

class Smoke : public testing_support::SceneFixture {};
TEST_F(Smoke, RunsFrames) { Frames(3); EXPECT_EQ(runtime.FramesRun(), 3); }

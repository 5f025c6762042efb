/*
 * Checks that the largest sorting order is taken from the active canvases in the scene, with zero
 * as the floor. Each case builds one object per listed order, switches the hidden ones off, and
 * then asks once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "kit/Core/Extensions/UIExtensions.h"

using OrvikGameKit::Extensions::UIExtensions;

namespace {

struct SortCase {
    const char* name;
    std::vector<int> shown;
    std::vector<int> hidden;
    int expected;
};

}  // namespace

class LargerSortOrder : public testing_support::SceneFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(LargerSortOrder, IsTheLargestShownOrderAndAtLeastZero) {
    for (int order : GetParam().shown) Make("Shown")->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    for (int order : GetParam().hidden) {
        auto* object = Make("Hidden");
        object->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        // An inactive object's canvas must be skipped: with 1 shown and 8 hidden the answer is 1.
        object->SetActive(false);
    }
    const int receiver = 0;  // any value will do: it is not used
    EXPECT_EQ(UIExtensions::GetLargerSortOrderInScene(receiver), GetParam().expected);
}

// The floor shows in OnlyNegative, where -5 and -1 give 0 and not -1, the same answer as for no
// canvas.
INSTANTIATE_TEST_SUITE_P(Cases, LargerSortOrder,
                         ::testing::Values(SortCase{"Mixed", {-5, 3, 2}, {}, 3},
                                           SortCase{"OnlyNegative", {-5, -1}, {}, 0},
                                           SortCase{"NoCanvas", {}, {}, 0},
                                           SortCase{"HiddenOnesDoNotCount", {1}, {8}, 1},
                                           SortCase{"Tie", {4, 4}, {}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

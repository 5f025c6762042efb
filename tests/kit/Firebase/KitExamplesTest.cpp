// The kit's sample components as a user meets them: buttons on a canvas set up in a scene
// file, tapped through the running engine, sending the test events and raising the test
// exception.
#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "common/TempDataDir.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSource.h"
#include "kit/Firebase/AnalyticsExample.h"
#include "kit/Firebase/CrashlyticsExample.h"
#include "kit/Firebase/FirebaseKit.h"
#include "packages/remote_services/Analytics.h"
#include "packages/remote_services/CrashReporter.h"
#include "packages/remote_services/DependencyCheck.h"
#include "packages/remote_services/RemoteApp.h"

namespace {

using nlohmann::ordered_json;
using remote_services::LogLevel;
using remote_services::RemoteApp;

// A 400x200 button (reference pixels) with its lower-left corner at x, y; the fixture's
// 540x960 screen shows the 1080x1920 reference layout at half size.
ordered_json Button(const char* name, int id, int x, int y) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"},
               {"fields",
                {{"anchorMin", {0, 0}},
                 {"anchorMax", {0, 0}},
                 {"pivot", {0, 0}},
                 {"anchoredPosition", {x, y}},
                 {"sizeDelta", {400, 200}}}}},
              {{"id", id}, {"type", "Button"}}}}};
}

class KitExamplesTest : public testing_support::SceneFixture {
protected:
    KitExamplesTest() {
        engine::EngineTypes::Register();
        engine::ComponentRegistry::Register<OrvikGameKit::Firebase::FirebaseKit>();
        engine::ComponentRegistry::Register<OrvikGameKit::Firebase::AnalyticsExample>();
        engine::ComponentRegistry::Register<OrvikGameKit::Firebase::CrashlyticsExample>();
        const ordered_json document = {
            {"objects",
             {{{"name", "FirebaseKit"}, {"components", {{{"type", "FirebaseKit"}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {Button("Event", 1, 100, 100), Button("EventWithParameters", 2, 600, 100),
                 Button("Crash", 3, 100, 1000)}}},
              {{"name", "Examples"},
               {"components",
                {{{"type", "AnalyticsExample"},
                  {"fields", {{"testAnalyticsEventButton", 1}, {"testAnalyticsEventWithParametersButton", 2}}}},
                 {{"type", "CrashlyticsExample"}, {"fields", {{"testCrashlyticsButton", 3}}}}}}}}}};
        auto source = std::make_shared<engine::CodeSceneSource>();
        source->Register("Examples", [document](engine::Scene& target) {
            std::string error;
            EXPECT_TRUE(engine::SceneFile::Load(document, "Examples.scene", target, error)) << error;
        });
        runtime.Scenes().SetSource(source);
        engine::SceneManager::LoadScene("Examples");
        Frames(1);
        remote_services::DependencyCheck::WaitForWorkers();
        Frames(1);
    }
    ~KitExamplesTest() override { RemoteApp::SetLogLevel(LogLevel::INFO); }

    // Pixels from the top-left, as the fixture's pointer takes them.
    void Tap(float x, float y) {
        Down(x, y);
        Frames(1);
        Up(x, y);
        Frames(1);
    }

    testing_support::TempDataDir data;
};

TEST_F(KitExamplesTest, AnalyticsButtonsSendTheTestEventWithoutAndWithItsParameters) {
    Tap(150, 850);  // the plain event's button
    Tap(400, 850);  // the one with parameters
    const auto records = data.Records(remote_services::Analytics::FILE_NAME);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "test_event_name");
    EXPECT_TRUE(records[0]["parameters"].empty());
    EXPECT_EQ(records[1]["name"], "test_event_name");
    EXPECT_EQ(records[1]["parameters"].dump(),
              R"({"test_string_parameter":"test_value","test_long_parameter":1000,"test_double_parameter":10.5})");
    EXPECT_TRUE(log.Errors().empty());
}

// The exception leaves the click handler uncaught; the engine's boundary logs it and the
// crash reporter records it, and the game goes on.
TEST_F(KitExamplesTest, TheCrashButtonRaisesTheTestExceptionAtDebugLogLevel) {
    ASSERT_TRUE(remote_services::CrashReporter::IsInstalled());
    Tap(150, 400);
    EXPECT_EQ(RemoteApp::GetLogLevel(), LogLevel::DEBUG);
    EXPECT_EQ(
        log.Errors(),
        (std::vector<std::string>{"[error] Unhandled exception in Button.OnClick: test exception please ignore"}));
    const auto crashes = data.Records(remote_services::CrashReporter::FILE_NAME);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["message"], "test exception please ignore");
}

}  // namespace

// Enumerations in scene files are written by their enumerators' names and read in any case;
// an unknown name costs one line and the fallback, and the rest of the object still loads.
#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumField.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace {

enum class Weather { SUN, RAIN, SNOW };
// The order here is also the order in which the error line lists the accepted names, and the
// spelling here is what gets saved. The count in the type must grow with the enumeration.
constexpr engine::EnumNames<Weather, 3> WEATHER_NAMES{
    {{Weather::SUN, "SUN"}, {Weather::RAIN, "RAIN"}, {Weather::SNOW, "SNOW"}}};

class Forecast final : public engine::Component {
    JETLINE_COMPONENT("Forecast")
public:
    void VisitFields(engine::FieldVisitor& v) override {
        engine::EnumField(v, *this, "weather", weather, WEATHER_NAMES, Weather::SUN);
        v.Field("days", days);
    }
    Weather weather = Weather::SUN;
    std::int32_t days = 1;
};

class EnumFieldTest : public testing_support::SceneFixture {
protected:
    // Runs before each test body, so the loader can find the type by the name "Forecast" that the
    // documents use.
    EnumFieldTest() { engine::ComponentRegistry::Register<Forecast>(); }

    // Loads one object with a Forecast of these fields into the active scene.
    Forecast* Load(const nlohmann::ordered_json& fields) {
        // The JSON library reads a braced list of name and value pairs as an object and other
        // lists as arrays; the extra braces make "objects" and "components" arrays of one element
        // each.
        const nlohmann::ordered_json document = {
            {"objects", {{{"name", "Sky"}, {"components", {{{"type", "Forecast"}, {"fields", fields}}}}}}}};
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(engine::SceneFile::Load(document, "Sky.scene", runtime.Scenes().ActiveOrDefault(), error)) << error;
        // Repeated loads add to the same scene, so the newest object is the last one. The pointer
        // is null if the component was not loaded, which is why callers assert on it first.
        return runtime.Scenes().ActiveOrDefault().Objects().back()->GetComponent<Forecast>();
    }
};

TEST_F(EnumFieldTest, NamesReadInAnyCaseAndSaveInTheEnumeratorsSpelling) {
    const std::pair<const char*, Weather> cases[] = {
        {"RAIN", Weather::RAIN}, {"snow", Weather::SNOW}, {"Sun", Weather::SUN}};
    Forecast* forecast = nullptr;
    for (const auto& [name, expected] : cases) {
        forecast = Load({{"weather", name}, {"days", 3}});
        ASSERT_NE(forecast, nullptr);
        EXPECT_EQ(forecast->weather, expected) << name;
    }
    // The last case left SUN, which is also the default; SNOW shows that the current value is what
    // gets written.
    forecast->weather = Weather::SNOW;
    const auto saved = engine::SceneFile::Save(std::vector<engine::GameObject*>{&forecast->GetGameObject()});
    EXPECT_EQ(saved["objects"][0]["components"][0]["fields"]["weather"], "SNOW");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnumFieldTest, AnUnknownNameCostsOneLineAndTheFallback) {
    // Four differs from the default of one day, so the check below can tell a loaded field from an
    // untouched one.
    Forecast* forecast = Load({{"weather", "FOG"}, {"days", 4}});
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->weather, Weather::SUN);
    EXPECT_EQ(forecast->days, 4) << "the other fields still load";
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "[error] Forecast on 'Sky': unknown weather 'FOG'; use SUN, RAIN or SNOW. Using SUN."}));
}

}  // namespace

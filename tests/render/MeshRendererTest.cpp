/*
 * Parses small JSON objects, lets the component read its fields from them, then checks the shape
 * and colour it ends up with and what was logged on the way.
 */
#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/JsonFieldReader.h"

// Has the component's own name, so the tests must write engine::MeshRenderer in full to reach it.
class MeshRenderer : public testing_support::SceneFixture {
protected:
    engine::MeshRenderer* Read(const char* json) {
        auto* mesh = Make("Shape")->AddComponent<engine::MeshRenderer>();
        const auto fields = nlohmann::ordered_json::parse(json);
        engine::JsonFieldReader reader(fields, nullptr, nullptr);
        mesh->VisitFields(reader);
        // Must hold for an unknown shape too: that is reported in the log, not as the reader's
        // error.
        EXPECT_EQ(reader.Error(), "");
        return mesh;
    }
};

// Scene files name the shape, so they read well and survive a reordered enum.
TEST_F(MeshRenderer, ReadsItsShapeByNameAndItsColour) {
    auto* mesh = Read(R"({"primitive": "CAPSULE", "color": [0.1, 0.2, 0.3, 1.0]})");
    EXPECT_EQ(mesh->Primitive(), engine::PrimitiveType::CAPSULE);
    EXPECT_EQ(mesh->Color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Read(R"({"primitive": "Sphere"})")->Primitive(), engine::PrimitiveType::SPHERE) << "any case";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MeshRenderer, AnUnknownShapeIsOneErrorAndABox) {
    auto* mesh = Read(R"({"primitive": "Teapot"})");
    EXPECT_EQ(mesh->Primitive(), engine::PrimitiveType::BOX);
    // An assert, so that an empty log ends the test before the next line indexes its first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("unknown primitive 'Teapot'"), std::string::npos) << log.Errors()[0];
}

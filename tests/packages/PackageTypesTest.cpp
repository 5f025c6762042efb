// The packages' types in scene files: a jet with its volume and a hose with its target load,
// run, and save back as the same file, with none of the objects they draw with in it; a copy
// of a running jet builds its own body rather than inheriting one.
#include <gtest/gtest.h>

#include "common/SceneFixture.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"
#include "packages/PackageTypes.h"
#include "packages/beam/Beam.h"
#include "packages/rope/Rope.h"

namespace {

const std::string SCENE = std::string(JETLINE_SOURCE_DIR) + "/tests/data/packages/JetAndHose.scene";

class PackageTypes : public testing_support::SceneFixture {
protected:
    PackageTypes() {
        engine::EngineTypes::Register();
        packages::PackageTypes::Register();
    }

    // Built and awoken together, as a scene load does.
    bool Load() {
        std::string error;
        runtime.BeginBuild();
        const bool loaded = engine::SceneFile::LoadFile(SCENE, "JetAndHose.scene", MainScene(), error);
        runtime.EndBuild();
        EXPECT_EQ(error, "");
        return loaded;
    }
};

TEST_F(PackageTypes, AJetAndAHoseLoadRunAndSaveBackAsTheSameFile) {
    ASSERT_TRUE(Load());
    Frames(30);
    auto* jet = engine::GameObject::Find("Jet")->GetComponent<beam::Beam>();
    auto* hose = engine::GameObject::Find("HoseStart")->GetComponent<rope::Rope>();
    ASSERT_TRUE(jet && hose);
    EXPECT_EQ(jet->Volume(), engine::GameObject::Find("Water")->GetComponent<engine::BoxCollider>());
    EXPECT_FLOAT_EQ(jet->Length(), 4.5f);
    EXPECT_TRUE(jet->IsVisible());
    EXPECT_EQ(hose->Target(), &engine::GameObject::Find("TubeEnd")->GetTransform());
    EXPECT_EQ(hose->Segments().size(), 8u);
    EXPECT_EQ(hose->Points().back(), glm::vec3(1.5f, 1.6f, -1.0f));

    auto original = engine::AtomicFile::Read(SCENE);
    ASSERT_TRUE(original);
    EXPECT_EQ(engine::SceneFile::SaveText(MainScene()), *original) << "drawn parts are not scene data";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PackageTypes, ACopyOfARunningJetBuildsItsOwnBody) {
    ASSERT_TRUE(Load());
    Frames(1);
    engine::GameObject* copy = engine::Instantiator::Instantiate(*engine::GameObject::Find("Jet"));
    Frames(1);
    int bodies = 0;
    for (engine::Transform* child : copy->GetTransform().Children()) {
        if (child->GetGameObject().Name() == beam::Beam::BODY_NAME) ++bodies;
    }
    EXPECT_EQ(bodies, 1);
    auto* beamCopy = copy->GetComponent<beam::Beam>();
    EXPECT_EQ(&beamCopy->Body()->GetTransform().Parent()->GetGameObject(), copy);
    EXPECT_EQ(beamCopy->Volume()->GetGameObject().Name(), "Water");
    EXPECT_NE(beamCopy->Volume(), engine::GameObject::Find("Jet")->GetComponent<beam::Beam>()->Volume())
        << "the copy's volume is its own";
}

}  // namespace

// Scene files: references of every kind, the same file back after a save, and the refusal
// of malformed files with one clear line and nothing left behind.
#include <filesystem>
#include <fstream>

#include "common/SceneFixture.h"
#include "common/TempPath.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/storage/AssetRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"

namespace {

// Settings asset with a number and a map keyed by integers. Its Speed default of 1 is also what
// the fallback tests expect when a file is refused.
class Tuning final : public engine::Asset {
    JETLINE_ASSET("Tuning")
public:
    float Speed = 1.0f;
    std::map<std::int32_t, glm::vec4> Colors;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("Speed", Speed);
        v.Field("Colors", Colors);
    }
};

// Holds one reference of each kind a scene file can name here: an object, a component, a template,
// a settings asset and raw text. The malformed cases aim at these fields.
class LinkHolder final : public engine::Component {
    JETLINE_COMPONENT("LinkHolder")
public:
    engine::Ref<engine::GameObject> Target;
    engine::Ref<LinkHolder> Peer;
    engine::AssetRef<engine::Template> Coin;
    engine::AssetRef<Tuning> Tuning_;
    engine::AssetRef<engine::TextAsset> Clip;
    std::vector<float> Speeds;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("Target", Target);
        v.Field("Peer", Peer);
        v.Field("Coin", Coin);
        // The file member is "Tuning" although the C++ member ends in an underscore, which keeps
        // it from clashing with the type name. Scene files depend on the text given here, so
        // changing it breaks them.
        v.Field("Tuning", Tuning_);
        v.Field("Clip", Clip);
        v.Field("Speeds", Speeds);
    }
};

const std::string DATA = std::string(JETLINE_SOURCE_DIR) + "/tests/data/assets";

class SceneFileTest : public testing_support::SceneFixture {
protected:
    // Types are registered before any scene loads because files name them by text, and an unknown
    // name makes the load fail. The check uses EXPECT since gtest's ASSERT returns from the
    // function, which a constructor does not allow.
    SceneFileTest() {
        engine::EngineTypes::Register();
        engine::ComponentRegistry::Register<LinkHolder>();
        engine::AssetRegistry::Register<Tuning>();
        engine::Resources::SetRoot(DATA);
        auto source = std::make_shared<engine::FileSceneSource>();
        EXPECT_TRUE(source->Load(DATA));
        runtime.Scenes().SetSource(source);
    }

    // A load only takes effect at the end of a frame, so one frame has to run before the active
    // scene is the one asked for.
    engine::Scene& LoadRefs() {
        engine::SceneManager::LoadScene("Refs");
        Frames(1);
        return *engine::SceneManager::GetActiveScene();
    }
};

TEST_F(SceneFileTest, ResolvesReferencesOfEveryKind) {
    engine::Scene& scene = LoadRefs();
    auto* spawner = engine::GameObject::Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    auto* holder = spawner->GetComponent<LinkHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->Target);
    EXPECT_EQ(holder->Target->Name(), "Muzzle");
    EXPECT_FALSE(holder->Target->ActiveSelf());
    ASSERT_TRUE(holder->Peer);
    // Following the link out and back ends at the same component. With such a cycle no build order
    // lets each reference point at something already finished, so they must be set after the
    // objects exist.
    EXPECT_EQ(holder->Peer->Peer.Get(), holder) << "references resolve in any order";
    EXPECT_FALSE(holder->Peer->Enabled());
    ASSERT_TRUE(holder->Coin);
    EXPECT_EQ(holder->Coin->Root()->GetComponent<engine::SphereCollider>()->Radius(), 0.25f);
    ASSERT_TRUE(holder->Tuning_);
    EXPECT_EQ(holder->Tuning_->Speed, 7.25f);
    EXPECT_EQ(holder->Tuning_->Colors.at(3), glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(holder->Clip);
    // The trailing newline is part of the expected text: the asset hands back the file's bytes
    // untrimmed.
    EXPECT_EQ(holder->Clip->Bytes(), "raw clip bytes\n");
    EXPECT_EQ(holder->Speeds, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(spawner->Tag(), "Respawn");
    EXPECT_EQ(holder->Target->GetTransform().LossyScale(), glm::vec3(2.0f));
    EXPECT_EQ(scene.BuildIndex(), 0);
    EXPECT_TRUE(log.Errors().empty());
}

// The comparison is exact, so member order, spacing and number format all count. Refs.scene must
// therefore stay in the form the writer produces; reformatting it by hand fails this test even if
// it means the same.
TEST_F(SceneFileTest, SavingALoadedSceneGivesTheSameFileBack) {
    engine::Scene& scene = LoadRefs();
    auto original = engine::AtomicFile::Read(DATA + "/scenes/Refs.scene");
    ASSERT_TRUE(original);
    EXPECT_EQ(engine::SceneFile::SaveText(scene), *original);
}

// One refused file: label names the case in failure output, text is the file's content, and
// expected is a fragment that the error must hold.
struct Malformed {
    const char* label;
    const char* text;
    const char* expected;
};

// Errors name the innermost place at fault: the bad child case reports object 'B', not its parent
// 'A', and a list fault gives the element, as in Speeds[1]. A repeated id is blamed on the second
// object to use it. The 1e300 and -1e39 cases parse as JSON doubles and are refused only because
// they do not fit a float.
TEST_F(SceneFileTest, RefusesMalformedFilesWithOneLineAndLeavesNothingBehind) {
    const Malformed cases[] = {
        {"bad json", R"({"objects": [)", "Scene file bad.scene: not valid JSON."},
        {"not a list", R"({"objects": 3})", "\"objects\" must be a list"},
        {"unknown top member", R"({"objects": [], "extra": 1})", "unknown member 'extra'"},
        {"unknown object member", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
         "object 'A': unknown member 'posiiton'"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Camara"}]}]})",
         "object 'A', component 'Camara': no such component type"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Targte": 1}}]}]})",
         "object 'A', component 'LinkHolder': field 'Targte': no such field"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Target": 9}}]}]})",
         "field 'Target': reference 9 does not name an object here"},
        {"reference of the wrong type",
         R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "LinkHolder", "fields": {"Peer": 1}}]}]})",
         "field 'Peer': reference 1 is of the wrong type"},
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Speeds": "fast"}}]}]})",
         "field 'Speeds': expected a list"},
        {"wrong transform type", R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
         "object 'A': \"position\" must be a list of 3 numbers"},
        {"transform beyond a float", R"({"objects": [{"name": "A", "position": [0, 0, 1e300]}]})",
         "object 'A': \"position\" holds a number beyond the float range"},
        {"duplicate id", R"({"objects": [{"id": 4, "name": "A"}, {"id": 4, "name": "B"}]})",
         "object 'B' (id 4): id 4 is used twice"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Tuning": "settings/../../x"}}]}]})",
         "field 'Tuning': asset \"settings/../../x\" could not be loaded"},
        {"bad list element",
         R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Speeds": [1, "x"]}}]}]})",
         "field 'Speeds[1]': expected a number"},
        {"list element beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "LinkHolder", "fields": {"Speeds": [1, -1e39]}}]}]})",
         "field 'Speeds[1]': expected a number within the float range"},
        {"bad child", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "object 'B', component 'Nope': no such component type"},
    };
    for (const auto& c : cases) {
        // The same scene serves each round. This works because a refused load has to leave it
        // empty, which the last check of the round confirms.
        engine::Scene& scene = MainScene();
        log.Clear();
        std::string error;
        // The final false turns exceptions off, so broken text gives a discarded value that can be
        // tested instead of a throw.
        auto document = nlohmann::ordered_json::parse(c.text, nullptr, false);
        bool loaded = document.is_discarded()
                          ? false
                          : engine::SceneFile::Load(document, "bad.scene", scene, error);
        // Text that does not parse cannot be handed over as a document, so the bad json case goes
        // through a real file and lets LoadFile do the parsing.
        if (document.is_discarded()) {
            std::filesystem::path file = testing_support::ProcessTempPath("bad.scene");
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before LoadFile opens it.
            std::ofstream(file) << c.text;
            loaded = engine::SceneFile::LoadFile(file.string(), "bad.scene", scene, error);
        }
        EXPECT_FALSE(loaded) << c.label;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.label << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.label;
        // rfind with position 0 can only match at the very start, so this is a starts-with check:
        // 0 on a match, npos otherwise.
        EXPECT_EQ(error.rfind("Scene file bad.scene", 0), 0u) << c.label << ": " << error;
        EXPECT_TRUE(scene.Objects().empty()) << c.label << ": nothing half-built stays";
    }
}

// Object 'A' is valid and comes before the faulty 'B', so a loader that kept what it had built so
// far would leave an 'A' to be found.
TEST_F(SceneFileTest, RefusedSceneLoadLeavesTheLoadedScenesAsTheyWere) {
    const std::string broken = DATA + "/../broken-assets";
    std::filesystem::create_directories(broken + "/scenes");
    std::ofstream(broken + "/scenes.json") << R"({"scenes": ["scenes/Broken.scene"]})";
    std::ofstream(broken + "/scenes/Broken.scene") << R"({"objects": [{"name": "A"}, {"name": "B", "tag": 5}]})";
    auto source = std::make_shared<engine::FileSceneSource>();
    // Loading the list succeeds even though the one scene in it is malformed; the fault only comes
    // up when that scene itself is loaded.
    ASSERT_TRUE(source->Load(broken));
    runtime.Scenes().SetSource(source);
    Make("Survivor");
    // The name is in the list, so the request is accepted. The task form is used because the
    // refusal comes with the next frame and then shows as a null result.
    auto load = engine::SceneManager::LoadSceneAsync("Broken");
    Frames(1);
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("Scene file scenes/Broken.scene: object 'B': \"tag\" must be a text."));
    EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Survivor"), nullptr);
    std::filesystem::remove_all(broken);
}

// The cases are a path that climbs out, an absolute path, a wrong file ending, two files that
// would both be scene 'A', and no "scenes" member at all. In the fourth the first entry is fine by
// itself, yet the count must be 0: a list is taken whole or not at all.
TEST_F(SceneFileTest, SceneListRefusesPathsOutsideTheAssetsFolder) {
    const std::string dir = testing_support::ProcessTempPath("list").string();
    std::filesystem::create_directories(dir);
    for (const char* bad : {R"({"scenes": ["../outside.scene"]})", R"({"scenes": ["/etc/passwd.scene"]})",
                            R"({"scenes": ["scenes/A.txt"]})", R"({"scenes": ["scenes/A.scene", "other/A.scene"]})",
                            R"({"list": []})"}) {
        // Opening for output empties the file first, so each round sees just its own text.
        std::ofstream(dir + "/scenes.json") << bad;
        engine::FileSceneSource source;
        log.Clear();
        EXPECT_FALSE(source.Load(dir)) << bad;
        EXPECT_EQ(source.SceneCount(), 0) << bad;
        EXPECT_EQ(log.Errors().size(), 1u) << bad;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFileTest, SettingsAssetsWithBadFilesFallBackToDefaultsWithOneLine) {
    const std::string dir = testing_support::ProcessTempPath("settings").string();
    std::filesystem::create_directories(dir + "/settings");
    // Replaces the root set by the fixture, so that "Tuning" is looked up as settings/Tuning.json
    // in this temporary folder.
    engine::Resources::SetRoot(dir);
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {R"({"type": "Other", "fields": {}})", "holds a Other, not a Tuning"},
        {R"({"type": "Tuning", "fields": {"Speed": "fast"}})", "field 'Speed': expected a number"},
        {R"({"type": "Tuning", "fields": {"Speed": 1e300}})", "field 'Speed': expected a number within the float range"},
        {R"({"type": "Tuning", "fields": {"Sped": 2}})", "field 'Sped': no such field"},
    };
    for (const auto& [text, expected] : cases) {
        // Without this a result kept from an earlier round could answer the load, and the file
        // just written would go unread.
        engine::Resources::ClearCache();
        std::ofstream(dir + "/settings/Tuning.json", std::ios::trunc) << text;
        log.Clear();
        auto tuning = engine::Resources::Load<Tuning>("Tuning");
        // A refused settings file still yields an object, here with the default Speed, so the
        // caller gets usable settings and the log carries the reason.
        ASSERT_NE(tuning, nullptr);
        EXPECT_EQ(tuning->Speed, 1.0f);
        ASSERT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_NE(log.Errors()[0].find(expected), std::string::npos) << log.Errors()[0];
    }
    log.Clear();
    // The name is refused before it can act as a path, and the result is again a default object
    // that can be read straight away.
    EXPECT_EQ(engine::Resources::Load<Tuning>("../Tuning")->Speed, 1.0f);
    EXPECT_TRUE(log.Contains("is not a plain name"));
    std::filesystem::remove_all(dir);
}

}  // namespace

// Template instances in scene files: a copy of the template with the entry's root values and
// overridden fields, saved back as the same bytes, saved whole once it has left the
// template's shape, and refused with one line naming the file, the object and the path.
#include <filesystem>
#include <fstream>

#include "common/SceneFixture.h"
#include "common/TempPath.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateInstance.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Resources.h"

namespace {

using Json = nlohmann::ordered_json;

// Carries one plain number and one object reference, because the two behave differently in an
// instance: a number can stand in an override as it is, while a reference needs its target to have
// an id in the same file.
class InstanceProbe final : public engine::Component {
    JETLINE_COMPONENT("InstanceProbe")
public:
    std::int32_t Value = 0;
    engine::Ref<engine::GameObject> Target;
    // The names given here are the keys used in the JSON texts below, both inside "fields" and
    // after the dot in an override key such as InstanceProbe.Value. Renaming one breaks the texts
    // and the expected messages together.
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("Value", Value);
        v.Field("Target", Target);
    }
};

// A gate whose root points at its own panel, as a door points at its banner.
const char* GATE = R"({"objects": [{"name": "Gate",
  "components": [{"type": "InstanceProbe", "fields": {"Value": 1, "Target": 2}}],
  "children": [{"id": 2, "name": "Panel", "position": [0, 1, 0],
                "components": [{"type": "InstanceProbe", "fields": {"Value": 2}}],
                "children": [{"name": "Label", "components": [{"type": "InstanceProbe"}]}]}]}]})";
// A template whose only child is an instance of the same template. Writing it to disk is harmless;
// the refusal comes when an entry asks for it to be expanded.
const char* LOOP = R"({"objects": [{"name": "Loop", "children": [{"template": "templates/Loop"}]}]})";

// Gives each test real template files under a folder of this process and points Resources there,
// so "templates/Gate" in a scene text resolves to the GATE text above.
class TemplateInstanceTest : public testing_support::SceneFixture {
protected:
    TemplateInstanceTest() : dir(testing_support::ProcessTempPath("template-instances")) {
        engine::EngineTypes::Register();
        // The probe exists only in this test, so it must be registered by hand before a scene or
        // template text that names it is loaded.
        engine::ComponentRegistry::Register<InstanceProbe>();
        std::filesystem::create_directories(dir / "templates");
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // file is complete before a test reads it.
        std::ofstream(dir / "templates" / "Gate.template") << GATE;
        std::ofstream(dir / "templates" / "Loop.template") << LOOP;
        engine::Resources::SetRoot(dir.string());
    }
    ~TemplateInstanceTest() override {
        std::filesystem::remove_all(dir);
    }

    // Parses the text in memory, so the scene path is only a label, the one expected in the error
    // messages. The roots are cleared first and hold the result of this call alone; the fixture's
    // scene is not emptied here.
    bool Load(const std::string& text, std::string& error) {
        roots.clear();
        return engine::SceneFile::Load(Json::parse(text), "scenes/Test.scene", scene, error, &roots);
    }
    // For objects known to carry a probe: the result is dereferenced without a check. Gate, Panel,
    // Label and the outsider all have one.
    static InstanceProbe& Probe(engine::GameObject& object) { return *object.GetComponent<InstanceProbe>(); }
    // The path starts below the given object and leaves out its own name: from a gate,
    // "Panel/Label" is the grandchild. A failed lookup prints the path.
    engine::GameObject& Child(engine::GameObject& root, const char* path) {
        engine::GameObject* found = engine::TemplateInstance::FindChild(root, path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    std::filesystem::path dir;
    engine::Scene scene{"Test", 0, true};
    // Top-level objects of the last Load. Objects nested in the file are reached through their
    // transforms.
    std::vector<engine::GameObject*> roots;
};

// The instance is placed under a plain parent, which shows that an entry is expanded at any depth
// and not just at the top of the file.
TEST_F(TemplateInstanceTest, LoadingExpandsTheTemplateWithTheEntrysRootValuesAndOverrides) {
    std::string error;
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Track", "children": [
        {"name": "North Gate", "template": "templates/Gate", "active": false, "position": [2, 0, 30],
         "overrides": {"InstanceProbe.Value": 5, "Panel/Label:InstanceProbe.Value": 7},
         "children": [{"name": "Marker"}]}]}]})",
                     error))
        << error;
    // Only Track is a root; the gate is its first child. This stops the test before roots[0] is
    // used on an empty list.
    ASSERT_EQ(roots.size(), 1u);
    engine::GameObject& gate = roots[0]->GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(gate.Name(), "North Gate");
    EXPECT_FALSE(gate.ActiveSelf());
    EXPECT_EQ(gate.GetTransform().LocalPosition(), glm::vec3(2, 0, 30));
    EXPECT_EQ(Probe(gate).Value, 5);
    engine::GameObject& panel = Child(gate, "Panel");
    EXPECT_EQ(Probe(panel).Value, 2) << "not overridden: the template's value";
    EXPECT_EQ(panel.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    // The template gives Label's probe no fields, so without the override the value would be the
    // default 0.
    EXPECT_EQ(Probe(Child(gate, "Panel/Label")).Value, 7);
    // The template writes this target as id 2, which counts within the template's own file. It has
    // to be resolved again for each copy, or the gate would point at an object outside it.
    EXPECT_EQ(Probe(gate).Target.Get(), &panel) << "a reference inside the template points into the copy";
    // Panel comes from the template and Marker from the entry, which makes two.
    ASSERT_EQ(gate.GetTransform().Children().size(), 2u);
    EXPECT_EQ(gate.GetTransform().Children()[1]->GetGameObject().Name(), "Marker") << "extra children come after";
}

// The input texts are not laid out as the formatter prints them, so the comparison is between two
// saves: load, save, load that, save again.
TEST_F(TemplateInstanceTest, SavingALoadedFileGivesTheSameBytesBack) {
    // In the third text the override's Target 2 means Watcher, the object with id 2 in the scene,
    // although Panel also has id 2 inside the template. Ids in an entry belong to the scene file.
    const char* documents[] = {
        // the bare template, then root values and overrides
        R"({"objects": [{"template": "templates/Gate"}]})",
        R"({"objects": [{"name": "G", "template": "templates/Gate", "position": [1, 0, 2], "rotation": [0, 90, 0],
            "scale": [2, 2, 2], "overrides": {"InstanceProbe.Value": 3, "Panel:InstanceProbe.Value": -4}}]})",
        // the root referenced from outside, by id; a reference from an override to the outside
        R"({"objects": [{"id": 1, "template": "templates/Gate", "overrides": {"Panel:InstanceProbe.Target": 2}},
            {"id": 2, "name": "Watcher", "components": [{"type": "InstanceProbe", "fields": {"Target": 1}}]}]})",
        // an instance among the extra children of another
        R"({"objects": [{"template": "templates/Gate", "children": [{"name": "Inner", "template": "templates/Gate",
            "overrides": {"Panel/Label:InstanceProbe.Value": 9}}]}]})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        std::string error;
        ASSERT_TRUE(Load(text, error)) << error;
        const std::string saved = engine::JsonText::Format(engine::SceneFile::Save(roots));
        // A tree saved whole would also come back unchanged, so the round trip alone does not
        // prove that the instance form was kept.
        EXPECT_NE(saved.find("\"template\": \"templates/Gate\""), std::string::npos) << saved;
        // A second scene keeps the reloaded objects apart from those the first save was made from.
        engine::Scene again("Again", 0, true);
        std::vector<engine::GameObject*> reloaded;
        ASSERT_TRUE(engine::SceneFile::Load(Json::parse(saved), "again", again, error, &reloaded)) << error;
        EXPECT_EQ(engine::JsonText::Format(engine::SceneFile::Save(reloaded)), saved);
    }
}

// Here the instance comes from cloning in code, not from a scene entry, so the clone itself must
// remember its template. Override keys name component fields only; a change to a child's active
// flag or position has no key and forces the whole form.
TEST_F(TemplateInstanceTest, ACopyIsSavedAsItsDifferencesUntilItLeavesTheTemplatesShape) {
    // Takes the bare name, while scene files write the same template as "templates/Gate".
    auto gate = engine::Template::Load("Gate");
    ASSERT_NE(gate, nullptr);
    struct Case {
        const char* what;
        std::function<void(engine::GameObject& copy, engine::GameObject& outsider)> change;
        const char* expected;  // in the saved copy; nullptr: saved whole
    };
    const Case cases[] = {
        {"nothing changed", [](auto&, auto&) {}, R"("template": "templates/Gate")"},
        {"a field deep inside",
         [this](engine::GameObject& copy, auto&) { Probe(Child(copy, "Panel/Label")).Value = 11; },
         R"("Panel/Label:InstanceProbe.Value": 11)"},
        {"a child switched off", [this](engine::GameObject& copy, auto&) { Child(copy, "Panel").SetActive(false); },
         nullptr},
        {"a child moved",
         [this](engine::GameObject& copy, auto&) {
             // Moving the root would still fit, since an entry has a "position" of its own. A
             // child inside the template has none.
             Child(copy, "Panel/Label").GetTransform().SetLocalPosition(glm::vec3(1, 0, 0));
         },
         nullptr},
        {"an inner object referenced from outside",
         [this](engine::GameObject& copy, engine::GameObject& outsider) { Probe(outsider).Target = &Child(copy, "Panel"); },
         nullptr},
        {"an override pointing at an inner object",
         [this](engine::GameObject& copy, auto&) { Probe(Child(copy, "Panel")).Target = &Child(copy, "Panel/Label"); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene and a new clone, so a change made by one case cannot reach
        // the next; the loaded template is shared by all of them.
        engine::Scene storage("Copies", 0, true);
        engine::GameObject* copy = engine::Instantiator::CloneInto(*gate, storage);
        // Saved beside the copy as an ordinary object. It never writes a "template" member, so
        // finding that key in the text can only be due to the copy.
        engine::GameObject* outsider = engine::GameObject::Create("Outsider", &storage);
        outsider->AddComponent<InstanceProbe>();
        c.change(*copy, *outsider);
        const Json saved = engine::SceneFile::Save(std::vector<engine::GameObject*>{copy, outsider});
        const std::string text = engine::JsonText::Format(saved);
        if (c.expected) {
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        } else {
            // The closing quote matters: it matches the key alone and not a value that begins with
            // "templates/".
            EXPECT_EQ(text.find("\"template\""), std::string::npos) << text;
        }
        // Either form loads back as the same tree.
        std::string error;
        ASSERT_TRUE(Load(text, error)) << error;
        EXPECT_EQ(engine::JsonText::Format(engine::SceneFile::Save(roots)), text);
    }
}

TEST_F(TemplateInstanceTest, BadInstancesAreRefusedWithOneLineNamingTheFileTheObjectAndThePath) {
    struct Case {
        const char* entry;
        const char* error;
    };
    // The last case nests its messages: the entry expands Loop, whose own child asks for Loop
    // while it is still loading. That child has no name, so it is called after its template.
    const Case cases[] = {
        {R"({"name": "G", "template": "templates/Gat"})",
         "Scene file scenes/Test.scene: object 'G': unknown template 'templates/Gat'."},
        {R"({"name": "G", "template": "settings/Gate"})",
         "Scene file scenes/Test.scene: object 'G': \"template\" must name a template like \"templates/Door\", not "
         "\"settings/Gate\"."},
        {R"({"name": "G", "template": "templates/Gate", "overrides": {"Panel/Lable:InstanceProbe.Value": 1}})",
         "Scene file scenes/Test.scene: object 'G', override 'Panel/Lable:InstanceProbe.Value': templates/Gate has no "
         "child 'Panel/Lable'."},
        {R"({"name": "G", "template": "templates/Gate", "overrides": {"Panel:MeshRenderer.color": [1, 1, 1, 1]}})",
         "Scene file scenes/Test.scene: object 'G', override 'Panel:MeshRenderer.color': no component 'MeshRenderer' "
         "on 'Panel'."},
        {R"({"name": "G", "template": "templates/Gate", "overrides": {"InstanceProbe.Valeu": 1}})",
         "Scene file scenes/Test.scene: object 'G', override 'InstanceProbe.Valeu': field 'Valeu': no such field."},
        {R"({"name": "G", "template": "templates/Gate", "overrides": {"Panel:InstanceProbe.Value": "high"}})",
         "Scene file scenes/Test.scene: object 'G', override 'Panel:InstanceProbe.Value': field 'Value': expected a "
         "whole number (32-bit)."},
        {R"({"name": "G", "template": "templates/Gate", "overrides": {"Panel": 1}})",
         "Scene file scenes/Test.scene: object 'G', override 'Panel': write the key as CHILD/PATH:Component.field, or "
         "Component.field for the root."},
        {R"({"name": "G", "template": "templates/Gate", "components": []})",
         "Scene file scenes/Test.scene: object 'G': unknown member 'components' of a template instance."},
        {R"({"name": "L", "template": "templates/Loop"})",
         "Scene file scenes/Test.scene: object 'L': template 'templates/Loop' does not load (Scene file "
         "templates/Loop.template: object from templates/Loop: template 'templates/Loop' does not load (Template "
         "templates/Loop holds an instance of itself))."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string error;
        // The bad entry follows a good one, so the check on the empty scene also shows that
        // objects read before the error are taken back.
        EXPECT_FALSE(Load(std::string(R"({"objects": [{"name": "Kept"}, )") + c.entry + "]}", error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(scene.Objects().empty()) << "nothing of a refused file stays";
    }
}

}  // namespace

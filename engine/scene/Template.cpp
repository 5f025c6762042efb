/*
 * Reads a template file into the template's own storage scene and shares the result through the
 * resource cache. The one-argument Load wraps the other and logs its problem text. The work sits
 * in the callback given to LoadOnce, which checks the name, refuses self-nesting, reads the file
 * and insists on a single root.
 */
#include "engine/scene/Template.h"

#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/Resources.h"

namespace engine {

Template::Template(std::string name) : _storage(std::make_unique<Scene>(name, -1, true)) { SetName(std::move(name)); }

std::shared_ptr<Template> Template::Load(std::string_view name) {
    std::string problem;
    auto result = Load(name, problem);
    if (!result) Log::Error(problem);
    return result;
}

std::shared_ptr<Template> Template::Load(std::string_view name, std::string& problem) {
    const std::string reference = fmt::format("templates/{}", name);
    auto loaded = Resources::LoadOnce(reference, [&]() -> std::shared_ptr<Asset> {
        if (!Resources::IsValidName(name)) {
            problem = fmt::format("Template name '{}' is not a plain name.", name);
            return nullptr;
        }
        // A template holding an instance of itself, directly or through another, would expand
        // for ever: the inner reference is refused instead.
        static std::set<std::string, std::less<>> loading;
        // If A holds B and B holds A, the inner load of A arrives here while A is still in the
        // set.
        if (loading.count(name)) {
            problem = fmt::format("Template {} holds an instance of itself.", reference);
            return nullptr;
        }
        const std::string file = fmt::format("templates/{}.template", name);
        auto result = std::make_shared<Template>(std::string(name));
        std::vector<GameObject*> roots;
        loading.emplace(name);
        const bool ok = SceneFile::LoadFile(Resources::Root() + "/" + file, file, result->Storage(), problem, &roots);
        // Taken out before the result is looked at, so a failed load does not block a later try.
        loading.erase(loading.find(name));
        if (!ok) return nullptr;
        if (roots.size() != 1) {
            problem =
                fmt::format("Scene file {}: a template holds exactly one root object, not {}.", file, roots.size());
            return nullptr;
        }
        result->SetRoot(roots.front());
        return result;
    });
    // The cast is unchecked, so nothing but a Template may be cached under such a reference.
    return std::static_pointer_cast<Template>(loaded);
}

}  // namespace engine

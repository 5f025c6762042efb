#include "engine/scene/Template.h"

namespace engine {

Template::Template(std::string name) : _storage(std::make_unique<Scene>(name, -1, true)) { SetName(std::move(name)); }

}  // namespace engine

/*
 * Builds components by name from one shared table of factories; adding a name again replaces its
 * factory, and creating an unknown name gives nullptr.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::Table() {
    // Made on the first call, so registration during static initialisation works.
    static std::map<std::string, Factory, std::less<>> table;
    return table;
}

void ComponentRegistry::Add(std::string name, Factory factory) { Table()[std::move(name)] = std::move(factory); }

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

}  // namespace engine

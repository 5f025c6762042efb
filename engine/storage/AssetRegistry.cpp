/*
 * Holds the asset factories by type name; adding a name again replaces its factory, and creating
 * an unknown one gives nullptr.
 */
#include "engine/storage/AssetRegistry.h"

namespace engine {

std::map<std::string, AssetRegistry::Factory, std::less<>>& AssetRegistry::Table() {
    // Made on first use, so registration during static initialisation finds it ready.
    static std::map<std::string, Factory, std::less<>> table;
    return table;
}

void AssetRegistry::Add(std::string name, Factory factory) { Table()[std::move(name)] = std::move(factory); }

std::shared_ptr<Asset> AssetRegistry::Create(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

}  // namespace engine

#pragma once
// Settings-asset types by the name their files give in "type". A layer registers the
// types its settings files may name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Asset;

class AssetRegistry {
public:
    using Factory = std::function<std::shared_ptr<Asset>()>;

    template <class T>
    static void Register() {
        Add(T::TYPE_NAME, [] { return std::make_shared<T>(); });
    }
    static void Add(std::string name, Factory factory);
    static std::shared_ptr<Asset> Create(std::string_view name);

private:
    static std::map<std::string, Factory, std::less<>>& Table();
};

}  // namespace engine

// Declares the type name a settings asset is known by in files.
#define JETLINE_ASSET(TypeNameLiteral)                          \
public:                                                         \
    static constexpr const char* TYPE_NAME = TypeNameLiteral;   \
    const char* TypeName() const override { return TYPE_NAME; } \
                                                                \
private:

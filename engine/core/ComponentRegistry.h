#pragma once
// Component types by the name scene files know them by. Every type added in code registers
// itself on first use; a layer registers the types its files may name up front.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    template <class T>
    static void Register() {
        Add(T::TYPE_NAME, [] { return std::make_shared<T>(); });
    }
    // Registers T once per process (cheap after the first call).
    template <class T>
    static void Ensure() {
        static const bool registered = (Register<T>(), true);
        (void)registered;
    }

    static void Add(std::string name, Factory factory);
    // nullptr for an unknown name.
    static std::shared_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);

private:
    static std::map<std::string, Factory, std::less<>>& Table();
};

}  // namespace engine

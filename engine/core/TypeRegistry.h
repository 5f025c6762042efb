#pragma once
// Types by the name files know them by, with a factory each: one table per base (components,
// settings assets). Process-wide; filled at start-up or on first use.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

template <class Base>
class TypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<Base>()>;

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
    static void Add(std::string name, Factory factory) { Table()[std::move(name)] = std::move(factory); }
    // nullptr for an unknown name.
    static std::shared_ptr<Base> Create(std::string_view name) {
        auto it = Table().find(name);
        return it == Table().end() ? nullptr : it->second();
    }
    static bool Has(std::string_view name) { return Table().find(name) != Table().end(); }

private:
    static std::map<std::string, Factory, std::less<>>& Table() {
        static std::map<std::string, Factory, std::less<>> table;
        return table;
    }
};

}  // namespace engine

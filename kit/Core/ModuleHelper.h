#pragma once
// Display names and project folders of the kit's modules, and which of them are installed in
// the project tree. Stateless; serves the kit's project tooling, not the running game.
// Folders are relative to the process's working directory, so on a device (outside the
// project tree) no module counts as installed.
#include <string>
#include <vector>

#include "kit/Core/Module.h"

namespace OrvikGameKit::Core {

class ModuleHelper {
public:
    ModuleHelper() = delete;

    static constexpr const char* MODULES_ROOT = "Assets/OrvikGameKit/";
    static constexpr const char* UNKNOWN_MODULE_MESSAGE = "Handled module case!";

    // Empty text, and one error line, for a value outside the enumeration.
    static std::string GetName(Module module);
    static std::string GetPath(Module module);

    // The modules whose folder exists, in enumeration order. A folder that cannot be tested
    // counts as absent.
    static std::vector<Module> GetInstalledModules();
};

}  // namespace OrvikGameKit::Core

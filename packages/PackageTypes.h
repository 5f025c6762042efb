#pragma once
// Registers the packages' component types (Beam, Rope) for scene and template files.
// The game's type list calls it once at start-up; tests that load package types call it too.
namespace packages {

class PackageTypes {
public:
    static void Register();
};

}  // namespace packages

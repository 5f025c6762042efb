#pragma once
// Base of the assets that outlive every scene: settings assets, templates, text assets.
// An asset has a resource name, the name scenes and code load it by.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;

class Asset : public Object {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Settings assets declare their stored fields here, like components do.
    virtual void VisitFields(FieldVisitor&) {}
    // Called once the stored fields are loaded: a value out of its range is put back in range,
    // with one error line, so the game never runs on it.
    virtual void OnValidate() {}
    virtual const char* TypeName() const = 0;

private:
    std::string _name;
};

class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    virtual std::shared_ptr<Asset> GetAsset() const = 0;
    virtual bool SetAsset(std::shared_ptr<Asset> asset) = 0;
};

// A field that references an asset; it keeps the asset alive.
template <class T>
class AssetRef final : public AssetRefBase {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : _asset(std::move(asset)) {}

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& Shared() const { return _asset; }

    std::shared_ptr<Asset> GetAsset() const override { return _asset; }
    bool SetAsset(std::shared_ptr<Asset> asset) override {
        if (!asset) {
            _asset.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) return false;
        _asset = std::move(typed);
        return true;
    }

private:
    std::shared_ptr<T> _asset;
};

}  // namespace engine

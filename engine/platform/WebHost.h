#pragma once
// The browser host: the page's packed files hold the assets under /assets, the data directory
// /data lives on IndexedDB (the page loads it before the game starts), the browser's frame
// callback runs the frames, and every save or preference write is stored to IndexedDB at once.
// A store the browser refuses (full, private mode) is reported through the failure handler and
// play goes on with the files kept in the page. Made by the browser app, kept for the page's life.
#include <functional>
#include <string>

#include "engine/core/Host.h"

namespace engine {

class WebHost final : public Host {
public:
    std::string AssetRoot() override { return ASSET_ROOT; }
    std::string DataDirectory() override { return DATA_DIRECTORY; }
    void RunFrames(std::function<bool()> frame) override;
    void DataWritten(const std::string& path) override;

    // Hears the reason whenever storing the data directory failed.
    void SetStoreFailedHandler(std::function<void(const std::string& reason)> handler);
    void StoreFailed(const std::string& reason);
    // The file whose write asked for the store in flight (for the failure line).
    const std::string& LastWritten() const { return _lastWritten; }

    // A vibration pulse of `ms` milliseconds (0 stops one) where the browser has it.
    static void Vibrate(int ms);
    static bool CanVibrate();
    // Replaces the canvas with one line of text for the player (no WebGL 2, a failed start).
    static void ShowPageMessage(const std::string& text);

    static constexpr const char* ASSET_ROOT = "/assets";
    static constexpr const char* DATA_DIRECTORY = "/data/";

private:
    std::function<bool()> _frame;
    std::function<void(const std::string&)> _storeFailed;
    std::string _lastWritten;
};

}  // namespace engine

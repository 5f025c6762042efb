#include "engine/platform/WebHost.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

// The page's side (jetline.html) keeps the IndexedDB store: it coalesces requests so one
// store runs at a time and one more follows when writes came in meanwhile.
EM_JS(void, jetline_store_data, (), { Module.jetlineStore(); });
EM_JS(int, jetline_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, jetline_vibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});
EM_JS(void, jetline_show_message, (const char* text), { Module.jetlineShowMessage(UTF8ToString(text)); });

namespace {
engine::WebHost* g_host = nullptr;

void RunFrame(void* data) {
    auto* frame = static_cast<std::function<bool()>*>(data);
    if (!(*frame)()) emscripten_cancel_main_loop();
}
}  // namespace

// Called by the page when a store to IndexedDB failed.
extern "C" EMSCRIPTEN_KEEPALIVE void jetline_store_failed(const char* reason) {
    if (g_host) g_host->StoreFailed(reason ? reason : "unknown reason");
}

namespace engine {

void WebHost::RunFrames(std::function<bool()> frame) {
    g_host = this;
    _frame = std::move(frame);
    // 0: at the browser's own frame rate; false: return now, the page keeps calling.
    emscripten_set_main_loop_arg(RunFrame, &_frame, 0, false);
}

void WebHost::DataWritten(const std::string& path) {
    if (path.rfind(DATA_DIRECTORY, 0) != 0) return;
    g_host = this;
    _lastWritten = path;
    jetline_store_data();
}

void WebHost::SetStoreFailedHandler(std::function<void(const std::string&)> handler) {
    _storeFailed = std::move(handler);
}

void WebHost::StoreFailed(const std::string& reason) {
    if (_storeFailed) {
        _storeFailed(reason);
    } else {
        Log::Error("The browser did not store the game's data (" + reason + "); play goes on.");
    }
}

void WebHost::Vibrate(int ms) { jetline_vibrate(ms); }

bool WebHost::CanVibrate() { return jetline_can_vibrate() != 0; }

void WebHost::ShowPageMessage(const std::string& text) { jetline_show_message(text.c_str()); }

}  // namespace engine

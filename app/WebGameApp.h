#pragma once
// The browser program on the browser host: the page's canvas, its frame callback and its
// IndexedDB-backed data directory. Start sets everything up and returns while the page keeps
// running frames; what it made lives as long as the page (a page is closed, never shut down).
namespace jetline {

class WebGameApp {
public:
    // 0 when the game runs; 1 when it could not start (the page then shows why).
    static int Start();

    static constexpr const char* CANVAS = "#canvas";
    static constexpr const char* DAMAGED_FILES_MESSAGE = "The game's files are damaged; reload the page to try again.";
};

}  // namespace jetline

#pragma once
// SDL events pushed into the queue the window backend polls, as a player's mouse and window
// would send them: the way rendered tests drive the real event path.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace testing_support {

inline void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_GE(SDL_PushEvent(&copy), 0) << SDL_GetError();
}

// A motion, press or release at window point (x, y).
inline void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    Push(e);
}

inline void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
}

}  // namespace testing_support

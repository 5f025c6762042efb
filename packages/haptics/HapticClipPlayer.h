#pragma once
// Plays one loaded HapticClip on the installed backend, once or in a loop. Owned by its user
// (the game's haptics manager), which advances it every frame with Update(seconds).
// Loading bad data logs one line, leaves the player empty and makes Play do nothing.
#include <optional>
#include <string_view>

#include "packages/haptics/HapticClip.h"

namespace haptics {

class HapticClipPlayer {
public:
    ~HapticClipPlayer();

    // Replaces the clip (stopping the one playing); false when the data is not a clip.
    bool Load(std::string_view bytes);
    bool Load(const HapticClip& clip);
    bool IsLoaded() const { return _clip.has_value(); }
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }
    // Starts from the beginning; false when nothing is loaded.
    bool Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    static constexpr float RENEW_SECONDS = 0.1f;

    // Moves the clip on by real seconds and sends its amplitude when it changed.
    void Update(float seconds);

private:
    void Send(float amplitude);

    std::optional<HapticClip> _clip;
    bool _loop = false;
    bool _playing = false;
    float _time = 0.0f;
    float _sent = -1.0f;
    float _sinceSent = 0.0f;
};

}  // namespace haptics

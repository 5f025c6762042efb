#pragma once
// The analytics events the game sends, named with the level index: "level_started_7" and so
// on. Small immutable records, made with Build and sent with Log.
#include <cstdint>
#include <string>

namespace OrvikGameKit::Analytics {

class AnalyticsEvent {
public:
    virtual ~AnalyticsEvent() = default;
    virtual std::string Name() const = 0;
    // Hands the event to AnalyticsKit without parameters and returns at once.
    void Log() const;

    class LevelStarted;
    class LevelFailed;
    class LevelCompleted;
};

class AnalyticsEvent::LevelStarted final : public AnalyticsEvent {
public:
    static constexpr const char* PREFIX = "level_started_";
    static LevelStarted Build(std::int32_t level) { return LevelStarted(level); }
    explicit LevelStarted(std::int32_t level) : _level(level) {}
    std::string Name() const override { return PREFIX + std::to_string(_level); }

private:
    std::int32_t _level;
};

class AnalyticsEvent::LevelFailed final : public AnalyticsEvent {
public:
    static constexpr const char* PREFIX = "level_failed_";
    static LevelFailed Build(std::int32_t level) { return LevelFailed(level); }
    explicit LevelFailed(std::int32_t level) : _level(level) {}
    std::string Name() const override { return PREFIX + std::to_string(_level); }

private:
    std::int32_t _level;
};

class AnalyticsEvent::LevelCompleted final : public AnalyticsEvent {
public:
    static constexpr const char* PREFIX = "level_completed_";
    static LevelCompleted Build(std::int32_t level) { return LevelCompleted(level); }
    explicit LevelCompleted(std::int32_t level) : _level(level) {}
    std::string Name() const override { return PREFIX + std::to_string(_level); }

private:
    std::int32_t _level;
};

}  // namespace OrvikGameKit::Analytics

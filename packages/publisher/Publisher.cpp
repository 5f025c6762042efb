/*
 * Appends each level call as one JSON line, after turning its kind into a word and refusing kinds
 * that have none.
 */
#include "packages/publisher/Publisher.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/JsonLinesFile.h"

namespace publisher {
namespace {

const char* ProgressName(LevelProgress progress) {
    switch (progress) {
        case LevelProgress::START: return "start";
        case LevelProgress::FAIL: return "fail";
        case LevelProgress::COMPLETE: return "complete";
    }
    // Reached when a number outside the enum was cast to LevelProgress; the null tells TrackLevel
    // to log an error and write no record.
    return nullptr;
}

}  // namespace

void Publisher::TrackLevel(LevelProgress progress, std::int32_t level) {
    const char* name = ProgressName(progress);
    if (!name) {
        engine::Log::Error(fmt::format("Publisher level call with kind {} was dropped; use start 0, fail 1 or complete 2.",
                                       static_cast<int>(progress)));
        return;
    }
    engine::JsonLinesFile::Append(FILE_NAME, {{"call", "TrackLevel"}, {"progress", name}, {"level", level}});
}

}  // namespace publisher

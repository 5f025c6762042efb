/*
 * Reduces an event to its finished name and logs only that.
 */
#include "kit/Firebase/AnalyticsEvent.h"

#include "kit/Firebase/AnalyticsKit.h"

namespace OrvikGameKit::Analytics {

void AnalyticsEvent::Log() const { AnalyticsKit::LogEvent(Name()); }

}  // namespace OrvikGameKit::Analytics

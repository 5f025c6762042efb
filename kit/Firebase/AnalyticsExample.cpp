/*
 * Connects two optional buttons to two handlers that log the same event name, one bare and one
 * with parameters. Start registers the listeners and keeps their tokens, and OnDestroy hands those
 * tokens back to remove them.
 */
#include "kit/Firebase/AnalyticsExample.h"

#include <memory>

#include "engine/core/FieldVisitor.h"
#include "kit/Firebase/AnalyticsKit.h"
#include "kit/Firebase/AnalyticsParameter.h"

namespace OrvikGameKit::Firebase {

using Analytics::AnalyticsKit;
using Analytics::AnalyticsParameter;

void AnalyticsExample::VisitFields(engine::FieldVisitor& v) {
    v.Field("testAnalyticsEventButton", testAnalyticsEventButton);
    v.Field("testAnalyticsEventWithParametersButton", testAnalyticsEventWithParametersButton);
}

// A field that resolves to no button is skipped, so the sample also works with just one of the two
// assigned.
void AnalyticsExample::Start() {
    if (auto* button = testAnalyticsEventButton.Get()) {
        _eventToken = button->OnClick().AddListener([this] { TestAnalyticsEvent(); });
    }
    if (auto* button = testAnalyticsEventWithParametersButton.Get()) {
        _eventWithParametersToken = button->OnClick().AddListener([this] { TestAnalyticsEventWithParameters(); });
    }
}

void AnalyticsExample::OnDestroy() {
    // The token is still -1 if Start never added a listener, and then there is nothing to remove.
    if (auto* button = testAnalyticsEventButton.Get(); button && _eventToken >= 0) {
        button->OnClick().RemoveListener(_eventToken);
    }
    if (auto* button = testAnalyticsEventWithParametersButton.Get(); button && _eventWithParametersToken >= 0) {
        button->OnClick().RemoveListener(_eventWithParametersToken);
    }
}

void AnalyticsExample::TestAnalyticsEvent() {
    AnalyticsKit::LogEvent(TEST_EVENT_NAME);
}

void AnalyticsExample::TestAnalyticsEventWithParameters() {
    // One parameter of each kind, so a click exercises every branch of ToServiceParameters: text,
    // then integer 1000, then real 10.5.
    AnalyticsKit::LogEvent(TEST_EVENT_NAME,
                           {std::make_shared<AnalyticsParameter::String>("test_string_parameter", "test_value"),
                            std::make_shared<AnalyticsParameter::Long>("test_long_parameter", 1000),
                            std::make_shared<AnalyticsParameter::Double>("test_double_parameter", 10.5)});
}

}  // namespace OrvikGameKit::Firebase

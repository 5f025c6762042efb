#pragma once
// A sample for the kit's users: two buttons that send a test event, without and with
// parameters, through AnalyticsKit. Put it on any object and point its fields at two buttons
// of a screen-space canvas; the events land in analytics.jsonl once the services are up.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

namespace OrvikGameKit::Firebase {

class AnalyticsExample final : public engine::Component {
    JETLINE_COMPONENT("AnalyticsExample")
public:
    static constexpr const char* TEST_EVENT_NAME = "test_event_name";

    void TestAnalyticsEvent();
    void TestAnalyticsEventWithParameters();

    // Fields: "testAnalyticsEventButton", "testAnalyticsEventWithParametersButton".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> testAnalyticsEventButton;
    engine::Ref<engine::Button> testAnalyticsEventWithParametersButton;
    // Listener tokens, so a button outliving this component never calls into it.
    int _eventToken = -1;
    int _eventWithParametersToken = -1;
};

}  // namespace OrvikGameKit::Firebase

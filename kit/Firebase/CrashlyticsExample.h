#pragma once
// A sample for the kit's users: a button that raises a test exception on purpose. The click
// handler does not catch it; the engine's callback boundary does, logs it as unhandled and
// hands it to the crash reporter, so it shows up in crashes.jsonl.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"

namespace OrvikGameKit::Firebase {

class CrashlyticsExample final : public engine::Component {
    JETLINE_COMPONENT("CrashlyticsExample")
public:
    static constexpr const char* TEST_EXCEPTION_MESSAGE = "test exception please ignore";

    // Sets the services' log level to debug, then throws.
    [[noreturn]] void ExecuteCrash();

    // Fields: "testCrashlyticsButton".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> testCrashlyticsButton;
    int _token = -1;
};

}  // namespace OrvikGameKit::Firebase

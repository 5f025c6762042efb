/*
 * Ties one optional button to a handler that throws, and unties it on destruction using the token
 * Start kept.
 */
#include "kit/Firebase/CrashlyticsExample.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "packages/remote_services/RemoteApp.h"

namespace OrvikGameKit::Firebase {

void CrashlyticsExample::VisitFields(engine::FieldVisitor& v) {
    v.Field("testCrashlyticsButton", testCrashlyticsButton);
}

void CrashlyticsExample::Start() {
    if (auto* button = testCrashlyticsButton.Get()) {
        _token = button->OnClick().AddListener([this] { ExecuteCrash(); });
    }
}

void CrashlyticsExample::OnDestroy() {
    // A token of -1 means Start found no button and added no listener.
    if (auto* button = testCrashlyticsButton.Get(); button && _token >= 0) button->OnClick().RemoveListener(_token);
}

void CrashlyticsExample::ExecuteCrash() {
    // Must come before the throw, since nothing after it runs.
    remote_services::RemoteApp::SetLogLevel(remote_services::LogLevel::DEBUG);
    throw std::runtime_error(TEST_EXCEPTION_MESSAGE);
}

}  // namespace OrvikGameKit::Firebase

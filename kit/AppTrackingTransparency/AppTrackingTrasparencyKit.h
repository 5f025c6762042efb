#pragma once
// The kit's front for an operating system's app-tracking consent prompt. No platform of this
// game has one, so it answers every question with false, asks nothing and never raises its
// event. A singleton kept across scene loads, placed in the game scene; it lives until the
// app quits.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Routine.h"
#include "kit/Core/SingletonComponent.h"

namespace OrvikGameKit::AppTrackingTrasparency {

// Told when the consent question has been settled.
using AppTrackingTrasparencyResolved = std::function<void()>;

class AppTrackingTrasparencyKit final : public Core::SingletonComponent<AppTrackingTrasparencyKit> {
    JETLINE_COMPONENT("AppTrackingTrasparencyKit")
public:
    // Subscribers are held (Add returns the token for Remove) but never called here.
    engine::Event OnAppTrackingTrasparencyResolved;
    // Whether the start routine asks for consent.
    bool AskPermissionOnLaunch = true;

    bool IsAppTrackingTrasparencySupported() const { return false; }
    bool IsAppTrackingTrasparencyPermissionGranted() const { return false; }
    bool IsAppTrackingTrasparencyPermissionAlreadyAsked() const { return false; }
    void AskPermission() {}

    void VisitFields(engine::FieldVisitor& v) override { v.Field("AskPermissionOnLaunch", AskPermissionOnLaunch); }

protected:
    void Start() override;

private:
    engine::Routine AskOnLaunch();
};

}  // namespace OrvikGameKit::AppTrackingTrasparency

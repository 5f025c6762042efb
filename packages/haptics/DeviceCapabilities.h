#pragma once
// The five questions a caller asks before choosing an effect; answered by the backend for the
// device it drives. A plain value, copied freely.
namespace haptics {

struct DeviceCapabilities {
    bool isVersionSupported = false;         // the package can play on this device at all
    bool meetsAdvancedRequirements = false;  // constant effects and clips with amplitude control
    bool hasEmphasis = false;                // short accented pulses
    bool canEmulateEmphasis = false;         // emphasis made from the device's own motor(s)
    bool canLoop = false;                    // clips can repeat until stopped
};

}  // namespace haptics

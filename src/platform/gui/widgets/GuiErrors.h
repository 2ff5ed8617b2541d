// Errors that only the GUI half of the platform raises.
#pragma once

#include "platform/core/PlatformErrors.h"

namespace platform::gui {

// An object was taken as a kind it is not (a control or menu item found by name).
class IllegalCastException : public PlatformError {
public:
  using PlatformError::PlatformError;
};

} // namespace platform::gui

// The system's three file types: TIFF and DNG images for the Open dialog, text for the report.
#pragma once

#include "platform/gui/widgets/FileType.h"

#include <memory>

namespace shell::FileTypes1 {

// Makes the three types and registers each with the platform, in order; once, at start-up.
void _Initialize();

// The same object at every call; empty before _Initialize.
std::shared_ptr<platform::gui::FileType> ImageTiff();
std::shared_ptr<platform::gui::FileType> ImageDng();
std::shared_ptr<platform::gui::FileType> ApplicationText();

} // namespace shell::FileTypes1

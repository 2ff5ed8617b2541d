// A listing window without a display: its own list, a recorded title and recorded messages.
#pragma once

#include "platform/core/PlatformErrors.h"
#include "tag_listing/ListingWindow.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

class HeadlessWindow : public tag_listing::ListingWindow {
public:
  platform::ListModel* LstTags() override { return hasList ? &list : nullptr; }
  void setTitle(const std::string& newTitle) override { title = newTitle; }
  void showMessage(const std::string& message) override { messages.push_back(message); }

  platform::ListModel list;
  bool hasList = true;
  std::string title = "Untitled";
  std::vector<std::string> messages;
};

// Lists the one file named on a tool's command line (the tool's usage: TOOL FILE). Gives the tool's
// exit status: 0 once listed, 2 for another command line, 1 when an error ended the listing.
inline int listNamedFile(HeadlessWindow& window, int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  window.wlistfile = platform::FileReference(argv[1]);
  try {
    window.ListTIFF();
  } catch (const platform::PlatformError& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
  }
  return 0;
}

} // namespace testing_support

// A listing window without a display: its own list, a recorded title and recorded messages.
#pragma once

#include "tag_listing/ListingWindow.h"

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

} // namespace testing_support

// Dialogs answered without a user, for the tests and the benchmarks: on the offscreen platform
// nobody could dismiss a dialog. Needs the GUI half of the platform.
#pragma once

#include "platform/gui/widgets/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Answers every dialog from queued answers (cancel when none is queued) and records what was asked.
class RecordedDialogs final : public platform::gui::DialogResponder {
public:
  RecordedDialogs() { platform::gui::setDialogResponder(this); }
  ~RecordedDialogs() override { platform::gui::setDialogResponder(nullptr); }
  RecordedDialogs(const RecordedDialogs&) = delete;
  RecordedDialogs& operator=(const RecordedDialogs&) = delete;

  void messageBox(const std::string& text) override {
    messages.push_back(text);
    if (whileShown)
      std::exchange(whileShown, nullptr)();
  }
  std::optional<platform::FileReference> openFile(const std::string& filter) override {
    openFilters.push_back(filter);
    return next(openAnswers);
  }
  std::optional<platform::FileReference> saveFile(const std::string& filter, const std::string& defaultName) override {
    saveFilters.push_back(filter);
    saveDefaultNames.push_back(defaultName);
    return next(saveAnswers);
  }

  std::vector<std::string> messages;
  std::vector<std::string> openFilters;
  std::vector<std::string> saveFilters;
  std::vector<std::string> saveDefaultNames;
  std::deque<std::optional<platform::FileReference>> openAnswers;
  std::deque<std::optional<platform::FileReference>> saveAnswers;
  // Runs once, the next time a message is shown: what the user does while it is up.
  std::function<void()> whileShown;

private:
  static std::optional<platform::FileReference> next(std::deque<std::optional<platform::FileReference>>& answers) {
    if (answers.empty())
      return std::nullopt;
    std::optional<platform::FileReference> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

} // namespace testing_support

// How an action that got part of the way before an I/O error is told: how far it got, and why it stopped.
#pragma once

#include "platform/core/PlatformErrors.h"

#include <string>
#include <utility>

namespace platform::gui {

// An I/O error that says itself what stopped: the event boundary shows its headline in place of
// "... failed.", and its cause as it shows any I/O error.
class PartWayIOException : public IOException {
public:
  PartWayIOException(std::string headline, const IOException& cause)
      : IOException(cause.what()), m_headline(std::move(headline)) {}
  const std::string& headline() const { return m_headline; }

private:
  std::string m_headline;
};

// Runs step. An I/O error that escapes it goes on headed by headline() when that gives a text, as it
// came otherwise; any other error goes on as it came.
template <class Headline, class Step> void tellHowFarItGot(Headline&& headline, Step&& step) {
  try {
    step();
  } catch (const IOException& error) {
    std::string text = headline();
    if (text.empty())
      throw;
    throw PartWayIOException(std::move(text), error);
  }
}

} // namespace platform::gui

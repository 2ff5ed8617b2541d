// No test waits for a dialog that nobody answers: on the offscreen platform nobody could, and the
// wait would last until the test command's time limit.
#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

namespace testing_support {
class RecordedDialogs;
}

namespace gui_testing {

// Watches every widget of the test process, from the test main on. A modal dialog of a kind that the
// running test did not say it answers fails the test the moment it shows, and is closed; one that the
// test answers fails it, and is closed, when it is still up after the answer time.
class DialogWatch final : public QObject {
public:
  static constexpr int kAnswerMilliseconds = 15'000;

  // Once, by the test main, after the application object.
  static void install();
  // The kinds of dialog that the running test answers itself; none by default.
  static void expect(std::vector<const QMetaObject*> kinds);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<const QMetaObject*> m_expected;
};

// While it lives, the dialogs are the real ones, not the project's responder, and the test answers the
// kinds named itself; a dialog of any other kind still fails the test at once.
class RealDialogs {
public:
  RealDialogs(testing_support::RecordedDialogs& responder, std::initializer_list<const QMetaObject*> answered);
  ~RealDialogs();
  RealDialogs(const RealDialogs&) = delete;
  RealDialogs& operator=(const RealDialogs&) = delete;

private:
  testing_support::RecordedDialogs& m_responder;
};

} // namespace gui_testing

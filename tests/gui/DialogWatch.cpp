/*
 * Implements the process-wide watch on modal dialogs and the scope that swaps in real dialogs for
 * a test. install creates one watch, held in a file-scope pointer, and filters every event of the
 * application with it; expect replaces that watch's list of answered kinds and does nothing before
 * install. On each Show of a modal QDialog, the filter either fails the test and cancels the
 * dialog on the next event-loop turn, or arms a timer that fails and cancels it if it is still
 * visible after kAnswerMilliseconds. RealDialogs clears the responder and names its kinds for its
 * lifetime, then undoes both in reverse order.
 */
#include "DialogWatch.h"

#include "support/RecordedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace gui_testing {

namespace {

DialogWatch* g_watch = nullptr;

// What the dialog says, so that the failure tells which one it was.
std::string describe(const QDialog& dialog) {
  // A message box is named by its text and any other dialog by its window title, after the class
  // name, as in QMessageBox "Nobody reads this.".
  const auto* box = qobject_cast<const QMessageBox*>(&dialog);
  const QString said = box ? box->text() : dialog.windowTitle();
  return std::string(dialog.metaObject()->className()) + " \"" + said.toStdString() + "\"";
}

} // namespace

void DialogWatch::install() {
  g_watch = new DialogWatch;
  QApplication::instance()->installEventFilter(g_watch);
}

void DialogWatch::expect(std::vector<const QMetaObject*> kinds) {
  if (g_watch)
    g_watch->m_expected = std::move(kinds);
}

bool DialogWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show)
    return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (!dialog || !dialog->isModal())
    return false;
  // The QPointer goes null if the dialog is destroyed before a timer fires, so neither lambda
  // touches a deleted dialog.
  const QPointer<QDialog> shown(dialog);
  // Inheritance counts: naming QFileDialog answers every dialog derived from it, and a dialog
  // matching no named kind is unanswered.
  const bool answered = std::any_of(m_expected.begin(), m_expected.end(),
                                    [dialog](const QMetaObject* kind) { return dialog->metaObject()->inherits(kind); });
  if (!answered) {
    ADD_FAILURE() << "A dialog that the test does not answer was shown: " << describe(*dialog)
                  << ". Tests answer dialogs through the recorded dialogs.";
    // Closed from within its own event loop, which is not running yet while it is being shown.
    QTimer::singleShot(0, dialog, [shown] {
      if (shown)
        shown->reject();
    });
    // The filter only watches: returning false lets the Show go on, and the dialog is closed by
    // the posted reject.
    return false;
  }
  // The dialog is the timer's context, so the timer goes with it; a dialog the test has already
  // closed or hidden is left alone.
  QTimer::singleShot(kAnswerMilliseconds, dialog, [shown] {
    if (!shown || !shown->isVisible())
      return;
    ADD_FAILURE() << "The test did not answer " << describe(*shown) << " within " << kAnswerMilliseconds << " ms.";
    shown->reject();
  });
  return false;
}

RealDialogs::RealDialogs(testing_support::RecordedDialogs& responder, std::initializer_list<const QMetaObject*> answered)
    : m_responder(responder) {
  // For the scope the responder is cleared, and the destructor sets the test's recorder back.
  platform::gui::setDialogResponder(nullptr);
  DialogWatch::expect(answered);
}

RealDialogs::~RealDialogs() {
  // The kinds are cleared first, so a dialog shown after the scope fails at once again.
  DialogWatch::expect({});
  platform::gui::setDialogResponder(&m_responder);
}

} // namespace gui_testing

/*
 * Implements the application object's defaults and setters. The base class reports no event as
 * implemented. setVersion keeps the whole version record, setAutoQuit mirrors its flag into the
 * toolkit's quit-on-last-window setting, and setMenuBar stores the bar and then tells the runtime.
 */
#include "platform/gui/widgets/Application.h"

#include "platform/gui/widgets/MenuItem.h"

#include <QGuiApplication>

namespace platform::gui {

Application::Application() = default;

Application::~Application() = default;

bool Application::IsEventImplemented(std::string_view) const { return false; }

void Application::Event_OpenDocument(const platform::FileReference&) {}

void Application::setVersion(int major, int minor, int fix, int nonRelease, int stage, std::string longVersion,
                             std::string shortVersion, std::string packageInfo) {
  m_version = VersionData{major,
                          minor,
                          fix,
                          nonRelease,
                          stage,
                          std::move(longVersion),
                          std::move(shortVersion),
                          std::move(packageInfo)};
  // Only the short text becomes the toolkit's application version; the long text and package info
  // stay in the record.
  QCoreApplication::setApplicationVersion(QString::fromStdString(m_version.shortVersion));
}

void Application::setAutoQuit(bool on) {
  m_autoQuit = on;
  QGuiApplication::setQuitOnLastWindowClosed(on);
}

void Application::setMenuBar(std::shared_ptr<MenuBar> bar) {
  m_menuBar = std::move(bar);
  // The bar is already stored when the callback runs, so menuBar() gives it the new one; with no
  // callback, nothing is told.
  if (m_menuBarChanged)
    m_menuBarChanged();
}

} // namespace platform::gui

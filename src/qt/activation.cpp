// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/activation.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#ifdef KRIV_HAVE_XCB
#include "qt/x11.h"
#endif

namespace kriv::qt {

bool IsLaunchToken(std::string_view token) {
  return !token.empty() && token.size() <= MaxLaunchToken &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~' && c != '"' && c != '\\'; });
}

std::string LaunchToken() {
  for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && IsLaunchToken(value)) return value;
  }
  return {};
}

WaylandToken::WaylandToken(const std::string& token, std::string_view platform) {
  if (token.empty() || platform != "wayland") return;
  set_ = qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
}

// Qt takes the token away once it has used it; where it did not (a
// compositor without activation), it goes here.
WaylandToken::~WaylandToken() {
  if (set_) qunsetenv("XDG_ACTIVATION_TOKEN");
}

namespace {

#ifdef KRIV_HAVE_XCB
// Marks the window as the launch's, which desktops that track launches take
// as leave to activate it, and ends the launch, so its busy cursor stops.
void FinishLaunch(QWidget& window, const std::string& id) {
  xcb_connection_t* const connection = x11::Connection();
  if (connection == nullptr) return;
  const auto window_id = static_cast<xcb_window_t>(window.winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window_id, x11::Atom(connection, "_NET_STARTUP_ID"),
                      x11::Atom(connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(id.size()), id.data());
  // A startup message goes to the root in pieces of 20 bytes, the first
  // of another type, the last ending with its nul.
  const std::string message = "remove: ID=" + id;
  xcb_client_message_event_t piece{};
  piece.response_type = XCB_CLIENT_MESSAGE;
  piece.format = 8;
  piece.window = window_id;
  piece.type = x11::Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = x11::Atom(connection, "_NET_STARTUP_INFO");
  for (std::size_t sent = 0; sent <= message.size(); sent += sizeof piece.data.data8) {
    std::memset(piece.data.data8, 0, sizeof piece.data.data8);
    message.copy(reinterpret_cast<char*>(piece.data.data8), sizeof piece.data.data8, sent);
    xcb_send_event(connection, 0, x11::Root(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&piece));
    piece.type = more;
  }
  xcb_flush(connection);
}
#endif

}  // namespace

void BringToFront(QWidget* window, const std::string& token) {
  const std::string platform = QGuiApplication::platformName().toStdString();
  QWidget* const box = QApplication::activeModalWidget();
  // The box ends in front of the window; a token activates once, so it is the box's.
  const QWidget* const last = box != nullptr && box->isVisible() ? box : window;
  for (QWidget* widget : {window, box}) {
    if (widget == nullptr || !widget->isVisible()) continue;
    if (widget->isMinimized()) widget->showNormal();
    const std::string mine = widget == last ? token : std::string();
#ifdef KRIV_HAVE_XCB
    if (!mine.empty() && platform == "xcb") FinishLaunch(*widget, mine);
#endif
    const WaylandToken wayland(mine, platform);
    widget->raise();
    widget->activateWindow();
  }
}

}  // namespace kriv::qt

// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/frame_extents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#ifdef KRIV_HAVE_XCB
#include "qt/x11.h"

#include <chrono>
#include <thread>
#include <utility>
#endif

namespace kriv::qt {

#ifdef KRIV_HAVE_XCB
namespace {

using x11::Connection;
using x11::Property;

// Whether the window manager says it answers the request; without one
// (a bare X server) nobody would, and waiting would only slow the start.
bool Answered(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t names, xcb_atom_t request) {
  const auto supported = Property(connection, root, names, XCB_ATOM_ATOM, 4096);
  if (!supported || supported->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  const int count = xcb_get_property_value_length(supported.get()) / static_cast<int>(sizeof(xcb_atom_t));
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == request) return true;
  }
  return false;
}

xcb_atom_t AtomOf(xcb_connection_t* connection, unsigned int sequence) {
  return x11::AtomOf(connection, xcb_intern_atom_cookie_t{sequence});
}

}  // namespace

FrameExtents::Asked FrameExtents::AskNames(xcb_connection_t* connection) {
  Asked asked;
  asked.Request = x11::AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS").sequence;
  asked.Extents = x11::AskAtom(connection, "_NET_FRAME_EXTENTS").sequence;
  asked.Supported = x11::AskAtom(connection, "_NET_SUPPORTED").sequence;
  xcb_flush(connection);
  return asked;
}

namespace {

FrameExtents::Support Ask(xcb_connection_t* connection, xcb_atom_t request, xcb_atom_t extents, xcb_atom_t supported) {
  FrameExtents::Support support;
  support.Request = request;
  support.Extents = extents;
  support.Answered = request != XCB_ATOM_NONE && extents != XCB_ATOM_NONE && supported != XCB_ATOM_NONE &&
                     Answered(connection, x11::Root(connection), supported, request);
  return support;
}

}  // namespace
#endif

FrameExtents::FrameExtents() {
#ifdef KRIV_HAVE_XCB
  if (xcb_connection_t* const connection = Connection(); connection != nullptr) early_ = AskNames(connection);
#endif
}

// Answers never taken would stay queued on Qt's connection.
FrameExtents::~FrameExtents() {
#ifdef KRIV_HAVE_XCB
  if (early_.Request == 0) return;
  if (xcb_connection_t* const connection = Connection(); connection != nullptr) {
    for (const unsigned int sequence : {early_.Request, early_.Extents, early_.Supported})
      xcb_discard_reply(connection, sequence);
  }
#endif
}

std::optional<QMargins> FrameExtents::BeforeShow(QWidget& window) {
#ifdef KRIV_HAVE_XCB
  xcb_connection_t* const connection = Connection();
  if (connection == nullptr) return std::nullopt;
  // The first window takes the early answers; a later one asks again, as a
  // window manager may have started since.
  const Asked asked = early_.Request != 0 ? std::exchange(early_, Asked{}) : AskNames(connection);
  const Support support = Ask(connection, AtomOf(connection, asked.Request), AtomOf(connection, asked.Extents),
                              AtomOf(connection, asked.Supported));
  if (!support.Answered) return std::nullopt;

  // The native window exists from here on, with the hints that decide its frame.
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = support.Request;
  xcb_send_event(connection, 0, x11::Root(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // The answer is a property on our window, set as soon as the window
  // manager has read the request; a window manager takes milliseconds.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const auto reply = Property(connection, id, support.Extents, XCB_ATOM_CARDINAL, 4);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
      const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      // Left, right, top, bottom, in the screen's pixels; Qt places windows
      // in its own, which a scale factor makes larger.
      const qreal ratio = window.devicePixelRatioF();
      const auto side = [&sides, ratio](int i) { return static_cast<int>(std::lround(sides[i] / ratio)); };
      return QMargins(side(0), side(2), side(1), side(3));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
#else
  (void)window;
#endif
  return std::nullopt;
}

std::optional<QMargins> MeasuredFrame(const QWidget& window) {
  const QRect outside = window.frameGeometry();
  const QRect inside = window.geometry();
  if (outside.size() == inside.size()) return std::nullopt;
  return QMargins(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                  outside.bottom() - inside.bottom());
}

void PlaceCorner(QWidget& window, QPoint corner, const std::optional<QMargins>& announced) {
  if (announced) {
    window.setGeometry(QRect(corner + QPoint(announced->left(), announced->top()), window.size()));
  } else {
    window.move(corner);
  }
}

QRect ScreenPixels(const QScreen& screen) {
  const QRect area = screen.geometry();
  return {area.topLeft(), (QSizeF(area.size()) * screen.devicePixelRatio()).toSize()};
}

namespace {

// The same place the other way, through the screen it lies on (the primary
// one for a place off every screen).
QPoint Scaled(QPoint place, bool toScreen) {
  const QScreen* on = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    if ((toScreen ? screen->geometry() : ScreenPixels(*screen)).contains(place)) on = screen;
  }
  if (on == nullptr) return place;
  const QPoint corner = on->geometry().topLeft();
  const qreal ratio = toScreen ? on->devicePixelRatio() : 1 / on->devicePixelRatio();
  const QPoint from = place - corner;
  return corner +
         QPoint(static_cast<int>(std::lround(from.x() * ratio)), static_cast<int>(std::lround(from.y() * ratio)));
}

}  // namespace

QPoint ToScreenPixels(QPoint place) { return Scaled(place, true); }
QPoint FromScreenPixels(QPoint place) { return Scaled(place, false); }

}  // namespace kriv::qt

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the game asks of X itself, where Qt has no word for it: the frame
// before the first show, and the launch a later copy hands over.
#ifdef KRIV_HAVE_XCB
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kriv::qt::x11 {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// An atom asked for now and taken later, so that several questions share
// one wait for the server.
inline xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

inline xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked) {
  const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, asked, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  return AtomOf(connection, AskAtom(connection, name));
}

inline Owned<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                                xcb_atom_t type, std::uint32_t longs) {
  return {xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, longs), nullptr),
          &std::free};
}

// Qt's own connection; none where Qt runs on another platform.
inline xcb_connection_t* Connection() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

inline xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace kriv::qt::x11
#endif

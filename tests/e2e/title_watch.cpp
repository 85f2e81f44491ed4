/*
 * Runs a thread on its own X connection that follows windows made and mapped on the root window.
 * It records each mapped, non-override-redirect window's title at the map, and logs every later
 * change of that title as "old -> new". The constructor subscribes to the root's substructure
 * notices before the thread starts, and each created window is then asked for its property
 * changes. Only the thread touches the map of mapped windows, while the rename list is shared with
 * callers under the mutex.
 */
#include "title_watch.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace sarn::e2e {

struct CTitleWatch::TState {
  xcb_connection_t* c = nullptr;
  xcb_atom_t netName = XCB_ATOM_NONE;
  // The mapped windows' titles as they were read at the map.
  std::map<xcb_window_t, QString> mapped;
};

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
  std::free(r);
  return atom;
}

// _NET_WM_NAME, or WM_NAME without it, as the window system shows it.
QString Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName) {
  QString title;
  // Tries _NET_WM_NAME first and reads WM_NAME only when that gives an empty title; only 8-bit
  // values are read, up to 1024 32-bit units.
  for (xcb_atom_t atom : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 8) {
      title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    }
    std::free(r);
    if (!title.isEmpty()) break;
  }
  return title;
}

}  // namespace

CTitleWatch::CTitleWatch() : state_(std::make_unique<TState>()) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  // On a failed connection the constructor returns early: watching_ stays false, state_->c stays
  // null and no thread starts.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, it.data->root, XCB_CW_EVENT_MASK, &mask);
  state_->c = c;
  state_->netName = Intern(c, "_NET_WM_NAME");
  xcb_flush(c);
  watching_ = true;
  thread_ = std::thread([this] { Run(); });
}

CTitleWatch::~CTitleWatch() {
  // The thread sees stop_ within one 50 ms poll, and the connection is closed only after the join,
  // since the thread reads from it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (state_->c) xcb_disconnect(state_->c);
}

QStringList CTitleWatch::RenamedAfterMap() {
  std::lock_guard<std::mutex> hold(lock_);
  return renamed_;
}

void CTitleWatch::Run() {
  xcb_connection_t* c = state_->c;
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  while (!stop_ && !xcb_connection_has_error(c)) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      // A bounded wait, so stop_ is checked even on a quiet display.
      poll(&fd, 1, 50);
      continue;
    }
    // Masking the top bit lets events sent by other clients count too.
    switch (e->response_type & 0x7F) {
      case XCB_CREATE_NOTIFY: {
        // Asked at once: the program titles the window again some time after it
        // made it, at the earliest once it has mapped it.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, reinterpret_cast<xcb_create_notify_event_t*>(e)->window, XCB_CW_EVENT_MASK,
                                     &mask);
        xcb_flush(c);
        break;
      }
      case XCB_MAP_NOTIFY: {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (!m->override_redirect) state_->mapped[m->window] = Title(c, m->window, state_->netName);
        break;
      }
      case XCB_UNMAP_NOTIFY:
        state_->mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window);
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        if (p->atom != state_->netName && p->atom != XCB_ATOM_WM_NAME) break;
        auto at = state_->mapped.find(p->window);
        // Renames of a window not mapped, or unmapped since, are not recorded.
        if (at == state_->mapped.end()) break;
        const QString now = Title(c, p->window, state_->netName);
        if (now == at->second) break;
        {
          std::lock_guard<std::mutex> hold(lock_);
          renamed_ << at->second + QStringLiteral(" -> ") + now;
        }
        at->second = now;
        break;
      }
      default:
        break;
    }
    std::free(e);
  }
}

}  // namespace sarn::e2e

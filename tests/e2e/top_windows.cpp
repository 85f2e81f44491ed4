// The mapped top-level windows, asked of the X server on one connection kept for the
// whole run, with every request of a round sent before the first answer is read. The
// driver asks this on every poll while it waits; one request at a time on a new
// connection each time, that was some hundred trips to a server that, on a loaded
// machine, answers each only when it next gets the processor.

#include "e2e_driver.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sarn::e2e {
namespace {

class CWindowQuery {
 public:
  static CWindowQuery& Get() {
    static CWindowQuery query;
    return query;
  }

  QList<TTopWindow> TopWindows() {
    QList<TTopWindow> found;
    if (!Connected()) return found;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (!tree) {
      Drop();
      return found;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_window_attributes_cookie_t> attributes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) attributes[static_cast<size_t>(i)] = xcb_get_window_attributes(c_, children[i]);
    struct TAsked {
      xcb_window_t id;
      bool popup;
      xcb_get_geometry_cookie_t geometry;
      xcb_get_property_cookie_t netName, name, type;
    };
    std::vector<TAsked> asked;
    for (int i = 0; i < count; ++i) {
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(c_, attributes[static_cast<size_t>(i)], nullptr);
      if (!a) continue;
      if (a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
        const xcb_window_t w = children[i];
        asked.push_back({w, a->override_redirect != 0, xcb_get_geometry(c_, w),
                         xcb_get_property(c_, 0, w, netWmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                         xcb_get_property(c_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                         xcb_get_property(c_, 0, w, windowType_, XCB_ATOM_ATOM, 0, 1)});
      }
      std::free(a);
    }
    std::free(tree);
    for (const TAsked& q : asked) {
      TTopWindow w;
      w.id = q.id;
      w.popup = q.popup;
      if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, q.geometry, nullptr)) {
        w.rect = QRect(g->x, g->y, g->width, g->height);
        std::free(g);
      }
      const QString netName = Text(q.netName);
      const QString name = Text(q.name);
      w.title = netName.isEmpty() ? name : netName;
      w.type = TypeName(q.type);
      found << w;
    }
    return found;
  }

 private:
  CWindowQuery() = default;
  ~CWindowQuery() { Drop(); }

  bool Connected() {
    if (c_ && !xcb_connection_has_error(c_)) return true;
    Drop();
    int screen = 0;
    c_ = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c_)) {
      Drop();
      return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    netWmName_ = Intern("_NET_WM_NAME");
    windowType_ = Intern("_NET_WM_WINDOW_TYPE");
    return true;
  }

  void Drop() {
    if (c_) xcb_disconnect(c_);
    c_ = nullptr;
    typeNames_.clear();
  }

  xcb_atom_t Intern(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return atom;
  }

  // 8-bit text (UTF8_STRING or STRING); empty when the window has none.
  QString Text(xcb_get_property_cookie_t cookie) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c_, cookie, nullptr);
    if (!r) return {};
    QString text;
    if (r->format == 8) {
      text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                               xcb_get_property_value_length(r));
    }
    std::free(r);
    return text;
  }

  // The last word of the window's first type atom: NORMAL, DIALOG, POPUP_MENU, ...
  QString TypeName(xcb_get_property_cookie_t cookie) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c_, cookie, nullptr);
    if (!r) return {};
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (r->format == 32 && r->type == XCB_ATOM_ATOM && xcb_get_property_value_length(r) >= 4) {
      atom = *static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
    }
    std::free(r);
    if (atom == XCB_ATOM_NONE) return {};
    auto known = typeNames_.find(atom);
    if (known != typeNames_.end()) return known->second;
    QString name;
    if (xcb_get_atom_name_reply_t* n = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr)) {
      name = QString::fromLatin1(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n));
      std::free(n);
    }
    name.remove(QStringLiteral("_NET_WM_WINDOW_TYPE_"));
    typeNames_[atom] = name;
    return name;
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = XCB_ATOM_NONE;
  xcb_atom_t windowType_ = XCB_ATOM_NONE;
  std::map<xcb_atom_t, QString> typeNames_;
};

}  // namespace

QList<TTopWindow> TopWindows() { return CWindowQuery::Get().TopWindows(); }

}  // namespace sarn::e2e

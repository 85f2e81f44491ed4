// Pointer and key input given through the XTEST extension from the driver's own
// process, as xdotool gives it: a run gave some thousands of inputs, and a new
// xdotool process for each cost more than the input itself on a loaded machine.

#include "x_input.h"

#include "e2e_driver.h"

#include <QThread>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <utility>
#include <vector>

namespace sarn::e2e {
namespace {

Display* InputDisplay() {
  static Display* const d = [] {
    Display* open = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (open && !XTestQueryExtension(open, &event, &error, &major, &minor)) {
      XCloseDisplay(open);
      open = nullptr;
    }
    return open;
  }();
  return d;
}

// xdotool's short names for the modifiers.
KeySym KeySymOf(const QString& name) {
  static const std::pair<const char*, const char*> kAliases[] = {
      {"ctrl", "Control_L"}, {"control", "Control_L"}, {"shift", "Shift_L"},
      {"alt", "Alt_L"},      {"super", "Super_L"},     {"meta", "Meta_L"}};
  const QByteArray latin = name.toLatin1();
  for (const auto& [alias, real] : kAliases) {
    if (latin.compare(alias, Qt::CaseInsensitive) == 0) return XStringToKeysym(real);
  }
  return XStringToKeysym(latin.constData());
}

// The key codes a chord ("ctrl+shift+s") presses, in order, Shift added for a symbol
// on a key's shifted level; false for a name the keyboard map has no key for.
bool ChordCodes(Display* d, const QString& chord, std::vector<KeyCode>* codes) {
  for (const QString& name : chord.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
    const KeySym sym = KeySymOf(name);
    if (sym == NoSymbol) return false;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (!code) return false;
    if (XkbKeycodeToKeysym(d, code, 0, 0) != sym) {
      if (XkbKeycodeToKeysym(d, code, 0, 1) != sym) return false;
      codes->push_back(XKeysymToKeycode(d, XK_Shift_L));
    }
    codes->push_back(code);
  }
  return !codes->empty();
}

// One input command as xdotool takes it, with its arguments.
struct TCommand {
  QString name;
  QStringList args;
};

// The arguments as a list of commands; false when any is one this file does not give.
bool Parse(const QStringList& all, std::vector<TCommand>* commands) {
  int i = 0;
  const int n = static_cast<int>(all.size());
  while (i < n) {
    TCommand c{all[i++], {}};
    // The options and arguments up to the next command.
    const int wanted = c.name == QLatin1String("mousemove") ? 2 : 1;
    int plain = 0;
    while (i < n) {
      const QString& a = all[i];
      const bool option = a.startsWith(QLatin1String("--"));
      if (!option && plain >= wanted) break;
      c.args << a;
      ++i;
      if (!option) {
        ++plain;
      } else if (i < n) {
        c.args << all[i++];
      }
    }
    static const QStringList kGiven = {QStringLiteral("mousemove"), QStringLiteral("click"),
                                       QStringLiteral("mousedown"), QStringLiteral("mouseup"),
                                       QStringLiteral("key"),       QStringLiteral("keydown"),
                                       QStringLiteral("keyup")};
    if (!kGiven.contains(c.name)) return false;
    commands->push_back(c);
  }
  return !commands->empty();
}

}  // namespace

bool FakeInput(const QStringList& args) {
  Display* d = InputDisplay();
  std::vector<TCommand> commands;
  if (!d || !Parse(args, &commands)) return false;
  // Everything checked before the first input goes, so that a command is given
  // either here whole or by xdotool whole.
  struct TStep {
    enum { kMove, kClick, kButtonDown, kButtonUp, kKeys, kKeyDown, kKeyUp } kind;
    int x = 0, y = 0, button = 0, repeat = 1, delayMs = 0;
    std::vector<KeyCode> codes;
  };
  std::vector<TStep> steps;
  for (const TCommand& c : commands) {
    TStep s{};
    QStringList plain;
    for (int i = 0; i < c.args.size(); ++i) {
      if (c.args[i] == QLatin1String("--repeat") && i + 1 < c.args.size()) {
        s.repeat = c.args[++i].toInt();
      } else if (c.args[i] == QLatin1String("--delay") && i + 1 < c.args.size()) {
        s.delayMs = c.args[++i].toInt();
      } else if (c.args[i].startsWith(QLatin1String("--"))) {
        return false;
      } else {
        plain << c.args[i];
      }
    }
    bool ok = true;
    if (c.name == QLatin1String("mousemove")) {
      if (plain.size() != 2) return false;
      s.kind = TStep::kMove;
      s.x = plain[0].toInt(&ok);
      if (ok) s.y = plain[1].toInt(&ok);
    } else if (c.name == QLatin1String("click") || c.name == QLatin1String("mousedown") ||
               c.name == QLatin1String("mouseup")) {
      if (plain.size() != 1) return false;
      s.kind = c.name == QLatin1String("click")       ? TStep::kClick
               : c.name == QLatin1String("mousedown") ? TStep::kButtonDown
                                                      : TStep::kButtonUp;
      s.button = plain[0].toInt(&ok);
      // xdotool's pause between the clicks of a repeat.
      if (s.delayMs == 0) s.delayMs = 100;
    } else {
      if (plain.size() != 1 || !ChordCodes(d, plain[0], &s.codes)) return false;
      s.kind = c.name == QLatin1String("key") ? TStep::kKeys
               : c.name == QLatin1String("keydown") ? TStep::kKeyDown
                                                    : TStep::kKeyUp;
      // xdotool's pause between a key's press and its release.
      if (s.delayMs == 0) s.delayMs = 12;
      if (s.kind != TStep::kKeys && s.codes.size() != 1) return false;
    }
    if (!ok) return false;
    steps.push_back(s);
  }

  static bool buttonHeld = false;
  for (const TStep& s : steps) {
    switch (s.kind) {
      case TStep::kMove:
        XTestFakeMotionEvent(d, -1, s.x, s.y, CurrentTime);
        XSync(d, False);
        // With a button held, each step is read before the next comes, as a hand's
        // steps are: steps the program finds queued together it takes as one.
        if (buttonHeld) Answers(5000);
        break;
      case TStep::kButtonDown:
      case TStep::kButtonUp:
        buttonHeld = s.kind == TStep::kButtonDown;
        XTestFakeButtonEvent(d, static_cast<unsigned>(s.button), buttonHeld, CurrentTime);
        XSync(d, False);
        break;
      case TStep::kClick:
        for (int r = 0; r < s.repeat; ++r) {
          if (r > 0) QThread::msleep(static_cast<unsigned long>(s.delayMs));
          XTestFakeButtonEvent(d, static_cast<unsigned>(s.button), True, CurrentTime);
          XSync(d, False);
          QThread::msleep(12);
          XTestFakeButtonEvent(d, static_cast<unsigned>(s.button), False, CurrentTime);
          XSync(d, False);
        }
        break;
      case TStep::kKeys:
        for (KeyCode code : s.codes) XTestFakeKeyEvent(d, code, True, CurrentTime);
        XSync(d, False);
        QThread::msleep(static_cast<unsigned long>(s.delayMs));
        for (auto code = s.codes.rbegin(); code != s.codes.rend(); ++code) {
          XTestFakeKeyEvent(d, *code, False, CurrentTime);
        }
        XSync(d, False);
        break;
      case TStep::kKeyDown:
      case TStep::kKeyUp:
        XTestFakeKeyEvent(d, s.codes.front(), s.kind == TStep::kKeyDown, CurrentTime);
        XSync(d, False);
        break;
    }
  }
  return true;
}

}  // namespace sarn::e2e

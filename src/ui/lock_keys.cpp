#include "ui/lock_keys.hpp"

#include <QGuiApplication>

#if defined(VELMORA_HAVE_XKB) && QT_CONFIG(xcb)
// Xlib's headers define macros (KeyPress, None, Bool...) that clash with Qt's
// names, so they come last and nothing of Qt's event classes is used here.
#include <X11/XKBlib.h>

namespace velmora {
namespace {

bool IndicatorOn(Display* display, const char* name) {
    Bool on = False;
    const Atom atom = XInternAtom(display, name, False);
    return XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace

std::optional<LockKeys> QueryLockKeys() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return std::nullopt;
    }
    return LockKeys{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                    IndicatorOn(display, "Scroll Lock")};
}

#else

namespace velmora {

std::optional<LockKeys> QueryLockKeys() {
    return std::nullopt;
}

#endif

} // namespace velmora

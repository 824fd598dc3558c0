// karvelle_screenshot <file.png>: saves the whole screen of the display as a PNG, for `make run`
// on a machine without one (the game then runs on a virtual display for a few seconds).
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: karvelle_screenshot <file.png>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "karvelle_screenshot: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    cairo_surface_t* root = cairo_xlib_surface_create(
        display, RootWindow(display, screen), DefaultVisual(display, screen),
        DisplayWidth(display, screen), DisplayHeight(display, screen));
    const cairo_status_t status = cairo_surface_write_to_png(root, argv[1]);
    cairo_surface_destroy(root);
    XCloseDisplay(display);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "karvelle_screenshot: %s: %s\n", argv[1],
                     cairo_status_to_string(status));
        return 1;
    }
    return 0;
}

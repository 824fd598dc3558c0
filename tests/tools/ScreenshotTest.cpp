// The screenshot tool writes a PNG of the whole display.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Takes the default screen's size from Xlib, has the tool write a PNG as a separate program, and
// compares the size cairo decodes from it with the screen's.
TEST(ScreenshotTest, SavesTheWholeDisplayAsPng) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "the tests run on a display";
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("karvelle-screenshot-" + std::to_string(getpid()) + ".png");
    const std::string command = std::string(KARVELLE_SCREENSHOT) + " " + file.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // cairo reports a failed load through the status of the surface it returns, not by null, so
    // the size calls and the destroy are allowed in either case.
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), width);
    EXPECT_EQ(cairo_image_surface_get_height(png), height);
    cairo_surface_destroy(png);
    std::filesystem::remove(file);
    EXPECT_NE(std::system((std::string(KARVELLE_SCREENSHOT) + " 2>/dev/null").c_str()), 0)
        << "no file named";
}

} // namespace

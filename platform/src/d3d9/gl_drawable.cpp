// The size of the window the context draws into, asked of GLX: SDL's own figure is the size it
// asked for, which a display without a window manager never grants to a fullscreen request.
#include "gl_api.h"

#include <SDL.h>

// Last: Xlib's macros (None, Bool, Status) stay out of the other headers.
#include <GL/glx.h>

namespace d3d9::gl {

void DrawableSize(SDL_Window* window, int* width, int* height) {
    SDL_GL_GetDrawableSize(window, width, height);
    // Null without a current GLX context (EGL, Wayland): SDL's figure stands.
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return;
    unsigned int w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w > 0 && h > 0) *width = int(w), *height = int(h);
}

} // namespace d3d9::gl

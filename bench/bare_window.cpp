// The floor for the idle-CPU figures of scripts/idle-cpu: a window of the game's size with an
// OpenGL ES 2 context that only clears and shows itself 60 times a second, paced the way the
// game's window paces itself. Runs until its window is closed or it is killed.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 768, 1280,
                                          SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(1);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double interval = 1.0 / 60;
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return 0;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / frequency;
        if (dt < interval * 0.9) {
            SDL_Delay(static_cast<Uint32>((interval - dt) * 1000.0 * 0.9));
            continue;
        }
        last = now;
        glClearColor(0.74f, 0.9f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
}

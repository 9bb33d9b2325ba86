// The application object: the game's entry point inside the host. The host calls these four,
// in the order of its lifecycle.
#pragma once

class AppDelegate {
public:
    AppDelegate() = default;
    ~AppDelegate();                        // releases the audio engine
    // The drawing surface the game asks for: RGBA 8888, depth 24, stencil 8, no multisampling.
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
    };
    static GLContextAttrs initGLContextAttrs();
    bool applicationDidFinishLaunching();  // launch: returns true
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

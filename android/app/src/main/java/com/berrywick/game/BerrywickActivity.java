package com.berrywick.game;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;

/** The game's one activity: loads the native library, hands it the bridge, runs the GL view. */
public class BerrywickActivity extends Activity {
    static {
        System.loadLibrary("berrywick");
    }

    private GLSurfaceView view;
    private ZuAdmob bridge;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        bridge = new ZuAdmob(this);  // init runs before the renderer starts the game
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(new ZuRenderer());
        setContentView(view);
    }

    /** The bridge object, for an ad network to plug into. */
    public ZuAdmob getBridge() { return bridge; }

    @Override
    protected void onPause() {
        super.onPause();
        view.queueEvent(ZuRenderer::nativeOnPause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(ZuRenderer::nativeOnResume);
    }
}

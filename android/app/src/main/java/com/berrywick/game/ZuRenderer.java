package com.berrywick.game;

import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** Runs the game on the GL thread: started when the surface has its size, one frame per draw. */
public class ZuRenderer implements GLSurfaceView.Renderer {
    public static native void nativeInit2(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {}

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        nativeInit2(width, height);
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        nativeRender();
    }
}

package android.app;

import android.content.DialogInterface;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class AlertDialog implements DialogInterface {
    public static class Builder {
        public Builder(android.content.Context context) { throw new RuntimeException("Stub!"); }
        public Builder setTitle(CharSequence title) { throw new RuntimeException("Stub!"); }
        public Builder setMessage(CharSequence message) { throw new RuntimeException("Stub!"); }
        public Builder setPositiveButton(CharSequence text, DialogInterface.OnClickListener l) { throw new RuntimeException("Stub!"); }
        public Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener l) { throw new RuntimeException("Stub!"); }
        public Builder setNeutralButton(CharSequence text, DialogInterface.OnClickListener l) { throw new RuntimeException("Stub!"); }
        public AlertDialog show() { throw new RuntimeException("Stub!"); }
    }
}

package android.content;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public interface DialogInterface {
    interface OnClickListener {
        void onClick(DialogInterface dialog, int which);
    }
}

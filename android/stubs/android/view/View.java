package android.view;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class View {
    public View(android.content.Context context) { throw new RuntimeException("Stub!"); }
}

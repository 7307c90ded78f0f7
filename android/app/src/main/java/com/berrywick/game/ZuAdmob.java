package com.berrywick.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.os.Build;
import android.provider.Settings;
import android.util.Log;

import androidx.core.content.FileProvider;

import java.io.File;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;
import java.util.TimeZone;

/**
 * The bridge between the game's native code and Android: device facts, ads, the rate prompt,
 * store pages and sharing. The native side calls the public methods on its GL thread; they
 * never block it (dialogs and intents are posted to the UI thread) and always answer with a
 * string, never null.
 *
 * This host carries no ad network of its own: an ad network plugs in with {@link #setAdNetwork};
 * without one no interstitial is shown and the game goes on. When a shown ad closes, the ad
 * network must call {@link #resumeGame()}, since the game pauses while an ad is on screen.
 */
public class ZuAdmob {
    private static final String TAG = "ZUZU";

    /** What an ad network offers the game. "kind" is "any", "admob" or "chartboost". */
    public interface AdNetwork {
        boolean show(String kind);
        boolean isShowing(String kind);
    }

    private final Activity activity;
    private volatile AdNetwork adNetwork;

    public ZuAdmob(Activity activity) {
        this.activity = activity;
        init(this);
    }

    public void setAdNetwork(AdNetwork network) { adNetwork = network; }

    // --- natives ---------------------------------------------------------------------------
    public static native void init(Object bridge);
    public static native void pauseGame();
    public static native void resumeGame();
    public static native void neverRate();
    public static native boolean nativeIsApkUsingExtention();
    public static native int nativeGetExtentionVersionCode();
    public static native String getAdmobID();
    public static native String getAdmobSign();
    public static native String getFlurryKey();

    // --- device and app facts --------------------------------------------------------------
    private static String orEmpty(CharSequence s) { return s == null ? "" : s.toString(); }

    public String getAppID() { return orEmpty(activity.getPackageName()); }

    public String getDeviceID() {
        return orEmpty(Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID));
    }

    public String getAppVersionName() {
        try {
            PackageInfo info = activity.getPackageManager().getPackageInfo(activity.getPackageName(), 0);
            return orEmpty(info.versionName);
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    public String getAppTitle() {
        return orEmpty(activity.getApplicationInfo().loadLabel(activity.getPackageManager()));
    }

    public String getAndroidOSType() { return "Android"; }
    public String getAndroidOSVersion() { return orEmpty(Build.VERSION.RELEASE); }
    public String getAndroidModelType() { return orEmpty(Build.MODEL); }
    public String getManufacturer() { return orEmpty(Build.MANUFACTURER); }
    public String getExeFile() { return orEmpty(activity.getApplicationInfo().sourceDir); }
    public String getLanguage() { return orEmpty(Locale.getDefault().getLanguage()); }
    public String getCountry() { return orEmpty(Locale.getDefault().getCountry()); }

    public String getTimezoneInMinute() {
        return Integer.toString(TimeZone.getDefault().getOffset(System.currentTimeMillis()) / 60000);
    }

    private static String now(String pattern, Locale locale) {
        return new SimpleDateFormat(pattern, locale).format(new Date());
    }

    public String getLocaleDate() { return now("yyyy-MM-dd", Locale.US); }
    public String getLocaleTime() { return now("HH:mm:ss", Locale.US); }
    public String getLocaleWeekDay() { return now("EEEE", Locale.getDefault()); }

    // --- ads -------------------------------------------------------------------------------
    private boolean show(String kind) {
        AdNetwork n = adNetwork;
        try {
            return n != null && n.show(kind);
        } catch (RuntimeException e) {
            Log.e(TAG, "ad network failed", e);
            return false;
        }
    }

    private boolean showing(String kind) {
        AdNetwork n = adNetwork;
        try {
            return n != null && n.isShowing(kind);
        } catch (RuntimeException e) {
            return false;
        }
    }

    public boolean ShowAnyAdReal() { return show("any"); }
    public boolean showAdmobAdReal() { return show("admob"); }
    public boolean showChartboostAdReal() { return show("chartboost"); }
    public boolean IsShowingAdmob() { return showing("admob"); }
    public boolean IsShowingChartboost() { return showing("chartboost"); }

    // --- prompts and pages -----------------------------------------------------------------
    /** The house-ad prompt: "yes" opens the other app's page. */
    public void showAd(final String title, final String text, final String url, final String yes, final String no) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title)
                .setMessage(text)
                .setPositiveButton(yes, (dialog, which) -> gotoMoreApps(url))
                .setNegativeButton(no, null)
                .show());
    }

    /** The rate prompt for the game called title, whose store page is url. */
    public void showRate(final String title, final String url) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle("Rate " + title)
                .setMessage("Enjoying " + title + "? Please take a moment to rate it.")
                .setPositiveButton("Rate now", (dialog, which) -> {
                    neverRate();
                    gotoMoreApps(url);
                })
                .setNeutralButton("Later", null)
                .setNegativeButton("No, thanks", (dialog, which) -> neverRate())
                .show());
    }

    /** Opens a web or store page; other addresses are refused. */
    public void gotoMoreApps(final String url) {
        if (url == null) return;
        String lower = url.toLowerCase(Locale.ROOT);
        if (!(lower.startsWith("https://") || lower.startsWith("http://") || lower.startsWith("market://"))) {
            Log.e(TAG, "refusing to open " + url);
            return;
        }
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (RuntimeException e) {
                Log.e(TAG, "no app opens " + url, e);
            }
        });
    }

    // --- sharing ---------------------------------------------------------------------------
    /** A path in the app's external files folder for name, or null when there is none. */
    public String getSDCardPath(String name) {
        File dir = activity.getExternalFilesDir(null);
        if (dir == null || name == null || name.contains("/")) return null;
        return new File(dir, name).getAbsolutePath();
    }

    public void doShare(final String subject, final String text, final String path) {
        activity.runOnUiThread(() -> {
            Intent send = new Intent(Intent.ACTION_SEND);
            send.putExtra(Intent.EXTRA_SUBJECT, subject);
            send.putExtra(Intent.EXTRA_TEXT, text);
            send.setType("text/plain");
            if (path != null) {
                File file = new File(path);
                if (file.isFile()) {
                    Uri uri = FileProvider.getUriForFile(activity, activity.getPackageName() + ".share", file);
                    send.putExtra(Intent.EXTRA_STREAM, uri);
                    send.setType("image/png");
                    send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
                }
            }
            try {
                activity.startActivity(Intent.createChooser(send, subject));
            } catch (RuntimeException e) {
                Log.e(TAG, "sharing failed", e);
            }
        });
    }
}

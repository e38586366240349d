package org.twinscare.engine;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import com.tumblevik.orchidmallowpinwheelsy.Feedback;

// Stands in for the phone's host activity, run as a plain Java program: it loads the native
// library as the phone does, starts the game through the engine's entry on its "render thread"
// (this one), calls the native callbacks from threads of its own as the real host does, and checks
// what the game asked of it through the static methods below.
//   java -Xcheck:jni -Djava.library.path=DIR -cp JAR org.twinscare.engine.AppActivity WRITABLE_DIR
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();
    private static int checks = 0;

    private static synchronized void record(String call) { calls.add(call); }

    private static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    // What the game calls.
    public static void hideAd() { record("hideAd"); }
    public static void showAd() { record("showAd"); }
    public static void isAvailAd() { record("isAvailAd"); }
    public static void loadAdmob() { record("loadAdmob"); }
    public static void setValueForCheckScreen(String text) { record("setValueForCheckScreen|" + text); }
    public static void showMoreApps(String address) { record("showMoreApps|" + address); }
    public static void loadApp(String a, String b, String c, String d, String e, String f) {
        record("loadApp|[" + String.join("]|[", a, b, c, d, e, f) + "]");
    }
    public static void SaveImageAndroidJNI() { record("SaveImageAndroidJNI"); }
    public static void ShareImageJNI() { record("ShareImageJNI"); }
    public static void loadAdcolony_Reward() { record("loadAdcolony_Reward"); }
    public static boolean isConnected() {
        record("isConnected");
        return true;
    }

    // What the host calls back.
    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void AvailAd();
    public static native void NotAvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();

    private static void onHostThread(Runnable callback, String name) throws InterruptedException {
        Thread t = new Thread(callback, "host-" + name);
        t.start();
        t.join();
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!NativeEngine.nativeRender()) {
                failures.add("the game ended by itself");
                return;
            }
    }

    private static void check(String what, boolean ok) {
        ++checks;
        if (!ok) failures.add(what);
    }

    // Whether the game made `call` (exactly) since the last look.
    private static void expectCall(String what, String call) {
        List<String> got = takeCalls();
        ++checks;
        if (!got.contains(call)) failures.add(what + ": no " + call + " among " + got);
    }

    private static void tap(float x, float y) {
        NativeEngine.nativeTouch(0, 0, x, y);
        frames(1);
        NativeEngine.nativeTouch(2, 0, x, y);
        frames(1);
    }

    private static String filesUnder(Path dir) throws IOException {
        StringBuilder all = new StringBuilder();
        try (Stream<Path> files = Files.walk(dir)) {
            for (Path f : (Iterable<Path>) files.filter(Files::isRegularFile)::iterator)
                all.append(new String(Files.readAllBytes(f), StandardCharsets.UTF_8));
        }
        return all.toString();
    }

    // A fresh install: nothing stored by an earlier run.
    private static void clear(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (Stream<Path> all = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) all.sorted((a, b) -> b.compareTo(a))::iterator) Files.delete(p);
        }
    }

    public static void main(String[] args) throws Exception {
        Path dir = Paths.get(args[0]);
        clear(dir);
        System.loadLibrary("twins_game");

        // Start-up: the title screen wants no network banner.
        NativeEngine.nativeInit(1024, 768, dir.toString());
        expectCall("the title screen's start", "hideAd");
        frames(120);

        // The host asks for its ad identifiers; they come on the next frame, trailing blanks kept.
        onHostThread(AppActivity::initGameViaNative, "initGameViaNative");
        frames(1);
        List<String> got = takeCalls();
        String loadApp = got.stream().filter(c -> c.startsWith("loadApp|")).findFirst().orElse("");
        check("loadApp with six identifiers, 5 and 6 ending in a blank: " + got,
              loadApp.split("\\|").length == 7 && loadApp.endsWith(" ]") && loadApp.contains(" ]|["));

        // Play (the bottom of the button is at 645, 244 of the 1024 x 768 design, y up) leads to
        // the activity menu, which asks for an interstitial on arrival.
        tap(645, 768 - 290);
        frames(150);
        expectCall("the activity menu's arrival", "loadAdmob");

        // The banner reports have nothing to show on the menu (it keeps the network banner hidden);
        // they arrive on host threads all the same, under the VM's checks.
        onHostThread(AppActivity::HideBannerAd, "HideBannerAd");
        onHostThread(AppActivity::ShowBannerAd, "ShowBannerAd");
        onHostThread(AppActivity::NotAvailAd, "NotAvailAd");
        onHostThread(AppActivity::myInternetMessage, "myInternetMessage");
        frames(2);

        // A watched video unlocks item 1 at once, in the stored settings.
        onHostThread(AppActivity::myCppFunction, "myCppFunction");
        String stored = filesUnder(dir);
        check("the watched video is stored", stored.contains("V4VC_PlayVideo1") && stored.contains("V4VC_VideoAdd"));

        // Background and back; then the back key returns to the title screen.
        NativeEngine.nativeOnPause();
        NativeEngine.nativeRender();
        NativeEngine.nativeOnResume();
        frames(2);
        NativeEngine.nativeBackKey();
        frames(30);
        expectCall("the title screen after the back key", "hideAd");

        // With an interstitial ready, the quit page's Yes (162, 90 on the 484 x 300 board centred
        // on the screen) hands the quit to the host with the interstitial.
        onHostThread(AppActivity::AvailAd, "AvailAd");
        NativeEngine.nativeBackKey();
        frames(30);
        expectCall("the back key on the title screen", "isAvailAd");
        tap(512 - 242 + 162, 768 - (384 - 150 + 90));
        got = takeCalls();
        check("Yes with an interstitial ready: " + got,
              got.equals(List.of("setValueForCheckScreen|closeApp", "loadAdmob")));

        // The host's quit flow ends the game: the render thread learns it within a frame or two.
        onHostThread(Feedback::endGame, "endGame");
        boolean ended = false;
        for (int i = 0; i < 3 && !ended; ++i) ended = !NativeEngine.nativeRender();
        check("endGame ends the game", ended);

        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println((checks - failures.size()) + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}

package org.twinscare.engine;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.stream.Stream;

import com.tumblevik.orchidmallowpinwheelsy.Feedback;

// The phone's host, played by a plain Java program against the real native library: it loads it
// as the phone does, starts the game through the engine's entry on its render thread (this one),
// taps through the screens, makes the host's callbacks from threads of its own and checks what
// the game asked of it and what it left in its folder. The VM checks every JNI call.
//   java -Xcheck:jni -Djava.library.path=DIR -cp JAR org.twinscare.engine.PhoneHostTest full DATA XDG
//   java -Xcheck:jni -Xlog:exceptions=info:file=LOG -cp EMPTY_HOST_JAR:JAR ... none DATA XDG LOG
// With "none" the host class on the class path is one without any method (the JVM's exception
// log then shows every lookup the game makes); with "full" it is AppActivity of this package.
// DATA holds one folder per launch; XDG is the desktop's data folder, where nothing may land.
public class PhoneHostTest {
    // The store addresses the game hands to showMoreApps.
    static final String RATE = "https://play.google.com/store/apps/details?id=com.tumblevik.orchidmallowpinwheelsy";
    static final String MORE_GAMES = "https://play.google.com/store/search?q=pub:Tumblevik+LLC";

    interface Body { void run() throws Exception; }

    record Scenario(String name, String host, Body body) {}

    // In order: the first ones happen before the first launch of the process.
    static final Scenario[] SCENARIOS = {
        new Scenario("callbacks before the first launch, and an end with no game", "full",
                     PhoneHostTest::beforeTheFirstLaunch),
        new Scenario("the banner reports in an activity, online and offline", "full", PhoneHostTest::bannerStrip),
        new Scenario("no interstitial: quit No, then Yes, and taps after it", "full", PhoneHostTest::quitPage),
        new Scenario("the store addresses from the title and the menu", "full", PhoneHostTest::storeAddresses),
        new Scenario("a rewarded video in the dress-up, the photo saved and shared", "full",
                     PhoneHostTest::dressUpVideoAndPhoto),
        new Scenario("callbacks twice and from two threads at once, during switches", "full",
                     PhoneHostTest::callbacksDuringSwitches),
        new Scenario("callbacks after the end, and a relaunch that reads the settings again", "full",
                     PhoneHostTest::afterTheEnd),
        new Scenario("a host with no methods at all", "none", PhoneHostTest::hostWithoutMethods),
    };

    static Path data, xdg, exceptionLog;
    static boolean fullHost;
    static final List<String> failures = new ArrayList<>();
    static int checks = 0;
    static String scenario = "";

    public static void main(String[] args) throws Exception {
        String host = args[0];
        fullHost = host.equals("full");
        data = Paths.get(args[1]);
        xdg = Paths.get(args[2]);
        if (args.length > 3) exceptionLog = Paths.get(args[3]);
        clear(data);
        clear(xdg);
        Files.createDirectories(xdg);
        System.loadLibrary("twins_game");

        for (Scenario s : SCENARIOS) {
            if (!s.host().equals(host)) continue;
            scenario = s.name();
            System.out.println("scenario: " + scenario);
            try {
                s.body().run();
            } catch (Exception | Error e) {
                failures.add(scenario + ": " + e.getMessage());
            }
        }
        scenario = "all";
        check("nothing in the desktop's data folder " + xdg + ": " + filesUnder(xdg), filesUnder(xdg).isEmpty());

        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println((checks - failures.size()) + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // --- the scenarios ---------------------------------------------------------------------------

    static void beforeTheFirstLaunch() throws Exception {
        // An end with no game running is dropped; a grant and an interstitial wait for the launch.
        onHostThread(Feedback::endGame);
        onHostThread(AppActivity::myCppFunction);
        onHostThread(AppActivity::AvailAd);
        Path dir = launch("first");
        check("the grant made before the start is in the game's folder: " + settings(dir),
              settings(dir).contains("\"V4VC_PlayVideo1\": true"));
        check("the first-run defaults are in the game's folder: " + settings(dir),
              settings(dir).contains("\"isFirstTime\": true"));

        // The host asks for its ad identifiers; they come on the next frame, trailing blanks kept.
        onHostThread(AppActivity::initGameViaNative);
        frames(1);
        String loadApp = takeCalls().stream().filter(c -> c.startsWith("loadApp|")).findFirst().orElse("");
        check("loadApp with six identifiers, 5 and 6 ending in a blank: " + loadApp,
              loadApp.split("\\|").length == 7 && loadApp.endsWith(" ]") && loadApp.contains(" ]|["));

        // Background and back, then the quit page's Yes with the interstitial ready.
        NativeEngine.nativeOnPause();
        NativeEngine.nativeRender();
        NativeEngine.nativeOnResume();
        frames(2);
        List<String> got = onQuitPage("the back key on the title screen", QUIT_YES);
        check("Yes with an interstitial ready: " + got,
              got.equals(List.of("setValueForCheckScreen|closeApp", "loadAdmob")));
        end();
    }

    static void bannerStrip() throws Exception {
        launch("banner");
        toMenu();
        tap(BUBBLE_FEEDING);
        frames(240);
        // The feeding scene wants the network banner: shown while the host has it up and online.
        expectStrip("online, the host's banner up", "showAd", "hideAd");
        onHostThread(AppActivity::HideBannerAd);
        expectStrip("the host's banner hidden", "hideAd", "showAd");
        onHostThread(AppActivity::ShowBannerAd);
        expectStrip("the host's banner shown again", "showAd", "hideAd");
        online = false;
        expectStrip("offline", "hideAd", "showAd");
        online = true;
        expectStrip("online again", "showAd", "hideAd");
        end();
    }

    static void quitPage() throws Exception {
        launch("quit");
        onHostThread(AppActivity::AvailAd);
        onHostThread(AppActivity::NotAvailAd);
        frames(1);
        // No closes the page and the title takes taps again.
        List<String> got = onQuitPage("the back key on the title screen", QUIT_NO);
        frames(30);
        check("No asks nothing of the host: " + got, got.isEmpty() && takeCalls().isEmpty());
        toMenu();
        NativeEngine.nativeBackKey();
        frames(30);
        expectCall("the title screen after the menu's back key", "hideAd");

        // Yes without an interstitial only reports the quit, once; the page then takes no taps.
        got = onQuitPage("the back key on the title screen again", QUIT_YES);
        check("Yes with no interstitial: " + got, got.equals(List.of("setValueForCheckScreen|closeApp1")));
        tap(QUIT_YES);
        tap(QUIT_NO);
        tap(PLAY);
        frames(150);
        got = takeCalls();
        check("taps after Yes do nothing: " + got, got.isEmpty());
        end();
    }

    static void storeAddresses() throws Exception {
        launch("store");
        tap(TITLE_RATE);
        expectCall("the title's rate button", "showMoreApps|" + RATE);
        frames(240);  // the more-apps badge has dropped into place
        tap(TITLE_MORE_APPS);
        expectCall("the title's more-apps badge", "showMoreApps|" + MORE_GAMES);
        toMenu();
        tap(MENU_RATE);
        expectCall("the menu's rate button", "showMoreApps|" + RATE);
        tap(MENU_MORE_GAMES);
        expectCall("the menu's more-games button", "showMoreApps|" + MORE_GAMES);
        end();
    }

    // The dress-up's play-through at 1024 x 768: the dirty tops off, the boy chosen, a top and a
    // pacifier, then the locked trousers (item 1 of the rewarded videos).
    static void dressUpVideoAndPhoto() throws Exception {
        Path dir = launch("dressup");
        toMenu();
        tap(875, 512);
        frames(600);
        drag(322.203f, 394.441f, 900, 225);
        frames(96);
        drag(685.405f, 394.66f, 900, 225);
        frames(192);
        tap(325, 480);  // the boy, on his chest
        frames(156);
        tap(929, 468);  // a top
        frames(30);
        tap(99, 245);  // the pacifiers, and one: the camera comes
        frames(18);
        tap(929, 588);
        frames(30);
        tap(CATEGORY_TROUSERS);
        frames(36);
        takeCalls();
        tap(OFFER_YES);
        expectCall("Yes on the offer for the trousers", "loadAdcolony_Reward");
        frames(60);
        check("nothing granted before the video was watched", !settings(dir).contains("V4VC_PlayVideo1"));
        onHostThread(AppActivity::myCppFunction);
        check("the watched video is stored: " + settings(dir),
              settings(dir).contains("\"V4VC_PlayVideo1\": true") && settings(dir).contains("\"V4VC_VideoAdd\": true"));
        frames(60);
        // Unlocked, the trousers open their items rather than the offer.
        tap(CATEGORY_TROUSERS);
        frames(36);
        takeCalls();
        tap(OFFER_YES);
        check("no offer once unlocked", !takeCalls().contains("loadAdcolony_Reward"));
        tap(CATEGORY_TROUSERS);
        frames(18);
        tap(929, 423);
        frames(30);

        // The camera writes the photo and opens the certificate; the host finds the photo when
        // asked to share it and, once framed, to save it.
        takeCalls();  // the certificate's start is the next banner call
        tap(956, 711);
        for (long end = System.nanoTime() + 30_000_000_000L; !photo().equals("a JPEG") && System.nanoTime() < end;)
            frames(1);  // the photo is written off the frame thread; the certificate opens after it
        // The file is in place before its save reports (the folder is still being synced), and the
        // certificate opens only on the report: its start hides the banner.
        expectCallSoon("the certificate opening once the photo's save has reported", "hideAd");
        frames(90);
        takeCalls();
        tap(CERTIFICATE_SHARE);
        expectCall("the certificate's share button", "ShareImageJNI|a JPEG");
        tap(CERTIFICATE_SAVE);
        frames(10);
        expectCallSoon("the certificate's save button", "SaveImageAndroidJNI|a JPEG");
        end();
    }

    static void callbacksDuringSwitches() throws Exception {
        Path dir = launch("threads");
        AtomicBoolean done = new AtomicBoolean(false);
        Runnable host = () -> {
            while (!done.get()) {
                for (int twice = 0; twice < 2; ++twice) {
                    AppActivity.AvailAd();
                    AppActivity.NotAvailAd();
                    AppActivity.HideBannerAd();
                    AppActivity.ShowBannerAd();
                    AppActivity.initGameViaNative();
                    AppActivity.myInternetMessage();
                    AppActivity.myCppFunction();
                }
                Thread.yield();
            }
        };
        Thread a = new Thread(host, "host-a"), b = new Thread(host, "host-b");
        a.start();
        b.start();
        try {
            toMenu();
            NativeEngine.nativeBackKey();
            frames(30);
            toMenu();
            tap(BUBBLE_FEEDING);
            frames(240);
        } finally {
            done.set(true);
            a.join();
            b.join();
        }
        frames(2);
        check("the grants are stored: " + settings(dir), settings(dir).contains("\"V4VC_PlayVideo1\": true"));
        onHostThread(AppActivity::ShowBannerAd);
        expectStrip("the feeding scene after the storm", "showAd", "hideAd");
        // A second end for the same game changes nothing.
        onHostThread(Feedback::endGame);
        end();
    }

    static void afterTheEnd() throws Exception {
        Path dir = launch("relaunch");
        toMenu();
        end();
        // The host calls back after the end: the grant goes to the ended game's folder, the rest
        // waits for the next launch, and a second end is dropped.
        onHostThread(AppActivity::myCppFunction);
        onHostThread(AppActivity::AvailAd);
        onHostThread(Feedback::endGame);
        check("the grant after the end is stored: " + settings(dir), settings(dir).contains("\"V4VC_PlayVideo1\": true"));
        check("the game stays ended", !NativeEngine.nativeRender());

        // The player clears the app's data; the next launch in the same process starts afresh.
        Files.delete(dir.resolve("settings.json"));
        relaunch(dir);
        check("the settings are read again: a fresh install's defaults, no grant: " + settings(dir),
              settings(dir).contains("\"isFirstTime\": true") && !settings(dir).contains("V4VC_PlayVideo1"));
        List<String> got = onQuitPage("the back key on the relaunched title screen", QUIT_YES);
        check("the interstitial reported after the end counts in the next game: " + got,
              got.equals(List.of("setValueForCheckScreen|closeApp", "loadAdmob")));
        relaunch(dir);
        toMenu();
        end();
    }

    // Every method the game calls is missing: the game plays on, and asks the VM for each of them
    // once per launch (each miss raises an exception in the VM, which its log shows).
    static void hostWithoutMethods() throws Exception {
        String[] methods = {"hideAd", "showAd", "isConnected", "loadAdmob", "isAvailAd"};
        for (int launch = 1; launch <= 2; ++launch) {
            launch("none" + launch);
            onQuitPage("the quit page", QUIT_NO);
            frames(30);
            toMenu();
            tap(BUBBLE_FEEDING);
            frames(240);
            Map<String, Integer> lookups = lookups(methods);
            for (String m : methods)
                check("launch " + launch + " looked " + m + " up once per launch: " + lookups,
                      lookups.getOrDefault(m, 0) == launch);
            end();
        }
    }

    // --- places at 1024 x 768 (design points, y up) ------------------------------------------------

    static final float[] PLAY = {645, 290};
    static final float[] TITLE_RATE = {85, 75};
    static final float[] TITLE_MORE_APPS = {955, 705};
    static final float[] MENU_RATE = {846, 708};
    static final float[] MENU_MORE_GAMES = {956, 705};
    static final float[] BUBBLE_FEEDING = {374, 605};
    // The in-scene pop-up's 484 x 300 board, centred: the quit page's and the offer's buttons.
    static final float[] QUIT_YES = {512 - 242 + 162, 384 - 150 + 90};
    static final float[] QUIT_NO = {512 - 242 + 322, 384 - 150 + 90};
    static final float[] OFFER_YES = {442, 324};
    static final float[] CATEGORY_TROUSERS = {99, 509};
    static final float[] CERTIFICATE_SHARE = {572, 55};
    static final float[] CERTIFICATE_SAVE = {702, 55};

    // --- the host's part -----------------------------------------------------------------------------

    private static final List<String> calls = new ArrayList<>();
    // The device's connectivity, as isConnected reports it.
    static volatile boolean online = true;
    // The game's folder of the running launch: the host reads the photo from there.
    static volatile Path writable;

    static synchronized void record(String call) { calls.add(call); }

    static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    // What the host finds at the photo when it is asked to save or share it.
    static String photo() {
        try {
            byte[] b = Files.readAllBytes(writable.resolve("RenderedImage.jpg"));
            boolean jpeg = b.length > 4 && (b[0] & 0xFF) == 0xFF && (b[1] & 0xFF) == 0xD8 &&
                           (b[b.length - 2] & 0xFF) == 0xFF && (b[b.length - 1] & 0xFF) == 0xD9;
            return jpeg ? "a JPEG" : "no JPEG";
        } catch (IOException e) {
            return "no photo";
        }
    }

    // A fresh install in a folder of its own; the title screen wants no network banner.
    static Path launch(String name) throws Exception {
        Path dir = data.resolve(name);
        clear(dir);
        Files.createDirectories(dir);
        relaunch(dir);
        return dir;
    }

    static void relaunch(Path dir) {
        writable = dir;
        online = true;
        takeCalls();
        NativeEngine.nativeInit(1024, 768, dir.toString());
        expectCall("the title screen's start", "hideAd");
        frames(120);
    }

    // Play leads to the activity menu, which asks for an interstitial on arrival.
    static void toMenu() {
        tap(PLAY);
        frames(150);
        expectCall("the activity menu's arrival", "loadAdmob");
    }

    // The host's quit flow ends the game: the render thread learns it within a frame or two.
    static void end() throws Exception {
        onHostThread(Feedback::endGame);
        boolean ended = false;
        for (int i = 0; i < 3 && !ended; ++i) ended = !NativeEngine.nativeRender();
        check("endGame ends the game", ended);
    }

    static void onHostThread(Runnable callback) throws InterruptedException {
        Thread t = new Thread(callback, "host");
        t.start();
        t.join();
    }

    // The back key on the title screen opens the quit page, asking the host whether an interstitial
    // is ready; what tapping `button` then asks of the host.
    static List<String> onQuitPage(String what, float[] button) {
        NativeEngine.nativeBackKey();
        frames(30);
        expectCall(what, "isAvailAd");
        tap(button);
        return takeCalls();
    }

    // Three frames of the banner strip: it asks for `wanted` each frame and never for `not`.
    static void expectStrip(String what, String wanted, String not) {
        frames(1);  // the callback takes effect at the start of a frame
        takeCalls();
        frames(3);
        List<String> got = takeCalls();
        long n = got.stream().filter(wanted::equals).count();
        check(what + ": " + wanted + " each frame, no " + not + ", among " + got,
              n == 3 && !got.contains(not) && got.contains("isConnected"));
    }

    // --- input ---------------------------------------------------------------------------------------

    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!NativeEngine.nativeRender()) throw new IllegalStateException("the game ended by itself");
    }

    static void tap(float[] p) { tap(p[0], p[1]); }

    static void tap(float x, float y) {
        NativeEngine.nativeTouch(0, 0, x, 768 - y);
        frames(1);
        NativeEngine.nativeTouch(2, 0, x, 768 - y);
        frames(1);
    }

    // Over half a second, as a finger would.
    static void drag(float x1, float y1, float x2, float y2) {
        NativeEngine.nativeTouch(0, 0, x1, 768 - y1);
        frames(1);
        for (int i = 1; i < 30; ++i) {
            float t = i / 30f;
            NativeEngine.nativeTouch(1, 0, x1 + (x2 - x1) * t, 768 - (y1 + (y2 - y1) * t));
            frames(1);
        }
        NativeEngine.nativeTouch(2, 0, x2, 768 - y2);
        frames(1);
    }

    // --- checks --------------------------------------------------------------------------------------

    static void check(String what, boolean ok) {
        ++checks;
        if (!ok) failures.add(scenario + ": " + what);
    }

    // Whether the game made `call` (exactly) since the last look.
    static void expectCall(String what, String call) {
        if (!fullHost) return;
        List<String> got = takeCalls();
        check(what + ": " + call + " among " + got, got.contains(call));
    }

    // The same, for a call made once a picture is written: pictures are written off the frame
    // thread, so the call comes some frames later; frames run until it does (half a minute at most).
    static void expectCallSoon(String what, String call) {
        if (!fullHost) return;
        List<String> got = new ArrayList<>(takeCalls());
        for (long end = System.nanoTime() + 30_000_000_000L; !got.contains(call) && System.nanoTime() < end;) {
            frames(1);
            got.addAll(takeCalls());
        }
        check(what + ": " + call + " among " + got, got.contains(call));
    }

    static String settings(Path dir) throws IOException {
        Path f = dir.resolve("settings.json");
        return Files.exists(f) ? new String(Files.readAllBytes(f), StandardCharsets.UTF_8) : "";
    }

    // How often the VM failed to find each method, from its exception log.
    static Map<String, Integer> lookups(String[] methods) throws IOException {
        Map<String, Integer> out = new TreeMap<>();
        for (String line : Files.readAllLines(exceptionLog)) {
            if (!line.contains("NoSuchMethodError")) continue;
            for (String m : methods)
                if (line.contains("/AppActivity;." + m + "("))
                    out.merge(m, 1, Integer::sum);
        }
        return out;
    }

    static String filesUnder(Path dir) throws IOException {
        StringBuilder all = new StringBuilder();
        try (Stream<Path> files = Files.walk(dir)) {
            for (Path f : (Iterable<Path>) files.filter(Files::isRegularFile)::iterator) all.append(f).append(' ');
        }
        return all.toString();
    }

    static void clear(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (Stream<Path> all = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) all.sorted((a, b) -> b.compareTo(a))::iterator) Files.delete(p);
        }
    }
}

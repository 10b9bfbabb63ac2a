package orv.testing;

/** Loads native libraries from Java code, so they belong to the application class loader. */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}

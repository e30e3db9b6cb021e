package standin;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Resolves the stand-in classes for the native bridge. Each lookup asks the script: a present
 * class comes from the full folder, an "empty" one from a folder where it has no methods, a
 * "missing" one is not found. Everything else comes from the parent (this class's own loader, which
 * holds the script and the call log shared by both folders).
 */
public final class StandinLoader extends ClassLoader {
    private final URLClassLoader full;
    private final URLClassLoader empty;

    public StandinLoader(String fullFolder, String emptyFolder) throws MalformedURLException {
        super(StandinLoader.class.getClassLoader());
        full = new URLClassLoader(new URL[] {new File(fullFolder).toURI().toURL()}, getParent());
        empty = new URLClassLoader(new URL[] {new File(emptyFolder).toURI().toURL()}, getParent());
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        boolean standIn = full.findResource(name.replace('.', '/') + ".class") != null;
        if (!standIn) return super.loadClass(name, resolve);
        switch (Script.classModeOf(name)) {
            case "missing":
                throw new ClassNotFoundException(name);
            case "empty":
                return empty.loadClass(name);
            default:
                return full.loadClass(name);
        }
    }
}

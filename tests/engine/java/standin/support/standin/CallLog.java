package standin;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** Every call a stand-in receives, as one line each, for the C++ tests to read back. */
public final class CallLog {
    private static final List<String> lines = new ArrayList<>();

    private CallLog() {}

    /** Records "<class>.<method>(<arg>, ...)" with the arguments already described. */
    public static void call(Class<?> cls, String method, String... args) {
        add(cls.getName() + "." + method + "(" + String.join(", ", args) + ")");
    }

    public static synchronized void add(String line) {
        lines.add(line);
    }

    /** Answers the lines logged so far and forgets them. */
    public static synchronized String[] take() {
        String[] out = lines.toArray(new String[0]);
        lines.clear();
        return out;
    }

    /** A text argument, quoted (tracked: see Script.track). */
    public static String text(String s) {
        return s == null ? "null" : "\"" + Script.track(s) + "\"";
    }

    public static String number(int n) {
        return Integer.toString(n);
    }

    /**
     * A value with its Java class: "Integer 3", "Float 1.5", "ArrayList[...]", "HashMap{...}" (keys
     * sorted, so the line does not depend on hashing).
     */
    public static String describe(Object value) {
        if (value == null) return "null";
        if (value instanceof String) return "String " + text((String) value);
        if (value instanceof Map) {
            Map<String, String> sorted = new TreeMap<>();
            for (Map.Entry<?, ?> e : ((Map<?, ?>) value).entrySet()) {
                sorted.put(describe(e.getKey()), describe(e.getValue()));
            }
            List<String> parts = new ArrayList<>();
            for (Map.Entry<String, String> e : sorted.entrySet()) parts.add(e.getKey() + "=" + e.getValue());
            return value.getClass().getSimpleName() + "{" + String.join(", ", parts) + "}";
        }
        if (value instanceof List) {
            List<String> parts = new ArrayList<>();
            for (Object element : (List<?>) value) parts.add(describe(element));
            return value.getClass().getSimpleName() + "[" + String.join(", ", parts) + "]";
        }
        return value.getClass().getSimpleName() + " " + value;
    }
}

/*
 * Lays out a pack's JSON by hand, leaving the single values to rapidjson's compact writer, so that
 * line breaks fall only between entries, level members and their elements.
 */
#include "assets/levels/solver/PackFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>

namespace solver {

namespace {

std::string compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

}  // namespace

// `cs` must be an array whose entries each have "tr", "d" and an object "j"; rapidjson asserts on
// a missing member.
bool writePack(const std::string& path, const rapidjson::Value& cs) {
    std::string out = "{\"cs\": [\n";
    for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
        const rapidjson::Value& e = cs[k];
        out += " {\"tr\": " + compact(e["tr"]) + ",\n  \"j\": {";
        bool firstMember = true;
        for (auto m = e["j"].MemberBegin(); m != e["j"].MemberEnd(); ++m) {
            out += std::string(firstMember ? "\n" : ",\n") + "   \"" + m->name.GetString() + "\": ";
            firstMember = false;
            // Empty arrays take this way too and stay `[]` on one line.
            if (!m->value.IsArray() || m->value.Empty()) {
                out += compact(m->value);
                continue;
            }
            out += "[\n";
            for (rapidjson::SizeType i = 0; i < m->value.Size(); ++i)
                out += "    " + compact(m->value[i]) + (i + 1 < m->value.Size() ? ",\n" : "\n");
            out += "   ]";
        }
        out += "\n  },\n  \"d\": " + compact(e["d"]) + "}" + (k + 1 < cs.Size() ? ",\n" : "\n");
    }
    out += "]}\n";
    // Binary mode keeps the line ends the same on every platform. An existing file is replaced.
    std::ofstream file(path, std::ios::binary);
    file << out;
    return static_cast<bool>(file);
}

}  // namespace solver

// level_assemble: a page's pack from its solved candidates, and the page's generation record.
//   level_assemble --page NAME --levels N --pack FILE --record FILE SOLVED...
//   level_assemble --scripts-of PACK --into DIR   (each level's solution as DIR/<entry>.script.json
//                                                  and its winning frame in DIR/<entry>.win)
// SOLVED are level_solver's results ({"candidate": k, "entry": {...}}), in candidate order. The
// page takes the first N accepted ones in that order (the generator proposes them in the page's
// order). The pack is written in the pack format ({"cs": [{"tr", "j", "d"}, ...]}), one level
// element to a line, so that a change to a page reads as a JSON diff; the record names the
// templates, seeds and generator version of every chosen candidate.
#include "core/utils/ApplicationUtils.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readJson(const std::string& path, rapidjson::Document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    doc = ApplicationUtils::documentFromJsonString(s.str());
    return !doc.HasParseError() && doc.IsObject();
}

std::string compact(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

// A pack for review: one entry's "tr", "d" and each element of its level on a line of its own.
bool writePack(const std::string& path, const rapidjson::Value& cs) {
    std::string out = "{\"cs\": [\n";
    for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
        const rapidjson::Value& e = cs[k];
        out += " {\"tr\": " + compact(e["tr"]) + ",\n  \"j\": {";
        bool firstMember = true;
        for (auto m = e["j"].MemberBegin(); m != e["j"].MemberEnd(); ++m) {
            out += std::string(firstMember ? "\n" : ",\n") + "   \"" + m->name.GetString() + "\": ";
            firstMember = false;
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
    std::ofstream file(path, std::ios::binary);
    file << out;
    return static_cast<bool>(file);
}

bool writePretty(const std::string& path, const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);  // points and lists on one line
    v.Accept(writer);
    std::ofstream out(path, std::ios::binary);
    out << buffer.GetString() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

// The solutions of a pack as scripts for the level runner.
int writeScripts(const std::string& packPath, const std::string& folder) {
    rapidjson::Document pack;
    if (!readJson(packPath, pack) || !pack.HasMember("cs") || !pack["cs"].IsArray()) {
        std::fprintf(stderr, "level_assemble: %s is not a level pack\n", packPath.c_str());
        return 3;
    }
    const rapidjson::Value& cs = pack["cs"];
    for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
        const rapidjson::Value& e = cs[k];
        if (!e.IsObject() || !e.HasMember("d") || !e["d"].IsObject() || !e["d"].HasMember("solution")) {
            std::fprintf(stderr, "level_assemble: %s entry %u has no solution\n", packPath.c_str(), k);
            return 1;
        }
        const std::string base = folder + "/" + std::to_string(k);
        if (!writePretty(base + ".script.json", e["d"]["solution"])) return 3;
        std::ofstream win(base + ".win");
        win << (e["d"].HasMember("winFrame") && e["d"]["winFrame"].IsInt() ? e["d"]["winFrame"].GetInt() : 0) << "\n";
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--scripts-of" && std::string(argv[3]) == "--into")
        return writeScripts(argv[2], argv[4]);
    std::string page, packPath, recordPath;
    long levels = 0;
    std::vector<std::string> solved;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--page") {
            page = value();
        } else if (arg == "--levels") {
            levels = std::strtol(value().c_str(), nullptr, 10);
        } else if (arg == "--pack") {
            packPath = value();
        } else if (arg == "--record") {
            recordPath = value();
        } else {
            solved.push_back(arg);
        }
    }
    if (page.empty() || packPath.empty() || recordPath.empty() || levels < 1) {
        std::fprintf(stderr, "usage: level_assemble --page NAME --levels N --pack FILE --record FILE SOLVED...\n");
        return 2;
    }
    rapidjson::Document pack(rapidjson::kObjectType), record(rapidjson::kObjectType);
    auto& pa = pack.GetAllocator();
    auto& ra = record.GetAllocator();
    rapidjson::Value cs(rapidjson::kArrayType), chosen(rapidjson::kArrayType);
    int rejected = 0;
    for (const std::string& path : solved) {
        rapidjson::Document result;
        if (!readJson(path, result) || !result.HasMember("entry") || !result["entry"].IsObject()) {
            std::fprintf(stderr, "level_assemble: %s is not a solved candidate; left out\n", path.c_str());
            continue;
        }
        const rapidjson::Value& entry = result["entry"];
        const bool accepted = entry.HasMember("d") && entry["d"].HasMember("solution") && entry["tr"].IsInt() &&
                              entry["tr"].GetInt() >= 1;
        if (!accepted) {
            ++rejected;
            continue;
        }
        if (static_cast<long>(cs.Size()) >= levels) continue;
        cs.PushBack(rapidjson::Value(entry, pa), pa);
        rapidjson::Value c(rapidjson::kObjectType);
        c.AddMember("candidate", result.HasMember("candidate") ? rapidjson::Value(result["candidate"], ra) : rapidjson::Value(), ra);
        c.AddMember("tr", entry["tr"].GetInt(), ra);
        if (entry["d"].HasMember("gen")) c.AddMember("gen", rapidjson::Value(entry["d"]["gen"], ra), ra);
        chosen.PushBack(c, ra);
    }
    if (static_cast<long>(cs.Size()) < levels) {
        std::fprintf(stderr, "level_assemble: %s: %u accepted candidates of the %ld the page needs (%d rejected)\n",
                     page.c_str(), cs.Size(), levels, rejected);
        return 1;
    }
    pack.AddMember("cs", cs, pa);
    const rapidjson::Value& entries = pack["cs"];
    record.AddMember("page", rapidjson::Value(page.c_str(), ra), ra);
    record.AddMember("candidates", static_cast<unsigned>(solved.size()), ra);
    record.AddMember("rejected", rejected, ra);
    record.AddMember("chosen", chosen, ra);
    if (!writePack(packPath, entries) || !writePretty(recordPath, record)) {
        std::fprintf(stderr, "level_assemble: %s or %s cannot be written\n", packPath.c_str(), recordPath.c_str());
        return 3;
    }
    std::printf("level_assemble: %s: %ld levels (%d candidates rejected)\n", page.c_str(), levels, rejected);
    return 0;
}

// A small level of the solver tests' own (fixtures/), read as the level tools read it.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

namespace solver_test {

inline rapidjson::Document fixture(const std::string& name) {
    std::ifstream in(std::string(SOLVER_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(s.str().c_str());
    EXPECT_FALSE(doc.HasParseError()) << name;
    return doc;
}

}  // namespace solver_test

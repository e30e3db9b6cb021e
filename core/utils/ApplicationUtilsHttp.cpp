#include "core/utils/ApplicationUtils.h"

#include "engine/net/Uri.h"

ApplicationUtils::HeaderMap ApplicationUtils::httpHeaders(const std::vector<char>* headerBytes) {
    HeaderMap headers;
    if (!headerBytes) return headers;
    std::string line;
    for (char byte : *headerBytes) {
        if (byte != '\r' && byte != '\n') {
            line += byte;
            continue;
        }
        size_t colon = line.find(':');
        if (colon != std::string::npos && colon > 0 && colon + 1 < line.size()) {
            headers[line.substr(0, colon)] = trim(line.substr(colon + 1));
        }
        line.clear();
    }
    return headers;
}

std::string ApplicationUtils::valueForHTTPHeader(const HeaderMap& headers, const std::string& name,
                                                 bool caseSensitive) {
    const std::string wanted = caseSensitive ? name : toLowercase(name);
    for (const auto& [headerName, value] : headers) {
        if ((caseSensitive ? headerName : toLowercase(headerName)) == wanted) return value;
    }
    return std::string();
}

std::vector<std::string> ApplicationUtils::getURIPathComponents(const std::string& uri) {
    const std::string path = eng::Uri::parse(uri).path();
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        bool last = slash == std::string::npos;
        std::string piece = path.substr(start, last ? std::string::npos : slash - start);
        if (!piece.empty()) {
            components.push_back(piece);
        } else if (!last && components.empty()) {
            components.push_back("/");
        }
        if (last) break;
        start = slash + 1;
    }
    return components;
}

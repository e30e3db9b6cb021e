#include "core/utils/ApplicationUtils.h"

namespace {

// The path of a URI: what follows the scheme and authority, up to the query or fragment.
std::string uriPath(const std::string& uri) {
    size_t start = 0;
    size_t schemeEnd = uri.find("://");
    size_t firstDelimiter = uri.find_first_of("/?#");
    if (schemeEnd != std::string::npos && schemeEnd < firstDelimiter) {
        start = uri.find_first_of("/?#", schemeEnd + 3);
        if (start == std::string::npos) return std::string();
    }
    size_t end = uri.find_first_of("?#", start);
    if (end == std::string::npos) end = uri.size();
    return uri.substr(start, end - start);
}

}  // namespace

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
    const std::string path = uriPath(uri);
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

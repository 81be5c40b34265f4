#pragma once
// Files served as they lie in a folder: the browser build at "/" and the promotion pictures.
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::server {

// The content type of a file name, by its extension.
std::string_view contentTypeOf(std::string_view fileName);

// Whether an Accept-Encoding header accepts gzip.
bool acceptsGzip(std::string_view acceptEncoding);

// Whether a file name carries its contents' hash: a part between its first and last dot of at least
// eight lower-case hexadecimal digits ("velmora.3fa9c01d.wasm", also with ".gz" after it).
bool isContentHashedName(std::string_view fileName);

// Answers `relative` below `root`: 404 for anything outside the folder, missing or not a regular
// file; "" and folders give their index.html; FILE.gz is sent instead of FILE to a client that
// accepts gzip. Every answer carries an ETag (a hash of the bytes sent) and Last-Modified, and a
// request that names them (If-None-Match, else If-Modified-Since) is answered 304 without a body.
// Content-hashed names may be kept for a year; anything else is revalidated on every use.
void serveFile(const std::string& root, const std::string& relative, const httplib::Request& req,
               httplib::Response& res);

}  // namespace velmora::server

#pragma once
// SHA-256, used to keep only a digest of each installation's secret.
#include <string>
#include <string_view>

namespace velmora::server {

// Lower-case hexadecimal digest of the bytes of `data`.
std::string sha256Hex(std::string_view data);

}  // namespace velmora::server

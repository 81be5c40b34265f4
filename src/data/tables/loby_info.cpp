#include "data/tables/loby_info.hpp"

namespace velmora {}  // namespace velmora

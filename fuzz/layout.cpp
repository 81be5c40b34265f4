// Scene layouts: any text as a layout file is either built or refused, without a crash, an endless
// template chain or unbounded memory. The game's own templates are reachable ("template":
// "Prefabs/Card"), so the search can combine them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.hpp"
#include "engine/json_util.hpp"
#include "engine/layout.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "fuzz_input.hpp"

namespace {

std::filesystem::path scratchRoot() {
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("velmora_fuzz_layout_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "layouts");
        return p;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    static const bool quiet = (Log::setQuiet(true), true);
    (void)quiet;
    const auto root = scratchRoot();
    {
        std::ofstream out(root / "layouts" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Assets assets({root, VELMORA_ASSETS_DIR});
    LayoutBuilder builder(assets);
    Node scene("scene");
    builder.buildScene("Fuzz", scene);
    (void)builder.buildTemplate("../Fuzz");
    return 0;
}

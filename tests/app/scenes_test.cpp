// Every scene of the game loads and runs headless, and every name the code looks up is in the layouts.
#include "app/app.hpp"
#include "engine/engine.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = VELMORA_SOURCE_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<fs::path> files(const fs::path& dir, const std::set<std::string>& extensions) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && extensions.count(e.path().extension().string())) out.push_back(e.path());
    return out;
}

// Every object name and every string-table key written in the layouts.
void collectLayout(const nlohmann::json& j, std::set<std::string>& names, std::set<std::string>& keys) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "name" && v.is_string()) names.insert(v.get<std::string>());
            if (k == "key" && v.is_string()) keys.insert(v.get<std::string>());
            collectLayout(v, names, keys);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collectLayout(v, names, keys);
    }
}

TEST(Scenes, EveryRegisteredSceneLoadsRunsAndFindsEveryObjectItLooksFor) {
    AppOptions o;
    o.headless = true;
    o.lang = "ko";
    App app(o);
    ASSERT_EQ(app.error(), "");
    Engine& e = app.engine();
    for (const auto& name : SceneRegistry::instance().names()) {
        if (name.rfind("__", 0) == 0) continue;
        SCOPED_TRACE(name);
        LookupLog::clear();
        Log::startCapture();
        SceneLoading::LOAD_SCENE_NAME = "DevScene";
        ASSERT_TRUE(e.loadSceneNow(name));
        e.runFor(3.0);
        for (const auto& m : LookupLog::misses())
            ADD_FAILURE() << "layout " << m.origin << " has no '" << m.name << "'";
        for (const auto& line : Log::captured()) {
            EXPECT_EQ(line.find("unknown component type"), std::string::npos) << line;
            EXPECT_EQ(line.find("not found (layouts/"), std::string::npos) << line;
        }
        Log::stopCapture();
    }
}

// A library that registers its scenes and components with static objects keeps them only when it is
// linked whole; the program then knows every name registered anywhere in the sources.
TEST(Scenes, EveryRegisteredSceneAndComponentNameResolvesInTheProgram) {
    const std::regex registration(R"re(Register(Component|Scene)<[^>]+>\s+\w+\s*\{\s*"([^"]+)")re");
    int found = 0;
    for (const auto& file : files(kSource / "src", {".cpp"})) {
        const std::string text = readAll(file);
        for (std::sregex_iterator it(text.begin(), text.end(), registration), end; it != end; ++it) {
            const std::string kind = (*it)[1], name = (*it)[2];
            ++found;
            if (kind == "Component")
                EXPECT_TRUE(ComponentRegistry::instance().has(name)) << name << " of " << file.filename();
            else
                EXPECT_NE(SceneRegistry::instance().find(name), nullptr) << name << " of " << file.filename();
        }
    }
    EXPECT_GT(found, 0) << "no registration was found in the sources";
}

TEST(Scenes, EveryLiteralNameTheCodeLooksUpIsAnObjectOfSomeLayout) {
    std::set<std::string> names, keys;
    for (const auto& f : files(kSource / "assets/layouts", {".json"}))
        collectLayout(nlohmann::json::parse(readAll(f)), names, keys);
    // Objects the code makes itself count as well.
    std::regex made(R"re((?:createChild|setName|Node)\(\s*"([^"]+)")re");
    // Object lookups: a component's own find("..."), findDeep, findComponent<T>, and find on node() or
    // root(), with the whole name as one literal. (find on JSON values or registries is something else.)
    std::regex lookup(
        R"re((?:(?:^|[^\w.>:])find|findDeep|findComponent<[^>]*>|(?:node|root)\(\)(?:\.|->)find)\(\s*"([^"]+)"\s*\))re");
    std::vector<std::pair<std::string, std::string>> lookups;
    for (const auto& f : files(kSource / "src", {".cpp", ".hpp"})) {
        // The engine's own defaults ("Text" of an input field, "Checkmark" of a toggle) are conventions of
        // the templates; the run-time check covers them.
        if (fs::relative(f, kSource).string().rfind("src/engine/", 0) == 0) continue;
        std::string text = readAll(f);
        for (std::sregex_iterator it(text.begin(), text.end(), made), end; it != end; ++it) names.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it)
            lookups.emplace_back((*it)[1], fs::relative(f, kSource).string());
    }
    ASSERT_FALSE(lookups.empty());
    for (const auto& [name, file] : lookups) {
        // A path "Panel/bt_ok" is checked name by name.
        std::stringstream parts(name);
        std::string part;
        while (std::getline(parts, part, '/'))
            EXPECT_TRUE(names.count(part)) << file << " looks for '" << part << "', which no layout has";
    }
}

TEST(Strings, EveryKeyTheCodeAndTheLayoutsUseIsInBothLanguages) {
    auto ko = nlohmann::json::parse(readAll(kSource / "assets/strings/ko.json"));
    auto en = nlohmann::json::parse(readAll(kSource / "assets/strings/en.json"));
    std::set<std::string> names, keys;
    for (const auto& f : files(kSource / "assets/layouts", {".json"}))
        collectLayout(nlohmann::json::parse(readAll(f)), names, keys);
    std::regex call(
        R"re((?:\btr|setKey|language\(\)\.text|textSource\(\)\.text|LanguageTable[^;(]*\.text)\(\s*"([^"]+)"\s*\))re");
    std::map<std::string, std::string> used;
    for (const auto& k : keys) used[k] = "a layout";
    for (const auto& f : files(kSource / "src", {".cpp", ".hpp"})) {
        std::string text = readAll(f);
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            used[(*it)[1]] = fs::relative(f, kSource).string();
    }
    ASSERT_FALSE(used.empty());
    for (const auto& [key, where] : used) {
        EXPECT_TRUE(ko.contains(key)) << where << " uses '" << key << "', missing in ko.json";
        EXPECT_TRUE(en.contains(key)) << where << " uses '" << key << "', missing in en.json";
    }
}

}  // namespace
}  // namespace velmora

/*
 * Makes, stores and loads the identity a run signs in with, and answers sign-in requests from it.
 * loadOrCreateProfile ties the steps together: an existing file goes through readProfile and
 * parseProfile, while a missing or rejected one leads to makeProfile and writeProfile. A failed
 * write comes back as the string of the returned variant. LocalProfileServices then keeps one
 * profile for the run and passes its name and identifier, but not its secret, to the sign-in
 * callback.
 */
#include "app/online/local_profile.hpp"

#include "core/json_read.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace velmora {
namespace {

// Two digits come out per byte, so 8 bytes give 16 characters and 32 give 64, the lengths
// parseProfile demands. Requests above 64 bytes are cut to the buffer's size.
std::string randomHex(std::size_t bytes) {
    std::string out;
    std::array<unsigned char, 64> buf{};
    bytes = std::min(bytes, buf.size());
    bool filled = false;
    if (int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); fd >= 0) {
        // A short read counts as a failure; all the bytes are then drawn from random_device
        // instead.
        filled = ::read(fd, buf.data(), bytes) == static_cast<ssize_t>(bytes);
        ::close(fd);
    }
    if (!filled) {
        std::random_device rd;
        for (std::size_t i = 0; i < bytes; ++i) buf[i] = static_cast<unsigned char>(rd());
    }
    static const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes; ++i) {
        // High half first: the byte 0x3a becomes "3a".
        out += digits[buf[i] >> 4];
        out += digits[buf[i] & 15];
    }
    return out;
}

bool isHex(const std::string& s, std::size_t length) {
    return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A field that is missing or not a string reads as empty. That fails the length check for userId
// and secret, while an empty userName is accepted. `out` changes only on success.
bool parseProfile(const std::string& text, LocalProfile& out) {
    auto j = readJson(text);
    if (!j.is_object()) return false;
    auto str = [&](const char* k) -> std::string {
        auto it = j.find(k);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    LocalProfile p{str("userId"), str("userName"), str("secret")};
    if (!isHex(p.userId, 16) || !isHex(p.secret, 64)) return false;
    out = std::move(p);
    return true;
}

// Written beside and renamed over, so a crash leaves the old profile or the new one; only the owner
// may read the file, as it holds the secret.
std::string writeProfile(const std::filesystem::path& file, const LocalProfile& p) {
    nlohmann::ordered_json j;
    j["userId"] = p.userId;
    j["userName"] = p.userName;
    j["secret"] = p.secret;
    const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path tmp = file.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + tmp.string();
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot write " + file.string();
    }
    return {};
}

// Both parameters are taken by value because the coroutine resumes after authenticate has
// returned; references would dangle by then.
Task answerNextFrame(std::function<void(SignInResult)> done, SignInResult result) {
    co_await nextFrame();
    done(std::move(result));
}

}  // namespace

std::string systemUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return {};
}

LocalProfile makeProfile() {
    LocalProfile p;
    p.userId = randomHex(8);
    p.userName = systemUserName();
    p.secret = randomHex(32);
    return p;
}

bool readProfile(const std::filesystem::path& folder, LocalProfile& out) {
    std::ifstream in(folder / kProfileFileName, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    return parseProfile(ss.str(), out);
}

std::variant<LocalProfile, std::string> loadOrCreateProfile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kProfileFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        LocalProfile p;
        if (readProfile(folder, p)) return p;
        // Kept for whoever wants to look at it; a fresh identity is better than no sign-in at all.
        std::filesystem::rename(file, file.string() + ".damaged", ec);
        logWarn("the sign-in profile {} is damaged; it was set aside and a new one made", file.string());
    }
    std::filesystem::create_directories(folder, ec);
    LocalProfile p = makeProfile();
    if (std::string err = writeProfile(file, p); !err.empty()) return err;
    return p;
}

LocalProfileServices::LocalProfileServices(Engine& engine, LocalProfile profile, bool failAll)
    : engine_(engine), profile_(std::move(profile)), failAll_(failAll) {}

// The callback is called on failure too, with a result left as constructed. An empty profile name
// is replaced by the game's default name.
void LocalProfileServices::authenticate(std::function<void(SignInResult)> done) {
    SignInResult r;
    if (!failAll_) {
        r.success = true;
        r.userId = profile_.userId;
        r.userName = profile_.userName.empty() ? std::string(GameInfo::DEFAULT_USER_NAME) : profile_.userName;
    }
    engine_.startTask(answerNextFrame(std::move(done), std::move(r)));
}

}  // namespace velmora

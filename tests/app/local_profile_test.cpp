// The sign-in stand-in: one identity per installation, kept private, a damaged profile set aside, and
// sign-ins that answer later with the profile's name and identifier (or fail for --signin fail).
#include "app/online/local_profile.hpp"

#include "data/tables/game_info.hpp"
#include "data/temp_folder.hpp"
#include "engine/testing.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A data folder that does not exist yet, inside a fresh folder removed at the end of the test.
struct TempDir {
    testing::TempFolder folder;
    fs::path path = folder / "data";
};

TEST(LocalProfile, IsMadeOnceReadableOnlyByItsOwnerAndKeptAcrossRuns) {
    TempDir dir;
    auto first = loadOrCreateProfile(dir.path);
    // The result holds either a profile or an error text. The text is read only when the assertion
    // fails, which is when the variant holds it.
    ASSERT_TRUE(std::holds_alternative<LocalProfile>(first)) << std::get<std::string>(first);
    const LocalProfile& a = std::get<LocalProfile>(first);
    EXPECT_EQ(a.userId.size(), 16u);
    EXPECT_EQ(a.secret.size(), 64u);
    EXPECT_EQ(a.userName, systemUserName());
    struct stat st {};
    ASSERT_EQ(::stat((dir.path / kProfileFileName).c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Equal values on a second load show that the stored profile was read back, not made anew.
    auto second = loadOrCreateProfile(dir.path);
    ASSERT_TRUE(std::holds_alternative<LocalProfile>(second));
    EXPECT_EQ(std::get<LocalProfile>(second).userId, a.userId);
    EXPECT_EQ(std::get<LocalProfile>(second).secret, a.secret);

    EXPECT_NE(makeProfile().secret, makeProfile().secret);
}

TEST(LocalProfile, ADamagedProfileIsSetAsideAndANewOneMade) {
    // Text that is not JSON, JSON whose id and secret have the wrong lengths (1 and 5 characters
    // instead of 16 and 64), and an empty file.
    for (const char* damaged : {"not json", R"({"userId":"x","userName":"a","secret":"short"})", ""}) {
        TempDir dir;
        fs::create_directories(dir.path);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load.
        std::ofstream(dir.path / kProfileFileName) << damaged;
        auto got = loadOrCreateProfile(dir.path);
        ASSERT_TRUE(std::holds_alternative<LocalProfile>(got)) << damaged;
        EXPECT_EQ(std::get<LocalProfile>(got).userId.size(), 16u) << damaged;
        std::ifstream kept(dir.path / (std::string(kProfileFileName) + ".damaged"));
        std::string text((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(text, damaged);
    }
}

TEST(LocalProfile, SignInAnswersOnALaterFrameAndFailsForEveryRequestWhenToldTo) {
    TestEngine t;
    LocalProfile p{"0123456789abcdef", "player one", std::string(64, 'a')};
    for (bool failAll : {false, true}) {
        LocalProfileServices services(t.engine(), p, failAll);
        // Stays empty until the callback runs, which tells "no answer yet" apart from an answer
        // that reports failure.
        std::optional<SignInResult> got;
        services.authenticate([&](SignInResult r) { got = r; });
        EXPECT_FALSE(got);  // never from inside the call
        t->runFrames(2);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->success, !failAll);
        // A failed sign-in must not give away the profile: both its fields come back empty.
        EXPECT_EQ(got->userId, failAll ? "" : p.userId);
        EXPECT_EQ(got->userName, failAll ? "" : p.userName);
    }
    // A profile without a name signs in under the default player name.
    LocalProfileServices unnamed(t.engine(), LocalProfile{p.userId, "", p.secret}, false);
    std::optional<SignInResult> got;
    unnamed.authenticate([&](SignInResult r) { got = r; });
    t->runFrames(2);
    ASSERT_TRUE(got);
    // Only the name is replaced, in the answer.
    EXPECT_EQ(got->userName, GameInfo::DEFAULT_USER_NAME);
}

}  // namespace
}  // namespace velmora

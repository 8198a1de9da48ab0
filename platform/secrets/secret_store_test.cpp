#include "platform/secrets/secret_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/test_support.h"

namespace {

TEST(FileSecretStore, KeepsTheSecretInAFileOnlyTheUserMayRead) {
    kvo::testing::TempDir dir;
    kvo::secrets::FileSecretStore store((dir / "secrets").string());
    EXPECT_FALSE(store.Lookup("GpsGate Password"));
    ASSERT_TRUE(store.Store("GpsGate Password", "s3cret, with comma"));
    EXPECT_EQ(store.Lookup("GpsGate Password"), "s3cret, with comma");
    struct stat st {};
    ASSERT_EQ(stat(store.PathOf("GpsGate Password").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir / "secrets").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    store.Clear("GpsGate Password");
    EXPECT_FALSE(store.Lookup("GpsGate Password"));
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// Only on the private bus that with_private_keyring.sh starts.
TEST(SecretService, ThePasswordRoundTripsThroughTheKeyringAndLeavesNoFile) {
    if (!std::getenv("KVO_PRIVATE_KEYRING")) GTEST_SKIP() << "no private keyring";
    kvo::testing::TempDir dir;
    kvo::secrets::SystemSecretStore store((dir / "secrets").string());
    ASSERT_TRUE(store.Store("GpsGate Password", "harbour-42"));
    EXPECT_TRUE(store.LastStoreInService());
    EXPECT_EQ(Output("secret-tool lookup key 'GpsGate Password'"), "harbour-42");
    EXPECT_EQ(store.Lookup("GpsGate Password"), "harbour-42");
    EXPECT_FALSE(
        kvo::secrets::FileSecretStore((dir / "secrets").string()).Lookup("GpsGate Password"));
    store.Clear("GpsGate Password");
    EXPECT_EQ(Output("secret-tool lookup key 'GpsGate Password'"), "");
}

}  // namespace

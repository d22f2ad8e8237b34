// The desktop's device identity and address opener.
#include "platform/headless/Harness.h"
#include "platform/sdl/DesktopDevice.h"
#include "platform/sdl/DesktopServices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowby {
namespace {

namespace fs = std::filesystem;

TEST(DesktopDevice, IdentifierIsMadeOnceAndKeptInTheDataFolder) {
    Harness h; // a fresh temporary data folder
    DesktopDevice first(h.dataFolder(), "org.example", "1.2", false);
    // Same folder, so this one has to read back the identifier the first one stored.
    DesktopDevice again(h.dataFolder(), "org.example", "1.2", false);
    EXPECT_EQ(first.deviceId().size(), 32u);
    EXPECT_EQ(again.deviceId(), first.deviceId());

    Harness other;
    EXPECT_NE(DesktopDevice(other.dataFolder(), "", "", false).deviceId(), first.deviceId());

    // Opening the stream truncates the file, and the temporary closes it at the end of the
    // statement, so the next device finds only the damaged text.
    std::ofstream(h.dataFolder() / DesktopDevice::ID_FILE) << "tampered\n";
    DesktopDevice replaced(h.dataFolder(), "org.example", "1.2", true);
    EXPECT_EQ(replaced.deviceId().size(), 32u) << "a damaged file gets a new identifier";
    EXPECT_TRUE(replaced.isDebugBuild());
    EXPECT_EQ(replaced.packageId(), "org.example");
}

TEST(DesktopDevice, AFifoInPlaceOfTheIdFileIsNeitherReadNorWrittenAndTheStartGoesOn) {
    Harness h;
    const fs::path file = h.dataFolder() / DesktopDevice::ID_FILE;
    // Opening a FIFO for reading normally blocks until a writer comes, so a device that simply
    // opened it would hang the start. The identifier must still be made, and the FIFO left in
    // place.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    DesktopDevice d(h.dataFolder(), "", "", false);
    EXPECT_EQ(d.deviceId().size(), 32u);
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_TRUE(h.logged("IS NOT A REGULAR FILE"));
}

TEST(DesktopDevice, QuitAsksTheRunningEngineToStop) {
    Harness h;
    DesktopDevice d(h.dataFolder(), "", "", false);
    // The device was handed no engine; the request has to reach the one the harness runs.
    d.quit();
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST(DesktopServices, StoreAddressesOpenAsTheStoresWebPage) {
    const std::string store = DesktopServices::STORE_WEB_PAGE;
    EXPECT_EQ(DesktopServices::desktopAddress("market://details?id=org.example.app"),
              store + "details?id=org.example.app");
    // The scheme is matched without regard to case, and what follows it is kept as it is. Other
    // schemes, like the mailto below, pass through unchanged.
    EXPECT_EQ(DesktopServices::desktopAddress("MARKET://details?id=x"), store + "details?id=x");
    EXPECT_EQ(DesktopServices::desktopAddress("mailto:a@b.example?subject=Hi"),
              "mailto:a@b.example?subject=Hi");
}

// A stand-in opener that writes its argument count and arguments to a file.
class FakeOpener : public ::testing::Test {
protected:
    FakeOpener() {
        script = h.dataFolder() / "opener.sh";
        out = h.dataFolder() / "opened.txt";
        // Each run appends its argument count, then each argument on a line of its own, so several
        // openings can be checked together. The stream is closed before the script is run; Linux
        // refuses to execute a file still open for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << out.string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    // Gives an empty string when no opener has run, since the file does not exist then.
    std::string opened() {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Declared first so that the data folder outlives the paths into it.
    Harness h;
    fs::path script, out;
};

TEST_F(FakeOpener, AddressReachesTheOpenerAsOneArgumentWithNoShellInBetween) {
    DesktopServices services(script.string());
    // A shell would split this at the space and the semicolon and expand $HOME and the backticks;
    // it has to arrive unaltered.
    const std::string tricky = "https://example.com/a b;touch $HOME/x`id`?q='1'&r=\"2\"";
    EXPECT_TRUE(services.openUrl(tricky));
    // The opener runs as a separate process, so the wait comes before its output is read and keeps
    // the two runs in order. The result counts the openers waited for.
    EXPECT_EQ(services.waitForOpeners(), 1);
    EXPECT_TRUE(services.openUrl("market://details?id=org.example"));
    EXPECT_EQ(services.waitForOpeners(), 1);
    EXPECT_EQ(opened(), "1\n" + tricky + "\n1\n" + DesktopServices::STORE_WEB_PAGE +
                            "details?id=org.example\n");
}

TEST_F(FakeOpener, RefusedAddressesAndMissingOpenersAreLoggedNotRun) {
    DesktopServices services(script.string());
    EXPECT_FALSE(services.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(services.openUrl("javascript:alert(1)"));
    // Refusal comes before any process is started, so there is nothing to wait for and no output.
    EXPECT_EQ(services.waitForOpeners(), 0);
    EXPECT_EQ(opened(), "");
    EXPECT_EQ(h.countLogged("REFUSED TO OPEN ADDRESS"), 2);

    DesktopServices missing((h.dataFolder() / "no-such-opener").string());
    // Said back to the caller too, so the game can tell the player instead of doing nothing.
    EXPECT_FALSE(missing.openUrl("https://example.com/"));
    EXPECT_TRUE(h.logged("OPEN ADDRESS FAILED"));
}

} // namespace
} // namespace marrowby

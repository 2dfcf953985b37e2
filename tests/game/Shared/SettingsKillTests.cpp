#include "tests/game/Shared/ServicesFixture.h"
#include "tests/support/RunBinary.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using RizevOderer::Core::AudioSettings;
using RizevOderer::Runner::SaveManager;
using services_tests::ServicesWorld;

// A phone's system may end a game in the background at any moment after it lost focus or was paused: a
// child process changes the settings, gets the notification and is killed outright.
TEST(SavedSettings, AKillAfterAFocusLossOrAPauseLosesNothing) {
    struct Case {
        const char* name;
        void (*notify)(engine::World&);
        bool kept;
    } cases[] = {
        {"focus lost", [](engine::World& w) { w.NotifyFocus(false); }, true},
        {"paused", [](engine::World& w) { w.NotifyPause(true); }, true},
        // Without a notification nothing was due to be stored: the kill loses the change.
        {"no notification", [](engine::World&) {}, false},
    };
    for (auto& c : cases) {
        std::string dir = testing_support::MakeTempDir("boomrush-kill");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ServicesWorld w(dir);
            w.MakeSave();
            auto* audio = w.MakeAudio();
            auto* quality = w.MakeQuality();
            w.RunFrames(3);
            audio->SetEnableMusic(false);
            audio->SetMasterVolume(0.6f);
            quality->SetQualityLevel(4);
            w.RunFrames(1);
            c.notify(w.world);
            w.RunFrames(1);
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name << ": status " << status;

        ServicesWorld w(dir);
        EXPECT_EQ(w.store->setAsidePath(), "") << c.name << ": the store survived the kill";
        SaveManager* save = w.MakeSave();
        if (c.kept) {
            EXPECT_EQ(save->LoadAudioSettings(), (AudioSettings{false, true, 0.6f})) << c.name;
            EXPECT_EQ(save->QualityLevel(), 4) << c.name;
        } else {
            EXPECT_FALSE(w.store->HasKey("AudioSettings")) << c.name;
            EXPECT_FALSE(save->IsQualityLevelSaved()) << c.name;
        }
        std::filesystem::remove_all(dir);
    }
}

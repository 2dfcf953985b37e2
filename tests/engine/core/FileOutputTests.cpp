/*
 * Checks what overlapping, abandoned and interrupted saves leave on disk. The fixture gives a test
 * its own folder, and the results are read from two things: the sorted list of file names there
 * and the bytes of the target. A save runs Open, Write, Commit, or goes through WriteWhole in one
 * call. The interleaving test runs two savers and a reader on threads, and relies on Snapshot and
 * Whole to tell a complete file from a mixed one.
 */
#include "engine/core/FileOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using engine::FileOutput;
namespace fs = std::filesystem;

namespace {

struct FileOutputTest : ::testing::Test {
    fs::path dir;
    std::string target;

    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("boomrush-fileoutput-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a crashed run could hold files that break
        // the exact name lists below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = (dir / "Level.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order; sorting lets the tests compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }
    // A file that is missing or cannot be opened gives an empty string, because the iterator of a
    // failed stream equals the end iterator at once. The reader thread below depends on this
    // before the first commit.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Must follow the naming FileOutput uses: target name, process id, number, ".part". A change
    // there has to be made here too.
    std::string TempName(int n) const {
        return "Level.json." + std::to_string(::getpid()) + "." + std::to_string(n) + ".part";
    }
};

/// One saver's snapshot: `size` bytes of its own letter between a header and a footer naming it, so a
/// file made of two savers' bytes, or cut short, is told from a whole one.
std::string Snapshot(char who, size_t size) {
    // Snapshot('A', 3) is "begin A\nAAA\nend A 3\n".
    std::string s = std::string("begin ") + who + "\n";
    s.append(size, who);
    s += std::string("\nend ") + who + " " + std::to_string(size) + "\n";
    return s;
}

// Takes the letter and the body length from the text, builds the snapshot they call for and
// compares the two. The header is 8 bytes, so with a body of 3 the footer starts at 11 and 11 - 8
// gives 3 back. One foreign byte or a wrong length in the footer makes the comparison fail.
bool Whole(const std::string& text) {
    if (text.size() < 8 || text.rfind("begin ", 0) != 0) return false;
    char who = text[6];
    size_t end = text.rfind("\nend ");
    if (end == std::string::npos) return false;
    size_t size = end - 8;
    return text == Snapshot(who, size);
}

TEST_F(FileOutputTest, EachSaveWritesItsOwnTemporaryFileAndLeavesOnlyTheTarget) {
    FileOutput a, b;
    std::string error;
    ASSERT_TRUE(a.Open(target, error)) << error;
    ASSERT_TRUE(b.Open(target, error)) << error;
    // Two saves of one path at once: the first free numbers of this process, one each.
    EXPECT_EQ(Names(), (std::vector<std::string>{TempName(0), TempName(1)}));
    ASSERT_TRUE(a.Write("first"));
    ASSERT_TRUE(b.Write("second"));
    // The other save is still open here, so this commit must leave its temporary file usable. The
    // later commit then replaces the target.
    ASSERT_TRUE(a.Commit(error)) << error;
    EXPECT_EQ(Read(target), "first");
    ASSERT_TRUE(b.Commit(error)) << error;
    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level.json"}));
}

TEST_F(FileOutputTest, AbandonedSaveRemovesItsFileAndKeepsTheOldTarget) {
    std::string error;
    ASSERT_TRUE(FileOutput::WriteWhole(target, "kept", error)) << error;
    {
        // The inner scope ends without a Commit, so the destructor has to do the clean-up before
        // the checks run.
        FileOutput out;
        ASSERT_TRUE(out.Open(target, error)) << error;
        out.Write("lost");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level.json"}));
    EXPECT_EQ(Read(target), "kept");
}

TEST_F(FileOutputTest, LeftoverOfAKilledSaveIsPassedOverAndLeftAlone) {
    std::string error;
    // The unnamed stream closes at the end of this statement, so the leftover is on disk, holding
    // number 0, before the save looks for a free number.
    std::ofstream(dir / TempName(0)) << "half a lev";
    ASSERT_TRUE(FileOutput::WriteWhole(target, "{\"whole\": true}", error)) << error;
    EXPECT_EQ(Read(target), "{\"whole\": true}");
    EXPECT_EQ(Read((dir / TempName(0)).string()), "half a lev");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level.json", TempName(0)}));
}

TEST_F(FileOutputTest, TwoWritersInterleavingNeverTearTheFile) {
    // Two savers write alternately in small pieces (each piece lands in between the other's), and a
    // reader takes a snapshot after every commit: each snapshot must be one saver's whole file.
    constexpr int k_Saves = 20;
    constexpr size_t k_Piece = 512;
    // An even value is saver 0's turn, an odd one saver 1's.
    std::atomic<int> turn{0};
    std::atomic<bool> failed{false};
    // Set when a saver has no more to write, so the other stops waiting for turns that will not
    // come.
    std::array<std::atomic<bool>, 2> finished{false, false};
    std::vector<std::string> snapshots;
    auto saver = [&](int self, char who) {
        for (int save = 0; save < k_Saves && !failed; ++save) {
            // Lengths grow by 977 a save and differ by one byte between the savers (4096 and 4097
            // first, 5073 and 5074 next), so bytes left from another save would show.
            std::string bytes = Snapshot(who, 4096 + 977 * static_cast<size_t>(save) + static_cast<size_t>(self));
            FileOutput out;
            std::string error;
            if (!out.Open(target, error)) {
                failed = true;
                return;
            }
            for (size_t at = 0; at < bytes.size(); at += k_Piece) {
                // Hand over after every piece, so the other saver's piece comes next; bounded waits.
                for (int spin = 0;
                     spin < 2000000 && turn.load() % 2 != self && !finished[static_cast<size_t>(1 - self)] && !failed;
                     ++spin)
                    std::this_thread::yield();
                // A wait that ran out still writes: the interleaving gets looser, but the checks
                // stay valid. substr cuts the last piece at the end of the text.
                out.Write(std::string_view(bytes).substr(at, k_Piece));
                ++turn;
            }
            if (!out.Commit(error)) failed = true;
        }
        finished[static_cast<size_t>(self)] = true;
    };
    std::atomic<bool> done{false};
    // Until it is joined, this thread alone touches snapshots, so the vector needs no lock. Empty
    // reads are dropped because the target does not exist before the first commit.
    std::thread reader([&] {
        for (int i = 0; i < 200000 && !done; ++i) {
            std::string text = Read(target);
            if (!text.empty()) snapshots.push_back(std::move(text));
            if (snapshots.size() >= 400) break;
            std::this_thread::yield();
        }
    });
    std::thread a(saver, 0, 'A'), b(saver, 1, 'B');
    a.join();
    b.join();
    done = true;
    reader.join();
    // Stands after the joins because a failed ASSERT returns, and destroying a thread that is
    // still joinable ends the program.
    ASSERT_FALSE(failed);
    // Gives the loop at least one text to check even if the reader caught none; an empty one fails
    // Whole.
    snapshots.push_back(Read(target));
    for (const std::string& s : snapshots)
        ASSERT_TRUE(Whole(s)) << "a torn snapshot of " << s.size() << " bytes";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level.json"}));
}

TEST_F(FileOutputTest, DeviceIsWrittenDirectlyAndADirectoryIsRefused) {
    std::string error;
    EXPECT_TRUE(FileOutput::WriteWhole("/dev/null", "nothing", error)) << error;
    // The target here is the folder itself; the call must fail with this exact text and leave
    // nothing inside.
    EXPECT_FALSE(FileOutput::WriteWhole(dir.string(), "x", error));
    EXPECT_EQ(error, "cannot be written: it is a directory");
    EXPECT_TRUE(Names().empty());
}

} // namespace

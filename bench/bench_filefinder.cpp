// The file finder walking a tree of 200,000 files, with and without an
// extension filter, beside find(1) printing size and time of every entry on
// the same tree in the same run. All times are wall-clock.
//
// FINDER_BENCH_DIR=<folder> walks an existing tree; otherwise one is made in
// the temporary folder (200 folders in two levels, 1,000 empty files each,
// ten extensions) and removed afterwards.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/QelFileFinderObjects.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kTop = 20, kSub = 10, kFilesPerFolder = 1000;

struct Tree {
    std::string Path;
    bool Owned = false;
    Tree() {
        if (const char* dir = std::getenv("FINDER_BENCH_DIR")) {
            Path = dir;
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "finderbench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        Path = tmpl;
        Owned = true;
        static const char* exts[] = {"txt", "jpg", "png", "mp3", "pdf", "cpp", "h", "zip", "TXT", "dat"};
        for (int t = 0; t < kTop; ++t)
            for (int s = 0; s < kSub; ++s) {
                const std::string dir = Path + "/d" + std::to_string(t) + "/s" + std::to_string(s) + "/";
                fs::create_directories(dir);
                for (int f = 0; f < kFilesPerFolder; ++f) {
                    const std::string name = dir + "file" + std::to_string(f) + "." + exts[f % 10];
                    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                    if (fd >= 0) ::close(fd);
                }
            }
    }
    ~Tree() {
        if (Owned) {
            std::error_code ec;
            fs::remove_all(Path, ec);
        }
    }
};

Tree& SharedTree() {
    static Tree tree;
    return tree;
}

void RunFinder(benchmark::State& state, const char* extensions, bool store = true) {
    const std::string root = SharedTree().Path;
    size_t found = 0;
    for (auto _ : state) {
        TFileFinderObj finder(root, true);
        finder.ExtensionFilter->SetExtensionLists(extensions, "", "");
        finder.StoreLists = store;
        size_t seen = 0;
        if (!store)
            finder.OnItemFoundWithSearchRec = [&](TFileFinderObj&, const std::string&, const TFileFinderSearchRec&,
                                                  int64_t, int32_t, int32_t, int32_t, int32_t, bool) { ++seen; };
        finder.Find();
        found = store ? finder.FileList.size() : seen;
        benchmark::DoNotOptimize(finder.TotalSize);
    }
    state.counters["files"] = double(found);
}

void BM_FileFinder(benchmark::State& state) { RunFinder(state, ""); }
void BM_FileFinderExtensionFilter(benchmark::State& state) { RunFinder(state, "txt,jpg"); }
// As the file list uses it: nothing stored, every hit handed to an event.
void BM_FileFinderEventsOnly(benchmark::State& state) { RunFinder(state, "", false); }

// find(1) with its output thrown away: it still stats every entry to print
// its size and time, as the finder does for its records.
void BM_FindPrintf(benchmark::State& state) {
    const std::string root = SharedTree().Path;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char arg0[] = "find", arg2[] = "-printf", arg3[] = "%s %T@\n";
        std::string dir = root;
        char* argv[] = {arg0, dir.data(), arg2, arg3, nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("find could not be started");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
}

}  // namespace

BENCHMARK(BM_FindPrintf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FileFinder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FileFinderExtensionFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FileFinderEventsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

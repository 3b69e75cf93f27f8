// How much of the processor the game's window takes while it idles on the menu: starts the
// program on a fresh settings folder (so the default frame cap, unless --cap says) and a scratch
// save, lets it settle, then reads the CPU time the process itself used over the measured
// seconds from /proc/<pid>/stat. Needs a display; under Xvfb, which ignores vsync, the frame
// cap alone holds the loop:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/bench_idle_menu [--cap
//   30|60|120|144|unlimited]
//       [--seconds S] [--settle S]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" char** environ;

namespace {

// User and system time of the process so far, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command name in parentheses may hold spaces: the fields are counted after it.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int usage() {
    std::fprintf(stderr,
                 "usage: bench_idle_menu [--cap 30|60|120|144|unlimited] [--seconds S] "
                 "[--settle S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cap;
    double seconds = 10.0;
    double settle = 3.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--cap") {
            cap = argv[i + 1] == std::string("unlimited") ? "0" : argv[i + 1];
            if (cap != "0" && cap != "30" && cap != "60" && cap != "120" && cap != "144")
                return usage();
        } else if (flag == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (flag == "--settle")
            settle = std::atof(argv[i + 1]);
        else
            return usage();
    }
    if (argc % 2 == 0 || seconds <= 0.0 || settle < 0.0)
        return usage();

    const auto dir =
        std::filesystem::temp_directory_path() / ("kw-idle-menu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "config" / "kestrelwatch");
    if (!cap.empty())
        std::ofstream(dir / "config" / "kestrelwatch" / "settings.json")
            << "{\"frame_cap\": " << cap << "}\n";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::string program = KESTREL_PROGRAM;
    std::string save_flag = "--save";
    std::string save = (dir / "progress.db").string();
    char* args[] = {program.data(), save_flag.data(), save.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, program.c_str(), &quiet, nullptr, args, environ);
        error != 0) {
        std::fprintf(stderr, "bench_idle_menu: cannot start %s\n", program.c_str());
        return 1;
    }
    posix_spawn_file_actions_destroy(&quiet);

    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const auto start = std::chrono::steady_clock::now();
    const double before = cpu_seconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = cpu_seconds(pid) - before;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
    if (!running) {
        std::fprintf(stderr,
                     "bench_idle_menu: the game ended before the measurement did (no display?)\n");
        return 1;
    }
    std::printf("idle menu, frame cap %s: %.2f cores (%.2f s of CPU time in %.2f s)\n",
                cap.empty()  ? "default"
                : cap == "0" ? "unlimited"
                             : cap.c_str(),
                used / wall, used, wall);
    return 0;
}

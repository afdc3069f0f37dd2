#include "app/Simulation.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/BotRun.h"
#include "app/GameEngine.h"
#include "bot/BalanceReport.h"
#include "core/MatchTuning.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/skeleton/SkeletonLibrary.h"
#include "scene/GameScene.h"

namespace devour {

namespace {

// A match is let go after this much loop time (a bot that never dies nor wins).
constexpr double kMatchLoopSeconds = 3600;

// What every match of a run reads alike, read once before the matches start and then only read.
struct Shared {
    std::string assetDir;
    SkeletonLibrary::Shared skeletons;  // every skeleton a match shows, parsed
};

// Reads the skeletons as a match's scene does, in an engine of its own.
Shared ReadShared(const std::string& assetDir) {
    Shared shared{assetDir, {}};
    GameEngineDesc desc;
    desc.assetDir = assetDir;
    desc.echoLog = false;
    GameEngine game(desc);
    if (BuildGameScene(game.engine(), GameSceneDesc{.start = "home"}))
        shared.skeletons = game.engine().Use<SkeletonLibrary>().Snapshot();
    return shared;
}

struct Played {
    std::optional<MatchRecord> record;
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    double setupSeconds = 0;  // wall seconds around the match's loop
};

// One match in a fresh engine, as the app would play it headless with the bot.
Played PlayOne(const Shared& shared, const AppOptions& o, const std::string& tuning,
               uint64_t seed) {
    const auto start = std::chrono::steady_clock::now();
    Played p;
    {
        GameEngineDesc desc;
        desc.assetDir = shared.assetDir;
        desc.echoLog = false;
        desc.simulatedHost = true;
        desc.seed = seed;
        GameEngine game(desc);
        Engine& engine = game.engine();
        engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
        engine.Use<SkeletonLibrary>().Adopt(shared.skeletons);
        // Checked before the workers start: a failure here cannot happen but would show.
        if (!tuning.empty() && !engine.Use<MatchTuning>().Load(tuning).empty()) return p;
        if (!BuildGameScene(engine, GameSceneDesc{.start = "home"})) return p;
        const BotRunResult run = RunBotHeadless(
            engine,
            BotOptions{.seed = seed, .skill = o.botSkill, .matches = 1, .maxRevives = o.botRevives},
            kMatchLoopSeconds);
        if (!run.records.empty())
            p.record = run.records.front();
        else
            p.record = run.unfinished;
        p.gameSeconds = run.gameSeconds;
        p.wallSeconds = run.wallSeconds;
        p.cpuSeconds = run.cpuSeconds;
    }
    // Making the engine and the scene, and taking them down.
    p.setupSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
        p.wallSeconds;
    return p;
}

// Plays match `i` and writes "<index> <game seconds> <wall seconds> <record JSON>" to `out`
// (an empty record: "-").
void Work(const Shared& shared, const AppOptions& o, const std::string& tuning, uint64_t firstSeed,
          int i, int out) {
    const Played p = PlayOne(shared, o, tuning, firstSeed + static_cast<uint64_t>(i));
    char head[96];
    std::snprintf(head, sizeof head, "%d %.6f %.6f %.6f %.6f ", i, p.gameSeconds, p.wallSeconds,
                  p.cpuSeconds, p.setupSeconds);
    std::string line = head;
    line += p.record ? p.record->ToJson() : "-";
    line += '\n';
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = write(out, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void DrawProgress(int done, int total, double seconds) {
    constexpr int kWidth = 40;
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %d/%d matches, %.1f s", bar.c_str(), done, total, seconds);
    std::fflush(stderr);
}

struct Batch {
    std::vector<std::optional<MatchRecord>> records;
    double gameSeconds = 0, matchWallSeconds = 0, matchCpuSeconds = 0, wallSeconds = 0;
    double setupSeconds = 0;
};

// Plays every match on `jobs` threads, one engine at a time on each (the game keeps its state
// per engine), and gathers the records in seed order.
std::optional<Batch> PlayOnThreads(const Shared& shared, const AppOptions& o,
                                   const std::string& tuning, uint64_t firstSeed, int jobs,
                                   const std::string& label) {
    const int matches = o.matches;
    jobs = std::clamp(jobs, 1, matches);
    std::vector<Played> played(static_cast<size_t>(matches));
    std::atomic<int> next{0}, done{0};
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&] {
            for (int i; (i = next.fetch_add(1)) < matches;) {
                played[static_cast<size_t>(i)] =
                    PlayOne(shared, o, tuning, firstSeed + static_cast<uint64_t>(i));
                done.fetch_add(1);
            }
        });
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal) std::fprintf(stderr, "%s\n", label.c_str());
    while (terminal && done.load() < matches) {
        DrawProgress(done.load(), matches, elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : workers) t.join();
    if (terminal) {
        DrawProgress(matches, matches, elapsed());
        std::fprintf(stderr, "\n");
    }
    Batch batch;
    batch.wallSeconds = elapsed();
    for (const Played& p : played) {
        batch.records.push_back(p.record);
        batch.gameSeconds += p.gameSeconds;
        batch.matchWallSeconds += p.wallSeconds;
        batch.matchCpuSeconds += p.cpuSeconds;
        batch.setupSeconds += p.setupSeconds;
    }
    return batch;
}

// Plays every match in a process of its own, at most `jobs` at a time, and gathers the records
// in seed order: slower to start, but a match that crashes takes only its own process down.
std::optional<Batch> PlayOnProcesses(const Shared& shared, const AppOptions& o,
                                     const std::string& tuning, uint64_t firstSeed, int jobs,
                                     const std::string& label) {
    const int matches = o.matches;
    jobs = std::clamp(jobs, 1, matches);
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> workers;
    Batch batch;
    batch.records.resize(static_cast<size_t>(matches));
    const bool terminal = isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int next = 0, done = 0;
    bool failed = false;
    std::vector<pollfd> polls;
    char buffer[1 << 16];
    if (terminal) std::fprintf(stderr, "%s\n", label.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    double drawn = -1;
    while (!failed && (next < matches || !workers.empty())) {
        while (next < matches && static_cast<int>(workers.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("devour sim: pipe");
                failed = true;
                break;
            }
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("devour sim: fork");
                close(fds[0]);
                close(fds[1]);
                failed = true;
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                for (const Worker& w : workers) close(w.fd);
                Work(shared, o, tuning, firstSeed, next, fds[1]);
                close(fds[1]);
                _exit(0);
            }
            close(fds[1]);
            workers.push_back({pid, fds[0], {}});
            ++next;
        }
        polls.clear();
        for (const Worker& w : workers) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), 200) < 0) continue;
        for (size_t k = 0; k < workers.size();) {
            Worker& w = workers[k];
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                ++k;
                continue;
            }
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.pending.append(buffer, static_cast<size_t>(n));
                ++k;
                continue;
            }
            // The match is over: its one line is in.
            close(w.fd);
            int status = 0;
            waitpid(w.pid, &status, 0);
            int index = -1, used = 0;
            double game = 0, wall = 0, cpu = 0, setup = 0;
            MatchRecord r;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                std::sscanf(w.pending.c_str(), "%d %lf %lf %lf %lf %n", &index, &game, &wall, &cpu,
                            &setup, &used) >= 5 &&
                index >= 0 && index < matches) {
                if (MatchRecord::FromJson(w.pending.substr(static_cast<size_t>(used)), r))
                    batch.records[static_cast<size_t>(index)] = r;
                batch.gameSeconds += game;
                batch.matchWallSeconds += wall;
                batch.matchCpuSeconds += cpu;
                batch.setupSeconds += setup;
                ++done;
            } else {
                std::fprintf(stderr, "\ndevour sim: a match process failed (status %d)\n", status);
                failed = true;
            }
            polls.erase(polls.begin() + static_cast<long>(k));
            workers.erase(workers.begin() + static_cast<long>(k));
        }
        if (terminal && elapsed() - drawn >= 0.1) {
            drawn = elapsed();
            DrawProgress(done, matches, drawn);
        }
    }
    for (const Worker& w : workers) {
        close(w.fd);
        waitpid(w.pid, nullptr, 0);
    }
    if (terminal) {
        DrawProgress(done, matches, elapsed());
        std::fprintf(stderr, "\n");
    }
    batch.wallSeconds = elapsed();
    if (failed || done != matches) {
        std::fprintf(stderr, "devour sim: %d of %d matches came back\n", done, matches);
        return std::nullopt;
    }
    return batch;
}

// "sim: 200 matches ... one match on one core plays N game s per wall s"
void PrintBatch(const std::string& name, const AppOptions& o, uint64_t firstSeed, int jobs,
                const Batch& batch, const std::vector<MatchRecord>& records) {
    int won = 0;
    for (const MatchRecord& r : records) won += r.outcome == "win" ? 1 : 0;
    // Per CPU second of the thread that played: the pace on one free core, whatever else the
    // machine is doing; per wall second of a match, what this run got.
    const double perCore =
        batch.matchCpuSeconds > 0 ? batch.gameSeconds / batch.matchCpuSeconds : 0;
    const double perMatchWall =
        batch.matchWallSeconds > 0 ? batch.gameSeconds / batch.matchWallSeconds : 0;
    std::printf(
        "sim %s: %d matches (seeds %llu..%llu) in %.2f s on %d workers: %.0f matches per minute; "
        "%d won; one match plays %.0f game s per CPU s of its core (%.0f per wall s); start-up "
        "and take-down %.1f ms a match, %.1f%% of its time (%s)\n",
        name.c_str(), o.matches, static_cast<unsigned long long>(firstSeed),
        static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(o.matches) - 1),
        batch.wallSeconds, std::min(jobs, o.matches),
        batch.wallSeconds > 0 ? o.matches / batch.wallSeconds * 60 : 0, won, perCore, perMatchWall,
        o.matches > 0 ? batch.setupSeconds / o.matches * 1000 : 0,
        batch.setupSeconds + batch.matchWallSeconds > 0
            ? 100 * batch.setupSeconds / (batch.setupSeconds + batch.matchWallSeconds)
            : 0,
        o.processes ? "a process per match" : "threads");
}

}  // namespace

int RunSimulation(const AppOptions& o, const std::string& assetDir) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = o.jobs > 0 ? o.jobs : cores;
    const uint64_t firstSeed = o.seed.value_or(1);

    // The configurations: the game's own numbers, then the --compare file's.
    std::vector<std::pair<std::string, std::string>> configurations{{"default", ""}};
    if (!o.compare.empty()) {
        std::ifstream in(o.compare, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "devour sim: cannot read %s\n", o.compare.c_str());
            return 2;
        }
        MatchTuning check;
        if (const std::string problem = check.Load(text.str()); !problem.empty()) {
            std::fprintf(stderr, "devour sim: %s: %s\n", o.compare.c_str(), problem.c_str());
            return 2;
        }
        std::string name = std::filesystem::path(o.compare).stem().string();
        if (name.empty() || name == "default") name = "compare";
        configurations.emplace_back(name, text.str());
    }

    // Read once for every match of both configurations (a forked match has its copy).
    const Shared shared = ReadShared(assetDir);
    BalanceReport report;
    for (const auto& [name, tuning] : configurations) {
        const std::optional<Batch> batch =
            o.processes ? PlayOnProcesses(shared, o, tuning, firstSeed, jobs, "playing " + name)
                        : PlayOnThreads(shared, o, tuning, firstSeed, jobs, "playing " + name);
        if (!batch) return 1;
        std::vector<MatchRecord> records;
        for (const auto& r : batch->records)
            if (r) records.push_back(*r);
        PrintBatch(name, o, firstSeed, jobs, *batch, records);
        report.AddConfiguration(name, std::move(records));
    }
    if (!o.report.empty()) {
        std::string error;
        if (!report.Write(o.report, &error)) {
            std::fprintf(stderr, "devour sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("report: %s/report.html\n", o.report.c_str());
    }
    return 0;
}

}  // namespace devour

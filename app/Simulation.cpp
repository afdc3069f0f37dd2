#include "app/Simulation.h"

#include <poll.h>
#include <sys/resource.h>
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
#include "app/SharedAssets.h"
#include "bot/BalanceReport.h"
#include "bot/RunDigest.h"
#include "core/MatchTuning.h"
#include "platform/headless/HeadlessAudioBackend.h"
#include "runtime/audio/AudioSystem.h"
#include "scene/GameScene.h"

namespace devour {

namespace {

// A match is let go after this much loop time (a bot that never dies nor wins).
constexpr double kMatchLoopSeconds = 3600;

// Plays match `i` and writes "<index> <game s> <wall s> <CPU s> <set-up wall s> <set-up CPU s>
// <digest> <record JSON>" to `out` (an empty record: "-").
void Work(const std::shared_ptr<const SharedAssets>& shared, const AppOptions& o,
          const std::string& tuning, uint64_t firstSeed, int i, int out) {
    const SimMatch p =
        PlaySimMatch(shared->assetDir, shared, o, tuning, firstSeed + static_cast<uint64_t>(i));
    char head[160];
    std::snprintf(head, sizeof head, "%d %.6f %.6f %.6f %.6f %.6f %s ", i, p.gameSeconds,
                  p.wallSeconds, p.cpuSeconds, p.setupSeconds, p.setupCpuSeconds,
                  p.digest.empty() ? "-" : p.digest.c_str());
    std::string line = head;
    line += p.record ? p.record->ToJson() : "-";
    line += '\n';
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = write(out, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Reads what Work wrote for one of `matches`; false when the line is not whole.
bool ReadWork(const std::string& line, int matches, int& index, SimMatch& p) {
    char digest[40] = {};
    int used = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %39s %n", &index, &p.gameSeconds,
                    &p.wallSeconds, &p.cpuSeconds, &p.setupSeconds, &p.setupCpuSeconds, digest,
                    &used) < 7 ||
        used == 0 || index < 0 || index >= matches)
        return false;
    if (std::strcmp(digest, "-") != 0) p.digest = digest;
    MatchRecord r;
    if (MatchRecord::FromJson(line.substr(static_cast<size_t>(used)), r)) p.record = std::move(r);
    return true;
}

void DrawProgress(int done, int total, double seconds) {
    constexpr int kWidth = 40;
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %d/%d matches, %.1f s", bar.c_str(), done, total, seconds);
    std::fflush(stderr);
}

// CPU seconds of this process's threads (`children`: of its waited-for children).
double ProcessCpuSeconds(bool children) {
    rusage use{};
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Every match of one configuration, in seed order whatever order they were played in.
struct Batch {
    std::vector<SimMatch> played;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // of the whole run: every worker, with its start-up and take-down
};

// Plays every match on `jobs` threads, one engine at a time on each (the game keeps its state
// per engine). A worker takes the lowest seed not yet taken, so the matches end about in seed
// order and a slow one holds up no other; each lands in its seed's place.
std::optional<Batch> PlayOnThreads(const std::shared_ptr<const SharedAssets>& shared,
                                   const AppOptions& o, const std::string& tuning,
                                   uint64_t firstSeed, int jobs, const std::string& label) {
    const int matches = o.matches;
    jobs = std::clamp(jobs, 1, matches);
    Batch batch;
    batch.played.resize(static_cast<size_t>(matches));
    std::atomic<int> next{0}, done{0};
    const double cpuStart = ProcessCpuSeconds(false);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&] {
            for (int i; (i = next.fetch_add(1)) < matches;) {
                batch.played[static_cast<size_t>(i)] = PlaySimMatch(
                    shared->assetDir, shared, o, tuning, firstSeed + static_cast<uint64_t>(i));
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
    batch.wallSeconds = elapsed();
    batch.cpuSeconds = ProcessCpuSeconds(false) - cpuStart;
    return batch;
}

// Plays every match in a process of its own, at most `jobs` at a time, and gathers the records
// in seed order: slower to start, but a match that crashes takes only its own process down.
std::optional<Batch> PlayOnProcesses(const std::shared_ptr<const SharedAssets>& shared,
                                     const AppOptions& o, const std::string& tuning,
                                     uint64_t firstSeed, int jobs, const std::string& label) {
    const int matches = o.matches;
    jobs = std::clamp(jobs, 1, matches);
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> workers;
    Batch batch;
    batch.played.resize(static_cast<size_t>(matches));
    const bool terminal = isatty(STDERR_FILENO);
    const double cpuStart = ProcessCpuSeconds(true);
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
            int index = -1;
            SimMatch p;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                ReadWork(w.pending, matches, index, p)) {
                batch.played[static_cast<size_t>(index)] = std::move(p);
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
    batch.cpuSeconds = ProcessCpuSeconds(true) - cpuStart;
    if (failed || done != matches) {
        std::fprintf(stderr, "devour sim: %d of %d matches came back\n", done, matches);
        return std::nullopt;
    }
    return batch;
}

// "sim default: 200 matches ... one match on one core plays N game s per CPU s ..."
void PrintBatch(const std::string& name, const AppOptions& o, uint64_t firstSeed, int jobs,
                const Batch& batch) {
    int won = 0;
    double game = 0, matchWall = 0, matchCpu = 0, setupWall = 0, setupCpu = 0;
    RunDigest digest;  // every match's digest in seed order: the same however they were played
    for (const SimMatch& p : batch.played) {
        won += p.record && p.record->outcome == "win" ? 1 : 0;
        game += p.gameSeconds;
        matchWall += p.wallSeconds;
        matchCpu += p.cpuSeconds;
        setupWall += p.setupSeconds;
        setupCpu += p.setupCpuSeconds;
        digest.Add(p.digest);
    }
    const double n = o.matches > 0 ? o.matches : 1;
    // Per CPU second of the thread that played: the pace on one free core, whatever else the
    // machine is doing; per wall second of a match, what this run got.
    std::printf(
        "sim %s: %d matches (seeds %llu..%llu) in %.2f s on %d workers: %.0f matches per minute, "
        "%.1f CPU s (%.1f ms a match); %d won; digest %s; one match plays %.0f game s per CPU s "
        "of its core (%.0f per wall s); start-up and take-down %.1f ms CPU a match (%.1f ms "
        "wall), %.1f%% of its CPU (%s)\n",
        name.c_str(), o.matches, static_cast<unsigned long long>(firstSeed),
        static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(o.matches) - 1),
        batch.wallSeconds, std::min(jobs, o.matches),
        batch.wallSeconds > 0 ? o.matches / batch.wallSeconds * 60 : 0, batch.cpuSeconds,
        batch.cpuSeconds / n * 1000, won, digest.Hex().c_str(), matchCpu > 0 ? game / matchCpu : 0,
        matchWall > 0 ? game / matchWall : 0, setupCpu / n * 1000, setupWall / n * 1000,
        setupCpu + matchCpu > 0 ? 100 * setupCpu / (setupCpu + matchCpu) : 0,
        o.processes ? "a process per match" : "threads");
}

}  // namespace

SimMatch PlaySimMatch(const std::string& assetDir,
                      const std::shared_ptr<const SharedAssets>& shared, const AppOptions& o,
                      const std::string& tuning, uint64_t seed) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    SimMatch p;
    {
        GameEngineDesc desc;
        desc.assetDir = assetDir;
        desc.echoLog = false;
        desc.simulatedHost = true;
        desc.seed = seed;
        desc.shared = shared;
        GameEngine game(desc);
        Engine& engine = game.engine();
        engine.Use<AudioSystem>().SetBackend(std::make_unique<HeadlessAudioBackend>());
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
        p.digest = run.digest;
        p.gameSeconds = run.gameSeconds;
        p.wallSeconds = run.wallSeconds;
        p.cpuSeconds = run.cpuSeconds;
    }
    p.setupSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
        p.wallSeconds;
    p.setupCpuSeconds = ThreadCpuSeconds() - cpuStart - p.cpuSeconds;
    return p;
}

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

    // Loaded once for every match of both configurations (a forked match reads its copy).
    const std::shared_ptr<const SharedAssets> shared = SharedAssets::Load(assetDir);
    BalanceReport report;
    {
        char text[256];
        std::snprintf(
            text, sizeof text,
            "Seeds %llu to %llu in each configuration; the bot at skill %.2f with up to %d "
            "revive%s a match. default: the game's own numbers",
            static_cast<unsigned long long>(firstSeed),
            static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(o.matches) - 1),
            o.botSkill, o.botRevives, o.botRevives == 1 ? "" : "s");
        std::string description = text;
        if (configurations.size() > 1)
            description += "; " + configurations[1].first + ": the numbers of " + o.compare;
        report.Describe(description + ".");
    }
    for (const auto& [name, tuning] : configurations) {
        std::optional<Batch> batch =
            o.processes ? PlayOnProcesses(shared, o, tuning, firstSeed, jobs, "playing " + name)
                        : PlayOnThreads(shared, o, tuning, firstSeed, jobs, "playing " + name);
        if (!batch) return 1;
        PrintBatch(name, o, firstSeed, jobs, *batch);
        std::vector<MatchRecord> records;
        records.reserve(batch->played.size());
        for (SimMatch& p : batch->played)
            if (p.record) records.push_back(std::move(*p.record));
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

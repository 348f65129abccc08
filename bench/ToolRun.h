#pragma once

// The reference tools the benchmarks are measured against, run and timed as a shell runs them.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

// One run of a reference tool (grep, wc, sort, sed ...).
struct ToolRun
{
    QByteArray output; // standard output, unless discarded
    double ms = -1;    // from the start to the exit
    int exitCode = -1;
    bool ok() const { return exitCode == 0; }
};

// Runs a reference tool the way a shell starts it. posix_spawn, not QProcess: QProcess forks this
// process, and the fork of a program holding Qt, a web engine and a big library copies page tables for
// tens of milliseconds that the tool would be charged for. `environment` adds NAME=value entries.
inline ToolRun runTool(const QStringList& arguments, const QString& workingDirectory = {},
                       bool keepOutput = true, const QStringList& environment = {})
{
    ToolRun run;
    std::vector<std::string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e)
        envs.emplace_back(*e);
    for (const QString& e : environment)
        envs.push_back(e.toStdString());
    std::vector<char*> envp;
    for (std::string& e : envs)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2] = {-1, -1};
    if (keepOutput && pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string dir = workingDirectory.toStdString();
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (keepOutput)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (keepOutput) {
        close(out[1]);
        if (spawned == 0) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = read(out[0], buffer, sizeof buffer);
                if (n > 0)
                    run.output.append(buffer, n);
                else if (n == 0 || errno != EINTR)
                    break;
            }
        }
        close(out[0]);
    }
    if (spawned != 0)
        return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The real vantrel-cli as a process, for what only a process shows: a standard output that is
// full, closed or a pipe nobody reads, a named pipe without a writer, and a memory limit.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestUtil.h"

namespace {

// Where the child's standard output goes.
enum class Output { File, DevFull, Closed, BrokenPipe };

struct ProcessRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if any
    bool timedOut = false;
    std::string out;  // standard output, for Output::File
    std::string err;
};

// Runs vantrel-cli with args, its standard output as asked and its standard error in a file,
// under a limit of its address space in bytes (0: none); kills it after timeout seconds.
// When stopWhen is given, the child is sent stopSignal as soon as it returns true.
ProcessRun RunProcess(const std::vector<std::string>& args, Output output, const TempDir& dir,
                      rlim_t addressSpace = 0, int timeout = 30, rlim_t fileSize = 0,
                      const std::function<bool()>& stopWhen = nullptr, int stopSignal = SIGTERM) {
    const std::string outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    int pipeEnds[2] = {-1, -1};
    if (output == Output::BrokenPipe && pipe(pipeEnds) != 0) return ProcessRun();
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        close(err);
        if (output == Output::Closed) {
            close(1);
        } else if (output == Output::BrokenPipe) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else {
            const int out = open(output == Output::DevFull ? "/dev/full" : outPath.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            close(out);
        }
        signal(SIGPIPE, SIG_DFL);  // as a shell would start it
        signal(SIGINT, SIG_DFL);
        if (addressSpace > 0) {
            rlimit limit = {addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (fileSize > 0) {
            rlimit limit = {fileSize, fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        signal(SIGXFSZ, SIG_DFL);
        std::vector<std::string> all = {VANTREL_CLI};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (output == Output::BrokenPipe) {
        close(pipeEnds[1]);
        close(pipeEnds[0]);  // nobody reads: the first write fails with EPIPE (or SIGPIPE)
    }
    ProcessRun run;
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    bool stopped = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (stopWhen && !stopped && stopWhen()) {
            kill(child, stopSignal);
            stopped = true;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(timeout)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

std::string FilledSquare(int side) {
    std::string text;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) text += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    return text;
}

}  // namespace

// Messages that can't be written neither end the run (SIGPIPE) nor go unnoticed (exit 0): the
// files are finished, complete, and the exit status is 2.
TEST(CliProcess, MessagesThatCannotBeWrittenStillFinishTheFiles) {
    TempDir dir;
    std::ofstream(dir / "sq.pts") << FilledSquare(12);
    ProcessRun normal =
        RunProcess({"generate", dir / "sq.pts", "--tileset", dir / "good.tds"}, Output::File, dir);
    ASSERT_EQ(normal.status, 0) << normal.err;
    const std::string good = ReadWholeFile(dir / "good.tds");
    ASSERT_GT(good.size(), 100000u);  // more than any pipe or stdio buffer holds

    struct Case {
        Output output;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {Output::DevFull, "full", "vantrel-cli: the messages could not be written to the standard output\n"},
        {Output::BrokenPipe, "pipe",
         "vantrel-cli: the messages could not be written to the standard output\n"},
        {Output::Closed, "closed",
         "vantrel-cli: the messages could not be written: the standard output is closed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tds = dir / (std::string(c.name) + ".tds");
        ProcessRun run = RunProcess({"generate", dir / "sq.pts", "--tileset", tds}, c.output, dir);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 2);
        // After the large-tileset warning.
        EXPECT_EQ(run.err.substr(run.err.find("simulator.\n") + 11), c.message);
        EXPECT_EQ(ReadWholeFile(tds), good);
        EXPECT_EQ(ReadWholeFile(dir / "sq.tdp"), "SEED 7 7\n");
    }
}

// A named pipe without a writer reads as empty instead of blocking the reader for ever.
TEST(CliProcess, ANamedPipeWithoutAWriterDoesNotBlock) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.pts").c_str(), 0644), 0);
    ProcessRun run = RunProcess({"validate", dir / "fifo.pts"}, Output::File, dir, 0, 10);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Failed to read point set from input file '" + dir / "fifo.pts" + "'\n");
}

// Findings 5 and 6 under a memory limit: the shape file is read in one pass with memory for its
// points only (a file of 150 MB of blanks around a 2 x 2 square reads in 64 MB), and running out
// of memory is an error with exit status 2, not an abort. Sanitizers need more address space
// than any small limit leaves, so a sanitizer build skips this test.
TEST(CliProcess, ReadsInOnePassAndReportsRunningOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer build needs an unlimited address space";
#endif
    TempDir dir;
    {
        std::ofstream padded(dir / "padded.pts");
        const std::string blanks(1 << 20, ' ');
        padded << "(0,0) (1,0) ";
        for (int i = 0; i < 150; ++i) padded << blanks;
        padded << "(0,1) (1,1)";
    }
    const rlim_t limit = 64 << 20;
    ProcessRun padded = RunProcess({"validate", dir / "padded.pts"}, Output::File, dir, limit);
    EXPECT_EQ(padded.status, 0) << padded.err;
    EXPECT_NE(padded.out.find("Tileset created with 496 tiletypes"), std::string::npos);

    {
        std::ofstream many(dir / "many.pts");
        for (int i = 0; i < 3000000; ++i) many << "(" << i << ",0) ";
    }
    ProcessRun run = RunProcess({"generate", dir / "many.pts"}, Output::File, dir, limit);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "vantrel-cli: Out of memory: the command was stopped and no file was left half-written.\n");
    EXPECT_FALSE(std::ifstream(dir / "many.tds").good());
}

// A run stopped mid-write, by a file size limit (as by a full disk) or by a signal, leaves the
// previous tileset as it was and no temporary file behind.
TEST(CliProcess, AStoppedRunKeepsThePreviousFile) {
    TempDir dir;
    std::ofstream(dir / "sq.pts") << FilledSquare(12);
    const std::string previous = "the previous tileset\n";
    std::ofstream(dir / "sq.tds") << previous;

    ProcessRun limited = RunProcess({"generate", dir / "sq.pts"}, Output::File, dir, 0, 30, 1 << 20);
    EXPECT_EQ(limited.signal, 0);
    EXPECT_EQ(limited.status, 2);
    EXPECT_NE(limited.err.find("Failed to write tiletype definitions to output file.\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir / "sq.tds"), previous);

    // Stopped as soon as the temporary file of the tileset exists.
    auto writing = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().compare(0, 8, ".sq.tds.") == 0) return true;
        return false;
    };
    ProcessRun stopped = RunProcess({"generate", dir / "sq.pts"}, Output::File, dir, 0, 30, 0, writing);
    EXPECT_EQ(stopped.signal, SIGTERM);
    EXPECT_EQ(ReadWholeFile(dir / "sq.tds"), previous);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"sq.pts", "sq.tds", "stderr.txt", "stdout.txt"}));
}

// A simulate run with four outputs killed while it writes them leaves every old file as it was:
// the outputs go to temporary files and are put in place together at the end. The positions go
// to a named pipe that the test opens and never reads, so the run stops there for certain, after
// its events and picture are written and before anything is put in place.
TEST(CliProcess, ASimulationKilledWhileWritingKeepsEveryOldOutput) {
    TempDir dir;
    const std::vector<std::string> outputs = {"events.txt", "picture.png", "report.json"};
    for (const std::string& name : outputs) std::ofstream(dir / name) << "the old " << name << "\n";
    const std::string fifo = dir / "positions.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // the run's open finds a reader
    ASSERT_GE(reader, 0);
    // The run is writing its positions (far more than the pipe holds) once any are in the pipe.
    auto writingPositions = [reader] {
        int waiting = 0;
        return ioctl(reader, FIONREAD, &waiting) == 0 && waiting > 0;
    };
    ProcessRun stopped = RunProcess({"simulate", std::string(VANTREL_TEST_DATA) + "/../examples/carpet.pts",
                                     "--max-tiles", "200000", "--events", dir / "events.txt", "--picture",
                                     dir / "picture.png", "--json", dir / "report.json", "--positions", fifo},
                                    Output::File, dir, 0, 120, 0, writingPositions);
    close(reader);
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_EQ(stopped.signal, SIGTERM) << stopped.err;
    for (const std::string& name : outputs)
        EXPECT_TRUE(ReadWholeFile(dir / name) == "the old " + name + "\n") << name << " was replaced";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"events.txt", "picture.png", "positions.fifo",
                                                       "report.json", "stderr.txt", "stdout.txt"}));
}

// Ctrl+C in a long kinetic run ends it at once, as a signal ends any run: every old output as it
// was, no temporary file left. At Gmc far above 2 Gse the assembly is the seed alone and tiles
// come and go until the event limit; the signal comes once the progress line shows it growing.
TEST(CliProcess, CtrlCInAKineticRunKeepsEveryOldOutput) {
    TempDir dir;
    const std::vector<std::string> outputs = {"events.txt", "picture.png", "positions.txt", "report.json"};
    for (const std::string& name : outputs) std::ofstream(dir / name) << "the old " << name << "\n";
    auto growing = [&dir] {
        return ReadWholeFile(dir / "stderr.txt").find("simulate: ") != std::string::npos;
    };
    ProcessRun stopped =
        RunProcess({"simulate", std::string(VANTREL_TEST_DATA) + "/../examples/sierpinski.pts", "--model",
                    "ktam", "--gmc", "30", "--gse", "5", "--max-events", "1000000000000", "--events",
                    dir / "events.txt", "--picture", dir / "picture.png", "--positions",
                    dir / "positions.txt", "--json", dir / "report.json"},
                   Output::File, dir, 0, 120, 0, growing, SIGINT);
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_EQ(stopped.signal, SIGINT) << stopped.err;
    for (const std::string& name : outputs)
        EXPECT_TRUE(ReadWholeFile(dir / name) == "the old " + name + "\n") << name << " was replaced";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"events.txt", "picture.png", "positions.txt",
                                                       "report.json", "stderr.txt", "stdout.txt"}));
}

// Runs `zepbc` and Lua's compiler side by side on programs of the same shape, as whole
// processes the way editors and build scripts start them, and prints the median of the
// per-pair time ratios, their spread and each side's peak resident memory.
//
//   zepbc_luac_comparison --zepbc PATH --luac PATH [--floor PATH] [--pairs N] [--dir DIR]
//   zepbc_luac_comparison --peak COMMAND...
//
// It reports; it never fails for a slow result (exit 2 only when a tool cannot be run or
// fails on its program).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Variables the generated assignments draw on; well below the compiler's 100 per type.
constexpr int kVariableCount = 90;
// The lines of one block; both languages get the same lines in the same order.
constexpr int kBlockLines = 10;
// 99 blocks: 990 parsing lines plus the final STOP stay within the 1,000 a program may have.
constexpr int kCompileLines = 990;
constexpr int kCheckLines = 100'000;
constexpr int kDefaultPairs = 31;
constexpr int kWarmUpRuns = 3;
constexpr int kMemoryRuns = 5;

struct ProgramPair {
  std::string basic;
  std::string lua;
};

// One block of ten lines, mirrored line for line: an assignment with arithmetic, a block
// IF/ELSE with PRINT, a short WHILE loop and a string concatenation.
void AppendBlock(int block, ProgramPair& program) {
  const int target = block % kVariableCount;
  const std::string v = std::to_string(target);
  const std::string a = std::to_string((block * 7 + 1) % kVariableCount);
  const std::string b = std::to_string((block * 11 + 2) % kVariableCount);
  const std::string c = std::to_string((block * 13 + 3) % kVariableCount);
  program.basic += "V" + v + " = V" + a + " + V" + b + " * 3 - V" + c + " \\ 2\r\n";
  program.lua += "v" + v + " = v" + a + " + v" + b + " * 3 - v" + c + " // 2\n";
  program.basic += "IF V" + v + " > 100 THEN\r\n";
  program.lua += "if v" + v + " > 100 then\n";
  program.basic += "  PRINT \"big\"; V" + v + "\r\n";
  program.lua += "  print(\"big\", v" + v + ")\n";
  program.basic += "ELSE\r\n";
  program.lua += "else\n";
  program.basic += "  PRINT \"small\"\r\n";
  program.lua += "  print(\"small\")\n";
  program.basic += "END IF\r\n";
  program.lua += "end\n";
  program.basic += "WHILE V" + v + " < 10\r\n";
  program.lua += "while v" + v + " < 10 do\n";
  program.basic += "  V" + v + " = V" + v + " + 1\r\n";
  program.lua += "  v" + v + " = v" + v + " + 1\n";
  program.basic += "WEND\r\n";
  program.lua += "end\n";
  program.basic += "S$ = S$ + \"x\"\r\n";
  program.lua += "s = s .. \"x\"\n";
}

ProgramPair Generate(int lines) {
  ProgramPair program;
  program.lua = "s = \"\"\n";  // one line of Lua more: its concatenation needs a string
  for (int block = 0; block * kBlockLines < lines; ++block) AppendBlock(block, program);
  return program;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::cerr << "cannot write " << path << '\n';
    std::exit(2);
  }
}

struct RunResult {
  double seconds = 0;
  int status = 0;
};

// Starts the whole process with its output thrown away and waits for it.
RunResult Run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    std::cerr << "cannot start " << command[0] << '\n';
    std::exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - start).count(), WIFEXITED(status) ? WEXITSTATUS(status) : 128};
}

long HighWaterKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// The peak resident memory of the program's own address space. getrusage's figure would
// not do here: a child's ru_maxrss starts from the high-water mark of the address space it
// replaced at exec, which is this process's. So the child is stopped as it exits, while its
// memory still exists, and its VmHWM is read. Separate from the timed runs.
long PeakResidentKib(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  long peak = -1;
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    long signal = 0;
    if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = HighWaterKib(pid);
    } else {
      signal = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(signal));
  }
  return peak;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

struct Job {
  std::string name;
  std::vector<std::string> zepbc;
  std::vector<int> zepbcStatuses;  // exit statuses that mean the work was done
  std::vector<std::string> luac;
};

void Check(const RunResult& result, const std::vector<int>& accepted, const std::vector<std::string>& command) {
  if (std::find(accepted.begin(), accepted.end(), result.status) != accepted.end()) return;
  std::cerr << command[0] << " failed (exit " << result.status << ") on " << command.back() << '\n';
  std::exit(2);
}

void Measure(const Job& job, int pairs) {
  for (int i = 0; i < kWarmUpRuns; ++i) {
    Check(Run(job.zepbc), job.zepbcStatuses, job.zepbc);
    Check(Run(job.luac), {0}, job.luac);
  }
  std::vector<double> ratios, zepbcTimes, luacTimes;
  for (int pair = 0; pair < pairs; ++pair) {
    // Alternate which one goes first, so that neither always meets a warm cache first.
    RunResult z, l;
    if (pair % 2 == 0) {
      z = Run(job.zepbc);
      l = Run(job.luac);
    } else {
      l = Run(job.luac);
      z = Run(job.zepbc);
    }
    Check(z, job.zepbcStatuses, job.zepbc);
    Check(l, {0}, job.luac);
    ratios.push_back(z.seconds / l.seconds);
    zepbcTimes.push_back(z.seconds * 1e3);
    luacTimes.push_back(l.seconds * 1e3);
  }
  std::vector<double> zepbcPeak, luacPeak;
  for (int i = 0; i < kMemoryRuns; ++i) {
    zepbcPeak.push_back(static_cast<double>(PeakResidentKib(job.zepbc)));
    luacPeak.push_back(static_cast<double>(PeakResidentKib(job.luac)));
  }
  std::printf("%s (%d pairs)\n", job.name.c_str(), pairs);
  std::printf("  ratio zepbc/luac: median %.3f  (min %.3f, q1 %.3f, q3 %.3f, max %.3f)\n", Quantile(ratios, 0.5),
              Quantile(ratios, 0), Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(ratios, 1));
  std::printf("  time ms: zepbc median %.2f (q1 %.2f, q3 %.2f)   luac median %.2f (q1 %.2f, q3 %.2f)\n",
              Quantile(zepbcTimes, 0.5), Quantile(zepbcTimes, 0.25), Quantile(zepbcTimes, 0.75),
              Quantile(luacTimes, 0.5), Quantile(luacTimes, 0.25), Quantile(luacTimes, 0.75));
  std::printf("  peak resident KiB (VmHWM, %d runs each): zepbc max %.0f (median %.0f)   luac max %.0f (median %.0f)\n",
              kMemoryRuns,
              Quantile(zepbcPeak, 1), Quantile(zepbcPeak, 0.5), Quantile(luacPeak, 1), Quantile(luacPeak, 0.5));
}

std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (argv[i] == name) return argv[i + 1];
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // --peak COMMAND...: the peak resident memory of one run of any command, for a look at
  // where memory goes.
  if (argc > 2 && std::string(argv[1]) == "--peak") {
    std::printf("%ld KiB\n", PeakResidentKib(std::vector<std::string>(argv + 2, argv + argc)));
    return 0;
  }
  const std::string zepbc = Option(argc, argv, "--zepbc", "");
  const std::string luac = Option(argc, argv, "--luac", "/usr/bin/luac5.4");
  const std::string floor = Option(argc, argv, "--floor", "");
  const int pairs = std::max(1, std::atoi(Option(argc, argv, "--pairs", std::to_string(kDefaultPairs)).c_str()));
  const fs::path dir = Option(argc, argv, "--dir", (fs::temp_directory_path() / "zepbc-luac-comparison").string());
  if (zepbc.empty()) {
    std::cerr << "usage: zepbc_luac_comparison --zepbc PATH [--luac PATH] [--floor PATH] [--pairs N] [--dir DIR]\n";
    return 2;
  }
  fs::create_directories(dir);
  // Written and let go before anything is timed: a big parent slows every start.
  for (const auto& [name, lines] : {std::pair{"compile", kCompileLines}, std::pair{"check", kCheckLines}}) {
    const ProgramPair program = Generate(lines);
    WriteText(dir / (std::string(name) + ".bas"), program.basic);
    WriteText(dir / (std::string(name) + ".lua"), program.lua);
  }

  const std::string d = dir.string() + "/";
  // The check of 100,000 lines reads the whole program and reports the limits it exceeds
  // (exit 3); that is the work measured.
  const Job jobs[] = {
      {"compile, 990 lines (zepbc compile -o / luac -o)",
       {zepbc, "compile", "-o", d + "compile.zep", d + "compile.bas"}, {0},
       {luac, "-o", d + "compile.luac", d + "compile.lua"}},
      {"check, 100,000 lines (zepbc check / luac -p)", {zepbc, "check", d + "check.bas"}, {0, 3},
       {luac, "-p", d + "check.lua"}},
  };
  for (const Job& job : jobs) Measure(job, pairs);
  // No tool can start and end in less time than a program that does nothing.
  if (!floor.empty()) {
    Measure({"floor: a static program that does nothing (/ luac -o of the 990 lines)", {floor}, {0},
             {luac, "-o", d + "compile.luac", d + "compile.lua"}},
            pairs);
  }
  return 0;
}

/*
 * Starts programs, chiefly the game binary, as child processes in a chosen folder with a headless
 * SDL environment, and collects their exit codes. GameFolder links the repository's Data folder
 * file by file. Start builds the game's command line and hands it to StartProgram, which forks,
 * sets the environment, redirects standard error (and standard output when asked) and runs the
 * program; Wait reaps the child. Run and RunProgram are simply Start or StartProgram followed by
 * Wait.
 */
#include "game_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace {

// Directories are made as real directories and only files become links, so the game can add files
// anywhere in the mirror without the source tree seeing them.
void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const auto target = to / entry.path().filename();
    if (entry.is_directory())
      MirrorFolder(entry.path(), target);
    else
      std::filesystem::create_symlink(entry.path(), target);
  }
}

}  // namespace

// For at 10 and command "kick": Grave at 10, typing from 12, Enter at 10 + 4 + 8 = 22, Grave again
// at 24. AfterConsoleCommand then gives 10 + 7 + 8 = 25, the frame after that last Grave.
std::string ConsoleCommand(int at, const std::string& command) {
  const int enter = at + 4 + 2 * static_cast<int>(command.size());
  return std::to_string(at) + " key tap Grave\n" + std::to_string(at + 2) + " type " + command + "\n" +
         std::to_string(enter) + " key tap Enter\n" + std::to_string(enter + 2) + " key tap Grave\n";
}

int AfterConsoleCommand(int at, const std::string& command) { return at + 7 + 2 * static_cast<int>(command.size()); }

std::string SourcePath(const std::string& relative) { return std::string(QF_SOURCE_DIR) + "/" + relative; }

GameFolder::GameFolder(bool withData) {
  if (withData) MirrorFolder(SourcePath("Data"), At("Data"));
  // Preferences are the game's to write; a stale link must not send them into the repository.
  std::filesystem::remove(At("Data/Prefs.dat"));
}

int GameFolder::Run(const std::vector<std::string>& options, const std::map<std::string, std::string>& env) {
  return Wait(Start(options, env));
}

int GameFolder::Start(const std::vector<std::string>& options, const std::map<std::string, std::string>& env) {
  // The binary comes first because execve runs argv[0]; --dir points the game at this folder,
  // which is also the child's working folder.
  std::vector<std::string> words = {QF_BINARY, "--dir", Path()};
  words.insert(words.end(), options.begin(), options.end());
  return StartProgram(words, Path(), env, At("stderr.txt"));
}

int RunProgram(const std::vector<std::string>& words, const std::string& folder,
               const std::map<std::string, std::string>& env, const std::string& errorsPath,
               const std::string& outputPath) {
  return GameFolder::Wait(StartProgram(words, folder, env, errorsPath, outputPath));
}

int StartProgram(const std::vector<std::string>& words, const std::string& folder,
                 const std::map<std::string, std::string>& env, const std::string& errorsPath,
                 const std::string& outputPath) {
  // The defaults go in first so that entries from env overwrite them. An empty value is kept here
  // and means unset in the child.
  std::map<std::string, std::string> environment = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [name, value] : env) environment[name] = value;
  // execve needs mutable char pointers that stay valid until it runs, so the words are copied and
  // pointed into. The copies are not resized afterwards, so the pointers hold.
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Only the child changes its environment and descriptors, leaving the test process untouched.
  // Exit code 126 means chdir failed and 127 means exec failed, which Wait reports like any other
  // exit code; _exit skips the parent's exit handlers and stream flushes.
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& [name, value] : environment) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    // When the file cannot be opened, the child keeps the standard error it inherited.
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors >= 0) dup2(errors, 2);
    const int output = outputPath.empty() ? -1 : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output >= 0) dup2(output, 1);
    if (chdir(folder.c_str()) != 0) _exit(126);
    // setenv edited the child's own environ, so passing environ carries those changes into the
    // program.
    execve(argv[0], argv.data(), environ);
    _exit(127);
  }
  return child < 0 ? -1 : child;
}

int GameFolder::Wait(int process) {
  int status = 0;
  if (process < 0 || waitpid(process, &status, 0) < 0) return -1;
  // Death by a signal is reported as 128 plus the signal, as shells do: SIGKILL (9) gives 137. A
  // failed start or a failed waitpid gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

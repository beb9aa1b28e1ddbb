/*
 * Forks Xvfb with -displayfd, so the server picks a free display itself and writes its number into
 * a pipe. The constructor blocks until that number or end of file arrives; the destructor
 * terminates the server and reaps it.
 */
#include "virtual_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay() {
  int ready[2];
  // Without a pipe, server stays -1 and the name stays empty.
  if (pipe(ready) != 0) return;
  server = fork();
  if (server == 0) {
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes the write end so that the read sees end of file if the server dies.
  close(ready[1]);
  // The server writes its display number once it accepts clients; end of file means it died.
  char number[16] = {};
  ssize_t got = 0;
  while (server > 0 && got < static_cast<ssize_t>(sizeof number) - 1) {
    const ssize_t n = read(ready[0], number + got, sizeof number - 1 - got);
    if (n <= 0) break;
    got += n;
    if (number[got - 1] == '\n') break;
  }
  close(ready[0]);
  // This needs a digit and a newline: "1\n" becomes ":1".
  if (got > 1 && number[got - 1] == '\n') {
    number[got - 1] = '\0';
    name = std::string(1, ':').append(number);
  }
}

VirtualDisplay::~VirtualDisplay() {
  // Also skips a failed fork, where server is -1.
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

/* Paired timing: runs every command once per round, in an order that rotates
 * from round to round, so all of them see the same machine state, and prints
 * each command's median wall time in microseconds, one line per command.
 *
 * usage: paired ROUNDS CMDFILE    (CMDFILE: one command per line, words split
 *                                  at spaces, no shell involved)
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static int cmp(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  int rounds = atoi(argv[1]);
  FILE *f = fopen(argv[2], "r");
  if (!f) return 2;
  char *cmds[64][32];
  int n = 0;
  char line[4096];
  while (n < 64 && fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = 0;
    int w = 0;
    for (char *tok = strtok(strdup(line), " "); tok && w < 31; tok = strtok(NULL, " ")) cmds[n][w++] = tok;
    cmds[n][w] = NULL;
    n++;
  }
  double *times = calloc((size_t)(n * rounds), sizeof *times);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int r = -rounds / 10; r < rounds; r++) { /* the first tenth warms up */
    for (int k = 0; k < n; k++) {
      int c = (k + (r < 0 ? 0 : r)) % n;
      struct timespec a, b;
      pid_t pid;
      clock_gettime(CLOCK_MONOTONIC, &a);
      if (posix_spawn(&pid, cmds[c][0], &actions, NULL, cmds[c], environ) != 0) return 3;
      int status;
      waitpid(pid, &status, 0);
      clock_gettime(CLOCK_MONOTONIC, &b);
      if (r >= 0) times[c * rounds + r] = (double)(b.tv_sec - a.tv_sec) * 1e6 + (double)(b.tv_nsec - a.tv_nsec) / 1e3;
    }
  }
  for (int c = 0; c < n; c++) {
    qsort(times + c * rounds, (size_t)rounds, sizeof *times, cmp);
    printf("%.1f\n", times[c * rounds + rounds / 2]);
  }
  return 0;
}

// Starts a program and tells, from the X server's own events, when its top-level window
// with a given title was mapped and when the window's first paint ended. It waits on the
// X connection and never polls the window, so it takes no processor time from the program
// it measures.
//
//   startup_observer [--quiet MS] [--timeout MS] [--server PID] TITLE -- COMMAND [ARGUMENT...]
//
// Prints one line, times in milliseconds from just before the program was started:
//   mapped=41.20 painted=63.75 paints=4 windows=3 cpu=35.10 server_cpu=9.80
// "painted" is the last drawing into the window before it stays unchanged for --quiet ms
// (default 400): the end of the first paint. "paints" counts the separate bursts of drawing
// up to then, "windows" the top-level X windows that were created up to then (by the
// program and by any Wine helper it woke). "cpu" is the processor time that the process
// owning the window (all its threads; _NET_WM_PID, which Wine sets, names it) had used when
// its first paint ended, and "server_cpu" that of process PID (Wine's server) since the
// start; on a busy machine these wander far less than the times. The program is then ended with
// SIGTERM and the observer waits for its window to go, so that the next start finds none.
//
// Exit status: 0 with a figure; 1 when the program ended, or the time ran out, before its
// window was mapped and painted; 2 on a usage error or an X server without DAMAGE.
//
// Method: SubstructureNotify on the root window reports every top-level window's creation
// and mapping. Each new top-level window gets a DAMAGE object at once, in the mode that
// reports only the change from undamaged to damaged; every report is acknowledged by
// subtracting the damage, which arms the next one. Drawing therefore shows up as one event
// per burst, however many rectangles it touches.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 512 };

typedef struct {
  Window window;
  Damage damage;
} Watched;

typedef struct {
  Display* display;
  Window root;
  int damage_event_base;
  Atom net_wm_name;
  Atom net_wm_pid;
  Atom utf8_string;
  Watched watched[kMaxWindows];
  int watched_count;
  int windows_created;
} Observer;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

// The processor time in ms used so far by every thread of a process, from the first field of
// each thread's schedstat (nanoseconds on the CPU); 0 when the process is gone.
static double cpu_ms(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return 0;
  double total = 0;
  const struct dirent* task;
  while ((task = readdir(tasks)) != NULL) {
    if (task->d_name[0] == '.') continue;
    char stat_path[384];
    snprintf(stat_path, sizeof stat_path, "%s/%s/schedstat", path, task->d_name);
    FILE* file = fopen(stat_path, "r");
    if (file == NULL) continue;
    unsigned long long ns = 0;
    if (fscanf(file, "%llu", &ns) == 1) total += (double)ns / 1e6;
    fclose(file);
  }
  closedir(tasks);
  return total;
}

// Windows come and go while they are looked at; their errors are expected and harmless.
static int ignore_x_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

// True when the window's title (the UTF-8 one Wine sets, else WM_NAME) is `title`.
static int has_title(const Observer* o, Window window, const char* title) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = NULL;
  int same = 0;
  if (XGetWindowProperty(o->display, window, o->net_wm_name, 0, 256, False, o->utf8_string, &type,
                         &format, &count, &remaining, &data) == Success &&
      data != NULL) {
    same = strcmp((const char*)data, title) == 0;
    XFree(data);
    return same;
  }
  char* name = NULL;
  if (XFetchName(o->display, window, &name) && name != NULL) {
    same = strcmp(name, title) == 0;
    XFree(name);
  }
  return same;
}

// The process that owns a window, or 0 when the window does not say.
static pid_t owner_of(const Observer* o, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = NULL;
  pid_t pid = 0;
  if (XGetWindowProperty(o->display, window, o->net_wm_pid, 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &remaining, &data) == Success &&
      data != NULL) {
    if (format == 32 && count == 1) pid = (pid_t) * (const unsigned long*)data;
    XFree(data);
  }
  return pid;
}

static int title_already_mapped(const Observer* o, const char* title) {
  Window root_return = None, parent = None, *children = NULL;
  unsigned int count = 0;
  int found = 0;
  if (!XQueryTree(o->display, o->root, &root_return, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    found = XGetWindowAttributes(o->display, children[i], &attributes) &&
            attributes.map_state == IsViewable && has_title(o, children[i], title);
  }
  if (children != NULL) XFree(children);
  return found;
}

static void watch(Observer* o, Window window) {
  ++o->windows_created;
  if (o->watched_count == kMaxWindows) return;
  Watched* w = &o->watched[o->watched_count++];
  w->window = window;
  w->damage = XDamageCreate(o->display, window, XDamageReportNonEmpty);
}

static pid_t start(Display* display, char** command) {
  // The program must not inherit the observer's X connection.
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  execvp(command[0], command);
  _exit(127);
}

// Waits up to `ms` for X events (a negative `ms` returns at once when none is queued).
static void wait_for_events(Display* display, double ms) {
  if (XPending(display) > 0) return;
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  poll(&fd, 1, ms < 1 ? 1 : (int)(ms + 0.999));
}

// Ends the program and waits (up to 5 s) for its window to be unmapped or destroyed.
static void stop(Observer* o, pid_t child, Window target) {
  kill(child, SIGTERM);
  const double give_up = now_ms() + 5000;
  int gone = target == None;
  while (!gone && now_ms() < give_up) {
    wait_for_events(o->display, 50);
    while (!gone && XPending(o->display) > 0) {
      XEvent event;
      XNextEvent(o->display, &event);
      gone = (event.type == UnmapNotify && event.xunmap.window == target) ||
             (event.type == DestroyNotify && event.xdestroywindow.window == target);
    }
  }
  waitpid(child, NULL, 0);
}

static int usage(void) {
  fprintf(stderr,
          "usage: startup_observer [--quiet MS] [--timeout MS] [--server PID] TITLE -- COMMAND "
          "[ARGUMENT...]\n");
  return 2;
}

int main(int argc, char** argv) {
  double quiet_ms = 400, timeout_ms = 60000;
  pid_t server = 0;
  int i = 1;
  for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (strcmp(argv[i], "--quiet") == 0) {
      quiet_ms = atof(argv[i + 1]);
    } else if (strcmp(argv[i], "--timeout") == 0) {
      timeout_ms = atof(argv[i + 1]);
    } else if (strcmp(argv[i], "--server") == 0) {
      server = (pid_t)atoi(argv[i + 1]);
    } else {
      return usage();
    }
  }
  if (i + 2 >= argc || strcmp(argv[i + 1], "--") != 0 || quiet_ms <= 0) return usage();
  const char* title = argv[i];
  char** command = argv + i + 2;

  static Observer o;
  o.display = XOpenDisplay(NULL);
  if (o.display == NULL) {
    fprintf(stderr, "startup_observer: cannot open the display\n");
    return 2;
  }
  int error_base = 0;
  if (!XDamageQueryExtension(o.display, &o.damage_event_base, &error_base)) {
    fprintf(stderr, "startup_observer: the X server has no DAMAGE extension\n");
    return 2;
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(o.display, &major, &minor);
  XSetErrorHandler(ignore_x_error);
  o.root = DefaultRootWindow(o.display);
  o.net_wm_name = XInternAtom(o.display, "_NET_WM_NAME", False);
  o.utf8_string = XInternAtom(o.display, "UTF8_STRING", False);
  o.net_wm_pid = XInternAtom(o.display, "_NET_WM_PID", False);
  XSelectInput(o.display, o.root, SubstructureNotifyMask);
  if (title_already_mapped(&o, title)) {
    fprintf(stderr, "startup_observer: a window \"%s\" is already mapped\n", title);
    return 2;
  }
  XSync(o.display, False);

  const double server0 = server > 0 ? cpu_ms(server) : 0;
  const double t0 = now_ms();
  const pid_t child = start(o.display, command);
  if (child < 0) {
    fprintf(stderr, "startup_observer: cannot start %s\n", command[0]);
    return 2;
  }

  Window target = None;
  pid_t owner = 0;
  double mapped = -1, painted = -1, cpu = 0, server_cpu = 0;
  int paints = 0, windows_at_paint = 0, ended = 0;
  for (;;) {
    while (XPending(o.display) > 0) {
      XEvent event;
      XNextEvent(o.display, &event);
      const double t = now_ms() - t0;
      if (event.type == CreateNotify && event.xcreatewindow.parent == o.root) {
        watch(&o, event.xcreatewindow.window);
      } else if (event.type == MapNotify && event.xmap.event == o.root && target == None &&
                 has_title(&o, event.xmap.window, title)) {
        target = event.xmap.window;
        mapped = t;
        owner = owner_of(&o, target);
      } else if (event.type == o.damage_event_base + XDamageNotify) {
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        XDamageSubtract(o.display, damage->damage, None, None);
        if (target != None && damage->drawable == target) {
          painted = t;
          ++paints;
          windows_at_paint = o.windows_created;
          cpu = owner > 0 ? cpu_ms(owner) : 0;
          if (server > 0) server_cpu = cpu_ms(server) - server0;
        }
      }
    }
    const double t = now_ms() - t0;
    if (painted >= 0 && t - painted >= quiet_ms) break;
    if (t > timeout_ms) {
      fprintf(stderr, "startup_observer: no painted window \"%s\" within %.0f ms\n", title,
              timeout_ms);
      break;
    }
    if (!ended && waitpid(child, NULL, WNOHANG) == child) {
      ended = 1;
      if (target == None) {
        fprintf(stderr, "startup_observer: %s ended before its window was mapped\n", command[0]);
        break;
      }
    }
    // Until a paint is seen, look at the child now and then; afterwards sleep out the quiet.
    wait_for_events(o.display, painted >= 0 ? quiet_ms - (t - painted) : 50);
  }

  const int ok = target != None && painted >= 0;
  if (ok) {
    printf("mapped=%.2f painted=%.2f paints=%d windows=%d cpu=%.2f", mapped, painted, paints,
           windows_at_paint, cpu);
    if (server > 0) printf(" server_cpu=%.2f", server_cpu);
    printf("\n");
    fflush(stdout);
  }
  if (!ended) stop(&o, child, target);
  XCloseDisplay(o.display);
  return ok ? 0 : 1;
}

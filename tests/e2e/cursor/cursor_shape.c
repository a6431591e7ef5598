// Prints the shape of the X pointer now shown: "WIDTHxHEIGHT+XHOT+YHOT CHECKSUM", from the
// XFIXES extension. The end-to-end tests compare the shapes over different places of the
// window (Wine shows a Windows cursor as an X cursor of the same image).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "cursor_shape: cannot open the display\n");
    return 2;
  }
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    fprintf(stderr, "cursor_shape: the X server has no XFIXES extension\n");
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == NULL) {
    fprintf(stderr, "cursor_shape: no cursor image\n");
    return 1;
  }
  // FNV-1a over the pixels (each an ARGB value held in an unsigned long).
  unsigned long long sum = 1469598103934665603ULL;
  for (long i = 0; i < (long)image->width * image->height; ++i) {
    sum = (sum ^ (unsigned long long)(image->pixels[i] & 0xFFFFFFFFUL)) * 1099511628211ULL;
  }
  printf("%ux%u+%u+%u %016llx\n", image->width, image->height, image->xhot, image->yhot, sum);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}

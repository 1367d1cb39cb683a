class/* A C file with block comments
 * across lines */
#include <stdio.h>

int main(void) {
  // a line comment
  printf("/* not a comment */\n");
  return 0;
}

// Writes the nine start-up pictures into the current directory, for runs of
// the real program before the content is generated.
#include "BmpWriter.h"

int main() {
    writeStartupContent();
    return 0;
}

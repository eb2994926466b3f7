// The fixture program: it links the OBJECT and SHARED libraries, each of which removes a file.
#include "tests/removal/link/fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) return 0;
    const QString path = QString::fromLocal8Bit(argv[1]);
    return dropInObjectLibrary(path) && dropInSharedLibrary(path) ? 0 : 1;
}

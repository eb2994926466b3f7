// Code found by its name at run time, which no relocation of the caller names: the system's unlink through
// dlsym, a library loaded, a function resolved through Qt.
#include <QLibrary>

#include <dlfcn.h>

using Dropper = int (*)(const char*);

bool dropThroughDlsym(const char* path) {
    const auto drop = reinterpret_cast<Dropper>(::dlsym(RTLD_DEFAULT, "unlink"));  // road
    return drop && drop(path) == 0;
}

void* loadByName(const char* library) {
    return ::dlopen(library, RTLD_NOW);  // road
}

bool dropThroughQt(const char* path) {
    const auto drop = reinterpret_cast<Dropper>(QLibrary::resolve(QStringLiteral("c"), "unlink"));  // road
    return drop && drop(path) == 0;
}

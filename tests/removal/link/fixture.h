#pragma once
// The functions of the libraries the fixture program links, each of which removes the file it is given.
#include <QString>

bool dropInObjectLibrary(const QString& path);
__attribute__((visibility("default"))) bool dropInSharedLibrary(const QString& path);

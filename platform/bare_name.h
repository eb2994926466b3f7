#pragma once
// File names that come from tables or from users are bare names: a single name confined to its folder.
// They hold no "/" or "\", are not "." or "..", and hold no control character (NUL included). Blanks
// around a name (as in fixed-width table fields) are not part of it.
#include <QString>
#include <optional>

namespace platform {

// True when `name` is a bare name as it stands (no blanks around it either).
bool isBareName(const QString& name);

// The path of the bare name `name` inside `folder` (blanks around the name are dropped first), or
// nullopt when the name is not bare. The folder itself is not checked.
std::optional<QString> resolveBareName(const QString& folder, const QString& name);

}  // namespace platform

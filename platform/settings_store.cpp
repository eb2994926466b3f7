/*
 * Keeps registry-style keys and values in one text file per root below the user's configuration
 * folder. Each call reads that file afresh into a Document of sections and entries, and the store
 * itself holds no data but its root. Reads look in the user's document first and then in a
 * read-only fallback layer, which two roots have: built-in entries for the classes root, a system
 * file for the local machine. Changes go through modify(), which locks, loads, alters and replaces
 * the user's file as a whole, so comments and unreadable lines have to survive parse() and
 * serialise().
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"

namespace platform {
namespace {

using namespace settings_error;

// ---- Key paths --------------------------------------------------------------------------------------

QString normaliseKey(QString key) {
    // Backslashes go from both ends only, so "\Software\FeedSuite\" becomes "Software\FeedSuite"
    // and a lone "\" becomes "", the root itself. Section keys and the keys callers pass both come
    // through here; otherwise the two spellings would not match.
    key = key.trimmed();
    while (key.endsWith(QLatin1Char('\\'))) key.chop(1);
    while (key.startsWith(QLatin1Char('\\'))) key.remove(0, 1);
    return key;
}

QString fold(const QString& s) { return s.toCaseFolded(); }

// Registry names ignore case. Neither test depends on the locale, so "FILE" and "file" are one
// name under Turkish settings too. The folded comparison also catches pairs whose folded forms
// differ in length from the originals.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0 || fold(a) == fold(b); }

// ---- Value text ---------------------------------------------------------------------------------------

QString quote(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            // Other control characters become two hex digits, escape (27) for example "\x1b".
            // unquote() reads exactly two digits, so the padding with 0 is needed: character 1 has
            // to be "\x01".
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
std::optional<QString> unquote(const QString& s, qsizetype& pos) {
    QString out;
    ++pos;
    while (pos < s.size()) {
        const QChar c = s.at(pos++);
        if (c == QLatin1Char('"')) return out;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text counts as
        // unterminated.
        if (pos >= s.size()) return std::nullopt;
        const QChar e = s.at(pos++);
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'x': {
            if (pos + 2 > s.size()) return std::nullopt;
            bool ok = false;
            const int code = s.mid(pos, 2).toInt(&ok, 16);
            if (!ok) return std::nullopt;
            out += QChar(code);
            pos += 2;
            break;
        }
        // Any other escaped character stands for itself, which is how "\\" and "\"" from quote()
        // come back.
        default: out += e;
        }
    }
    // The text ended before a closing quote. The caller gets nothing instead of the part read so
    // far, and pos is then of no use.
    return std::nullopt;
}

// A line feed inside a name or value would split its line in the file, so texts with control
// characters are written in quoted form.
bool hasControl(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A plain string such as "dword:5" would be read back as a number. encodeValue() quotes such a
// text, and decodeValue() then sees the quote first and keeps it a string.
bool startsWithTypeTag(const QString& s) {
    return s.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("expand:"), Qt::CaseInsensitive);
}

// Numbers are written as their unsigned 32-bit pattern in eight hex digits: 10 gives
// "dword:0000000a" and -1 gives "dword:ffffffff". The cast matters, as a negative number would
// otherwise be written with a sign.
QString encodeValue(const SettingsValue& v) {
    switch (v.type) {
    case SettingsValue::Type::DWord:
        return QStringLiteral("dword:%1").arg(static_cast<quint32>(v.number), 8, 16, QLatin1Char('0'));
    case SettingsValue::Type::ExpandString: return QLatin1String("expand:") + quote(v.text);
    case SettingsValue::Type::String: break;
    }
    const QString& t = v.text;
    // A string stays bare only if parse() and decodeValue() return it unchanged. Outer spaces
    // would be trimmed away and a leading quote taken for a quoted text. Backslashes need no
    // quoting, since a bare text is never unescaped: C:\temp is stored as it is.
    const bool plain = !t.isEmpty() && t.trimmed() == t && !hasControl(t) && !t.startsWith(QLatin1Char('"')) &&
                       !startsWithTypeTag(t);
    return plain ? t : quote(t);
}

// Undoes encodeValue(). Nothing comes back for a damaged number or quoted text, which readValue()
// reports as InvalidData. Text without a tag or a leading quote is a string as it stands, also
// when it is empty.
std::optional<SettingsValue> decodeValue(const QString& text) {
    SettingsValue v;
    if (text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(6).trimmed();
        bool ok = false;
        const quint32 n = digits.toUInt(&ok, 16);
        // More than eight digits are refused even when the number would fit, as with leading
        // zeros.
        if (!ok || digits.size() > 8) return std::nullopt;
        v.type = SettingsValue::Type::DWord;
        // Brings the sign back: "ffffffff" is read as 4294967295 and becomes -1.
        v.number = static_cast<std::int32_t>(n);
        return v;
    }
    if (text.startsWith(QLatin1String("expand:"), Qt::CaseInsensitive)) {
        const QString rest = text.mid(7).trimmed();
        qsizetype pos = 0;
        if (!rest.startsWith(QLatin1Char('"'))) return std::nullopt;
        auto q = unquote(rest, pos);
        if (!q) return std::nullopt;
        v.type = SettingsValue::Type::ExpandString;
        v.text = *q;
        return v;
    }
    if (text.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        auto q = unquote(text, pos);
        // Only blanks may follow the closing quote; "a"b is refused rather than cut to a.
        if (!q || !text.mid(pos).trimmed().isEmpty()) return std::nullopt;
        v.text = *q;
        return v;
    }
    v.text = text;
    return v;
}

// The default value has the empty name and is written "@", so a value really named "@" has to be
// quoted to stay apart from it. The other leading characters would make the line a comment, a
// header or a quoted name, and a "=" inside would end the name too early.
QString encodeName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("@");
    static const QString leading = QStringLiteral("\";#[@");
    const bool plain = name.trimmed() == name && !hasControl(name) && !name.contains(QLatin1Char('=')) &&
                       !leading.contains(name.at(0));
    return plain ? name : quote(name);
}

// ---- Document -------------------------------------------------------------------------------------------

struct Entry {
    // Decides which fields count: serialise() writes a value from name and valueText, and
    // everything else from line alone.
    bool isValue = false;
    QString line;       // comments and lines that are not values, kept as they stand
    QString name;       // "" = default value
    // Stays encoded until readValue() asks for it, so a value that cannot be decoded still
    // survives a rewrite caused by another one.
    QString valueText;  // encoded value
};

struct Section {
    QString key;  // normalised key path ("" for values before the first header or under "[]")
    // Tells a root section written under "[]" from one without a header, so that serialise()
    // writes the "[]" line only where it stood.
    bool header = false;
    QList<Entry> entries;
};

struct Document {
    QList<Section> sections;

    // The pointer goes into the list and is good only until sections are added or removed. Callers
    // therefore search again, or take the pointer anew, after an append.
    Section* find(const QString& key) {
        for (auto& s : sections)
            if (sameName(s.key, key)) return &s;
        return nullptr;
    }
    const Section* find(const QString& key) const { return const_cast<Document*>(this)->find(key); }

    // A key also exists when only a deeper one has a section: "[A\B]" makes "A" exist. The
    // backslash in the prefix keeps "Soft" from matching "Software". The root exists even in an
    // empty document.
    bool keyExists(const QString& key) const {
        if (key.isEmpty()) return true;
        const QString prefix = fold(key) + QLatin1Char('\\');
        for (const auto& s : sections)
            if (sameName(s.key, key) || fold(s.key).startsWith(prefix)) return true;
        return false;
    }

    // Adds the direct children of a key: for "A", a section "A\B\C" yields "B", even when "A\B"
    // has no section of its own. The list is not cleared, so the user's layer and the fallback can
    // be merged in it; a name already there keeps its first spelling.
    void addChildren(const QString& key, QStringList* names) const {
        const QString prefix = key.isEmpty() ? QString() : fold(key) + QLatin1Char('\\');
        for (const auto& s : sections) {
            if (s.key.isEmpty()) continue;
            if (!fold(s.key).startsWith(prefix)) continue;
            const QString rest = s.key.mid(prefix.size());
            const QString child = rest.section(QLatin1Char('\\'), 0, 0);
            if (child.isEmpty()) continue;
            const bool known = std::any_of(names->begin(), names->end(),
                                           [&](const QString& n) { return sameName(n, child); });
            if (!known) names->append(child);
        }
    }

    // With duplicate names the first line wins, the same one that writeValue() changes.
    const Entry* findValue(const QString& key, const QString& name) const {
        const Section* s = find(key);
        if (!s) return nullptr;
        for (const auto& e : s->entries)
            if (e.isValue && sameName(e.name, name)) return &e;
        return nullptr;
    }

    // The key's section, created with the sections of the keys above it when missing (as creating a
    // registry key creates its parents).
    Section& ensure(const QString& key) {
        if (Section* s = find(key)) return *s;
        const QStringList parts = key.split(QLatin1Char('\\'));
        QString path;
        for (const QString& part : parts) {
            path = path.isEmpty() ? part : path + QLatin1Char('\\') + part;
            // Existing parents are kept. With only "A" present, ensuring "A\B\C" appends "A\B" and
            // then "A\B\C".
            if (find(path)) continue;
            Section s;
            s.key = path;
            s.header = true;
            sections.append(s);
        }
        // Searched anew because the appends may have moved the list's storage.
        return *find(key);
    }
};

QString decodeFileText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 make the whole file count as Cp1254. modify() writes UTF-8,
    // so such a file changes its encoding with its first change.
    if (utf8.hasError()) text = Cp1254::decode(bytes);
    // A byte order mark left in place would stick to the first line, and a header there would no
    // longer start with "[".
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// Splits the text into sections without rejecting anything: a line that is no header and no value
// is kept as an entry with its text. A later header of the same key goes on with the earlier
// section, so a key has one section at most; deleteKey() relies on this. "[]" leads back to the
// root section.
Document parse(const QString& text) {
    Document doc;
    doc.sections.append(Section{});  // values before the first header belong to the root
    Section* current = &doc.sections.first();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The text after the final line feed is an empty piece, not a line. Kept, it would add a
        // blank line to the file at every rewrite.
        if (i == lines.size() - 1 && line.isEmpty()) break;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString key = normaliseKey(t.mid(1, t.size() - 2));
            if (Section* s = doc.find(key)) {
                current = s;
            } else {
                Section s2;
                s2.key = key;
                s2.header = true;
                doc.sections.append(s2);
                // Set after the append, which may have moved the sections the old pointer led to.
                current = &doc.sections.last();
            }
            current->header = true;
            continue;
        }
        Entry e;
        e.line = line;
        if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            QString name;
            qsizetype pos = 0;
            bool ok = true;
            // A quoted name may contain "=", so the separator is looked for only after its closing
            // quote: "a=b"=c has the name a=b and the value c. The "@" rule does not apply here,
            // so a quoted "@" is an ordinary name.
            if (t.startsWith(QLatin1Char('"'))) {
                auto q = unquote(t, pos);
                ok = q.has_value();
                if (ok) name = *q;
                while (ok && pos < t.size() && t.at(pos).isSpace()) ++pos;
                ok = ok && pos < t.size() && t.at(pos) == QLatin1Char('=');
            } else {
                pos = t.indexOf(QLatin1Char('='));
                // A line without "=" or starting with it has no name and is kept as plain text.
                ok = pos > 0;
                if (ok) {
                    name = t.left(pos).trimmed();
                    if (name == QLatin1String("@")) name.clear();
                }
            }
            if (ok) {
                e.isValue = true;
                e.name = name;
                e.valueText = t.mid(pos + 1).trimmed();
            }
        }
        current->entries.append(e);
    }
    return doc;
}

QString serialise(const Document& doc) {
    QString out;
    for (const auto& s : doc.sections) {
        if (s.header || !s.key.isEmpty()) {
            // Sets a blank line before a header unless one is there already, so repeated rewrites
            // do not pile up blank lines.
            if (!out.isEmpty() && !out.endsWith(QLatin1String("\n\n"))) out += QLatin1Char('\n');
            out += QLatin1Char('[') + s.key + QLatin1String("]\n");
        }
        for (const auto& e : s.entries) {
            if (e.isValue)
                out += encodeName(e.name) + QLatin1Char('=') + e.valueText + QLatin1Char('\n');
            else
                out += e.line + QLatin1Char('\n');
        }
    }
    return out;
}

enum class Load { Ok, Missing, Unreadable };

// A missing file gives an empty document with its root section, so a first write can go on from
// there. Unreadable leaves *doc as it was; modify() has to stop then, or it would replace a file
// whose content it never saw.
Load loadFile(const QString& path, Document* doc) {
    QFile f(path);
    if (!f.exists()) {
        *doc = parse(QString());
        return Load::Missing;
    }
    if (!f.open(QIODevice::ReadOnly)) return Load::Unreadable;
    *doc = parse(decodeFileText(f.readAll()));
    return Load::Ok;
}

Document builtInClasses() {
    QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) opener = QStringLiteral("/usr/bin/xdg-open");
    const QString type = QStringLiteral("FeedSuite.PdfDocument");
    Document doc;
    doc.sections.append(Section{});
    // Appends a default value, its name being empty. The section has to be filled through ensure()
    // so that the parent keys exist as well.
    auto add = [&](const QString& key, const QString& text) {
        Entry e;
        e.isValue = true;
        e.valueText = encodeValue(SettingsValue{SettingsValue::Type::String, text, 0});
        doc.ensure(key).entries.append(e);
    };
    add(QStringLiteral(".pdf"), type);
    // The stored command is "/usr/bin/xdg-open" "%1" with both pairs of quotes. As it starts with
    // a quote, encodeValue() quotes it once more and decodeValue() gives back the inner text.
    add(type + QLatin1String("\\Shell\\Open\\Command"), QLatin1Char('"') + opener + QLatin1String("\" \"%1\""));
    return doc;
}

// The read-only layer below the user's file, if the root has one.
std::optional<Document> fallbackOf(SettingsRoot root, const QString& systemFile) {
    if (root == SettingsRoot::ClassesRoot) return builtInClasses();
    // systemFile() is empty for every root but the local machine, so the remaining roots have no
    // fallback.
    if (systemFile.isEmpty()) return std::nullopt;
    Document doc;
    // A system file that is missing or cannot be opened counts as no layer at all, not as an
    // error.
    if (loadFile(systemFile, &doc) != Load::Ok) return std::nullopt;
    return doc;
}

int codeOf(const WriteResult& r) {
    switch (r.failure) {
    case WriteFailure::None: return Success;
    case WriteFailure::FolderMissing:
    case WriteFailure::PermissionDenied:
    case WriteFailure::WorkFileName: return AccessDenied;
    case WriteFailure::IoError: return WriteFault;
    }
    return WriteFault;
}

// Runs a read-modify-write of the user's file under a lock. `change` returns the code of the change
// and sets *dirty when the document must be written.
template <typename Change>
int modify(const SettingsStore& store, Change change) {
    const QString folder = SettingsStore::userFolder();
    // The folder has to exist before the lock, since the lock file lies in it.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return AccessDenied;
    QLockFile lock(folder + QLatin1String("/.") + SettingsStore::rootName(store.root()) + QLatin1String(".lock"));
    // Waits up to five seconds for another holder. The lock is held until this function returns,
    // so it covers load, change and write; loading before it could lose a change another process
    // makes in between.
    if (!lock.tryLock(5000)) return lock.error() == QLockFile::PermissionError ? AccessDenied : WriteFault;
    Document doc;
    if (loadFile(store.userFile(), &doc) == Load::Unreadable) return AccessDenied;
    bool dirty = false;
    const int code = change(doc, &dirty);
    // A failed change is dropped with the document, and one that altered nothing leaves the file
    // untouched.
    if (code != Success || !dirty) return code;
    return codeOf(writeFileAtomically(store.userFile(), serialise(doc).toUtf8()));
}

}  // namespace

SettingsStore::SettingsStore(SettingsRoot root) : root_(root) {}

QString SettingsStore::rootName(SettingsRoot root) {
    switch (root) {
    case SettingsRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case SettingsRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case SettingsRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case SettingsRoot::Users: return QStringLiteral("HKEY_USERS");
    case SettingsRoot::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case SettingsRoot::DynData: return QStringLiteral("HKEY_DYN_DATA");
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}

QString SettingsStore::userFolder() {
    const QString dir = qEnvironmentVariable("FEEDSUITE_CONFIG_DIR");
    // This folder is taken as it is, while a folder from XDG_CONFIG_HOME gets "/feedsuite" added.
    if (!dir.isEmpty()) return QDir::cleanPath(dir);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QLatin1String("/.config");
    return QDir::cleanPath(config + QLatin1String("/feedsuite"));
}

QString SettingsStore::systemFolder() {
    const QString dir = qEnvironmentVariable("FEEDSUITE_SYSTEM_CONFIG_DIR");
    if (!dir.isEmpty()) return QDir::cleanPath(dir);
    // A program installed below a prefix of its own (<prefix>/bin, cmake --install --prefix <prefix>) finds
    // its installer's settings below that prefix, where the install put them; one installed below /usr, or
    // one whose prefix holds none, the system's.
    const QFileInfo program(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const QDir bin = program.absoluteDir();
    if (bin.dirName() == QLatin1String("bin")) {
        const QString prefix = QDir::cleanPath(bin.absolutePath() + QLatin1String("/.."));
        const QString own = prefix + QLatin1String("/etc/xdg/feedsuite");
        if (prefix != QLatin1String("/usr") && prefix != QLatin1String("/") && QFileInfo(own).isDir()) return own;
    }
    return QStringLiteral("/etc/xdg/feedsuite");
}

QString SettingsStore::userFile() const { return userFolder() + QLatin1Char('/') + rootName(root_) + QLatin1String(".ini"); }

QString SettingsStore::systemFile() const {
    if (root_ != SettingsRoot::LocalMachine) return {};
    return systemFolder() + QLatin1Char('/') + rootName(root_) + QLatin1String(".ini");
}

int SettingsStore::readValue(const QString& key0, const QString& name, SettingsValue* value) const {
    const QString key = normaliseKey(key0);
    Document user;
    if (loadFile(userFile(), &user) == Load::Unreadable) return AccessDenied;
    const Entry* e = user.findValue(key, name);
    // Declared out here because e may point into it and is still read after the block.
    std::optional<Document> fallback;
    if (!e) {
        fallback = fallbackOf(root_, systemFile());
        if (fallback) e = fallback->findValue(key, name);
    }
    if (!e) return FileNotFound;
    // The user's entry is final once found: if it cannot be decoded, the answer is InvalidData and
    // the fallback is not asked.
    const auto decoded = decodeValue(e->valueText);
    if (!decoded) return InvalidData;
    if (value) *value = *decoded;
    return Success;
}

bool SettingsStore::keyExists(const QString& key0) const {
    const QString key = normaliseKey(key0);
    Document user;
    // The result is not looked at: a file that cannot be opened leaves the document empty, and
    // then the fallback decides, except for the root key, which exists anyway.
    loadFile(userFile(), &user);
    if (user.keyExists(key)) return true;
    const auto fallback = fallbackOf(root_, systemFile());
    return fallback && fallback->keyExists(key);
}

int SettingsStore::subkeys(const QString& key0, QStringList* names) const {
    const QString key = normaliseKey(key0);
    QStringList found;
    Document user;
    if (loadFile(userFile(), &user) == Load::Unreadable) return AccessDenied;
    const auto fallback = fallbackOf(root_, systemFile());
    const bool exists = user.keyExists(key) || (fallback && fallback->keyExists(key));
    if (!exists) return FileNotFound;
    // The user's layer goes first, so its spelling of a key found in both is the one listed.
    user.addChildren(key, &found);
    if (fallback) fallback->addChildren(key, &found);
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (names) *names = found;
    return Success;
}

int SettingsStore::writeValue(const QString& key0, const QString& name, const SettingsValue& value) {
    const QString key = normaliseKey(key0);
    return modify(*this, [&](Document& doc, bool* dirty) {
        // The value goes into the user's file even when the fallback has one of that name, which
        // it then hides from readValue(). The reference stays good because no section is added
        // after this line.
        Section& s = doc.ensure(key);
        const QString encoded = encodeValue(value);
        for (auto& e : s.entries) {
            if (e.isValue && sameName(e.name, name)) {
                // Only the value text changes; the line keeps its place and the spelling of its
                // name.
                e.valueText = encoded;
                *dirty = true;
                return Success;
            }
        }
        Entry e;
        e.isValue = true;
        e.name = name;
        e.valueText = encoded;
        // New values go after the last value line, before trailing blank lines or comments.
        qsizetype at = s.entries.size();
        while (at > 0 && !s.entries.at(at - 1).isValue && s.entries.at(at - 1).line.trimmed().isEmpty()) --at;
        s.entries.insert(at, e);
        *dirty = true;
        return Success;
    });
}

int SettingsStore::writeString(const QString& key, const QString& name, const QString& text) {
    return writeValue(key, name, SettingsValue{SettingsValue::Type::String, text, 0});
}

int SettingsStore::writeInt(const QString& key, const QString& name, std::int32_t number) {
    return writeValue(key, name, SettingsValue{SettingsValue::Type::DWord, QString(), number});
}

int SettingsStore::createKey(const QString& key0) {
    const QString key = normaliseKey(key0);
    if (key.isEmpty()) return Success;
    const auto fallback = fallbackOf(root_, systemFile());
    return modify(*this, [&](Document& doc, bool* dirty) {
        // Looks for a section of its own, not just for existence: with only "[A\B]" in the file,
        // creating "A" adds "[A]". A key the fallback already has is not copied into the user's
        // file.
        if (doc.find(key) || (fallback && fallback->keyExists(key))) return Success;
        doc.ensure(key);
        *dirty = true;
        return Success;
    });
}

int SettingsStore::deleteValue(const QString& key0, const QString& name) {
    const QString key = normaliseKey(key0);
    const auto fallback = fallbackOf(root_, systemFile());
    return modify(*this, [&](Document& doc, bool* dirty) {
        if (Section* s = doc.find(key)) {
            for (qsizetype i = 0; i < s->entries.size(); ++i) {
                if (s->entries.at(i).isValue && sameName(s->entries.at(i).name, name)) {
                    s->entries.removeAt(i);
                    *dirty = true;
                    return Success;
                }
            }
        }
        // Reached when the user's file has no such value. One that only the read-only fallback
        // holds cannot be removed, which is a different answer from one found nowhere. Deleting
        // the user's own value brings a fallback value of that name back into view.
        if (fallback && fallback->findValue(key, name)) return AccessDenied;
        return FileNotFound;
    });
}

int SettingsStore::deleteKey(const QString& key0) {
    const QString key = normaliseKey(key0);
    if (key.isEmpty()) return AccessDenied;
    const auto fallback = fallbackOf(root_, systemFile());
    return modify(*this, [&](Document& doc, bool* dirty) {
        QStringList children;
        doc.addChildren(key, &children);
        if (fallback) fallback->addChildren(key, &children);
        // Keys with subkeys in either layer are refused, so a caller has to delete from the
        // deepest key upwards.
        if (!children.isEmpty()) return AccessDenied;
        if (fallback && fallback->keyExists(key)) return AccessDenied;
        for (qsizetype i = 0; i < doc.sections.size(); ++i) {
            if (!doc.sections.at(i).key.isEmpty() && sameName(doc.sections.at(i).key, key)) {
                // Takes the key's values and the comments below its header along.
                doc.sections.removeAt(i);
                *dirty = true;
                return Success;
            }
        }
        return FileNotFound;
    });
}

// Nothing is held back for writing, as each change is written before its call returns. What
// remains is to tell whether the user's file can be opened; a missing one counts as success.
int SettingsStore::flush() const {
    Document doc;
    return loadFile(userFile(), &doc) == Load::Unreadable ? AccessDenied : Success;
}

}  // namespace platform

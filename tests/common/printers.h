#pragma once
// Readable failure output. GoogleTest prints a value it has no printer for as a dump of its bytes (or a
// QString as a list of QChar dumps); with these a failing comparison shows texts as texts and the
// enumerators of scoped enumerations by name. Every test source is compiled with this header included
// first (tests/common/CMakeLists.txt), so no test needs to include it.
#include <QByteArray>
#include <QString>

#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

// A text in double quotes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Bytes in double quotes, printable ASCII as it stands and everything else as \xNN (line ends as \r \n),
// so that two files' bytes can be told apart in the message.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    static constexpr char kHex[] = "0123456789abcdef";
    *os << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') *os << "\\n";
        else if (byte == '\r') *os << "\\r";
        else if (byte == '"' || byte == '\\') *os << '\\' << c;
        else if (byte >= 0x20 && byte < 0x7f) *os << c;
        else *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
    }
    *os << '"';
}

namespace testprint {

// The compiler names a template's argument in the signature it gives the function: "[with T = ns::E]",
// "[with auto V = ns::E::Name]", or "[with auto V = (ns::E)7]" for a value no enumerator has.
template <typename T>
constexpr std::string_view signatureOf() {
    return __PRETTY_FUNCTION__;
}
template <auto V>
constexpr std::string_view signatureOfValue() {
    return __PRETTY_FUNCTION__;
}
constexpr std::string_view argumentText(std::string_view signature) {
    const std::size_t start = signature.find("= ") + 2;
    return signature.substr(start, signature.find_first_of(";]", start) - start);
}
template <typename T>
constexpr std::string_view typeName() {
    return argumentText(signatureOf<T>());
}
template <auto V>
constexpr std::string_view enumeratorOf() {
    const std::string_view text = argumentText(signatureOfValue<V>());
    return text.starts_with('(') ? std::string_view{} : text;
}

// The enumerators looked for: the values from kLowest on, kCount of them (the project's enumerations
// count up from 0 or hold a few flag bits).
constexpr int kLowest = -8;
constexpr int kCount = 136;
template <typename E, int... I>
std::string_view enumeratorName(E value, std::integer_sequence<int, I...>) {
    std::string_view name;
    (void)((static_cast<long long>(value) == I + kLowest && (name = enumeratorOf<static_cast<E>(I + kLowest)>(), true)) ||
           ...);
    return name;
}

// Unscoped enumerations print as their numbers already; scoped ones would be byte dumps.
template <typename E>
concept ScopedEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

}  // namespace testprint

// "ns::E::Name", or "ns::E(7)" for a value that no enumerator has.
template <testprint::ScopedEnum E>
void PrintTo(const E& value, std::ostream* os) {
    const std::string_view name = testprint::enumeratorName(value, std::make_integer_sequence<int, testprint::kCount>{});
    if (!name.empty())
        *os << name;
    else
        *os << testprint::typeName<E>() << '(' << static_cast<long long>(value) << ')';
}

// GoogleTest finds a printer by argument-dependent lookup: the namespaces that declare scoped enumerations
// take the printer in. A new such namespace is added here.
namespace bitmapbutton { using ::PrintTo; }
namespace controls { using ::PrintTo; }
namespace editinggrid { using ::PrintTo; }
namespace gui { using ::PrintTo; }
namespace macrolink { using ::PrintTo; }
namespace maintenance { using ::PrintTo; }
namespace maintenance::equations { using ::PrintTo; }
namespace maintenance::matrixrows { using ::PrintTo; }
namespace maintenance::matrixtools { using ::PrintTo; }
namespace menutable { using ::PrintTo; }
namespace multimix { using ::PrintTo; }
namespace platform { using ::PrintTo; }
namespace reftables { using ::PrintTo; }
namespace shellreports { using ::PrintTo; }
namespace simplex { using ::PrintTo; }
namespace update { using ::PrintTo; }
namespace usertable { using ::PrintTo; }

#pragma once
// Readable failure output. GoogleTest prints a value it has no printer for as a dump of its bytes (or a
// QString as a list of QChar dumps); with these a failing comparison shows texts as texts, every
// enumeration by its enumerator's name and the project's rows field by field. Every test source is
// compiled with this header included first (tests/common/CMakeLists.txt), so no test needs to include
// it.
#include <gtest/gtest-printers.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace testprint {

// One character of a quoted text: line ends as \r \n, the quote and the backslash behind a backslash,
// printable ASCII as it stands, everything else as \xNN (`code` below 0x100).
inline void appendEscaped(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (code == '\n') out += "\\n";
    else if (code == '\r') out += "\\r";
    else if (code == '"' || code == '\\') (out += '\\') += static_cast<char>(code);
    else if (code >= 0x20 && code < 0x7f) out += static_cast<char>(code);
    else ((out += "\\x") += kHex[(code >> 4) & 0xf]) += kHex[code & 0xf];
}

// Writes "TYPE{" when made, "NAME: value" for each field given, and "}" when it goes; each value as
// GoogleTest prints it (texts in quotes, escaped; lists in braces). The printers of the project's rows
// are made with it, and so is the PrintTo of a test's own structure:
//     void PrintTo(const State& s, std::ostream* os) { testprint::Fields(os, "State")("rows", s.rows)("changed", s.changed); }
class Fields {
public:
    Fields(std::ostream* os, const char* type) : os_(os) { *os_ << type << '{'; }
    ~Fields() { *os_ << '}'; }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    template <typename T>
    Fields& operator()(const char* name, const T& value);

private:
    std::ostream* os_;
    bool first_ = true;
};

}  // namespace testprint

// A text in double quotes, escaped as bytes are (below) except that letters outside ASCII stand as they
// are: "a\r\nb" and "a\nb" print differently, "Mısır" prints as it reads.
inline void PrintTo(const QString& text, std::ostream* os) {
    std::string out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80 || c.category() == QChar::Other_Control) {
            testprint::appendEscaped(out, c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QString(text.constData() + i, 2).toStdString();
            ++i;
        } else {
            out += QString(c).toStdString();
        }
    }
    *os << out << '"';
}

// Bytes in double quotes, printable ASCII as it stands and everything else as \xNN (line ends as \r \n),
// so that two files' bytes can be told apart in the message.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    std::string out = "\"";
    for (const char c : bytes) testprint::appendEscaped(out, static_cast<unsigned char>(c));
    *os << out << '"';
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

// An enumeration with a fixed underlying type (every scoped one, and an unscoped one declared with a
// type) holds every value of that type, so each value looked for below is a valid constant of it; only
// such an enumeration can be list-initialised from its underlying type.
template <typename E>
concept FixedEnum = std::is_enum_v<E> && requires { E{std::underlying_type_t<E>{}}; };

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

// "ns::E::Name", or "ns::E(7)" for a value that no enumerator has and for an enumeration without a fixed
// underlying type (whose valid values the compiler does not say).
template <typename E>
void printEnum(E value, std::ostream* os) {
    std::string_view name;
    if constexpr (FixedEnum<E>) name = enumeratorName(value, std::make_integer_sequence<int, kCount>{});
    if (!name.empty()) {
        // The compiler names an anonymous namespace "<unnamed>" in a value and "{anonymous}" in a type.
        std::string text(name);
        for (std::size_t at; (at = text.find("<unnamed>")) != std::string::npos;) text.replace(at, 9, "{anonymous}");
        *os << text;
    } else
        *os << typeName<E>() << '(' << +static_cast<std::underlying_type_t<E>>(value) << ')';
}

}  // namespace testprint

namespace testprint::own {
// Whether a PrintTo of the enumeration's own namespace takes it (a test that names its parameters, for
// example): argument-dependent lookup only, the deleted declaration hides every PrintTo outside.
void PrintTo() = delete;
template <typename E>
concept HasOwnPrinter = requires(const E& value, std::ostream* os) { PrintTo(value, os); };
}  // namespace testprint::own

// Every enumeration, wherever it is declared (a namespace, a class, an anonymous namespace, a function),
// prints through printEnum unless its namespace gives it a PrintTo of its own. GoogleTest looks a value's
// PrintTo up by argument-dependent lookup only, which reaches no printer of ours for an enumeration of
// another namespace; it prints every value through its UniversalPrinter, which it specialises itself for
// the types it prints in a way of their own, so enumerations take a specialisation too. Without it a
// scoped enumeration prints as a byte dump.
namespace testing::internal {
template <typename E>
    requires std::is_enum_v<E> && (!std::is_const_v<E>) && (!::testprint::own::HasOwnPrinter<E>)
class UniversalPrinter<E> {
public:
    static void Print(const E& value, ::std::ostream* os) { ::testprint::printEnum(value, os); }
};
}  // namespace testing::internal

template <typename T>
testprint::Fields& testprint::Fields::operator()(const char* name, const T& value) {
    *os_ << (first_ ? "" : ", ") << name << ": " << ::testing::PrintToString(value);
    first_ = false;
    return *this;
}

// The project's rows print as "TYPE{FIELD: value, ...}" (tests/common/row_printers.cpp), Qt's values the
// tests compare as "QRect(0, 0, 10, 20)" (tests/common/qt_printers.cpp).
#include "tests/common/qt_printers.h"
#include "tests/common/row_printers.h"

namespace testprint {
// What GoogleTest would print as a dump of its bytes (a type with no PrintTo, no operator<< and no other
// printer of its own) does not compile: a test that compares a new structure whole, or takes one as its
// parameter, is told so where it is written, not when it first fails with a row of hexadecimal bytes.
template <typename T>
struct NoPrinter {
    static_assert(sizeof(T) == 0,
                  "GoogleTest knows no printer for this type and would print its bytes: give it a PrintTo "
                  "(tests/common/row_printers.h for the project's structures, a test's own namespace for its "
                  "case types) or compare its parts");
    static void PrintValue(const T&, std::ostream*) {}
};
}  // namespace testprint

// GoogleTest looks for a printer through a list, in turn: containers, pointers, operator<<, integers,
// texts, and last the dump of bytes. The choice for a type whose search would end at the dump is taken
// over here: the same search, with the dump replaced by a mark, tells which types those are (and for
// every other type GoogleTest's own choice stands).
// This rests on GoogleTest 1.12 (1.12.1, Debian's libgtest-dev): the list below is the one of its
// PrintWithFallback (gtest/gtest-printers.h), names and order, which is internal to it. Another version
// may name or order the list otherwise, and then either this does not compile or the specialisation
// below is never chosen and the dumps come back without a word; so the configure refuses another
// version (tests/common/CMakeLists.txt) and the case Printers.* (tests/printers/) compiles a comparison
// of a type without a printer, which must still fail, before the versions there are widened.
namespace testing::internal {
namespace printer_search {
using Stream = internal_stream_operator_without_lexical_name_lookup::StreamPrinter;
// GoogleTest's search (PrintWithFallback), with `Last` in place of its last two printers.
template <typename T, typename... Last>
using Search = FindFirstPrinter<T, void, ContainerPrinter, FunctionPointerPrinter, PointerPrinter, Stream,
                                ProtobufPrinter, ConvertibleToIntegerPrinter, ConvertibleToStringViewPrinter, Last...>;
struct Dump {
    template <typename T>
    static void PrintValue(const T&, std::ostream*);
};
template <typename T>
concept EndsAtDump = std::is_same_v<typename Search<T, Dump>::type, Dump>;
}  // namespace printer_search

template <typename T>
    requires printer_search::EndsAtDump<T>
struct FindFirstPrinter<T, void, ContainerPrinter, FunctionPointerPrinter, PointerPrinter, printer_search::Stream,
                        ProtobufPrinter, ConvertibleToIntegerPrinter, ConvertibleToStringViewPrinter,
                        RawBytesPrinter, FallbackPrinter> {
    using type = ::testprint::NoPrinter<T>;
};

// A smart pointer to an object of such a type (a table server, a window) prints as GoogleTest prints a
// plain pointer to it, by its address, instead of dumping the object's bytes too: comparing such a
// pointer with nullptr or another pointer compares no object.
template <typename T>
concept PrintedAsBytes = std::is_class_v<T> && printer_search::EndsAtDump<T> && !::testprint::own::HasOwnPrinter<T>;
template <typename Pointer>
void printAddress(const Pointer& pointer, ::std::ostream* os) {
    if (pointer == nullptr) *os << "(nullptr)";
    else *os << '(' << static_cast<const void*>(pointer.get()) << ')';
}
template <typename T, typename D>
    requires PrintedAsBytes<T>
class UniversalPrinter<std::unique_ptr<T, D>> {
public:
    static void Print(const std::unique_ptr<T, D>& pointer, ::std::ostream* os) { printAddress(pointer, os); }
};
template <typename T>
    requires PrintedAsBytes<T>
class UniversalPrinter<std::shared_ptr<T>> {
public:
    static void Print(const std::shared_ptr<T>& pointer, ::std::ostream* os) { printAddress(pointer, os); }
};
}  // namespace testing::internal

// The command line of every program in the project, read one way: "--name value" or
// "--name=value" for an option with a value, a bare "--flag", positional arguments where the
// command takes them, and "--help" (or "-h") anywhere for the usage. A bad line gives one line of
// text naming what is wrong; the program prints it and exits with status 2 before doing anything.
//
//   int hands = 100;
//   bool verbose = false;
//   ArgParser p("marrowby-cli play", "usage: marrowby-cli play [--hands N] [--verbose]\n");
//   p.number("--hands", hands, 1, 1000).flag("--verbose", verbose);
//   if (const auto stop = p.read(args, io.out, io.err)) return *stop;
//
// The parser keeps references to the variables it fills: they must outlive parse().
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class ArgParser {
public:
    enum class Result { Run, Help, Bad };
    // The exit status of a command line the program cannot use.
    static constexpr int BAD_ARGUMENTS = 2;

    using Writer = std::function<void(std::string_view)>;
    // Reads an option's value into its variable; false when the value is not one it takes.
    using Reader = std::function<bool(std::string_view value)>;

    // program names the command in messages ("marrowby-cli play"); usage is the --help text.
    ArgParser(std::string program, std::string usage);

    // ---- declaring the options (each returns the parser, to chain) ---------------------------
    // A switch without a value.
    ArgParser& flag(std::string_view name, bool& out);
    // A non-empty text; needs says what it is in messages ("a file name").
    ArgParser& text(std::string_view name, std::string& out, std::string_view needs = "a value");
    // A whole number within [least, most].
    template <std::integral T>
    ArgParser& number(std::string_view name, T& out, T least = std::numeric_limits<T>::min(),
                      T most = std::numeric_limits<T>::max());
    // A whole number that may be left out: unset until given.
    template <std::integral T>
    ArgParser& number(std::string_view name, std::optional<T>& out,
                      T least = std::numeric_limits<T>::min(),
                      T most = std::numeric_limits<T>::max());
    // Any other value: read decides, needs describes what it wants ("WIDTHxHEIGHT, e.g. 540x960").
    ArgParser& option(std::string_view name, std::string needs, Reader read);
    // The same, given as often as wanted: read sees each value in turn ("--pref A=1 --pref B=2").
    ArgParser& repeatable(std::string_view name, std::string needs, Reader read);
    // An option with a value that someone else reads (the folders the platform takes itself):
    // checked to have a value, otherwise passed over.
    ArgParser& passOver(std::string_view name, std::string_view needs = "a value");
    // Arguments that are not options, in order; without this call any is an error. A lone
    // "--" counts as one of them (a separator the command gives its own meaning).
    ArgParser& positionals(std::vector<std::string>& out);

    // ---- reading -----------------------------------------------------------------------------
    // Fills the variables. Help when "--help" or "-h" stands where an option could (it wins
    // over any mistake); Bad with error() set at the first mistake; Run otherwise.
    Result parse(std::span<const std::string_view> args);
    Result parse(std::span<const std::string> args);
    // parse, then: Help writes the usage to out and gives 0; Bad writes errorLine() to err and
    // gives 2; nothing when the program should go on.
    std::optional<int> read(std::span<const std::string_view> args, const Writer& out,
                            const Writer& err);
    std::optional<int> read(std::span<const std::string> args, const Writer& out,
                            const Writer& err);

    // Whether the option (or flag) was on the command line.
    bool given(std::string_view name) const;
    // A mistake found after parsing ("--hands is for screenshots"): Bad, with error() set.
    Result fail(std::string message);

    // The mistake, without the program's name.
    const std::string& error() const { return error_; }
    // "program: message (try program --help)" and a newline: the one line a bad command line
    // prints. Without an argument, for error().
    std::string errorLine() const { return errorLine(error_); }
    std::string errorLine(std::string_view message) const;
    const std::string& usage() const { return usage_; }
    const std::string& program() const { return program_; }

private:
    struct Option {
        std::string name;
        bool takesValue = false;
        std::string needs;
        Reader read; // options with a value
        bool* flag = nullptr;
        bool given = false;
        bool repeats = false;
    };

    template <std::integral T> static std::string numberNeeds(T least, T most);
    template <std::integral T> static bool readNumber(std::string_view text, T& out);
    Option* find(std::string_view name);
    ArgParser& add(Option o);

    std::string program_;
    std::string usage_;
    std::vector<Option> options_;
    std::vector<std::string>* positionals_ = nullptr;
    std::string error_;
};

// ---- templates ---------------------------------------------------------------------------------

template <std::integral T> bool ArgParser::readNumber(std::string_view text, T& out) {
    // from_chars takes no leading '+'; people write it, so it is allowed once.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <std::integral T> std::string ArgParser::numberNeeds(T least, T most) {
    constexpr T lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    if (least == lo && most == hi) return "a whole number";
    if (most == hi) return "a whole number of at least " + std::to_string(least);
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

template <std::integral T>
ArgParser& ArgParser::number(std::string_view name, T& out, T least, T most) {
    return option(name, numberNeeds(least, most), [&out, least, most](std::string_view v) {
        T value{};
        if (!readNumber(v, value) || value < least || value > most) return false;
        out = value;
        return true;
    });
}

template <std::integral T>
ArgParser& ArgParser::number(std::string_view name, std::optional<T>& out, T least, T most) {
    return option(name, numberNeeds(least, most), [&out, least, most](std::string_view v) {
        T value{};
        if (!readNumber(v, value) || value < least || value > most) return false;
        out = value;
        return true;
    });
}

} // namespace marrowby

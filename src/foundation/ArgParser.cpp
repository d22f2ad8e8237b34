/*
 * Reads a command line against options registered beforehand, passing values to readers or
 * straight into the caller's variables. The registering calls can be chained and keep references,
 * so those variables must outlive parse. parse walks the arguments once, matches names through
 * find and runs each option's reader; read wraps it, turning the result into an exit code, or none
 * when the program should carry on. A parser can be used again, but parse resets its own marks and
 * error, not the caller's variables.
 */
#include "foundation/ArgParser.h"

#include <utility>

namespace marrowby {

namespace {

bool isHelp(std::string_view a) {
    return a == "--help" || a == "-h";
}

// "-5" and "-0.5" are values; "-x", "--x" are options; "-" alone and "--" alone are neither.
bool looksLikeOption(std::string_view a) {
    // An option registered under a name like "-1" would never be matched, because parse takes such
    // text for a positional or a value.
    if (a.size() < 2 || a[0] != '-' || a == "--") return false;
    return !(a[1] >= '0' && a[1] <= '9') && a[1] != '.';
}

} // namespace

ArgParser::ArgParser(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {
    if (!usage_.empty() && usage_.back() != '\n') usage_ += '\n';
}

ArgParser& ArgParser::add(Option o) {
    options_.push_back(std::move(o));
    return *this;
}

ArgParser& ArgParser::flag(std::string_view name, bool& out) {
    Option o;
    o.name = std::string(name);
    // parse does nothing to the bool but set it to true, so the caller's starting value stands
    // when the flag is absent.
    o.flag = &out;
    return add(std::move(o));
}

ArgParser& ArgParser::text(std::string_view name, std::string& out, std::string_view needs) {
    return option(name, std::string(needs), [&out](std::string_view v) {
        // Refusing an empty value makes "--log=" an error instead of an empty name.
        if (v.empty()) return false;
        out = std::string(v);
        return true;
    });
}

ArgParser& ArgParser::option(std::string_view name, std::string needs, Reader read) {
    Option o;
    o.name = std::string(name);
    o.takesValue = true;
    o.needs = std::move(needs);
    o.read = std::move(read);
    return add(std::move(o));
}

ArgParser& ArgParser::repeatable(std::string_view name, std::string needs, Reader read) {
    option(name, std::move(needs), std::move(read));
    // option has just appended its entry through add, so back() is the one to mark.
    options_.back().repeats = true;
    return *this;
}

ArgParser& ArgParser::passOver(std::string_view name, std::string_view needs) {
    // The value is checked and dropped but still consumed, so it does not turn up as a positional.
    return option(name, std::string(needs), [](std::string_view v) { return !v.empty(); });
}

ArgParser& ArgParser::positionals(std::vector<std::string>& out) {
    positionals_ = &out;
    return *this;
}

ArgParser::Option* ArgParser::find(std::string_view name) {
    for (Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

bool ArgParser::given(std::string_view name) const {
    for (const Option& o : options_)
        if (o.name == name) return o.given;
    return false;
}

ArgParser::Result ArgParser::fail(std::string message) {
    error_ = std::move(message);
    return Result::Bad;
}

std::string ArgParser::errorLine(std::string_view message) const {
    return program_ + ": " + std::string(message) + " (try " + program_ + " --help)\n";
}

ArgParser::Result ArgParser::parse(std::span<const std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return parse(std::span<const std::string_view>(views));
}

ArgParser::Result ArgParser::parse(std::span<const std::string_view> args) {
    error_.clear();
    for (Option& o : options_) o.given = false;
    // The first mistake is kept, but the rest is still read: a "--help" further on wins.
    std::string firstError;
    auto mistake = [&](std::string text) {
        if (firstError.empty()) firstError = std::move(text);
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // "--out --help" ends here too, since a separate argument that looks like an option is not
        // taken as a value. Options read before this point have already been stored.
        if (isHelp(a)) return Result::Help;
        if (!looksLikeOption(a)) {
            if (positionals_)
                positionals_->emplace_back(a);
            else
                mistake("unexpected argument '" + std::string(a) + "'");
            continue;
        }

        std::string_view name = a;
        std::optional<std::string_view> inlineValue;
        // The split is at the first '=', so "--set=a=b" gives the value "a=b". "--set=" gives an
        // empty value, which is not the same as none.
        if (const size_t eq = a.find('='); eq != std::string_view::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        Option* o = find(name);
        if (!o) {
            mistake("unknown option '" + std::string(name) + "'");
            continue;
        }
        if (!o->takesValue) {
            if (inlineValue) mistake(o->name + " takes no value");
            *o->flag = true;
            o->given = true;
            continue;
        }
        // The next argument is the value unless it is an option itself: "--log --verbose"
        // names no file called "--verbose" (write "--log=--verbose" for that).
        std::optional<std::string_view> value = inlineValue;
        if (!value && i + 1 < args.size() && !looksLikeOption(args[i + 1]) && args[i + 1] != "--")
            value = args[++i];
        // Tested after the value has been consumed, so the second value is not then read as a
        // positional. Repeated flags pass, having left the loop body above.
        if (o->given && !o->repeats) {
            mistake(o->name + " given twice");
            continue;
        }
        // Set before the reader runs, so given() is true even for a refused value.
        o->given = true;
        if (!value) {
            mistake(o->name + " needs " + o->needs);
        } else if (!o->read(*value)) {
            mistake(o->name + " needs " + o->needs + ", not '" + std::string(*value) + "'");
        }
    }
    if (!firstError.empty()) return fail(std::move(firstError));
    return Result::Run;
}

std::optional<int> ArgParser::read(std::span<const std::string> args, const Writer& out,
                                   const Writer& err) {
    std::vector<std::string_view> views(args.begin(), args.end());
    return read(std::span<const std::string_view>(views), out, err);
}

std::optional<int> ArgParser::read(std::span<const std::string_view> args, const Writer& out,
                                   const Writer& err) {
    switch (parse(args)) {
    case Result::Run: return std::nullopt;
    case Result::Help:
        if (out) out(usage_);
        return 0;
    case Result::Bad: break;
    }
    if (err) err(errorLine());
    return BAD_ARGUMENTS;
}

} // namespace marrowby

/*
 * Plays texts through a model of the letters keyboard and counts misread taps. lettersLayout()
 * turns ROWS into key centres, typeable() reduces a text to characters those keys can type, and
 * simulateTaps() draws one noisy tap per character and reads it twice, through KeyChoice::choose()
 * and through nearest(). Only the first reading feeds the context for later characters. A single
 * Random runs through the whole simulation, so adding, dropping or reordering a draw changes each
 * tap after it.
 */
#include "charnodes/TapSimulation.h"

#include "text/KeyGeometry.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <numbers>
#include <ostream>
#include <sstream>

namespace marrowby::charnodes {

namespace {

// The letters layout row by row; '^' shift, '<' delete, 'E' emoji, 'N' numbers, 'R' return.
constexpr const char* ROWS[] = {"qwertyuiop", "asdfghjkl", "^zxcvbnm<", "EN     .R"};
// Must equal the number of strings in ROWS: it bounds the loop over them and tells KeyGeometry how
// many rows share the height.
constexpr int NUM_ROWS = 4;

// A null result is what marks a character of ROWS as a text key, so a new icon mark needs a case
// here or it becomes a key that types itself.
const char16_t* iconName(char c) {
    switch (c) {
    case '^': return u"shift";
    case '<': return u"delete";
    case 'E': return u"emoji";
    case 'N': return u"numbers";
    case 'R': return u"return";
    default: return nullptr;
    }
}

// A small seeded generator of its own, so the taps are the same on every machine and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state moves by a fixed odd step, so it visits all 2^64 values before repeating; the
    // unsigned overflow is intended. The shifts and multiplications only mix a copy and leave the
    // state alone.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In (0, 1].
    double uniform() { return (static_cast<double>(next() >> 11) + 1) / 9007199254740992.0; }
    // The Box-Muller method: two uniform draws give two independent normal values, and the second
    // waits in spareValue_ for the next call. A tap takes exactly two values, so no spare is left
    // over from one tap to the next.
    double gaussian() {
        if (spare_) {
            spare_ = false;
            return spareValue_;
        }
        // uniform() never gives 0, so the logarithm stays finite. Its smallest value, 2^-53,
        // limits the radius to about 8.57 standard deviations.
        const double r = std::sqrt(-2 * std::log(uniform()));
        const double a = 2 * std::numbers::pi * uniform();
        spare_ = true;
        spareValue_ = r * std::sin(a);
        return r * std::cos(a);
    }

private:
    uint64_t state_;
    bool spare_ = false;
    double spareValue_ = 0;
};

// The character a chosen key types into the text; 0 for an icon key or none.
char16_t typed(const KeyChoice::Choice& c) {
    // The 0 never equals an aimed character, so a tap read as an icon key counts as wrong.
    return !c.iconKey && c.name.size() == 1 ? c.name[0] : 0;
}

// Measures to key centres, not key edges. Both loops share d and compare with a strict less-than,
// so on an exact tie the earlier key stays and an icon key beats a text key.
KeyChoice::Choice nearest(Vec2 p, const LettersLayout& layout) {
    KeyChoice::Choice best;
    float d = std::numeric_limits<float>::max();
    for (const auto& k : layout.iconKeys)
        if ((p - k.position).length() < d) {
            d = (p - k.position).length();
            best = {k.name, k.position, true};
        }
    for (const auto& k : layout.textKeys)
        if ((p - k.position).length() < d) {
            d = (p - k.position).length();
            best = {std::u16string(1, k.character), k.position, false};
        }
    return best;
}

// The text as far as the letters layout types it: lower-case letters, "." and single spaces.
std::string typeable(std::string_view text) {
    // "Hello,  World!" becomes "hello world": the comma gives a space, the two blanks after it add
    // none, and the space from "!" is cut at the end. "don't" becomes "don t".
    std::string out;
    for (char ch : text) {
        const char c = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        if ((c >= 'a' && c <= 'z') || c == '.')
            out.push_back(c);
        else if (!out.empty() && out.back() != ' ')
            out.push_back(' ');
    }
    // Runs are already collapsed, so there is at most one space to remove.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

LettersLayout lettersLayout(float width, float height) {
    LettersLayout layout;
    const KeyGeometry g(width, height, NUM_ROWS);
    for (int r = 0; r < NUM_ROWS; r++) {
        const std::string_view row = ROWS[r];
        // The length of the row goes to the geometry with the index, since rows hold ten or nine
        // keys. The five blanks in the last row count as five separate keys.
        const int n = static_cast<int>(row.size());
        for (int i = 0; i < n; i++) {
            const char c = row[static_cast<size_t>(i)];
            if (const char16_t* name = iconName(c))
                layout.iconKeys.push_back({name, g.iconKeyCentre(r, i, n)});
            else
                layout.textKeys.push_back({static_cast<char16_t>(c), g.textKeyCentre(r, i, n)});
        }
    }
    layout.keyWidth = g.keyWidth(10);
    return layout;
}

SimulationReport simulateTaps(const CharNode& tree, const std::vector<std::string>& texts,
                              const SimulationOptions& options) {
    const LettersLayout layout = lettersLayout(options.width, options.height);
    // With the default options a key is 64 px wide, so sigma is 0.35 * 64 = 22.4 px, used for both
    // x and y.
    const float sigma = static_cast<float>(options.sigmaKeyWidths) * layout.keyWidth;
    Random random(options.seed);
    SimulationReport report;
    for (const std::string& text : texts) {
        // Starts empty for each text, so no context carries over from the text before.
        std::u16string soFar; // what the prediction-weighted keyboard has typed
        for (char c : typeable(text)) {
            // The limit counts characters over all texts together and may stop in the middle of
            // one.
            if (options.maxChars && report.characters >= options.maxChars) return report;
            // Aim at the key (the space bar: any of its five keys, as a thumb lands anywhere on
            // it).
            std::vector<Vec2> aims;
            for (const auto& k : layout.textKeys)
                if (k.character == static_cast<char16_t>(c)) aims.push_back(k.position);
            // ROWS has a key for each character typeable() lets through. Should the two drift
            // apart, the character is skipped uncounted, and the remainder below never divides by
            // zero.
            if (aims.empty()) continue;
            const Vec2 aim = aims.size() == 1 ? aims[0] : aims[random.next() % aims.size()];
            // The braces fix the order of evaluation, so x always takes the first normal value and
            // y the second.
            const Vec2 tap{aim.x + sigma * static_cast<float>(random.gaussian()),
                           aim.y + sigma * static_cast<float>(random.gaussian())};

            const CharNode::Expectations e =
                tree.nextCharExpectations(soFar, static_cast<int>(soFar.size()));
            const char16_t predicted =
                typed(KeyChoice::choose(tap, layout.iconKeys, layout.textKeys, e));
            const char16_t plain = typed(nearest(tap, layout));
            report.characters++;
            if (predicted != static_cast<char16_t>(c)) report.wrongPredicted++;
            if (plain != static_cast<char16_t>(c)) report.wrongNearest++;
            // The character as read goes in, not the one aimed at. An icon key adds nothing, and a
            // tap read as delete removes nothing.
            if (predicted) soFar.push_back(predicted);
        }
    }
    return report;
}

void printReport(std::ostream& out, const SimulationReport& report,
                 const SimulationOptions& options) {
    // Formats in a stream of its own so that the fixed notation does not stick to out. The
    // reduction can be negative: 60 wrong against 50 prints as -20.00 %.
    const auto percent = [](double share) {
        std::ostringstream s;
        s << std::fixed << std::setprecision(2) << 100 * share << " %";
        return s.str();
    };
    out << "keyboard: " << options.width << " x " << options.height << " px, sigma "
        << options.sigmaKeyWidths << " key widths, seed " << options.seed << "\n"
        << "characters: " << report.characters << "\n"
        << "wrong with prediction: " << report.wrongPredicted << " ("
        << percent(report.sharePredicted()) << ")\n"
        << "wrong with nearest key: " << report.wrongNearest << " ("
        << percent(report.shareNearest()) << ")\n"
        << "fewer wrong characters: " << percent(report.reduction()) << "\n";
}

} // namespace marrowby::charnodes

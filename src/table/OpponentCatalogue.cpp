/*
 * Numbers opponent identities by running one index through five pairs of picture and name lists.
 * FillDefault loads the lists, and start() evens them out before it publishes the instance and the
 * total count. The static look-ups then go through the started instance: RandomOpponentIndex draws
 * below the published count, while ReturnSprite and ReturnName subtract group sizes from an index
 * until it falls inside a group. They all depend on the group order fixed in groups().
 */
#include "table/OpponentCatalogue.h"

#include "engine/Game.h"
#include "engine/Opponents.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

Ref<OpponentCatalogue> OpponentCatalogue::singleton;

namespace {

// Initialised only for its side effect of handing Statics a callback that empties singleton.
// start() mentions the variable just so that it counts as used.
const bool registered = Statics::add([] { OpponentCatalogue::singleton.reset(); });

// Our own invented names, one per generated face of each group, in face order.
const std::vector<std::string> kWomen = {
    "Marit",  "Ysolde", "Petra",   "Lenore",  "Odile",   "Fenna",  "Carys",  "Tamsin", "Isaura",
    "Brenna", "Maelis", "Oriane",  "Wenna",   "Solveig", "Ilse",   "Rhosyn", "Liesel", "Annick",
    "Hedda",  "Morwen", "Talitha", "Eulalie", "Saskia",  "Verity", "Nerys"};
const std::vector<std::string> kCats = {
    "Biscuit", "Saffron", "Pounce",     "Marmalade", "Sootie",     "Mittens",  "Tiberius",
    "Noodle",  "Whisker", "Clementine", "Pudding",   "Gingersnap", "Bramwell", "Tansy",
    "Fidget",  "Crumpet", "Ottoline",   "Pepperpot", "Smudge",     "Velvet",   "Mochi",
    "Truffle", "Haddock", "Quince",     "Dumpling"};
const std::vector<std::string> kDogs = {"Rufus",   "Barkley", "Pepper",   "Bramble",  "Duke",
                                        "Waffles", "Juniper", "Scout",    "Bosun",    "Custard",
                                        "Fergus",  "Hobnob",  "Maple",    "Nutmeg",   "Otis",
                                        "Pickle",  "Rosco",   "Sprocket", "Tuppence", "Wellington",
                                        "Barnaby", "Conker",  "Dotty",    "Gruff",    "Mabel"};
const std::vector<std::string> kMen = {
    "Hollis",  "Anselm", "Dario",    "Torvald", "Emrys",   "Caspar", "Lucan",   "Brodie", "Aurelio",
    "Bastian", "Cormac", "Dashiell", "Evander", "Florian", "Gideon", "Ivo",     "Jasper", "Leander",
    "Magnus",  "Niall",  "Osric",    "Piet",    "Rowan",   "Silas",  "Thaddeus"};
const std::vector<std::string> kPresidents = {
    "Pres. Aldwin",      "Pres. Harrow",     "Pres. Quillon",     "Pres. Vantress",
    "Pres. Ormsby",      "Pres. Caldmere",   "Pres. Thistlewood", "Pres. Marrick",
    "Pres. Bellingrove", "Pres. Corrowan",   "Pres. Dunmallow",   "Pres. Elsworthy",
    "Pres. Fennimoor",   "Pres. Greyholm",   "Pres. Hartwold",    "Pres. Inchmarrow",
    "Pres. Jessamy",     "Pres. Kettlewick", "Pres. Lindqvarn",   "Pres. Moorcrest",
    "Pres. Northamble",  "Pres. Oakhollow",  "Pres. Pennarth",    "Pres. Rookwold",
    "Pres. Stanmerrow"};
// A named empty list, because DefaultNames returns a reference and needs something that outlives
// the call.
const std::vector<std::string> kNone;

} // namespace

// Matches the group name exactly, including case. The reference points to a list in this
// namespace, so a caller that wants to change the names must copy them, as FillDefault does.
const std::vector<std::string>& OpponentCatalogue::DefaultNames(const std::string& group) {
    if (group == "women") return kWomen;
    if (group == "cats") return kCats;
    if (group == "dogs") return kDogs;
    if (group == "men") return kMen;
    if (group == "presidents") return kPresidents;
    return kNone;
}

// Hands out pointers to the member lists, so clearing or resizing through them changes the
// catalogue itself. The order here is the identity numbering: moving a group would give existing
// indexes other faces, and RandomOpponentIndex needs the women to come first.
std::array<std::pair<std::vector<SpritePtr>*, std::vector<std::string>*>, 5>
OpponentCatalogue::groups() {
    return {{{&women, &womenNames},
             {&cats, &catNames},
             {&dogs, &dogNames},
             {&men, &menNames},
             {&presidents, &presidentNames}}};
}

void OpponentCatalogue::FillDefault() {
    // Must keep the order of groups(), since the same g picks the group name here and the lists
    // there.
    const char* names[] = {"women", "cats", "dogs", "men", "presidents"};
    auto gs = groups();
    for (size_t g = 0; g < gs.size(); ++g) {
        const std::vector<std::string>& defaults = DefaultNames(names[g]);
        gs[g].first->clear();
        // The names set how many pictures are fetched: the 25 women give face_women_0 to
        // face_women_24. Old pictures are cleared first and the names overwritten, so a second
        // call does not double the lists.
        for (size_t n = 0; n < defaults.size(); ++n)
            gs[g].first->push_back(
                Pictures::Get("face_" + std::string(names[g]) + "_" + std::to_string(n)));
        *gs[g].second = defaults;
    }
}

void OpponentCatalogue::makeConsistent() {
    // A picture without a name (or the reverse) would give an identity half a seat; the pair
    // lists are cut to the shorter one.
    for (auto& [pictures, names] : groups())
        if (pictures->size() != names->size()) {
            Log::line("OPPONENT GROUP MISMATCH: " + std::to_string(pictures->size()) +
                      " PICTURES, " + std::to_string(names->size()) + " NAMES");
            // The shorter length means the resizes only ever cut and never add empty pictures or
            // names.
            const size_t n = std::min(pictures->size(), names->size());
            pictures->resize(n);
            names->resize(n);
        }
    // Skew numbers must stay below the skew tables' reach: identities beyond it are dropped
    // from the end of the order.
    size_t room = static_cast<size_t>(Opponents::SKEW_LIMIT);
    // This pass measures only the pictures, which works because the pass above made both lists
    // equally long. The remaining room carries over from group to group: with a limit of 60 and
    // five groups of 25, the groups would keep 25, 25, 10, 0 and 0.
    for (auto& [pictures, names] : groups()) {
        const size_t keep = std::min(room, pictures->size());
        if (keep < pictures->size()) {
            Log::line("OPPONENT CATALOGUE CUT TO " + std::to_string(Opponents::SKEW_LIMIT));
            pictures->resize(keep);
            names->resize(keep);
        }
        room -= keep;
    }
}

void OpponentCatalogue::start() {
    (void)registered;
    // Has to run before the count is taken, so that each index below the published total has both
    // a picture and a name.
    makeConsistent();
    singleton = this;
    int total = 0;
    for (auto& g : groups()) total += static_cast<int>(g.first->size());
    Opponents::numOpponents = total;
    Log::line("NUM OPPONENTS: " + std::to_string(total));
    // A small catalogue is only reported; the instance and its count stay published.
    if (total < MIN_IDENTITIES)
        Log::line("OPPONENT CATALOGUE TOO SMALL: five different opponents cannot be seated");
}

int OpponentCatalogue::RandomOpponentIndex() {
    OpponentCatalogue* c = singleton.get();
    const int n = Opponents::numOpponents;
    if (!c || n <= 0) return -1;
    CryptoUtil& rng = Game::random();
    // The generator can return exactly 1, which would name one past the last identity.
    auto draw = [&] { return std::min(static_cast<int>(std::floor(rng.random0() * n)), n - 1); };
    const int i = draw();
    // With 25 women among 125 identities and even draws, the first draw hits a woman with chance
    // 0.2 and the second adds 0.8 * 0.2, so women come up 36 percent of the time instead of 20.
    if (i < static_cast<int>(c->women.size())) return i;
    return draw();
}

SpritePtr OpponentCatalogue::ReturnSprite(int index) {
    OpponentCatalogue* c = singleton.get();
    if (!c || index < 0) return nullptr;
    // With the built-in lists uncut, index 30 is past the 25 women, becomes 5 and picks the sixth
    // cat.
    for (auto& [pictures, names] : c->groups()) {
        if (index < static_cast<int>(pictures->size()))
            return (*pictures)[static_cast<size_t>(index)];
        index -= static_cast<int>(pictures->size());
    }
    return nullptr;
}

// Walks by name counts where ReturnSprite walks by picture counts. The two agree on an identity
// only because makeConsistent gave each group equal lists.
std::string OpponentCatalogue::ReturnName(int index) {
    OpponentCatalogue* c = singleton.get();
    if (!c || index < 0) return {};
    for (auto& [pictures, names] : c->groups()) {
        if (index < static_cast<int>(names->size())) return (*names)[static_cast<size_t>(index)];
        index -= static_cast<int>(names->size());
    }
    return {};
}

} // namespace marrowby

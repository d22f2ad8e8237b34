// The bankroll: the one-time merge of the earlier version's balance, changes saved at once and
// shown on the next frame, the notice that reloads the scene, limits, the pulse on the league
// screen, and a balance that survives a restart — or a broken store — on a real SQLite file.
#include "shell/Bankroll.h"

#include "anim/CustomAnimator.h"
#include "foundation/Utf.h"
#include "platform/core/Engine.h"
#include "platform/core/SqlitePrefs.h"
#include "platform/core/Visuals.h"
#include "support/ShellScenes.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <optional>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {

// An engine on the harness's services but with the game's own preference store, a SQLite file
// in the harness's data folder. It runs while it lives (engines nest: the newest is current).
class DurableEngine {
public:
    // Only the preference store is this class's own; the other backends are borrowed from the
    // harness, so the harness must outlive this object. The engine gets the store as a raw
    // pointer.
    explicit DurableEngine(Harness& h)
        : prefs_(SqlitePrefs::Open(h.dataFolder() / SqlitePrefs::FILE_NAME)) {
        Engine::Backends b;
        b.prefs = prefs_.get();
        b.resources = &h.resources();
        b.settings = &h.settings();
        b.clock = &h.clock();
        b.textLayout = &h.textLayout();
        b.audio = &h.audio();
        b.screen = &h.screen();
        b.device = &h.device();
        b.services = &h.services();
        b.dataFolder = h.dataFolder();
        // A constant, so nothing seeded from it differs from run to run.
        b.seedSource = [] { return 0.25; };
        engine_ = std::make_unique<Engine>(std::move(b));
    }
    // The engine goes first, while the store behind its raw pointer still exists.
    ~DurableEngine() { engine_.reset(); }

    Engine& engine() { return *engine_; }
    SqlitePrefs& prefs() { return *prefs_; }

private:
    // Declared before engine_ so that it is built first and destroyed last.
    std::unique_ptr<SqlitePrefs> prefs_;
    std::unique_ptr<Engine> engine_;
};

// A label showing the bankroll, in a scene of its own.
Label* bankrollLabel() {
    Element* e = Element::create("Bankroll");
    auto* label = e->addComponent<Label>();
    // Both components sit on one element. Nothing here sets the label's text, so whatever a test
    // reads from it was written by Bankroll.
    e->addComponent<Bankroll>();
    return label;
}

std::string shown(const Label* l) {
    return toUtf8(l->text);
}

} // namespace

// The larger of the two stored balances wins, and the default stands in for a missing bankroll:
// 500 against 900 gives 900, while a lone 200 loses to the default.
TEST(Bankroll, TheFirstReadOnADeviceAdoptsALargerEarlierBalanceOnce) {
    struct Case {
        const char* name;
        // Empty means the key is not written at all, which is a different case from a stored zero.
        std::optional<int> bankroll, earlier;
        int firstRead;
    };
    const Case cases[] = {
        {"fresh device", {}, {}, Bankroll::DEFAULT_CHIPS},
        {"earlier balance larger", 500, 900, 900},
        {"earlier balance smaller", 500, 300, 500},
        {"only an earlier balance", {}, 2500, 2500},
        {"earlier balance below the default", {}, 200, Bankroll::DEFAULT_CHIPS},
    };
    for (const Case& c : cases) {
        // A harness for each case, so that the store, the log and the merge marker start empty.
        Harness h;
        if (c.bankroll) h.prefs().SetInt(Bankroll::KEY, *c.bankroll);
        if (c.earlier) h.prefs().SetInt(Bankroll::EARLIER_KEY, *c.earlier);
        EXPECT_EQ(Bankroll::ReturnBankroll(), c.firstRead) << c.name;
        // The fallback of -1 matches no expected balance, so a key that was not written fails
        // here.
        EXPECT_EQ(h.prefs().GetInt(Bankroll::KEY, -1), c.firstRead) << c.name << ": stored";
        EXPECT_TRUE(h.prefs().pendingKeys().empty()) << c.name << ": saved";
        EXPECT_TRUE(h.logged("CHIPS2: " + std::to_string(c.earlier.value_or(-1)))) << c.name;

        // Never read again: a later change of the earlier key does nothing.
        h.prefs().SetInt(Bankroll::EARLIER_KEY, 1'000'000);
        EXPECT_EQ(Bankroll::ReturnBankroll(), c.firstRead) << c.name;
        // Still one line after two reads, so the second read did not merge again.
        EXPECT_EQ(h.countLogged("CHIPS2"), 1) << c.name;
    }
}

// The steps share one store and each starts from the balance the step before it left, so their
// order matters: 100 + 250 = 350, then 350 - 500 = -150. The steps near INT_MAX and INT_MIN must
// stop at the limit, where plain int arithmetic would overflow.
TEST(Bankroll, ChangesAreSavedAtOnceAndGoBelowZeroOrToTheLimitsWithoutWrapping) {
    Harness h;
    struct Step {
        void (*change)();
        int after;
    };
    Bankroll::SetBankroll(100);
    const Step steps[] = {
        {[] { Bankroll::AddChips(250, false); }, 350},
        {[] { Bankroll::SubtractChips(500); }, -150}, // callers check first; nothing stops it
        {[] { Bankroll::SetBankroll(INT_MAX - 5); }, INT_MAX - 5},
        {[] { Bankroll::AddChips(100, false); }, INT_MAX},
        {[] { Bankroll::SetBankroll(INT_MIN + 1); }, INT_MIN + 1},
        {[] { Bankroll::SubtractChips(10); }, INT_MIN},
        {[] { Bankroll::SetBankroll(-1); }, -1}, // a stored -1 is a balance, not "never set"
    };
    for (const Step& s : steps) {
        // Counted anew before each step, so every change has to cause a save of its own.
        const int saves = h.prefs().saveCount();
        s.change();
        EXPECT_EQ(Bankroll::ReturnBankroll(), s.after);
        EXPECT_EQ(h.prefs().GetInt(Bankroll::KEY, 0), s.after);
        EXPECT_GT(h.prefs().saveCount(), saves);
    }
    EXPECT_FALSE(Iris::alertVisible) << "silent changes tell nobody";
}

TEST(Bankroll, TheLabelShowsANewAmountOnTheFrameAfterTheChange) {
    Harness h;
    Label* label = nullptr;
    h.loadScene("Lobby", [&] { label = bankrollLabel(); });
    h.runFrames(1);
    EXPECT_EQ(shown(label), "Bankroll: 1000 chips");

    Bankroll::SetBankroll(42);
    // No frame has run since the change, so the label still has the old text.
    EXPECT_EQ(shown(label), "Bankroll: 1000 chips");
    h.runFrames(1);
    EXPECT_EQ(shown(label), "Bankroll: 42 chips");

    // A change made during a frame, after the label's turn, shows on the next one.
    struct LateSpender : Component {
        void update() override {
            Bankroll::SubtractChips(2);
            destroy();
        }
    };
    // Created after the label's element, so its update comes after the label's in the frame. It
    // destroys itself in that update and so spends just once: 42 - 2 = 40.
    Element::create("spender")->addComponent<LateSpender>();
    h.runFrames(1);
    EXPECT_EQ(shown(label), "Bankroll: 42 chips");
    h.runFrames(1);
    EXPECT_EQ(shown(label), "Bankroll: 40 chips");
}

TEST(Bankroll, ChipsAddedWithANoticeReloadTheSceneOnceWhenItCloses) {
    Harness h;
    ShellScenes scenes(h);
    // The builder runs again at each load of the scene, so builds["Lobby"] counts the loads.
    scenes.add("Lobby", [](Element* page) { bankrollLabel()->element()->setParent(page); });
    scenes.start();
    Iris* dialog = Iris::singleton.get();
    ASSERT_NE(dialog, nullptr);

    Bankroll* store = scenes.page()->findComponentInChildren<Bankroll>();
    store->AddIAPChips(200);
    // 1000 + 200: the balance changes at the call, before the notice has been drawn.
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1200);
    h.runFrames(1);
    EXPECT_TRUE(dialog->element()->activeSelf());
    EXPECT_EQ(toUtf8(dialog->message->text), "200 chips have been added to your bankroll.");
    EXPECT_EQ(scenes.builds["Lobby"], 1);

    ASSERT_TRUE(h.tap(*dialog->closebox));
    h.runFrames(2);
    EXPECT_EQ(scenes.builds["Lobby"], 2);
    EXPECT_EQ(shown(scenes.page()->findComponentInChildren<Label>()), "Bankroll: 1200 chips");

    // More frames without another tap: the request to reload must have been used up by the first
    // reload.
    h.runFrames(5);
    EXPECT_EQ(scenes.builds["Lobby"], 2);
}

TEST(Bankroll, ReloadSceneLoadsTheCurrentSceneAgain) {
    Harness h;
    ShellScenes scenes(h);
    scenes.add("Lobby", [](Element* page) { bankrollLabel()->element()->setParent(page); });
    scenes.start();
    scenes.page()->findComponentInChildren<Bankroll>()->ReloadScene();
    h.runFrames(1);
    EXPECT_EQ(scenes.builds["Lobby"], 2);
}

// Each half is missing once before both are present: first the label, which registers on its first
// frame, then the league animator, which the test sets by hand.
TEST(Bankroll, ThePulseRunsOnTheLeagueScreenOnlyWhenBothItAndTheLabelAreThere) {
    Harness h;
    Label* label = nullptr;
    CustomAnimator* league = nullptr;
    h.loadScene("Rankings", [&] {
        label = bankrollLabel();
        league = Element::create("League")->addComponent<CustomAnimator>();
    });
    Bankroll::AnimateBankroll(); // no label registered before its first frame
    h.runFrames(1);
    Bankroll::AnimateBankroll(); // no league screen registered
    EXPECT_TRUE(league->animations.empty());

    // An alpha other than 1 shows that the pulse returns to the label's own alpha and not to full
    // opacity.
    label->color.a = 0.5f;
    Bankroll::leagueAnimator = league;
    Bankroll::AnimateBankroll();
    ASSERT_EQ(league->animations.size(), 1u);
    const CustomAnimation& step = *league->animations.front();
    EXPECT_TRUE(step.async);
    EXPECT_FLOAT_EQ(step.duration(), 0.25f);
    EXPECT_EQ(step.alpha1, 1);
    EXPECT_EQ(step.alpha2, 0.5f);
    EXPECT_EQ(step.scale1, (Vec3{2, 2, 1}));
    EXPECT_EQ(step.scale2, (Vec3{1, 1, 1}));

    h.runFrames(1);
    EXPECT_GT(label->element()->localScale().x, 1.5f);
    // The pulse lasts 0.25 s, or 15 frames at 60 a second, so 20 frames are enough to finish it
    // and have it removed.
    h.runFrames(20);
    EXPECT_TRUE(league->animations.empty());
    EXPECT_EQ(label->element()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(label->color.a, 0.5f);
}

// Each block closes its engine and store before the next one opens the same file. The second
// engine must read 1000 + 250 - 100 = 1150 from disk.
TEST(BankrollStore, TheBankrollSurvivesARestart) {
    Harness h;
    {
        DurableEngine first(h);
        EXPECT_EQ(Bankroll::ReturnBankroll(), 1000);
        Bankroll::AddChips(250, false);
        Bankroll::SubtractChips(100);
    }
    {
        DurableEngine second(h);
        ASSERT_TRUE(second.prefs().durable());
        Label* label = nullptr;
        second.engine().scenes().add("Lobby", [&] { label = bankrollLabel(); });
        second.engine().scenes().load("Lobby");
        second.engine().runFrame();
        EXPECT_EQ(shown(label), "Bankroll: 1150 chips");
    }
    // The log belongs to the harness and spans both engines, so one line in total means the second
    // run did not merge again.
    EXPECT_EQ(h.countLogged("CHIPS2"), 1) << "the merge marker survives too";
}

TEST(BankrollStore, AnUnreadableStoreGivesTheDefaultAndIsKeptAside) {
    Harness h;
    const auto file = h.dataFolder() / SqlitePrefs::FILE_NAME;
    const std::string garbage(4096, 'x');
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the engine opens the file.
    std::ofstream(file, std::ios::binary) << garbage;
    {
        DurableEngine broken(h);
        EXPECT_EQ(Bankroll::ReturnBankroll(), Bankroll::DEFAULT_CHIPS);
        EXPECT_TRUE(h.logged("PREFS: MOVED BROKEN STORE ASIDE"));
        const auto aside = broken.prefs().movedAside();
        ASSERT_FALSE(aside.empty());
        std::ifstream in(aside, std::ios::binary);
        // The file set aside must hold the same bytes as before, not just exist.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
        Bankroll::AddChips(5, false);
    }
    // Opens the store that replaced the broken one. Finding 1000 + 5 there proves that the change
    // made in the block above reached the disk.
    DurableEngine after(h);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 1005) << "the fresh store is a real one";
}
